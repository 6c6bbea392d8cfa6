// The world's broad phase, incremental contact tracking and queries against
// brute force on seeded random scenes that move, grow, toggle and die.
#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

using PairKey = std::tuple<std::uint32_t, std::uint32_t, bool>;  // lower slot, higher slot, trigger

struct RandomScene {
    std::mt19937 rng;
    // The world under test. Its layer rules, colliders and bodies are set only through its public
    // calls, and bruteContacts reads the same world back, so both sides judge one state.
    PhysicsWorld world;
    // Holds the ids that exist in the world right now. Each destroyCollider is paired with an
    // erase here, since the queries and edits below pass these ids straight back to the world.
    std::vector<ColliderId> live;
    // Bodies are only added, never destroyed, so an entry stays usable even after the collider it
    // was made for is gone.
    std::vector<BodyId> bodies;
    std::uniform_real_distribution<float> unit{-1.0f, 1.0f};
    std::uniform_real_distribution<float> chance{0.0f, 1.0f};

    // Two layer pairs are barred before any collider exists, so the layer check in bruteContacts
    // has pairs to reject. The scene ends with 400 colliders: 400 added, 40 removed, 40 added.
    explicit RandomScene(unsigned seed) : rng(seed) {
        world.setLayersMeet(1, 2, false);
        world.setLayersMeet(3, 3, false);
        for (int i = 0; i < 400; ++i) add();
        // Some slots are freed and reused so slot order differs from creation order.
        for (int i = 0; i < 40; ++i) removeRandom();
        for (int i = 0; i < 40; ++i) add();
    }

    LocalShape randomShape() {
        std::uniform_int_distribution<int> kind(0, 2), axis(0, 2);
        std::uniform_real_distribution<float> size(0.2f, 2.5f);
        switch (kind(rng)) {
            case 0: return LocalShape::sphere({unit(rng) * 0.5f, 0, 0}, size(rng));
            case 1: return LocalShape::box({0, unit(rng) * 0.5f, 0}, {size(rng), size(rng), size(rng)});
            default: return LocalShape::capsule({0, 0, 0}, size(rng) * 0.4f, size(rng) * 2.0f, axis(rng));
        }
    }

    Pose randomPose() {
        Pose p;
        // The volume is 40 by 8 by 40 units, wide and flat, which crowds 400 shapes enough for
        // many overlaps.
        p.position = {unit(rng) * 20.0f, unit(rng) * 4.0f, unit(rng) * 20.0f};
        p.rotation = glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng)));
        // Each axis gets its own scale between 0.6 and 1.6, so shapes are stretched unevenly but
        // never flattened to zero or mirrored.
        p.scale = glm::vec3(0.6f + chance(rng), 0.6f + chance(rng), 0.6f + chance(rng));
        return p;
    }

    void add() {
        ColliderDesc d;
        d.shape = randomShape();
        d.pose = randomPose();
        d.isTrigger = chance(rng) < 0.35f;
        d.layer = std::uniform_int_distribution<int>(0, 3)(rng);
        // Enabled and object-active are drawn apart, and a collider takes part only with both: 0.9
        // * 0.95 leaves about 86 percent of them in play.
        d.enabled = chance(rng) < 0.9f;
        d.objectActive = chance(rng) < 0.95f;
        // A few objects carry two colliders; they must never meet each other.
        const bool sibling = !live.empty() && chance(rng) < 0.1f;
        // A fresh owner number is the live count plus 100. After removals it can repeat an earlier
        // number: with 360 left, the next one is 460, as it was when the 361st collider was added.
        // Such colliders count as siblings, and bruteContacts agrees because it asks the world for
        // the owner.
        const ObjectId owner = sibling ? world.owner(live.back())
                                       : ObjectId{static_cast<std::uint32_t>(live.size() + 100), 1};
        const ColliderId id = world.createCollider(owner, d);
        live.push_back(id);
        if (chance(rng) < 0.15f) {
            BodyDesc b;
            // The body starts at the collider's own pose and moves in step(), so contacts also
            // change for colliders that no test edits by hand.
            b.pose = d.pose;
            b.useGravity = chance(rng) < 0.5f;
            b.velocity = {unit(rng) * 10.0f, unit(rng) * 2.0f, unit(rng) * 10.0f};
            b.angularVelocity = {unit(rng), unit(rng), unit(rng)};
            bodies.push_back(world.createBody(owner, b));
            world.attachToBody(id, bodies.back());
        }
    }

    // Needs at least one live collider, because size() - 1 would wrap round to a huge index on an
    // empty list.
    void removeRandom() {
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng);
        world.destroyCollider(live[k]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
    }

    // Sorts a copy, since add() relies on live.back() being the collider added last.
    std::vector<ColliderId> bySlot() const {
        std::vector<ColliderId> ids = live;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    bool takesPart(ColliderId id) const { return world.isEnabled(id) && world.isObjectActive(id); }

    // Tests each pair with no spatial shortcut, up to 400 * 399 / 2 = 79800 pairs. Going through
    // the ids in sorted order with j above i puts the lower slot first in each key.
    std::set<PairKey> bruteContacts() {
        std::set<PairKey> out;
        const auto ids = bySlot();
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j) {
                const ColliderId a = ids[i], b = ids[j];
                // The cheap rejections run first, so the exact shape test at the end is reached
                // only by pairs that are allowed to touch.
                if (!takesPart(a) || !takesPart(b) || world.owner(a) == world.owner(b)) continue;
                if (!world.layers().meet(world.layer(a), world.layer(b))) continue;
                // One trigger is enough to make the whole pair a trigger pair.
                const bool trigger = world.isTrigger(a) || world.isTrigger(b);
                // Two solid colliders make a contact only if at least one is attached to a body.
                // Trigger pairs need no body.
                if (!trigger && world.attachedBody(a).isNone() && world.attachedBody(b).isNone()) continue;
                // The trigger flag is part of the key, so a pair that switches between solid and
                // trigger while overlapping counts as one contact ending and another beginning.
                if (shapesOverlap(world.worldShape(a), world.worldShape(b))) out.insert({a.index, b.index, trigger});
            }
        return out;
    }

    std::set<PairKey> worldContacts() const {
        std::set<PairKey> out;
        // The slots are taken in the order the world reports them, so a match with bruteContacts
        // also demands the lower slot first. A set hides duplicates; the multiset of events in the
        // test below does not.
        for (const auto& c : world.contacts()) out.insert({c.a.index, c.b.index, c.trigger});
        return out;
    }
};

}  // namespace

