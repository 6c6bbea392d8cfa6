// Damage numbers and waypoint indicators: what they put into the frame's
// world interface list over time, and where a waypoint lands on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene_render/damage_numbers.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/waypoint_indicator.h"
#include "engine/scene_render/world_ui_system.h"
#include "test_support.h"

namespace {

using engine::WorldUiItem;
using engine::WorldUiKind;

class WorldUiEffects : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = new engine::FixedFrameClock(0.1);
        eng->setClock(std::unique_ptr<engine::FrameClock>(clock));
        system = &engine::WorldUiSystem::of(*eng);
    }
    std::vector<WorldUiItem> items() {
        std::vector<WorldUiItem> out;
        system->buildItems(out);
        return out;
    }
    engine::FixedFrameClock* clock = nullptr;  // owned by the Engine
    engine::WorldUiSystem* system = nullptr;
};

TEST(DamageNumberText, WholeValuesPlainSmallFractionsWithOneDecimal) {
    const std::pair<float, const char*> cases[] = {{12.0f, "12"}, {7.5f, "7.5"}, {0.5f, "0.5"}, {12.6f, "13"}, {150.2f, "150"}, {0.0f, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::formatDamageNumber(value), text) << value;
}

TEST(DamageNumberLook, RisesPopsAndFadesOverItsLifetime) {
    engine::DamageNumberStyle style;
    style.lifetime = 1.0f;
    style.riseHeight = 2.0f;
    style.popScale = 1.5f;
    style.popDuration = 0.2f;
    style.fadeFrom = 0.5f;
    const glm::vec3 at{3.0f, 1.0f, -2.0f};
    const auto look = [&](float age) { return engine::DamageNumberPool::itemAt("7", at, style, age); };

    const WorldUiItem born = look(0.0f);
    EXPECT_EQ(born.kind, WorldUiKind::DamageNumber);
    EXPECT_EQ(born.text, "7");
    EXPECT_EQ(born.worldPosition, at);
    EXPECT_FLOAT_EQ(born.scale, 1.5f);
    EXPECT_FLOAT_EQ(born.color.a, 1.0f);

    const WorldUiItem half = look(0.5f);
    EXPECT_FLOAT_EQ(half.worldPosition.y, 1.0f + 2.0f * 0.75f);  // out-quad: 3/4 of the rise at half time
    EXPECT_FLOAT_EQ(half.scale, 1.0f);                           // the pop is over
    EXPECT_FLOAT_EQ(half.color.a, 1.0f);                         // fading starts here

    EXPECT_NEAR(look(0.75f).color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(look(1.0f).color.a, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(look(1.0f).worldPosition.y, 3.0f);
    EXPECT_GT(look(0.1f).scale, 1.0f);
    EXPECT_LT(look(0.1f).scale, 1.5f);
}

TEST_F(WorldUiEffects, DamageNumbersLiveOnScaledTimeAndOutliveTheirSpawner) {
    engine::GameObject& unit = eng->createObject("unit");
    auto& spawner = unit.addComponent<engine::DamageNumberSpawner>();
    spawner.style.lifetime = 0.5f;
    spawner.spawn(25.0f, {1, 0, 1});
    spawner.spawn(3.0f, {2, 0, 2}, glm::vec4(1, 0, 0, 1));
    eng->destroy(unit);  // a killed unit goes in the same frame as its hit

    eng->step();
    auto shown = items();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "25");
    EXPECT_EQ(shown[1].text, "3");
    EXPECT_EQ(shown[1].color, glm::vec4(1, 0, 0, 1));

    eng->time().setTimeScale(0.0f);  // a pop-up pauses the game: numbers wait
    for (int i = 0; i < 10; ++i) eng->step();
    EXPECT_EQ(items().size(), 2u);

    eng->time().setTimeScale(1.0f);
    for (int i = 0; i < 3; ++i) eng->step();  // 0.4 s in total
    EXPECT_EQ(items().size(), 2u);
    eng->step();  // 0.5 s: gone
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(system->damageNumbers().liveCount(), 0u);
}

TEST(DamageNumberPool, ReusesFreeSlotsAndRetiresTheOldestWhenFull) {
    engine::DamageNumberPool pool(3);
    engine::DamageNumberStyle style;
    style.lifetime = 1.0f;
    pool.spawn("a", {}, style);
    pool.advance(0.6f);
    pool.spawn("b", {}, style);
    pool.advance(0.5f);  // "a" is over
    pool.spawn("c", {}, style);
    EXPECT_EQ(pool.slotCount(), 2u) << "the first slot is used again";
    pool.spawn("d", {}, style);
    pool.spawn("e", {}, style);  // full: "b", the oldest, gives way
    std::vector<WorldUiItem> out;
    pool.appendWorldUi(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, "c");
    EXPECT_EQ(out[1].text, "d");
    EXPECT_EQ(out[2].text, "e");
    EXPECT_EQ(pool.slotCount(), 3u);
}

TEST_F(WorldUiEffects, FramesCarryTheNumbersOnlyWhenDrawn) {
    auto& gather = engine::RenderGatherSystem::of(*eng);
    eng->createObject("hit").addComponent<engine::DamageNumberSpawner>().spawn(9.0f, {});
    eng->step();
    EXPECT_TRUE(gather.frame().worldUi.empty()) << "headless: nothing is written";
    gather.setBuildsFrames(true);
    eng->step();
    ASSERT_EQ(gather.frame().worldUi.size(), 1u);
    eng->step();
    EXPECT_EQ(gather.frame().worldUi.size(), 1u) << "the list is rebuilt, not appended to";
}

// A camera above and behind the origin looking at it, on an 800x600 screen.
engine::Camera testCamera() { return engine::makeThreeQuarterCamera({0, 0, 0}, 20.0f, 0.0f, -15.0f, {800.0f, 600.0f}); }

TEST_F(WorldUiEffects, WaypointFollowsItsTargetAndCanBeHidden) {
    engine::GameObject& base = eng->createObject("base");
    base.transform().setPosition({4, 0, 6});
    auto& indicator = eng->createObject("indicator").addComponent<engine::WaypointIndicator>();
    indicator.worldOffset = {0, 2, 0};
    indicator.setTarget(&base);
    eng->step();

    auto shown = items();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, WorldUiKind::Marker);
    EXPECT_TRUE(shown[0].clampToScreen);
    EXPECT_EQ(shown[0].worldPosition, glm::vec3(4, 2, 6));

    base.transform().setPosition({-3, 0, 1});
    EXPECT_EQ(items().at(0).worldPosition, glm::vec3(-3, 2, 1));

    indicator.hide();
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(indicator.placement(testCamera()));
    indicator.show();
    EXPECT_EQ(items().size(), 1u);

    indicator.setTargetPosition({10, 0, 10});
    EXPECT_EQ(items().at(0).worldPosition, glm::vec3(10, 2, 10));

    indicator.setTarget(&base);
    eng->destroyImmediate(base);
    EXPECT_TRUE(items().empty()) << "a destroyed target shows nothing";

    indicator.gameObject().setActive(false);
    indicator.clearTarget();  // now points at its own object, but it is off
    EXPECT_TRUE(items().empty());
}

TEST_F(WorldUiEffects, WaypointSitsOnItsTargetInViewAndOnTheEdgeOutOfIt) {
    auto& indicator = eng->createObject("indicator").addComponent<engine::WaypointIndicator>();
    indicator.worldOffset = glm::vec3(0.0f);
    indicator.size = {40, 40};
    const engine::Camera camera = testCamera();
    struct Case {
        const char* what;
        glm::vec3 target;
        bool onEdge;
        int side;  // -1 left half, +1 right half, 0 either
    };
    const Case cases[] = {
        {"in view", {0, 0, 0}, false, 0},
        {"far right", {200, 0, 30}, true, +1},
        {"far left", {-200, 0, 0}, true, -1},
        {"behind the camera", {0, 0, -200}, true, 0},
    };
    for (const Case& c : cases) {
        indicator.setTargetPosition(c.target);
        const auto p = indicator.placement(camera);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->onEdge, c.onEdge) << c.what;
        EXPECT_GE(p->at.x, 0.0f) << c.what;
        EXPECT_LE(p->at.x, 800.0f) << c.what;
        EXPECT_GE(p->at.y, 0.0f) << c.what;
        EXPECT_LE(p->at.y, 600.0f) << c.what;
        if (!c.onEdge) {
            EXPECT_NEAR(p->at.x, glm::vec2(camera.worldToScreen(c.target)).x, 1e-3f) << c.what;
            continue;
        }
        // 1.1 marker sizes in from an edge, leaving room for the arrow.
        const bool onSide = std::abs(p->at.x - 44.0f) < 0.5f || std::abs(p->at.x - 756.0f) < 0.5f;
        const bool onTopOrBottom = std::abs(p->at.y - 44.0f) < 0.5f || std::abs(p->at.y - 556.0f) < 0.5f;
        EXPECT_TRUE(onSide || onTopOrBottom) << c.what << " at " << p->at.x << "," << p->at.y;
        if (c.side != 0) {
            EXPECT_EQ(p->at.x > 400.0f, c.side > 0) << c.what;
        }
        // The arrow points from the marker towards the target.
        const float a = p->edgeRotationDegrees * 3.14159265f / 180.0f;
        const glm::vec2 arrow(std::cos(a), std::sin(a));
        if (c.side != 0) {
            EXPECT_EQ(arrow.x > 0.0f, c.side > 0) << c.what;
        }
    }
    // Behind the camera the target is below the bottom edge (it is behind us, the camera looks down and ahead).
    indicator.setTargetPosition({0, 0, -200});
    EXPECT_GT(indicator.placement(camera)->at.y, 300.0f);
}

