#pragma once
// The ring of guards round an enemy base (a component beside the base's
// EnemyBaseSite): the area's fight start places the ring, the guards of a
// base that still stands come back some seconds after the last of them
// fell, and the base's fall (or its removal) kills them.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "game/core/links/enemy_links.h"

class BaseEnemy;

class GuardRing : public engine::ComponentOf<GuardRing>, public GuardRingLink {
public:
    // Authored. The guard template and the counts come from the base's
    // setup; these stand in where a base has none.
    std::string guardPrefab;
    std::int32_t numberOfGuards = 3;
    std::int32_t maximumRespawnGuardNumber = 3;
    float radius = 3.0f;
    float distanceBetweenGuards = 1.0f;  // degrees between two guards' angles, at least
    float randomZOffsetRange = 0.0f;
    float newGuardSpawnDelay = 5.0f;

    // Run time.
    std::vector<engine::ObjectHandle> guards;
    std::int32_t guardDeathCount = 0;

    // A free angle is searched this often, then the last draw is taken:
    // counts and spacings that do not fit round the ring still end.
    static constexpr int kMaxAngleDraws = 64;

    static void describeFields(engine::ComponentFields<GuardRing>& f);

    void onEnable() override;
    void onDisable() override;

    void SpawnGuards(std::int32_t count) override;
    void KillAllGuards() override;
    bool RespawnPending() const { return newGuardSpawnRoutine.running(); }
    // The guard template and counts in force (the base's setup first).
    const std::string& GuardTemplate() const;
    std::int32_t FirstCount() const;
    std::int32_t RespawnCount() const;

    // `count` angles in degrees, in [0, 360], each at least `spacing` from
    // the others unless kMaxAngleDraws draws found no such angle.
    static std::vector<float> DrawAngles(std::int32_t count, float spacing, engine::Random& random);

private:
    void OnGuardDeath(BaseEnemy& unit);
    void OnBaseDestroyed();
    bool BaseStands() const;
    engine::Routine RespawnRoutine();
    engine::RoutineHandle newGuardSpawnRoutine;
    std::uint64_t baseDeathToken_ = 0;
};
