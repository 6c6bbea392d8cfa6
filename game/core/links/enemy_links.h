#pragma once
// What areas ask of their enemy bases and of the wave manager. Enemy bases
// are buildings; their behaviour comes with the enemies. Absent ones are skipped.
#include <cstdint>

namespace engine {
class GameObject;
}

class EnemyBaseLink {
public:
    virtual ~EnemyBaseLink() = default;
    virtual std::int32_t GetEnemyBaseBuildingId() const = 0;
    virtual bool IsDestroyed() const = 0;
    // Full health, shown, with a health bar.
    virtual void ResetEnemyBase() = 0;
    virtual void DestroyBaseNoEffect() = 0;
    virtual void SpawnGuards() = 0;
    virtual void SetIndicatorVisible(bool visible) = 0;
};

// The ring of guards round an enemy base, beside the base on its object.
class GuardRingLink {
public:
    virtual ~GuardRingLink() = default;
    // A new ring of `count` guards (0: the base's own number).
    virtual void SpawnGuards(std::int32_t count) = 0;
    virtual void KillAllGuards() = 0;
};

class WaveManagerLink {
public:
    virtual ~WaveManagerLink() = default;
    virtual void RegisterPlayer(engine::GameObject& hero) = 0;
    // The bases of the area being fought for start their wave loops.
    virtual void StartWave() = 0;
    virtual void StopWaves() = 0;
    // Every unit of the bases being fought for dies (a continue after a
    // lost fight removes them without rewards).
    virtual void KillAll(bool withRewards) = 0;
};
