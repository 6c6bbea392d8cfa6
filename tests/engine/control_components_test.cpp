/*
 * Exercises three engine components inside a live engine: a path kept in world space, an object
 * placed along such a path, and an on-screen stick. The fixture gives each test a fresh engine
 * between two static resets. Two tests destroy an object that another one refers to, then trigger
 * the path rebuild or the frame step that would reach it, so lifetime rules are checked as well as
 * results.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/joystick_component.h"
#include "engine/path_component.h"
#include "engine/spline_track_component.h"
#include "engine/static_reset.h"

namespace {

class ControlComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes before the statics are reset, so its objects are torn down while the
        // statics they ran with are still in place.
        eng.reset();
        engine::resetStatics();
    }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(ControlComponentsTest, PathIsInWorldSpaceAndItsListenersDieWithTheirOwners) {
    auto& holder = eng->createObject("track");
    holder.transform().setPosition({0, 0, 5});
    auto& path = holder.addComponent<engine::PathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {10, 0, 0}}, false);
    // The local point 4 units along is (4, 0, 0), and the holder stands at z = 5, so the world
    // point must have z = 5.
    EXPECT_NEAR(path.path().pointAtDistance(4).z, 5.0f, 1e-4f);

    auto& follower = eng->createObject("unit").addComponent<engine::JoystickComponent>();
    int calls = 0;
    path.addEditedListener(follower, [&] { ++calls; });
    path.setLocalPoints({{0, 0, 0}, {20, 0, 0}}, false);
    EXPECT_EQ(calls, 1);
    eng->destroyImmediate(follower.gameObject());
    path.rebuild();
    EXPECT_EQ(calls, 1);  // a destroyed follower is not called

    // A copy of the path (instantiate) has no listeners of the original.
    engine::Path copy = path.path();
    int copyCalls = 0;
    path.addEditedListener(path, [&] { ++copyCalls; });
    copy.notifyEdited();
    EXPECT_EQ(copyCalls, 0);
}

TEST_F(ControlComponentsTest, TrackAnimationPlacesItsObjectAfterTheFrame) {
    auto& track = eng->createObject("track").addComponent<engine::PathComponent>(
        std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}}, false);
    auto& payload = eng->createObject("payload").addComponent<engine::SplineTrackComponent>();
    payload.track = &track;
    payload.animation.setDuration(20.0f);
    // 5 / 20 is a quarter of the way, and a quarter of the 10 unit track is z = 2.5.
    payload.animation.setNormalizedTime(5.0f / 20.0f);
    eng->step();
    EXPECT_NEAR(payload.transform().position().z, 2.5f, 1e-3f);
    eng->destroyImmediate(track.gameObject());
    // With the track alive this would move the payload to z = 10, so an unchanged 2.5 shows the
    // step left it alone.
    payload.animation.setNormalizedTime(1.0f);
    eng->step();  // track gone: stays where it was, no crash
    EXPECT_NEAR(payload.transform().position().z, 2.5f, 1e-3f);
}

TEST_F(ControlComponentsTest, HidingTheJoystickObjectResetsIt) {
    engine::Joystick::Settings s;
    s.areaMax = {500, 500};
    s.radius = 100;
    auto& joy = eng->createObject("joystick").addComponent<engine::JoystickComponent>(s);
    joy.stick.pointerDown(1, {100, 100});
    joy.stick.pointerDrag(1, {200, 100});
    // The drag of 100 units equals the radius, which is full deflection.
    EXPECT_EQ(joy.horizontal(), 1.0f);
    joy.gameObject().setActive(false);
    EXPECT_EQ(joy.horizontal(), 0.0f);
    EXPECT_FALSE(joy.stick.isDragging());
    joy.gameObject().setActive(true);
    EXPECT_TRUE(joy.stick.isShown());
    EXPECT_EQ(joy.horizontal(), 0.0f);
}

}  // namespace