// Cell size 0.4 makes most colliders too big for the ground grid, 3 puts
// several in many cells, 50 puts the whole scene in one or two.
class PhysicsWorldRandomCells : public ::testing::TestWithParam<float> {};

// Each round makes 60 random edits, steps the world, compares its contacts with brute force, and
// then works out which events must have fired from the previous and the current contact sets.
TEST_P(PhysicsWorldRandomCells, ContactsAndEventsMatchBruteForceWhileTheSceneChanges) {
    RandomScene scene(2024);
    scene.world.setCellSize(GetParam());
    // Starts empty, so each contact found by the first step is expected to raise enter events.
    std::set<PairKey> previous;
    std::size_t enters = 0, exits = 0;
    for (int stepIndex = 0; stepIndex < 40; ++stepIndex) {
        std::set<std::uint32_t> silenced;  // slots whose contacts end without exit
        for (int k = 0; k < 60; ++k) {
            const ColliderId id = scene.live[std::uniform_int_distribution<std::size_t>(0, scene.live.size() - 1)(scene.rng)];
            // One draw picks the edit by range: half are moves, a tenth each change the radius or
            // the enabled state, a twentieth each the active state, layer or trigger flag, and 3
            // percent replace the collider. The remaining 12 percent change nothing.
            const float what = scene.chance(scene.rng);
            if (what < 0.5f) {
                Pose p = scene.world.pose(id);
                p.position += glm::vec3(scene.unit(scene.rng), scene.unit(scene.rng), scene.unit(scene.rng)) * 1.5f;
                scene.world.setPose(id, p);
            } else if (what < 0.6f) {
                scene.world.setRadius(id, 0.2f + 2.0f * scene.chance(scene.rng));
            } else if (what < 0.7f) {
                // Only switching off silences a slot. If a later edit in the same round switches
                // it back on, the slot stays in the set: its old contacts end without exit and
                // those still overlapping are expected to enter again.
                if (scene.world.isEnabled(id)) silenced.insert(id.index);
                scene.world.setEnabled(id, !scene.world.isEnabled(id));
            } else if (what < 0.75f) {
                if (scene.world.isObjectActive(id)) silenced.insert(id.index);
                scene.world.setObjectActive(id, !scene.world.isObjectActive(id));
            } else if (what < 0.8f) {
                // A layer change is not silenced, so a trigger pair that may no longer meet must
                // still report its exit. The same holds for the layer rule changed at step 20.
                scene.world.setLayer(id, std::uniform_int_distribution<int>(0, 3)(scene.rng));
            } else if (what < 0.85f) {
                // For a pair that keeps overlapping, this can change the key's flag: from trigger
                // to solid, the test wants a trigger exit and a solid enter in the same step.
                scene.world.setTrigger(id, !scene.world.isTrigger(id));
            } else if (what < 0.88f) {
                silenced.insert(id.index);
                // Destroy, erase and add must run in this order, because add() may ask the world
                // for the owner of live.back(), which has to be alive. The count returns to 400
                // each time.
                scene.world.destroyCollider(id);
                std::erase(scene.live, id);
                scene.add();  // may reuse the slot: a different collider
            }
        }
        if (stepIndex == 20) scene.world.setLayersMeet(0, 1, false);
        // For example, cells of 3 become 7.5 in the middle of the run, and the contacts carried
        // over must neither vanish nor enter again.
        if (stepIndex == 30) scene.world.setCellSize(GetParam() * 2.5f);  // refiles every collider

        // Bodies move during the step, so the brute-force set is taken afterwards, from the poses
        // the world ended up with.
        const auto& events = scene.world.step(0.02f);
        const auto expected = scene.bruteContacts();
        ASSERT_EQ(scene.worldContacts(), expected) << "step " << stepIndex;

        // Contacts from the last step that may still continue or end with an exit. A pair with a
        // silenced slot on either side is dropped, so if it overlaps now it counts as new.
        std::set<PairKey> carried;
        for (const auto& key : previous)
            if (!silenced.count(std::get<0>(key)) && !silenced.count(std::get<1>(key))) carried.insert(key);
        // Each change is wanted twice, once with each collider as self. Multisets are compared so
        // that an event sent twice fails the test, while the order of events is left free.
        std::multiset<std::tuple<int, std::uint32_t, std::uint32_t>> wanted, got;
        // Only trigger pairs owe an exit; a solid pair that separates ends without an event.
        for (const auto& key : carried)
            if (std::get<2>(key) && !expected.count(key)) {
                wanted.insert({1, std::get<0>(key), std::get<1>(key)});
                wanted.insert({1, std::get<1>(key), std::get<0>(key)});
            }
        for (const auto& key : expected)
            if (!carried.count(key)) {
                // The numbers match the event kind cast to int below: 0 for a trigger enter, 1 for
                // a trigger exit, 2 for a solid enter.
                const int kind = std::get<2>(key) ? 0 : 2;
                wanted.insert({kind, std::get<0>(key), std::get<1>(key)});
                wanted.insert({kind, std::get<1>(key), std::get<0>(key)});
            }
        for (const auto& e : events) got.insert({static_cast<int>(e.kind), e.self.index, e.other.index});
        ASSERT_EQ(got, wanted) << "step " << stepIndex;
        for (const auto& e : events) (e.kind == ContactEventKind::TriggerExit ? exits : enters) += 1;
        previous = expected;
    }
    // The scene must be busy enough to mean something.
    EXPECT_GT(enters, 200u);
    // Both totals count events, not pairs, so one contact adds two.
    EXPECT_GT(exits, 100u);
}

