#pragma once
// The scene pool as the fight uses it: copies of templates named by id,
// hidden until the caller places and shows them. A scene without a pool
// gets one on first use.
#include <string_view>

#include "engine/game_object.h"

class ObjectPool;

namespace combat_pool {
ObjectPool& Pool();
// A hidden copy of the template, or nullptr when there is no such template.
engine::GameObject* Take(std::string_view templateId);
// Back into the pool now, or killTime seconds later.
void Return(engine::GameObject* object, float killTime = 0.0f);
}  // namespace combat_pool