TEST_F(WorldUiEffects, WaypointPulseBeatsOnUnscaledTimeAndStopsAtRest) {
    auto& indicator = eng->createObject("indicator").addComponent<engine::WaypointIndicator>();
    indicator.pulseScale = 1.5f;
    indicator.pulsePeriod = 0.4f;
    eng->step();
    EXPECT_FLOAT_EQ(items().at(0).scale, 1.0f);

    indicator.startPulse();
    eng->time().setTimeScale(0.0f);  // the pulse keeps beating under a pop-up
    eng->step();                     // 0.1 s: a quarter beat, half way up
    EXPECT_NEAR(items().at(0).scale, 1.25f, 1e-4f);
    eng->step();  // 0.2 s: the top of the beat
    EXPECT_NEAR(items().at(0).scale, 1.5f, 1e-4f);
    indicator.startPulse();  // already pulsing: no restart
    eng->step();
    EXPECT_NEAR(items().at(0).scale, 1.25f, 1e-4f);
    eng->step();  // 0.4 s: back at rest, the next beat begins
    EXPECT_NEAR(items().at(0).scale, 1.0f, 1e-4f);
    eng->step();
    EXPECT_TRUE(indicator.isPulsing());
    indicator.stopPulse();
    EXPECT_FALSE(indicator.isPulsing());
    EXPECT_FLOAT_EQ(items().at(0).scale, 1.0f);
}

}  // namespace
