#pragma once
// Static notices of the fight that the hero listens to: a unit died (its
// object), an enemy base was destroyed (its building id), a fight's waves
// are over.
#include <cstdint>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/static_reset.h"

struct CombatEvents {
    static inline engine::Event<engine::GameObject&> OnEnemyDeath;
    static inline engine::Event<std::int32_t> OnEnemyBaseDestroyed;
    // A base cleared its remaining units at the end of a fight (the wave
    // manager's AllWaveCompleted; the hero's health listens).
    static inline engine::Event<> AllWaveCompleted;
    // The wave manager's count of units killed, after each death
    // (WaveManager::EnemyDeathAction; the tutorial's base step listens).
    static inline engine::Event<std::int32_t> WaveDeathCount;
};

// What the fight has cost the other side so far in this run (the report's
// "kills"); counted where the deaths are raised.
struct CombatTally {
    static inline std::int64_t kills = 0;
    static inline std::int64_t basesDestroyed = 0;
    static void EnemyDied(engine::GameObject& enemy) {
        ++kills;
        CombatEvents::OnEnemyDeath.raise(enemy);
    }
    static void BaseDestroyed(std::int32_t buildingId) {
        ++basesDestroyed;
        CombatEvents::OnEnemyBaseDestroyed.raise(buildingId);
    }

private:
    static inline const engine::StaticResetToken reset_ = engine::registerStaticReset([] { kills = basesDestroyed = 0; });
};

// The first component of type T on the object or one of its parents.
template <class T> T* FindOnSelfOrParent(engine::GameObject& o) {
    for (engine::GameObject* at = &o; at; at = at->parent())
        if (T* t = at->getComponent<T>()) return t;
    return nullptr;
}
