#include "game/combat/level_loss.h"

#include "engine/engine.h"
#include "engine/scene_links.h"

bool LevelLoss::Report() {
    if (reported_) return false;
    reported_ = true;
    return true;
}