INSTANTIATE_TEST_SUITE_P(CellSizes, PhysicsWorldRandomCells, ::testing::Values(0.4f, 3.0f, 8.0f, 50.0f));

// Compares whole vectors, so the query must return the right colliders in ascending slot order as
// well.
TEST(PhysicsWorldRandom, SphereOverlapMatchesBruteForceInSlotOrder) {
    RandomScene scene(77);
    scene.world.step(0.02f);
    // One vector serves all queries, so overlapSphere has to replace its contents; leftovers from
    // the query before would break the comparison.
    std::vector<ColliderId> got;
    std::size_t total = 0;
    for (int q = 0; q < 300; ++q) {
        const glm::vec3 c{scene.unit(scene.rng) * 22.0f, scene.unit(scene.rng) * 5.0f, scene.unit(scene.rng) * 22.0f};
        const float r = 0.5f + 4.0f * scene.chance(scene.rng);
        // Every third query looks at all layers. The others take four random bits, one for each
        // layer in use, and a mask of 0 must find nothing.
        const LayerMask mask = q % 3 == 0 ? kAllLayers : static_cast<LayerMask>(scene.rng() & 0xF);
        const QueryTriggers triggers = q % 2 ? QueryTriggers::Include : QueryTriggers::Ignore;
        if (q % 5 == 0) {  // queries see poses set since the last step
            const ColliderId id = scene.live[static_cast<std::size_t>(q) % scene.live.size()];
            Pose p = scene.world.pose(id);
            // The collider is put at the centre of the coming query without a step in between, so
            // a query that used stale positions would miss it.
            p.position = c;
            scene.world.setPose(id, p);
        }
        scene.world.overlapSphere(c, r, mask, got, triggers);
        std::vector<ColliderId> expected;
        for (const ColliderId id : scene.bySlot()) {
            if (!scene.takesPart(id) || !layerInMask(scene.world.layer(id), mask)) continue;
            if (triggers == QueryTriggers::Ignore && scene.world.isTrigger(id)) continue;
            const glm::vec3 nearest = scene.world.closestPoint(id, c);
            // The border counts as inside: a collider whose nearest point lies exactly r away is
            // expected.
            if (glm::length(nearest - c) <= r) expected.push_back(id);
        }
        ASSERT_EQ(got, expected) << "query " << q;
        total += got.size();
    }
    EXPECT_GT(total, 300u);
}

