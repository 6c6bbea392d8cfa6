// The guide arrow, path followers and the blinking guide line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/path_component.h"
#include "engine/rotation.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/material_properties.h"
#include "engine/static_reset.h"
#include "game/world/navigation_controller.h"
#include "game/world/navigation_path.h"
#include "game/world/waypoint_follower.h"

namespace {

// Steps a bare engine frame by frame to check three guides: a follower that moves along a path, an
// arrow that turns towards a target, and a line that fades in and out on a timer. Each test wires
// its objects by hand and runs a first frame so the components can start. Time is simulated at 60
// frames per second. The engine is destroyed before the statics are cleared again, which keeps one
// test's leftovers out of the next.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
    }
    // Rounds to the nearest frame, so 1.6 s is 96 frames; plain truncation could lose a frame when
    // the float product lands just under a whole number.
    void runSeconds(float seconds) { eng->runFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    // The path runs along +x from the origin, so a point's x is also its distance along the path,
    // and tests can compare the two directly.
    engine::PathComponent& straightPath(float length) {
        engine::GameObject& o = eng->createObject("path");
        return o.addComponent<engine::PathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {length, 0, 0}}, false);
    }

    std::unique_ptr<engine::Engine> eng;
};

TEST_F(Navigation, FollowerAdvancesAtItsSpeedAndHoldsWhenStopped) {
    engine::PathComponent& path = straightPath(100.0f);
    WaypointFollower& unit = eng->createObject("unit").addComponent<WaypointFollower>();
    unit.pathCreator = &path;
    unit.SetRandomPositionInPath({0.0f, 0.0f, 1.5f});
    eng->runFrames(1);  // first frame: starts listening
    // Taken after the first frame, so only the next 60 frames count: 5 units in one second at the
    // default speed.
    const float before = unit.distanceTravelled;
    runSeconds(1.0f);
    EXPECT_NEAR(unit.distanceTravelled - before, 5.0f, 1e-3f);
    EXPECT_NEAR(unit.transform().position().x, unit.distanceTravelled, 0.05f);
    EXPECT_FLOAT_EQ(unit.transform().position().z, 1.5f) << "the sideways offset is kept";

    unit.IsStopped(true);
    EXPECT_FALSE(unit.isWaypointActive());
    const float held = unit.distanceTravelled;
    const glm::vec3 at = unit.transform().position();
    runSeconds(1.0f);
    EXPECT_EQ(unit.distanceTravelled, held);
    EXPECT_EQ(unit.transform().position(), at);

    unit.IsStopped(false);
    // No frame runs before the checks, so the warp itself must move the unit. It goes to distance
    // 0 but keeps its sideways 1.5.
    unit.WarpToStartPoint();
    EXPECT_EQ(unit.distanceTravelled, 0.0f);
    EXPECT_NEAR(glm::length(unit.transform().position() - glm::vec3(0, 0, 1.5f)), 0.0f, 1e-4f);
}

TEST_F(Navigation, EditedPathMovesTheFollowerToTheNearestPointOfTheNewPath) {
    engine::PathComponent& path = straightPath(20.0f);
    WaypointFollower& unit = eng->createObject("unit").addComponent<WaypointFollower>();
    unit.pathCreator = &path;
    // With no speed of its own, the follower can change its distance only through the path edit.
    unit.SetWayPointSpeed(0.0f);
    eng->runFrames(1);
    unit.transform().setPosition({6.0f, 0.0f, 0.0f});
    // The new path starts 4 units further back: the point at x = 6 is 10 along it.
    path.setLocalPoints({{-4, 0, 0}, {16, 0, 0}}, false);
    EXPECT_NEAR(unit.distanceTravelled, 10.0f, 0.05f);

    // A follower given its path by code does not listen to edits.
    WaypointFollower& assigned = eng->createObject("assigned").addComponent<WaypointFollower>();
    assigned.AssignPathCreator(nullptr, 3.0f);
    eng->runFrames(1);
    // The path arrives only after the first frame, which this follower spent with a null one.
    assigned.AssignPathCreator(&path, 3.0f);
    path.setLocalPoints({{0, 0, 0}, {30, 0, 0}}, false);
    EXPECT_EQ(assigned.distanceTravelled, 0.0f);
}

