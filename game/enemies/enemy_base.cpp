/*
 * Runs the waves of an enemy base and keeps the list of units it has put into play.
 * ActivateSpawnRoutine starts one routine that goes through the wave list and, for each wave,
 * awaits SpawnEnemies, which draws entries at random and hands them to Spawn. The two routines
 * share isWaveRunning, remainingSpawns and the stop flag, so clearing the counts ends the current
 * wave and StopSpawning ends them all. Hero and payload events pause or resume spawning, and unit
 * deaths shorten the list.
 */
#include "game/enemies/enemy_base.h"

#include <algorithm>
#include <numeric>

#include "engine/engine.h"
#include "engine/random.h"
#include "game/combat/animation_controller.h"
#include "game/combat/camera_follow.h"
#include "game/combat/combat_pool.h"
#include "game/combat/hero_feedback.h"
#include "game/combat/level_loss.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/combat/shoot_controller.h"
#include <glm/gtc/quaternion.hpp>

#include "game/core/combat_events.h"
#include "game/core/links/level_flow_link.h"
#include "game/core/links/tutorial_link.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/enemies/base_enemy.h"
#include "game/world/area.h"
#include "game/world/enemy_base_site.h"
#include "game/world/waypoint_follower.h"

namespace {
std::int32_t Sum(const std::vector<std::int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }
}  // namespace

void EnemyBase::describeFields(engine::ComponentFields<EnemyBase>& f) {
    f.field("spawnPoint", &EnemyBase::spawnPoint)
        .field("path", &EnemyBase::path)
        .field("xPosForSpawn", &EnemyBase::xPosForSpawn)
        .field("zPosForSpawn", &EnemyBase::zPosForSpawn)
        .field("spawnRangeMin", &EnemyBase::spawnRangeMin)
        .field("spawnRangeMax", &EnemyBase::spawnRangeMax)
        .field("perWaveDelay", &EnemyBase::perWaveDelay)
        .field("spawnEffect", &EnemyBase::spawnEffect)
        .field("spawnEffectParticles", &EnemyBase::spawnEffectParticles)
        .field("explosionPrefab", &EnemyBase::explosionPrefab);
}

// Each subscription here needs its removal in onDisable. The site's handler is a lambda, so
// siteDeathToken_ is what it is removed by.
void EnemyBase::onEnable() {
    BaseEnemy::OnEnemyDeath.add(this, &EnemyBase::RemoveFromEnemyList);
    Player::OnPlayerDeadCall.add(this, &EnemyBase::FollowFightState);
    Player::OnPlayerSpawnCall.add(this, &EnemyBase::FollowFightState);
    PlayerBase::OnLevelFailedAction.add(this, &EnemyBase::FollowFightState);
    PlayerBase::OnPlayerBaseRevive.add(this, &EnemyBase::FollowFightState);
    if (EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>())
        siteDeathToken_ = site->OnDeath().add([this] { OnSiteDestroyed(); });
}

void EnemyBase::onDisable() {
    BaseEnemy::OnEnemyDeath.remove(this, &EnemyBase::RemoveFromEnemyList);
    Player::OnPlayerDeadCall.remove(this, &EnemyBase::FollowFightState);
    Player::OnPlayerSpawnCall.remove(this, &EnemyBase::FollowFightState);
    PlayerBase::OnLevelFailedAction.remove(this, &EnemyBase::FollowFightState);
    PlayerBase::OnPlayerBaseRevive.remove(this, &EnemyBase::FollowFightState);
    if (EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>()) site->OnDeath().remove(siteDeathToken_);
    // A base taken out of the scene (dissolved, removed with its area) fights no more.
    StopSpawning();
}

void EnemyBase::onDestroy() { ReleaseBossFocus(); }

// Reads the state as it stands instead of relying on which event fired, so one handler serves all
// four: a hero's return does not resume spawning while LevelLoss still reports the fight stopped.
void EnemyBase::FollowFightState() { _stopEnemySpawnOverride = LevelLoss::IsFightStopped(); }

// Filled on first use from the ids in the site's setup and kept in waves_, so waves given through
// SetWaves take precedence. Ids the database lacks are skipped, and while nothing has been found
// the next call looks again. The static empty list gives the early returns a reference that
// outlives the call.
const std::vector<WaveData>& EnemyBase::Waves() const {
    if (!waves_.empty()) return waves_;
    static const std::vector<WaveData> none;
    const EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>();
    const EnemyBaseSetup* setup = site ? site->enemyBaseSetup.get() : nullptr;
    const GameDatabase* db = GameData::Get();
    if (!setup || !db) return none;
    auto& self = const_cast<EnemyBase&>(*this);
    for (const std::string& id : setup->waveData)
        if (const WaveData* w = db->waves().find(id)) self.waves_.push_back(*w);
    return waves_;
}

bool EnemyBase::Destroyed() const {
    const EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>();
    return site && site->IsDestroyed();
}

