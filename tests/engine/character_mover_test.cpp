// The kinematic character mover among static solids: a table of shapes and
// approach angles (blocked head-on, sliding when oblique, never inside and
// never through), then ledges, ground, fast moves against thin walls, what
// must not block it, a solid appearing around it, and the component.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/static_reset.h"

using namespace engine;

namespace {

constexpr ObjectId kWall{1, 1};
constexpr ObjectId kHero{2, 1};

ColliderId addSolid(PhysicsWorld& world, const LocalShape& shape, glm::vec3 at, float yawDegrees = 0.0f,
                    bool trigger = false, ObjectId owner = kWall) {
    ColliderDesc d;
    d.shape = shape;
    d.isTrigger = trigger;
    d.pose.position = at;
    d.pose.rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return world.createCollider(owner, d);
}

// How far the character's capsule reaches into the solid (<= 0: apart).
float depthInto(PhysicsWorld& world, ColliderId solid, glm::vec3 feet, const CharacterShape& s) {
    return capsuleContact(feet + glm::vec3(0, s.radius, 0), feet + glm::vec3(0, s.height - s.radius, 0), s.radius,
                          world.worldShape(solid))
        .depth;
}

struct WallCase {
    std::string name;
    LocalShape shape;
    float yaw = 0.0f;      // of the solid
    glm::vec3 normal;      // the face met, pointing back at the walker
    bool flatFace = true;  // a plane face: the slide keeps the whole sideways part
};

std::vector<WallCase> wallCases() {
    const float s30 = std::sin(glm::radians(30.0f)), c30 = std::cos(glm::radians(30.0f));
    return {
        {"box", LocalShape::box({0, 1, 0}, {2, 2, 80}), 0.0f, {-1, 0, 0}},
        {"box turned 30 degrees", LocalShape::box({0, 1, 0}, {2, 2, 80}), 30.0f, {-c30, 0, s30}},
        {"thin wall", LocalShape::box({0, 1, 0}, {0.05f, 3, 80}), 0.0f, {-1, 0, 0}},
        {"lying capsule", LocalShape::capsule({0, 0.5f, 0}, 1.0f, 80.0f, 2), 0.0f, {-1, 0, 0}},
        {"sphere", LocalShape::sphere({0, 0.5f, 0}, 2.0f), 0.0f, {-1, 0, 0}, false},
        {"upright capsule", LocalShape::capsule({0, 1, 0}, 1.5f, 4.0f, 1), 0.0f, {-1, 0, 0}, false},
    };
}

TEST(CharacterMotionTable, EveryShapeBlocksHeadOnAndLetsObliqueApproachesSlide) {
    for (const WallCase& wall : wallCases()) {
        for (const float angle : {0.0f, 30.0f, 60.0f}) {
            SCOPED_TRACE(wall.name + ", " + std::to_string(static_cast<int>(angle)) + " degrees off head-on");
            PhysicsWorld world;
            const ColliderId solid = addSolid(world, wall.shape, {0, 0, 0}, wall.yaw);
            world.step(0.02f);  // filed in the broad phase, as in a running game
            CharacterShape s;
            s.radius = 0.4f;
            s.height = 1.8f;
            // Start 4 units in front of the face met and walk towards it.
            const glm::vec3 into = -wall.normal;
            const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), into));
            const float a = glm::radians(angle);
            const glm::vec3 dir = into * std::cos(a) + side * std::sin(a);
            // Aimed so that, unhindered, its capsule would reach the middle of the face.
            const glm::vec3 face = world.closestPoint(solid, glm::vec3(0, 1, 0) - into * 10.0f) * glm::vec3(1, 0, 1);
            const glm::vec3 start = face - dir * ((4.0f + s.radius) / std::cos(a));
            CharacterMotion motion;
            glm::vec3 feet = start;
            CharacterMoveResult last;
            bool met = false;
            const int steps = 200;
            const float speed = 6.0f, dt = 0.02f;
            for (int i = 0; i < steps; ++i) {
                last = motion.move(world, feet, dir * speed * dt, s, kHero);
                feet = last.position;
                met = met || last.hitWall;
                ASSERT_LE(depthInto(world, solid, feet, s), 1e-3f) << "inside the solid after step " << i;
            }
            EXPECT_TRUE(met);
            EXPECT_NEAR(feet.y, 0.0f, 1e-4f);
            EXPECT_TRUE(last.grounded);
            const float sideways = glm::dot(feet - start, side);
            const float wanted = std::sin(a) * speed * dt * steps;
            if (!wall.flatFace && angle > 0.0f) {
                // Met off its middle, a round solid turns the walker aside and lets it by.
                EXPECT_GT(sideways, 0.9f * wanted) << "not held up by it";
                continue;
            }
            const float progressInto = glm::dot(feet - start, into);
            EXPECT_LT(progressInto, 4.0f + 0.05f) << "it never goes past the face";
            EXPECT_GT(progressInto, 4.0f - 0.3f) << "it walks right up to the face";
            EXPECT_TRUE(last.hitWall) << "still pressed against it";
            if (angle == 0.0f) {
                EXPECT_NEAR(sideways, 0.0f, 0.05f) << "head-on it stops, no drift";
            } else {
                EXPECT_GT(sideways, 0.9f * wanted) << "it slides along the face";
            }
        }
    }
}

