/*
 * Places guards on a circle round a base and keeps that ring filled while the base stands.
 * SpawnGuards takes units from the pool, starts them at the centre and gives each its post; their
 * deaths come back through OnGuardDeath, and the last one starts a delayed new ring. The list of
 * guards and the death count belong together, since a ring counts as fallen when the two numbers
 * match. The fall of the base cancels a pending ring and kills the guards left.
 */
#include "game/enemies/guard_ring.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "game/combat/combat_pool.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/guard.h"
#include "game/world/enemy_base_site.h"

void GuardRing::describeFields(engine::ComponentFields<GuardRing>& f) {
    f.field("guardPrefab", &GuardRing::guardPrefab)
        .field("numberOfGuards", &GuardRing::numberOfGuards)
        .field("maximumRespawnGuardNumber", &GuardRing::maximumRespawnGuardNumber)
        .field("radius", &GuardRing::radius)
        .field("distanceBetweenGuards", &GuardRing::distanceBetweenGuards)
        .field("randomZOffsetRange", &GuardRing::randomZOffsetRange)
        .field("newGuardSpawnDelay", &GuardRing::newGuardSpawnDelay);
}

namespace {
// Null when the base has no site or the site has no setup; the getters below then use the ring's
// own fields.
const EnemyBaseSetup* SetupOf(const engine::GameObject& base) {
    const EnemyBaseSite* site = base.getComponent<EnemyBaseSite>();
    return site ? site->enemyBaseSetup.get() : nullptr;
}
}  // namespace

const std::string& GuardRing::GuardTemplate() const {
    const EnemyBaseSetup* setup = SetupOf(gameObject());
    return setup ? setup->guardPrefab : guardPrefab;
}

std::int32_t GuardRing::FirstCount() const {
    const EnemyBaseSetup* setup = SetupOf(gameObject());
    return setup ? setup->numberOfGuards : numberOfGuards;
}

std::int32_t GuardRing::RespawnCount() const {
    const EnemyBaseSetup* setup = SetupOf(gameObject());
    return setup ? setup->maximumRespawnGuardNumber : maximumRespawnGuardNumber;
}

void GuardRing::onEnable() {
    // This event reports the deaths of units of other rings and kinds too, so the handler has to
    // pick out its own.
    BaseEnemy::OnEnemyDeath.add(this, &GuardRing::OnGuardDeath);
    if (EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>())
        baseDeathToken_ = site->OnDeath().add([this] { OnBaseDestroyed(); });
}

void GuardRing::onDisable() {
    BaseEnemy::OnEnemyDeath.remove(this, &GuardRing::OnGuardDeath);
    EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>();
    if (site) site->OnDeath().remove(baseDeathToken_);
    // A base switched off because it fell (or was removed with its won
    // zone) takes its guards with it; one merely hidden keeps them.
    if (site && site->IsDestroyed()) KillAllGuards();
}

bool GuardRing::BaseStands() const {
    const EnemyBaseSite* site = gameObject().getComponent<EnemyBaseSite>();
    // Health is tested as well, so a base at zero counts as fallen whatever its destroyed flag
    // says.
    if (site && (site->IsDestroyed() || site->CurrentHealth() <= 0.0f)) return false;
    return gameObject().activeInHierarchy();
}

std::vector<float> GuardRing::DrawAngles(std::int32_t count, float spacing, engine::Random& random) {
    std::vector<float> angles;
    for (std::int32_t i = 0; i < count; ++i) {
        float angle = 0.0f;
        for (int draw = 0; draw < kMaxAngleDraws; ++draw) {
            angle = random.range(0.0f, 360.0f);
            // With a spacing of 1 and 90 already taken, 90.4 is drawn again and 91.2 is kept.
            const bool free = std::none_of(angles.begin(), angles.end(),
                                           [&](float taken) { return std::abs(taken - angle) < spacing; });
            if (free) break;
        }
        angles.push_back(angle);
    }
    return angles;
}

void GuardRing::SpawnGuards(std::int32_t count) {
    // Zero or less asks for the first count; the next test catches a first count that is itself
    // not positive.
    if (count <= 0) count = FirstCount();
    const std::string& prefab = GuardTemplate();
    if (count <= 0 || prefab.empty() || !BaseStands()) return;
    // Guards of an earlier ring that still stand stay with the base; the
    // count of deaths starts again with the new ring.
    std::erase_if(guards, [](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        const BaseEnemy* unit = o && o->activeInHierarchy() ? o->getComponent<BaseEnemy>() : nullptr;
        // Fallen units must leave the list, or its size would stay above the deaths still to come
        // and the ring would never count as finished. One survivor and three new guards need four
        // deaths.
        return !unit || unit->IsDead() || unit->IsDying();
    });
    guardDeathCount = 0;
    engine::Random& random = engine::gameplayRandom();
    const std::vector<float> angles = DrawAngles(count, distanceBetweenGuards, random);
    const glm::vec3 at = transform().position();
    for (float degrees : angles) {
        engine::GameObject* o = combat_pool::Take(prefab);
        Guard* guard = o ? o->getComponent<Guard>() : nullptr;
        if (!guard) {
            // Not a guard (a walker would never leave the pool's hiding): none.
            if (o) combat_pool::Return(o);
            continue;
        }
        guards.emplace_back(o);
        // Placed before GuardSetup, which records this position as the start of the walk.
        o->transform().setPosition(at);
        o->transform().setRotation(glm::quat(1, 0, 0, 0));
        const float a = glm::radians(degrees);
        const float dz = random.range(-randomZOffsetRange, randomZOffsetRange);
        // With a radius of 3, an angle of 90 degrees puts the post 3 units along Z from the base,
        // and the random offset shifts it further along Z only.
        guard->GuardSetup({at.x + std::cos(a) * radius, at.y, at.z + std::sin(a) * radius + dz});
    }
}

void GuardRing::OnGuardDeath(BaseEnemy& unit) {
    const engine::ObjectHandle h(&unit.gameObject());
    if (std::find(guards.begin(), guards.end(), h) == guards.end()) return;
    ++guardDeathCount;
    // Fallen guards stay in the list until the next ring is placed, so its size is the number of
    // deaths to wait for.
    if (!BaseStands() || guardDeathCount != static_cast<std::int32_t>(guards.size())) return;
    guardDeathCount = 0;
    if (!newGuardSpawnRoutine.running()) newGuardSpawnRoutine = startRoutine(RespawnRoutine());
}

engine::Routine GuardRing::RespawnRoutine() {
    co_await engine::WaitSeconds{newGuardSpawnDelay};
    // Emptied before the new ring is placed, so the handle no longer shows a respawn as pending.
    newGuardSpawnRoutine.reset();
    // The base may have fallen during the wait.
    if (BaseStands()) SpawnGuards(RespawnCount());
}

void GuardRing::OnBaseDestroyed() { KillAllGuards(); }

void GuardRing::KillAllGuards() {
    stopRoutine(newGuardSpawnRoutine);
    newGuardSpawnRoutine.reset();
    // The list is moved out first: a death reported during the loop then finds no entry in guards,
    // so it is not counted and cannot change the list being walked.
    const std::vector<engine::ObjectHandle> ring = std::move(guards);
    guards.clear();
    guardDeathCount = 0;
    for (const engine::ObjectHandle& h : ring)
        if (engine::GameObject* o = h.get())
            if (BaseEnemy* guard = o->getComponent<BaseEnemy>(); guard && !guard->IsDead() && !guard->IsDying()) guard->Death();
}
