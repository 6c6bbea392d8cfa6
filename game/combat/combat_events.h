#pragma once
// Static notices of the fight that the hero's shooter listens to: a unit
// died (its object), an enemy base was destroyed (its building id).
#include <cstdint>

#include "engine/event.h"
#include "engine/game_object.h"

struct CombatEvents {
    static inline engine::Event<engine::GameObject&> OnEnemyDeath;
    static inline engine::Event<std::int32_t> OnEnemyBaseDestroyed;
};

// The first component of type T on the object or one of its parents.
template <class T> T* FindOnSelfOrParent(engine::GameObject& o) {
    for (engine::GameObject* at = &o; at; at = at->parent())
        if (T* t = at->getComponent<T>()) return t;
    return nullptr;
}