TEST(CharacterMotion, ClimbsLedgesUpToTheStepHeightAndNoHigher) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case c : {Case{0.15f, true}, Case{0.28f, true}, Case{0.45f, false}, Case{1.2f, false}}) {
        SCOPED_TRACE("ledge " + std::to_string(c.ledge));
        PhysicsWorld world;
        addSolid(world, LocalShape::box({0, c.ledge / 2, 0}, {4, c.ledge, 4}), {3, 0, 0});
        world.step(0.02f);
        CharacterShape s;
        s.stepHeight = 0.3f;
        CharacterMotion motion;
        glm::vec3 feet{-2, 0, 0};
        for (int i = 0; i < 60; ++i) feet = motion.move(world, feet, {0.1f, 0, 0}, s).position;
        if (c.climbs) {
            EXPECT_GT(feet.x, 2.0f);
            EXPECT_NEAR(feet.y, c.ledge, 0.02f) << "standing on top";
        } else {
            EXPECT_LT(feet.x, 1.0f - s.radius + 0.05f);
            EXPECT_NEAR(feet.y, 0.0f, 1e-4f);
        }
    }
}

TEST(CharacterMotion, StaysOnTheGroundGoingDownAStepAndFallsOffACliff) {
    PhysicsWorld world;
    addSolid(world, LocalShape::box({0, 0.1f, 0}, {4, 0.2f, 4}), {0, 0, 0});   // a low platform
    addSolid(world, LocalShape::box({0, 2.5f, 0}, {4, 5.0f, 4}), {10, 0, 0});  // a block to stand on
    world.step(0.02f);
    CharacterShape s;
    s.stepHeight = 0.3f;
    CharacterMotion motion;
    // Walking off the low platform keeps the feet on the ground below.
    CharacterMoveResult r = motion.move(world, {0, 0.2f, 0}, {0, 0, 0}, s);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(r.position.y, 0.2f, 0.02f);
    glm::vec3 feet = r.position;
    for (int i = 0; i < 40; ++i) feet = (r = motion.move(world, feet, {0.1f, 0, 0}, s)).position;
    EXPECT_NEAR(feet.y, 0.0f, 1e-4f);
    EXPECT_TRUE(r.grounded);
    // Off the top of the high block only the fall it is given takes it down.
    r = motion.move(world, {10, 5, 0}, {0, 0, 0}, s);
    EXPECT_NEAR(r.position.y, 5.0f, 0.02f);
    r = motion.move(world, {11.5f, 5, 0}, {2, -0.5f, 0}, s);
    EXPECT_FALSE(r.grounded);
    EXPECT_NEAR(r.position.y, 4.5f, 1e-3f);
    // Falling onto it stops on its top.
    r = motion.move(world, {10, 7, 0}, {0, -4, 0}, s);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(r.position.y, 5.0f, 0.02f);
}

TEST(CharacterMotion, OneLongMoveDoesNotJumpAThinWall) {
    PhysicsWorld world;
    addSolid(world, LocalShape::box({0, 1, 0}, {0.02f, 2, 10}), {0, 0, 0});
    CharacterShape s;  // no step: the world is not stepped either, so the wall is only in the changed list
    CharacterMotion motion;
    const CharacterMoveResult r = motion.move(world, {-3, 0, 0}, {40, 0, 0}, s);
    EXPECT_LT(r.position.x, -s.radius + 0.01f);
    EXPECT_TRUE(r.hitWall);
    EXPECT_NEAR(r.wallNormal.x, -1.0f, 1e-3f);
}