// Adds up the counts until the sum passes the draw, so an entry's chance is its share of what is
// left. With {3, 0, 2}, draws 0 to 2 pick index 0, draws 3 and 4 pick index 2, and a draw of 5
// gives -1. Negative counts weigh nothing.
int EnemyBase::WeightedRandomEnemy(const std::vector<std::int32_t>& remaining, std::int32_t draw) {
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        sum += std::max(0, remaining[i]);
        if (sum > draw) return static_cast<int>(i);
    }
    return -1;
}

void EnemyBase::ActivateSpawnRoutine() {
    const std::vector<WaveData>& waves = Waves();
    if (waves.empty() || Destroyed() || !gameObject().activeInHierarchy()) return;
    // The first wave's intervals govern every wave of the base.
    delayInit = waves.front().spawnInterval;
    delayMin = waves.front().spawnIntervalMin;
    // Has to come before the routine starts, because the routine copies perWaveDelay into its
    // pause once.
    if (Area* area = gameObject().getComponentInParent<Area>(true)) perWaveDelay = area->GetPerWaveDelay();
    // The hero fights back from now on.
    if (Player* hero = engine().findFirstActive<Player>())
        if (ShootController* shooter = hero->GetShootController()) shooter->SetIsActive(true);
    FollowFightState();
    isWaveRunning = true;
    // A second call while the routine runs starts no other. The step is a fifth of the way to the
    // minimum: from 3 s down to 1 s it is 0.4 s a wave, so the interval reaches 1 s after five
    // waves.
    if (!spawnAllWavesRoutine_.running())
        spawnAllWavesRoutine_ = startRoutine(SpawnAllWavesRoutine((delayInit - delayMin) / 5.0f));
}

engine::Routine EnemyBase::SpawnAllWavesRoutine(float reduceFactor) {
    engine::WaitSeconds betweenWaves{perWaveDelay};
    engine::WaitSeconds repeatPause{kRepeatPause};
    while (isWaveRunning) {
        const std::vector<WaveData>& waves = Waves();
        for (std::size_t i = 0; i < waves.size() && isWaveRunning; ++i) {
            WaveData::OnWaveStarted.Raise(static_cast<std::int32_t>(i));
            // This comes back one interval after the last unit appeared, not when the units are
            // dead, so the end of a wave says nothing about survivors.
            co_await SpawnEnemies(waves[i], delayInit);
            WaveData::OnWaveEnded.Raise(static_cast<std::int32_t>(i));
            CurrentEndedWaveNumber = static_cast<std::int32_t>(i) + 1;
            // Never below the minimum, however the steps fall.
            delayInit = std::max(delayInit - reduceFactor, delayMin);
            co_await betweenWaves;
        }
        // While the tutorial shows the enemy base, its waves run once.
        if (const TutorialManagerLink* t = engine::findLink<TutorialManagerLink>();
            t && !t->IsTutorialFinished() && t->GetCurrentTutorialId() == kEnemyBaseShowTutId)
            break;
        if (!isWaveRunning) break;
        // delayInit keeps its shortened value, so the next round starts at the pace this one
        // reached.
        co_await repeatPause;
    }
    isRepeating = true;
}

engine::Routine EnemyBase::SpawnEnemies(const WaveData& data, float interval) {
    engine::WaitSeconds pause{interval};
    remainingSpawns.clear();
    for (const EnemySpawnData& e : data.enemies) remainingSpawns.push_back(e.spawnCount);
    // The number of units left at which the boss is due: with 5 units and a spawnAfter of 2 it is
    // 3, so the boss enters after two units.
    const std::int32_t bossSpawnRequirement = Sum(remainingSpawns) - data.spawnAfter;
    engine::Random& random = engine::gameplayRandom();
    while (isWaveRunning) {
        if (Sum(remainingSpawns) <= 0) co_return;
        // The counts stay untouched during a pause. The short wait hands control back between
        // checks; without it this loop would spin without end.
        if (_stopEnemySpawnOverride) {
            co_await engine::WaitSeconds{0.01f};
            continue;
        }
        bool afterBoss = false;
        if (data.IsBossIncluced() && Sum(remainingSpawns) == bossSpawnRequirement) {
            if (BaseEnemy* boss = Spawn(data.boss.front(), true)) {
                bossInFocus = &boss->gameObject();
                bossFocusHeld_ = true;
                if (DangerPanelLink* panel = engine::findLink<DangerPanelLink>()) panel->SetView(true, "Boss Incoming");
                if (CameraFollow* camera = CameraFollow::GetInstance()) {
                    camera->KillCameraShake();
                    camera->KillZoomEffectAndReset();
                    camera->PermanentFocusOnObject(boss->gameObject(), nullptr);
                }
            }
            co_await engine::WaitSeconds{kBossShowSeconds};
            ReleaseBossFocus();
            if (!isWaveRunning) co_return;
            // The same pass goes on to an ordinary unit, which takes the count below the mark;
            // otherwise the next pass would bring the boss again.
            afterBoss = true;
        }
        const std::int32_t total = Sum(remainingSpawns);
        const int index = total > 0 ? WeightedRandomEnemy(remainingSpawns, random.range(0, total)) : -1;
        // Emptied during the boss's entrance: the follow-up spawns nothing.
        if (index < 0) {
            if (afterBoss) co_return;
            continue;
        }
        Spawn(data.enemies[static_cast<std::size_t>(index)].enemyPrefab, false);
        // Lowered even when Spawn returned null, so a template that yields no unit cannot keep the
        // wave from ending.
        --remainingSpawns[static_cast<std::size_t>(index)];
        co_await pause;
    }
}

