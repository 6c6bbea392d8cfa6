/*
 * Passes fight commands on to the enemy bases and keeps the running count of unit deaths.
 * Starting, killing and halting movement go through ForEachBase, which narrows the active bases to
 * the area being fought for, while StopWave addresses the active bases of all areas. Deaths and
 * defeat arrive as events, subscribed only while the component is enabled.
 */
#include "game/enemies/wave_manager.h"

#include <vector>

#include "engine/engine.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"

void WaveManager::awake() {
    // A second manager destroys itself before it registers the link. The matching test in
    // onDestroy keeps its removal from clearing the survivor's instance and link.
    if (instance.get() && instance.get() != this) {
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
    engine().links().add<WaveManagerLink>(*this);
}

void WaveManager::onDestroy() {
    if (instance.get() == this) {
        instance = nullptr;
        engine().links().remove<WaveManagerLink>(*this);
    }
}

void WaveManager::onEnable() {
    BaseEnemy::OnEnemyDeath.add(this, &WaveManager::RemoveFromEnemyList);
    Player::OnPlayerDeadCall.add(this, &WaveManager::HealthManager_OnDeath);
    PlayerBase::OnLevelFailedAction.add(this, &WaveManager::HealthManager_OnDeath);
}
void WaveManager::onDisable() {
    BaseEnemy::OnEnemyDeath.remove(this, &WaveManager::RemoveFromEnemyList);
    Player::OnPlayerDeadCall.remove(this, &WaveManager::HealthManager_OnDeath);
    PlayerBase::OnLevelFailedAction.remove(this, &WaveManager::HealthManager_OnDeath);
}

void WaveManager::HealthManager_OnDeath() {
    ForEachBase([](EnemyBase& b) { b.StopWaypointFollow(); });
}

void WaveManager::ToggleEnemyMovement(bool stop) {
    ForEachBase([stop](EnemyBase& b) { b.ToggleEnemyMovement(stop); });
}

void WaveManager::RemoveFromEnemyList(BaseEnemy&) {
    ++enemyDeathCount;
    // Raised after the increment, so listeners receive a total that includes this death.
    EnemyDeathAction.raise(enemyDeathCount);
}

// The bases of the area being fought for (every base when there is no area
// controller); a base that is inactive or destroyed is never one of them.
template <class F> void WaveManager::ForEachBase(F&& f) {
    std::vector<EnemyBase*> bases;
    engine().findAllActive<EnemyBase>(bases);
    const AreaController* areas = AreaController::GetInstance();
    const Area* fought = areas ? areas->GetCurrentLockArea() : nullptr;
    for (EnemyBase* b : bases) {
        if (b->Destroyed()) continue;
        // With a controller but no current area, `fought` is null, and only bases without an Area
        // above them pass.
        if (areas && b->gameObject().getComponentInParent<Area>(true) != fought) continue;
        f(*b);
    }
}

void WaveManager::StartWave() {
    isWaveRunning = true;
    ForEachBase([](EnemyBase& b) { b.ActivateSpawnRoutine(); });
}

void WaveManager::StopWave() {
    isWaveRunning = false;
    std::vector<EnemyBase*> bases;
    engine().findAllActive<EnemyBase>(bases);
    // Spawning stops first, so the check for remaining units is not made while the base is still
    // producing more.
    for (EnemyBase* b : bases) {
        b->StopSpawning();
        b->CheckForRemainingEnemiesDeath();
    }
}

void WaveManager::KillAll(bool withRewards) {
    ForEachBase([withRewards](EnemyBase& b) { b.KillAll(withRewards); });
}