TEST_F(Navigation, ArrowTurnsSmoothlyTowardsTheTargetWhileTheHeroWalksAroundIt) {
    engine::GameObject& hero = eng->createObject("hero");
    NavigationController& arrow = eng->createObject("arrow").addComponent<NavigationController>();
    arrow.player = hero;
    arrow.SetNavigation({10.0f, 0.0f, 0.0f});  // identity faces +z, the target is at +x
    EXPECT_EQ(arrow.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    eng->runFrames(1);
    const glm::vec3 firstStep = arrow.transform().forward();
    EXPECT_GT(firstStep.x, 0.1f) << "it turns towards the target";
    EXPECT_GT(firstStep.z, 0.1f) << "but not all the way in one frame";

    // Four spots, each 10 units from the target, that need the directions +x, +z, -x and -z in
    // turn. A dot product above 0.999 means the arrow ends within about 2.6 degrees of the wanted
    // direction.
    const glm::vec3 walk[] = {{0, 0, 0}, {10, 0, -10}, {20, 0, 0}, {10, 0, 10}};
    for (const glm::vec3& at : walk) {
        hero.transform().setPosition(at);
        runSeconds(1.0f);
        const glm::vec3 wanted = glm::normalize(arrow.currentTargetPos - at);
        EXPECT_GT(glm::dot(arrow.transform().forward(), wanted), 0.999f);
        EXPECT_EQ(arrow.transform().position(), at) << "the arrow rides on the hero";
    }
    arrow.SetNavigationView(false);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
}

TEST_F(Navigation, GuideLineBlinksAfterItsDelaysAndFadesOutWhenHidden) {
    engine::GameObject& line = eng->createObject("line");
    NavigationPath& guide = line.addComponent<NavigationPath>();
    // The values live in the line's material, where the renderer reads them.
    const engine::Material& material = line.addComponent<engine::LineRenderer>().material();
    line.addComponent<engine::PathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}}, false);
    guide.lineRenderer = line;
    guide.lineRenderTiling = {4.0f, 1.0f};
    eng->runFrames(1);
    EXPECT_EQ(engine::textureScale(material, "_Texture"), glm::vec2(4.0f, 1.0f));
    EXPECT_EQ(material.getFloat("_Alpha", 1.0f), 0.0f) << "the line starts invisible";
    const engine::LineRenderer& drawn = *line.getComponent<engine::LineRenderer>();
    ASSERT_GE(drawn.positionCount(), 2) << "the line takes its path's points";
    EXPECT_NEAR(glm::distance(drawn.position(drawn.positionCount() - 1), glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
    guide.ShowNavigation();
    // (seconds after showing, "_IsActive", "_Alpha" about): 20 s hidden, a
    // 1.5 s fade in, 4 s shown, a 1.5 s fade out, then again from the start.
    struct Moment { float at; int active; float alpha; };
    const Moment moments[] = {{19.9f, 0, 0.0f}, {21.6f, 1, 1.0f}, {25.4f, 1, 1.0f}, {27.1f, 0, 0.0f},
                              {46.9f, 0, 0.0f}, {48.6f, 1, 1.0f}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        // Advances by the difference because the moments count from the show. One cycle is 20 +
        // 1.5 + 4 + 1.5 = 27 s, so 46.9 and 48.6 repeat 19.9 and 21.6 in the second cycle.
        runSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(material.getInt("_IsActive"), m.active);
        EXPECT_NEAR(material.getFloat("_Alpha"), m.alpha, 0.02f);
    }
    guide.HideNavigation();
    // The active flag drops at once, while the alpha needs time to fade; the object is switched
    // off by the end of the 1.6 s.
    EXPECT_EQ(guide.IsActive(), 0);
    runSeconds(1.6f);
    EXPECT_NEAR(guide.Alpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(line.activeSelf());
    EXPECT_FALSE(guide.canStartNavigation);

    // Hidden while it waits to blink: it must not fade in once more later,
    // and showing it twice runs one blink, not two.
    guide.ShowNavigation();
    guide.ShowNavigation();
    // Ten seconds is half of the hidden phase, so the hide comes before the line has begun to fade
    // in.
    runSeconds(10.0f);
    guide.HideNavigation();
    runSeconds(20.0f);
    EXPECT_EQ(guide.IsActive(), 0);
    EXPECT_EQ(guide.Alpha(), 0.0f);
    EXPECT_FALSE(line.activeSelf());
}

}  // namespace
