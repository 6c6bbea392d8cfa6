// The physics system inside the engine: colliders placed from transforms,
// callbacks on the components of both objects, silent ends through the
// object lifecycle, bodies moving their transforms, queries returning
// components.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/static_reset.h"

using namespace engine;

namespace {

std::vector<std::string> gLog;

class ContactLog : public ComponentOf<ContactLog> {
public:
    std::function<void(Collider&)> onEnter;
    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(Collider& other) override { note("hit", other); }
    void note(const char* what, Collider& other) {
        gLog.push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
};

class PhysicsBridge : public ::testing::Test {
protected:
    void SetUp() override {
        resetStatics();
        gLog.clear();
        eng = std::make_unique<Engine>(std::make_unique<FixedFrameClock>(0.02));
        physics = &eng->addSystem(std::make_unique<PhysicsSystem>());
    }
    void TearDown() override {
        eng.reset();
        resetStatics();
    }
    // One frame is one physics step here; returns what the step logged.
    std::vector<std::string> frame() {
        gLog.clear();
        eng->step();
        return gLog;
    }
    GameObject& sphereObject(const std::string& name, float radius, bool trigger, glm::vec3 at) {
        GameObject& o = eng->createObject(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>(radius).setTrigger(trigger);
        o.addComponent<ContactLog>();
        return o;
    }
    std::unique_ptr<Engine> eng;
    PhysicsSystem* physics = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsBridge, TriggerCallbacksFollowTransformsAndTheObjectLifecycle) {
    GameObject& hero = eng->createObject("hero");
    GameObject& range = eng->createObject("range", &hero);  // the detection sphere, a child
    range.addComponent<SphereCollider>(5.0f).setTrigger(true);
    range.addComponent<ContactLog>();
    GameObject& enemy = eng->createObject("enemy");
    enemy.addComponent<CapsuleCollider>(0.5f, 2.0f);
    enemy.addComponent<ContactLog>();
    enemy.transform().setPosition({20, 0, 0});
    frame();

    hero.transform().setPosition({16, 0, 0});  // the child moves with its parent
    EXPECT_EQ(frame(), (Log{"range.enter(enemy)", "enemy.enter(range)"}));
    EXPECT_EQ(frame(), Log{});
    enemy.transform().setPosition({30, 0, 0});
    EXPECT_EQ(frame(), (Log{"range.exit(enemy)", "enemy.exit(range)"}));

    enemy.transform().setPosition({18, 0, 0});
    frame();
    enemy.setActive(false);
    EXPECT_EQ(frame(), Log{});  // silent
    enemy.setActive(true);
    EXPECT_EQ(frame(), (Log{"range.enter(enemy)", "enemy.enter(range)"}));
    enemy.getComponent<CapsuleCollider>()->setEnabled(false);
    EXPECT_EQ(frame(), Log{});
    enemy.getComponent<CapsuleCollider>()->setEnabled(true);
    EXPECT_EQ(frame(), (Log{"range.enter(enemy)", "enemy.enter(range)"}));

    // The range grows by scale (a tween on the dome) and by radius.
    GameObject& far = sphereObject("far", 0.5f, false, {16, 0, 9});
    frame();
    range.getComponent<SphereCollider>()->setRadius(9.0f);
    EXPECT_EQ(frame(), (Log{"range.enter(far)", "far.enter(range)"}));

    eng->destroy(enemy);
    EXPECT_EQ(frame(), Log{});  // destroyed at the end of the frame, silently
    EXPECT_EQ(frame(), Log{});
    (void)far;
}

// Colliders are placed again only when their cached world pose changed: a
// change anywhere up a deep chain, a new parent, a body arriving on an
// unmoved parent must all still reach the world.
TEST_F(PhysicsBridge, CollidersDeepInATreeFollowEveryChangeAbove) {
    GameObject& root = eng->createObject("root");
    GameObject& link = eng->createObject("link", &root);
    GameObject* parent = &link;
    for (int depth = 1; depth < 11; ++depth) parent = &eng->createObject("link", parent);
    GameObject& tip = eng->createObject("tip", parent);
    tip.addComponent<SphereCollider>(0.5f).setTrigger(true);
    tip.addComponent<ContactLog>();
    sphereObject("post", 0.5f, false, {10, 0, 0});
    GameObject& elsewhere = eng->createObject("elsewhere");
    elsewhere.transform().setPosition({10, -5, 0});
    frame();

    root.transform().setPosition({10, 0, 0});
    EXPECT_EQ(frame(), (Log{"tip.enter(post)", "post.enter(tip)"}));
    EXPECT_EQ(frame(), Log{});
    parent->transform().setLocalScale({1, 1, 1});  // a set that changes nothing
    EXPECT_EQ(frame(), Log{});
    link.transform().setLocalPosition({0, 5, 0});
    EXPECT_EQ(frame(), (Log{"tip.exit(post)", "post.exit(tip)"}));
    link.setParent(&elsewhere, false);  // local kept: 5 above y = -5, at the post again
    EXPECT_EQ(frame(), (Log{"tip.enter(post)", "post.enter(tip)"}));

    // A body joining an unmoved parent carries the tip off with it.
    Rigidbody& body = link.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({0, 0, 100});
    EXPECT_EQ(frame(), (Log{"tip.exit(post)", "post.exit(tip)"}));
    EXPECT_GT(tip.transform().position().z, 1.0f);
}

TEST_F(PhysicsBridge, ContactEndedByAnEarlierCallbackIsNotReported) {
    GameObject& blast = sphereObject("blast", 2.0f, true, {0, 0, 0});
    GameObject& unit = sphereObject("unit", 0.5f, false, {10, 0, 0});
    frame();
    // The blast destroys the unit at once from its own enter call.
    blast.getComponent<ContactLog>()->onEnter = [this](Collider& other) {
        eng->destroyImmediate(other.gameObject());
    };
    unit.transform().setPosition({1, 0, 0});
    EXPECT_EQ(frame(), Log{"blast.enter(unit)"});
    EXPECT_EQ(frame(), Log{});
}

TEST_F(PhysicsBridge, BodiesMoveTheirObjectsCollideAndStopOnSolidGround) {
    GameObject& ground = eng->createObject("ground");
    ground.addComponent<BoxCollider>(glm::vec3(20, 1, 20));  // top at y = 0.5
    ground.addComponent<ContactLog>();
    GameObject& grenade = eng->createObject("grenade");
    grenade.transform().setPosition({0, 3, 0});
    grenade.addComponent<ContactLog>();
    auto& body = grenade.addComponent<Rigidbody>();
    GameObject& shell = eng->createObject("shell", &grenade);  // collider on a child rides the body
    shell.addComponent<SphereCollider>(0.25f);

    Log all;
    for (int i = 0; i < 50; ++i)
        for (auto& line : frame()) all.push_back(line);
    // One second of fall from 3 m: the shell comes to rest on the box's top,
    // the solid contact begins once, and both objects hear of it.
    EXPECT_NEAR(grenade.transform().position().y, 0.75f, 1e-4f);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(all, (Log{"ground.hit(shell)", "grenade.hit(ground)"}));

    // Thrown sideways off the edge, it falls past the box (it was never
    // above that far side) down to the ground plane, if there is one.
    physics->world().setGroundHeight(-2.0f);
    body.setVelocity({30, 0, 0});
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_GT(grenade.transform().position().x, 10.0f);
    EXPECT_NEAR(grenade.transform().position().y, -1.75f, 1e-4f);  // the shell on the plane

    body.setUseGravity(false);
    body.setVelocity({0, 0, 0});
    body.addTorqueImpulse({0, 3.14159265f, 0});
    const glm::vec3 before = grenade.transform().position();
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_NEAR(glm::length(grenade.transform().position() - before), 0.0f, 1e-4f);
    EXPECT_NEAR((grenade.transform().rotation() * glm::vec3(0, 0, 1)).z, -1.0f, 0.05f);  // ~half a turn
    EXPECT_NEAR(body.angularVelocity().y, 3.14159265f * (1 - 0.05f * 0.02f * 50), 0.02f);
}

// A kinematic body goes only where its transform is put: it keeps its
// velocities but neither moves by them nor gathers gravity.
TEST_F(PhysicsBridge, KinematicBodiesStayWherePlaced) {
    GameObject& rock = eng->createObject("rock");
    rock.transform().setPosition({0, 5, 0});
    auto& body = rock.addComponent<Rigidbody>();
    body.setKinematic(true);
    body.setVelocity({1, 0, 0});
    for (int i = 0; i < 20; ++i) {
        rock.transform().setPosition({0, 5.0f + 0.1f * static_cast<float>(i), 0});
        frame();
    }
    EXPECT_NEAR(rock.transform().position().y, 6.9f, 1e-4f);
    EXPECT_EQ(rock.transform().position().x, 0.0f);
    EXPECT_EQ(body.velocity(), glm::vec3(1, 0, 0));
    body.setKinematic(false);
    frame();
    EXPECT_GT(rock.transform().position().x, 0.0f);
}

// Switching a trigger on over colliders that stand still inside it reports
// each of them at the next step (a grenade's burst relies on it).
TEST_F(PhysicsBridge, ATriggerSwitchedOnReportsWhatAlreadyStandsInside) {
    GameObject& grenade = eng->createObject("grenade");
    grenade.addComponent<Rigidbody>().setUseGravity(false);
    GameObject& blast = eng->createObject("blast", &grenade);
    auto& zone = blast.addComponent<SphereCollider>(2.0f);
    zone.setTrigger(true);
    zone.setEnabled(false);
    grenade.addComponent<ContactLog>();
    sphereObject("unit", 0.5f, true, {1, 0, 0});
    GameObject& base = eng->createObject("base");
    base.addComponent<BoxCollider>(glm::vec3(2, 2, 2)).transform().setPosition({-1.5f, 0, 0});
    base.addComponent<ContactLog>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), Log{});
    zone.setEnabled(true);
    const Log log = frame();
    EXPECT_NE(std::find(log.begin(), log.end(), "grenade.enter(unit)"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "grenade.enter(base)"), log.end());
    EXPECT_EQ(frame(), Log{});  // once per entry
}

TEST_F(PhysicsBridge, QueriesSeeCurrentTransformsAndReturnComponents) {
    GameObject& a = sphereObject("a", 1.0f, false, {0, 0, 0});
    GameObject& b = sphereObject("b", 1.0f, true, {3, 0, 0});
    b.setLayer(1);
    frame();
    a.transform().setPosition({5, 0, 0});  // not stepped yet

    std::vector<Collider*> found;
    physics->overlapSphere({4, 0, 0}, 1.5f, kAllLayers, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->gameObject(), &a);  // slot order: a was created first
    EXPECT_EQ(&found[1]->gameObject(), &b);
    physics->overlapSphere({4, 0, 0}, 1.5f, layerBit(1), found);
    ASSERT_EQ(found.size(), 1u);
    physics->overlapSphere({4, 0, 0}, 1.5f, kAllLayers, found, QueryTriggers::Ignore);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), &a);

    const auto hit = physics->rayCast({{-10, 0, 0}, {1, 0, 0}}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->gameObject(), &b);
    EXPECT_NEAR(hit->distance, 12.0f, 1e-4f);
    EXPECT_NEAR(a.getComponent<SphereCollider>()->closestPoint({0, 0, 0}).x, 4.0f, 1e-4f);
}

