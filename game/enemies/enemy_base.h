#pragma once
// The fighting side of an enemy base (beside its EnemyBaseSite, which holds
// its health and tells its area): from the attack pad on it runs its waves in
// a loop, spawning units at an interval that shrinks wave by wave down to the
// first wave's minimum, and a boss when a wave's count reaches its mark (the
// camera shows the boss for 4 s). Units walk the base's path to the payload.
//
// Spawning pauses while the fight is stopped (the hero dead or the payload
// down) and goes on where it was: no unit of the wave is lost. It ends the
// moment the base is destroyed, which also hands a boss-held camera back.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/path_component.h"
#include "engine/routine.h"
#include "engine/scene_render/particle_system.h"
#include "game/core/data/data_records.h"

class BaseEnemy;
class EnemyBaseSite;

class EnemyBase : public engine::ComponentOf<EnemyBase> {
public:
    // Authored.
    engine::ObjectHandle spawnPoint;            // where units appear (the base itself when unset)
    engine::Handle<engine::PathComponent> path;  // the path units walk
    float xPosForSpawn = 1.0f;
    float zPosForSpawn = 1.0f;
    float spawnRangeMin = -5.0f;
    float spawnRangeMax = 5.0f;
    float perWaveDelay = 10.0f;  // the area's, when the base stands in one
    engine::Handle<engine::ParticleSystem> spawnEffect;  // a puff at the spawn point per unit
    std::int32_t spawnEffectParticles = 14;
    std::string explosionPrefab;  // template id, at the base when it falls

    static constexpr float kBossShowSeconds = 4.0f;
    static constexpr float kRepeatPause = 2.0f;
    static constexpr std::int32_t kEnemyBaseShowTutId = 4;

    // Run time.
    std::vector<std::int32_t> remainingSpawns;
    std::vector<engine::ObjectHandle> enemies;
    bool isWaveRunning = false;
    bool isRepeating = false;
    bool _stopEnemySpawnOverride = false;
    std::int32_t CurrentEndedWaveNumber = 0;
    float delayInit = 0.0f;  // the spawn interval of the running wave
    float delayMin = 0.0f;
    // The boss the camera is held on for its entrance; empty when released.
    engine::ObjectHandle bossInFocus;

    static void describeFields(engine::ComponentFields<EnemyBase>& f);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The waves this base runs: those of its site's setup, unless set here.
    void SetWaves(std::vector<WaveData> waves) { waves_ = std::move(waves); }
    const std::vector<WaveData>& Waves() const;

    void ActivateSpawnRoutine();
    void StopSpawning();
    void StopEnemySpawn() { _stopEnemySpawnOverride = true; }
    void StartEnemySpawn() { _stopEnemySpawnOverride = false; }
    // Pauses or resumes spawning as the fight stands now (see LevelLoss).
    void FollowFightState();
    void ClearRemainingSpawns() { remainingSpawns.clear(); }
    void CheckForRemainingEnemiesDeath();
    void KillAll(bool withRewards);
    // Units stand (idle, their path stopped) or walk on.
    void ToggleEnemyMovement(bool stop);
    void StopWaypointFollow() { ToggleEnemyMovement(true); }
    bool Destroyed() const;

    // The index of the entry to spawn from, weighted by what is left of each;
    // -1 when nothing is left.
    static int WeightedRandomEnemy(const std::vector<std::int32_t>& remaining, std::int32_t draw);


private:
    engine::Routine SpawnAllWavesRoutine(float reduceFactor);
    engine::Routine SpawnEnemies(const WaveData& data, float interval);
    BaseEnemy* Spawn(const std::string& templateId, bool boss);
    void RemoveFromEnemyList(BaseEnemy& unit);
    void OnSiteDestroyed();
    void ReleaseBossFocus();

    std::vector<WaveData> waves_;
    engine::RoutineHandle spawnAllWavesRoutine_;
    std::uint64_t siteDeathToken_ = 0;
    bool bossFocusHeld_ = false;  // the camera is on our boss until released
};