TEST(CharacterMotion, TriggersBodiesItsOwnCollidersAndOtherLayersDoNotBlock) {
    PhysicsWorld world;
    const LocalShape wall = LocalShape::box({0, 1, 0}, {1, 2, 10});
    addSolid(world, wall, {2, 0, 0}, 0.0f, /*trigger=*/true);
    const ColliderId ridden = addSolid(world, wall, {4, 0, 0});
    world.attachToBody(ridden, world.createBody(ObjectId{7, 1}, BodyDesc{}));
    addSolid(world, wall, {6, 0, 0}, 0.0f, false, kHero);
    const ColliderId otherLayer = addSolid(world, wall, {8, 0, 0});
    world.setLayer(otherLayer, 5);
    world.step(0.02f);
    CharacterShape s;
    s.solidLayers = kAllLayers & ~layerBit(5);
    CharacterMotion motion;
    glm::vec3 feet{0, 0, 0};
    for (int i = 0; i < 100; ++i) feet = motion.move(world, feet, {0.12f, 0, 0}, s, kHero).position;
    EXPECT_NEAR(feet.x, 12.0f, 1e-3f);
}

TEST(CharacterMotion, AGateBlocksWhileItsColliderIsOnAndPushesOutWhatItClosesOn) {
    PhysicsWorld world;
    const ColliderId gate = addSolid(world, LocalShape::box({0, 0, 0}, {28, 3, 1}), {0, 0, 10});
    world.step(0.02f);
    CharacterShape s;
    CharacterMotion motion;
    glm::vec3 feet{0, 0, 0};
    for (int i = 0; i < 100; ++i) feet = motion.move(world, feet, {0, 0, 0.2f}, s).position;
    EXPECT_NEAR(feet.z, 9.5f - s.radius, 0.05f);

    world.setEnabled(gate, false);  // beams off: the way is open
    for (int i = 0; i < 30; ++i) feet = motion.move(world, feet, {0, 0, 0.2f}, s).position;
    EXPECT_GT(feet.z, 12.0f);

    // Standing in the gateway as it closes again: put out on the near side.
    feet = {0, 0, 9.8f};
    world.setEnabled(gate, true);
    const CharacterMoveResult r = motion.move(world, feet, {0, 0, 0}, s);
    EXPECT_LE(depthInto(world, gate, r.position, s), 0.0f);
    EXPECT_LT(r.position.z, 9.5f);
}

TEST(CharacterMotion, CornerOfTwoWallsHoldsItWithoutJitter) {
    PhysicsWorld world;
    const ColliderId east = addSolid(world, LocalShape::box({0, 1, 0}, {1, 2, 10}), {5.5f, 0, 0});
    const ColliderId north = addSolid(world, LocalShape::box({0, 1, 0}, {10, 2, 1}), {0, 0, 5.5f});
    world.step(0.02f);
    CharacterShape s;
    CharacterMotion motion;
    glm::vec3 feet{0, 0, 0};
    for (int i = 0; i < 200; ++i) feet = motion.move(world, feet, {0.1f, 0, 0.1f}, s).position;
    EXPECT_NEAR(feet.x, 5.0f - s.radius, 0.02f);
    EXPECT_NEAR(feet.z, 5.0f - s.radius, 0.02f);
    EXPECT_LE(depthInto(world, east, feet, s), 0.0f);
    EXPECT_LE(depthInto(world, north, feet, s), 0.0f);
}

// The component moves its object in a running engine, sees colliders placed
// by the scene and ignores the solid collider on its own object.
TEST(CharacterMoverComponent, WalksItsObjectAndStopsAtASceneWall) {
    resetStatics();
    {
        Engine engine;
        engine.addSystem(std::make_unique<PhysicsSystem>());
        GameObject& wall = engine.createObject("Wall");
        wall.transform().setPosition({0, 0, 5});
        wall.addComponent<BoxCollider>(glm::vec3(10, 2, 1), glm::vec3(0, 1, 0));
        GameObject& hero = engine.createObject("Hero");
        hero.addComponent<CapsuleCollider>(0.5f, 2.0f, 1, glm::vec3(0, 1, 0));
        CharacterMover& mover = hero.addComponent<CharacterMover>();
        engine.step();
        for (int i = 0; i < 50; ++i) mover.move({0, 0, 0.25f});
        EXPECT_NEAR(hero.transform().position().z, 4.5f - mover.shape.radius, 0.05f);
        EXPECT_TRUE(mover.lastMove().hitWall);
        EXPECT_TRUE(mover.isGrounded());
    }
    resetStatics();
}

}  // namespace