// Gives null when the pool has no object for the id or the object carries no BaseEnemy. Otherwise
// the unit is placed, listed and put on its path before Setup brings it into play.
BaseEnemy* EnemyBase::Spawn(const std::string& templateId, bool boss) {
    engine::GameObject* o = combat_pool::Take(templateId);
    BaseEnemy* unit = o ? o->getComponent<BaseEnemy>() : nullptr;
    if (!unit) return nullptr;
    engine::Random& random = engine::gameplayRandom();
    const engine::GameObject* at = spawnPoint.get() ? spawnPoint.get() : &gameObject();
    const float z = boss ? 0.1f : random.range(spawnRangeMin, spawnRangeMax);
    o->transform().setPosition(at->transform().position() + glm::vec3(0.0f, 0.0f, z));
    o->transform().setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    enemies.emplace_back(o);
    if (engine::ParticleSystem* puff = spawnEffect.get()) puff->emit(spawnEffectParticles);
    if (WaypointFollower* w = unit->GetWaypointFollower(); w && path.get()) {
        const EnemyData* d = unit->GetEnemyData();
        w->AssignPathCreator(path.get(), d ? d->speed : w->speed);
        w->IsStopped(false);
        w->SetRandomPositionInPath({random.range(-xPosForSpawn, xPosForSpawn), 0.0f,
                                    random.range(-zPosForSpawn, zPosForSpawn)});
        w->WarpToStartPoint();
    }
    // Units go for the payload; without one, for the hero.
    PlayerBase* payload = PlayerBase::Instance();
    unit->Setup(payload ? &payload->gameObject() : nullptr);
    return unit;
}

// OnEnemyDeath is shared by all units of the scene, so this also runs for units of other bases,
// for which the erase finds no match.
void EnemyBase::RemoveFromEnemyList(BaseEnemy& unit) {
    const engine::ObjectHandle h(&unit.gameObject());
    std::erase(enemies, h);
}

void EnemyBase::StopSpawning() {
    stopRoutine(spawnAllWavesRoutine_);
    spawnAllWavesRoutine_.reset();
    CurrentEndedWaveNumber = 0;
    isWaveRunning = false;
    isRepeating = false;
    remainingSpawns.clear();
    // A boss entrance cut short hands the camera back.
    ReleaseBossFocus();
}

// Reached from the end of the entrance, StopSpawning and onDestroy. The held flag lets only the
// first of them release the camera, and it is separate from the handle, so the release does not
// depend on the boss object still existing.
void EnemyBase::ReleaseBossFocus() {
    const bool held = bossFocusHeld_;
    bossFocusHeld_ = false;
    bossInFocus = {};
    if (!held) return;
    if (CameraFollow* camera = CameraFollow::GetInstance()) camera->RemovePermanentFocusOnObject();
}

void EnemyBase::OnSiteDestroyed() {
    StopSpawning();
    if (engine::GameObject* blast = combat_pool::Take(explosionPrefab)) {
        blast->transform().setPosition(transform().position());
        blast->setActive(true);
    }
    hero_feedback::CameraShake(0.15f, 1.5f, 10, 90.0f);
    hero_feedback::HapticMedium();
    hero_feedback::Sfx(Sound::EnemyBaseDestroy);
}

void EnemyBase::ToggleEnemyMovement(bool stop) {
    for (const engine::ObjectHandle& h : enemies) {
        engine::GameObject* o = h.get();
        BaseEnemy* unit = o ? o->getComponent<BaseEnemy>() : nullptr;
        // A dying unit is passed over, so neither an idle or walk clip nor a restarted path cuts
        // into its death.
        if (!unit || unit->IsDying()) continue;
        stop ? unit->SwitchToIdle() : unit->SwitchToWalk();
        if (WaypointFollower* w = unit->GetWaypointFollower()) w->IsStopped(stop);
    }
}

// With no unit listed this returns without raising AllWaveCompleted. Clearing the counts ends only
// the current wave; the wave routine itself goes on until StopSpawning.
void EnemyBase::CheckForRemainingEnemiesDeath() {
    if (enemies.empty()) return;
    KillAll(true);
    remainingSpawns.clear();
    enemies.clear();
    CombatEvents::AllWaveCompleted.raise();
}

// Loops over a copy, because a death notice runs RemoveFromEnemyList, which erases from enemies
// and would invalidate a loop over it.
void EnemyBase::KillAll(bool withRewards) {
    const std::vector<engine::ObjectHandle> units = enemies;
    for (const engine::ObjectHandle& h : units)
        if (engine::GameObject* o = h.get())
            if (BaseEnemy* unit = o->getComponent<BaseEnemy>()) withRewards ? unit->Death() : unit->DeathWithoutRewards();
}
