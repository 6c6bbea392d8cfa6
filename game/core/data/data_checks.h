#pragma once
// The requirements on the authored data beyond types and ids: table sizes,
// references between assets, and the counts the game code relies on.
#include "game/core/data/data_problems.h"
#include "game/core/data/game_database.h"

namespace engine {
class AnimatorControllerRegistry;
}

void checkDataConsistency(const GameDatabase& database, DataCheckReport& report);

// Every weapon's overrideController must be a controller of `controllers`.
void checkAnimatorControllerNames(const GameDatabase& database, const engine::AnimatorControllerRegistry& controllers,
                                  DataCheckReport& report);