// Casts rays without a single step, so colliders must be found as soon as they have been created.
TEST(PhysicsWorldRandom, RayCastFindsTheNearestEntry) {
    RandomScene scene(5);
    int hits = 0;
    for (int q = 0; q < 300; ++q) {
        // The direction is not of unit length. Even the steepest slant, (0.5, -1, 0.5), drops
        // about 32.7 units over a cast of 40, which takes it from height 15 to well below the
        // scene.
        const Ray ray{{scene.unit(scene.rng) * 25.0f, 15.0f, scene.unit(scene.rng) * 25.0f},
                      {scene.unit(scene.rng) * 0.5f, -1.0f, scene.unit(scene.rng) * 0.5f}};
        const LayerMask mask = q % 2 ? kAllLayers : layerBit(0) | layerBit(2);
        const auto hit = scene.world.rayCast(ray, 40.0f, mask, QueryTriggers::Ignore);
        std::optional<std::pair<float, ColliderId>> best;
        for (const ColliderId id : scene.bySlot()) {
            if (!scene.takesPart(id) || scene.world.isTrigger(id) || !layerInMask(scene.world.layer(id), mask)) continue;
            // The direction is normalized here so that entry distances are in world units, the
            // same measure as the limit of 40.
            const auto e = rayEnter(scene.world.worldShape(id), ray.origin, glm::normalize(ray.direction), 40.0f);
            // The strict comparison keeps the lower slot when two entries are equally near, and
            // the world has to settle ties the same way.
            if (e && (!best || e->distance < best->first)) best = std::make_pair(e->distance, id);
        }
        // Stops on a mismatch, because the checks below read best whenever there is a hit.
        ASSERT_EQ(hit.has_value(), best.has_value()) << "ray " << q;
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(hit->collider, best->second);
        EXPECT_EQ(hit->owner, scene.world.owner(best->second));
        EXPECT_NEAR(hit->distance, best->first, 1e-4f);
    }
    EXPECT_GT(hits, 50);
}

TEST(PhysicsBodies, IntegrationGravitySpinAndAttachedColliders) {
    PhysicsWorld world;
    BodyDesc d;
    d.pose.position = {0, 10, 0};
    d.velocity = {2, 0, 0};
    // Without angular drag the spin set later keeps its speed, which the half-turn check needs.
    d.angularDrag = 0.0f;
    const BodyId body = world.createBody({1, 1}, d);
    ColliderDesc cd;
    cd.shape = LocalShape::sphere({0, 0, 0}, 0.25f);
    const ColliderId c = world.createCollider({1, 1}, cd);
    world.attachToBody(c, body, {0, 1, 0});

    for (int i = 0; i < 50; ++i) world.step(0.02f);  // one second
    // Semi-implicit Euler: v_n = v0 + g n dt, x_n = x0 + dt * sum v_k.
    const float fall = 9.81f * 0.02f * 0.02f * (50.0f * 51.0f / 2.0f);
    EXPECT_NEAR(world.bodyPosition(body).x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.bodyPosition(body).y, 10.0f - fall, 1e-3f);
    EXPECT_NEAR(world.velocity(body).y, -9.81f, 1e-3f);

    // Gravity and velocity are cleared first, so the second half of the run turns the body on the
    // spot and its height must stay the same.
    world.setUseGravity(body, false);
    world.setVelocity(body, {0, 0, 0});
    // The expected half turn in one second holds only if an impulse of pi gives pi radians per
    // second on this body.
    world.addAngularImpulse(body, {0, glm::pi<float>(), 0});  // half a turn per second
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    const glm::vec3 still = world.bodyPosition(body);
    EXPECT_NEAR(still.y, 10.0f - fall, 1e-3f);
    const glm::vec3 forward = world.bodyRotation(body) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-3f);
    // The collider rides one unit above the body's origin, in the body's frame.
    EXPECT_NEAR(world.pose(c).position.y, still.y + 1.0f, 1e-4f);

    // An impulse of 3 must change the velocity by exactly 3, so the default body reacts as one of
    // unit mass.
    world.addImpulse(body, {0, 0, 3});
    EXPECT_FLOAT_EQ(world.velocity(body).z, 3.0f);
    // Destroying a body only detaches its collider. The collider lives on and reports no body.
    world.destroyBody(body);
    EXPECT_TRUE(world.attachedBody(c).isNone());
    EXPECT_TRUE(world.isAlive(c));
}
