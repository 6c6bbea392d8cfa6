// ShakeOnTrigger through the physics step: what enters its trigger pushes
// it into a flat shake away from the intruder that settles where it began.
#include <gtest/gtest.h>

#include <memory>

#include "engine/authored_fields.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/static_reset.h"
#include "engine/tween/tween_system.h"
#include "game/composition/component_types.h"
#include "game/core/authored/authored_types.h"
#include "game/services/shake_on_trigger.h"

using Ostrel::Utils::ShakeOnTrigger;

namespace {

class ShakeOnTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        eng->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::GameObject& bush = eng->createObject("Bush");
        bush.transform().setPosition(kRest);
        bush.addComponent<engine::SphereCollider>(1.0f).setTrigger(true);
        shaker = &bush.addComponent<ShakeOnTrigger>();
        engine::GameObject& h = eng->createObject("Hero");
        h.transform().setPosition({-10.0f, 0.0f, 0.0f});
        h.addComponent<engine::SphereCollider>(0.5f);
        hero = &h;
        eng->runFrames(2);
    }
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
    }
    // Walks the hero in from `from` and records the bush's largest offset from rest.
    glm::vec3 enterFrom(glm::vec3 from, int frames) {
        hero->transform().setPosition(from);
        glm::vec3 largest(0.0f);
        for (int i = 0; i < frames; ++i) {
            eng->step();
            const glm::vec3 offset = shaker->transform().position() - kRest;
            if (glm::length(offset) > glm::length(largest)) largest = offset;
        }
        return largest;
    }
    static constexpr glm::vec3 kRest{3.0f, 1.0f, 2.0f};
    std::unique_ptr<engine::Engine> eng;
    ShakeOnTrigger* shaker = nullptr;
    engine::GameObject* hero = nullptr;
};

TEST_F(ShakeOnTriggerTest, ShakesAlongTheFlatPushDirectionAndSettlesAtRest) {
    // The hero arrives from the -x side and below: the shake stays on the x axis.
    const glm::vec3 largest = enterFrom(kRest + glm::vec3(-1.2f, -0.5f, 0.0f), 6);
    EXPECT_GT(std::abs(largest.x), 0.02f);
    EXPECT_LE(std::abs(largest.x), shaker->ShakePower + 1e-4f);
    EXPECT_NEAR(largest.y, 0.0f, 1e-5f);
    EXPECT_NEAR(largest.z, 0.0f, 1e-5f);
    eng->runFrames(30);  // 0.2 s shake, faded out
    EXPECT_NEAR(glm::length(shaker->transform().position() - kRest), 0.0f, 1e-4f);
}

TEST_F(ShakeOnTriggerTest, ASecondContactReplacesTheRunningShake) {
    engine::TweenManager& tweens = engine::TweenSystem::of(*eng);
    enterFrom(kRest + glm::vec3(0.0f, 0.0f, -1.2f), 3);
    EXPECT_EQ(tweens.activeCount(), 1);
    hero->transform().setPosition({-10.0f, 0.0f, 0.0f});
    eng->step();
    // Cut short mid-swing and shaken again: one shake runs, along the new
    // direction only, from where the first one left the object.
    hero->transform().setPosition(kRest + glm::vec3(1.2f, 0.0f, 0.0f));
    eng->step();
    EXPECT_EQ(tweens.activeCount(), 1);
    const glm::vec3 cutAt = shaker->transform().position();
    float swingX = 0.0f, swingZ = 0.0f;
    for (int i = 0; i < 30; ++i) {
        eng->step();
        const glm::vec3 d = shaker->transform().position() - cutAt;
        swingX = std::max(swingX, std::abs(d.x));
        swingZ = std::max(swingZ, std::abs(d.z));
        EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    }
    EXPECT_GT(swingX, 5.0f * swingZ) << "the new shake follows the new direction, not the old one";
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_LT(glm::length(shaker->transform().position() - kRest), shaker->ShakePower);
}

TEST(ShakeOnTriggerDirection, FlatUnitOrZero) {
    struct Case {
        glm::vec3 self, from, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-2, 5, 0}, {1, 0, 0}},
        {{1, 0, 1}, {1, -3, -2}, {0, 0, 1}},
        {{0, 0, 0}, {0, 4, 0}, {0, 0, 0}},          // straight above: no direction
        {{0, 0, 0}, {0.000001f, 0, 0}, {0, 0, 0}},  // too close to tell
    };
    for (const Case& c : cases) {
        const glm::vec3 d = ShakeOnTrigger::PushDirection(c.self, c.from);
        EXPECT_NEAR(glm::length(d - c.expected), 0.0f, 1e-5f);
    }
}

TEST(ShakeOnTriggerFields, FilesMayPlaceItWithItsDefaults) {
    engine::resetStatics();
    registerGameComponentTypes();
    const engine::ComponentType* type = engine::componentRegistry().find("ShakeOnTrigger");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->field("ShakeDuration"), nullptr);
    EXPECT_FLOAT_EQ(type->field("ShakeDuration")->defaultValue->number, 0.2f);
    EXPECT_FLOAT_EQ(type->field("ShakePower")->defaultValue->number, 0.2f);
    EXPECT_EQ(type->field("VibrateCount")->defaultValue->integer, 20);
}

}  // namespace
