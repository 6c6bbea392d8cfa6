#pragma once
// The scene's fight: starts every standing base of the area being fought for,
// counts the units killed, and stops the bases when the area is won.
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/static_handle.h"
#include "game/core/combat_events.h"
#include "game/core/links/enemy_links.h"

class BaseEnemy;

class WaveManager : public engine::ComponentOf<WaveManager>, public WaveManagerLink {
public:
    static inline engine::StaticHandle<WaveManager> instance;
    static inline engine::Event<std::int32_t>& EnemyDeathAction = CombatEvents::WaveDeathCount;
    // Raised when a base clears its remaining units at the end of a fight;
    // kept with the fight's notices so that the hero can listen.
    static inline engine::Event<>& AllWaveCompleted = CombatEvents::AllWaveCompleted;

    std::int32_t enemyDeathCount = 0;
    bool isWaveRunning = false;
    engine::ObjectHandle player;

    static void describeFields(engine::ComponentFields<WaveManager>&) {}
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void RegisterPlayer(engine::GameObject& hero) override { player = &hero; }
    void StopWaves() override { StopWave(); }
    void StartWave() override;
    void StopWave();
    void KillAll(bool withRewards) override;
    void ToggleEnemyMovement(bool stop);
    // The hero died or the payload fell: the units of the fight stand still.
    void HealthManager_OnDeath();
    void AllWaveCompletedCall() { AllWaveCompleted.raise(); }
    std::int32_t EnemyDeathCount() const { return enemyDeathCount; }

private:
    void RemoveFromEnemyList(BaseEnemy& unit);
    template <class F> void ForEachBase(F&& f);
};