// The body a collider rides on is cached between steps: it must be found
// again when a body comes or goes above the collider and when the collider's
// object (or an ancestor) changes parent, and a layer changed after the
// collider was placed must reach the world.
TEST_F(PhysicsBridge, CollidersFollowBodiesParentsAndLayersThatChangeAboveThem) {
    GameObject& holder = eng->createObject("holder");
    GameObject& shell = eng->createObject("shell", &holder);
    auto& shellCollider = shell.addComponent<SphereCollider>(0.5f);
    GameObject& loose = eng->createObject("loose");
    auto& looseCollider = loose.addComponent<SphereCollider>(0.5f);
    loose.transform().setPosition({10, 0, 0});
    auto ridesOn = [&](const Collider& c) { return physics->world().attachedBody(c.physicsId()); };
    frame();
    EXPECT_TRUE(ridesOn(shellCollider).isNone());

    auto& body = holder.addComponent<Rigidbody>();  // a body comes above the collider
    body.setUseGravity(false);
    frame();
    EXPECT_FALSE(ridesOn(shellCollider).isNone());
    EXPECT_TRUE(ridesOn(looseCollider).isNone());

    loose.setParent(&shell);  // a new parent under the body
    frame();
    EXPECT_EQ(ridesOn(looseCollider), ridesOn(shellCollider));

    body.setEnabled(false);  // the body goes
    frame();
    EXPECT_TRUE(ridesOn(shellCollider).isNone());
    EXPECT_TRUE(ridesOn(looseCollider).isNone());
    body.setEnabled(true);
    frame();
    shell.setParent(nullptr);  // out from under it, with the child
    frame();
    EXPECT_TRUE(ridesOn(shellCollider).isNone());
    EXPECT_TRUE(ridesOn(looseCollider).isNone());

    // Two triggers in contact; one moves to a layer that does not meet the other's.
    GameObject& a = sphereObject("a", 1.0f, true, {0, 20, 0});
    sphereObject("b", 1.0f, true, {0.5f, 20, 0});
    EXPECT_EQ(frame(), (Log{"a.enter(b)", "b.enter(a)"}));
    physics->setLayersMeet(0, 5, false);
    a.setLayer(5);
    EXPECT_EQ(frame(), (Log{"a.exit(b)", "b.exit(a)"}));
}
