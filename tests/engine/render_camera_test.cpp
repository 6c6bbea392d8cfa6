/*
 * Checks the camera's mapping between world points, screen pixels and depth. Most cases start from
 * one tilted camera and run for both perspective and orthographic projection, projecting a point
 * and then bringing it back by depth or by meeting a plane. The rest use simple cameras whose
 * results can be worked out by hand. Screen y grows downwards, so higher on the screen means a
 * smaller y.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/camera.h"

namespace {

using engine::Camera;
using engine::Projection;

// The camera looks at (2, 0, 3) from 20 units above and 15 behind. Both projections get the same
// pose, so the parameterized tests can share their expected values.
Camera threeQuarter(Projection projection) {
    Camera cam = engine::makeThreeQuarterCamera({2.0f, 0.0f, 3.0f}, 20.0f, 0.0f, -15.0f, {1280.0f, 720.0f}, 40.0f);
    cam.projection = projection;
    cam.orthographicSize = 12.0f;
    return cam;
}

class CameraProjection : public ::testing::TestWithParam<Projection> {};

TEST_P(CameraProjection, LookAtTargetLandsInTheMiddleOfTheScreen) {
    Camera cam = threeQuarter(GetParam());
    glm::vec3 s = cam.worldToScreen({2.0f, 0.0f, 3.0f});
    EXPECT_NEAR(s.x, 640.0f, 0.01f);
    EXPECT_NEAR(s.y, 360.0f, 0.01f);
    // The third component is the depth in world units, here the length of (0, 20, -15), which is
    // 25 in either projection.
    EXPECT_NEAR(s.z, glm::length(glm::vec3(0.0f, 20.0f, -15.0f)), 1e-3f);
}

TEST_P(CameraProjection, ScreenAxesFollowTheWorld) {
    // +X is to the right, and farther along +Z is higher up the screen (smaller y).
    Camera cam = threeQuarter(GetParam());
    glm::vec3 centre = cam.worldToScreen({2.0f, 0.0f, 3.0f});
    EXPECT_GT(cam.worldToScreen({4.0f, 0.0f, 3.0f}).x, centre.x);
    EXPECT_LT(cam.worldToScreen({2.0f, 0.0f, 6.0f}).y, centre.y);
    EXPECT_LT(cam.worldToScreen({2.0f, 2.0f, 3.0f}).y, centre.y);
}

TEST_P(CameraProjection, ScreenToWorldInvertsWorldToScreen) {
    Camera cam = threeQuarter(GetParam());
    for (glm::vec3 p : {glm::vec3(0.0f), glm::vec3(-7.0f, 1.5f, 9.0f), glm::vec3(10.0f, 4.0f, -2.0f)}) {
        glm::vec3 s = cam.worldToScreen(p);
        // The depth from the projection goes back in with the pixel; without it a pixel stands for
        // a whole line of points.
        glm::vec3 back = cam.screenToWorld({s.x, s.y}, s.z);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
        // The second way back needs no depth: the pixel's ray is cut by the horizontal plane at
        // the point's own height.
        auto ground = cam.screenToPlane({s.x, s.y}, p.y);
        ASSERT_TRUE(ground.has_value());
        EXPECT_NEAR(glm::length(*ground - p), 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothProjections, CameraProjection,
                         ::testing::Values(Projection::Perspective, Projection::Orthographic),
                         [](const ::testing::TestParamInfo<Projection>& info) {
                             return info.param == Projection::Perspective ? "Perspective" : "Orthographic";
                         });

TEST(Camera, PointsBehindThePerspectiveCameraHaveNoPositiveDepth) {
    Camera cam = threeQuarter(Projection::Perspective);
    // Callers can tell points behind the camera by the sign of the depth.
    EXPECT_LE(cam.worldToScreen(cam.position - cam.forward() * 5.0f).z, 0.0f);
    // A ray looking away from the plane never meets it.
    Camera up;
    up.position = {0.0f, 5.0f, 0.0f};
    up.lookAt({0.0f, 10.0f, 1.0f});
    EXPECT_FALSE(up.screenToPlane({640.0f, 360.0f}, 0.0f).has_value());
}

TEST(Camera, OrthographicSizeIsHalfTheVisibleHeight) {
    Camera cam;
    cam.projection = Projection::Orthographic;
    cam.orthographicSize = 10.0f;
    cam.position = {0.0f, 0.0f, -10.0f};
    cam.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    cam.viewportSize = {800.0f, 400.0f};
    // With half height 10, a point 10 above the centre lands on the top edge, y = 0. The viewport
    // is twice as wide as high, so the half width is 20 and x = 20 lands on the right edge at 800.
    EXPECT_NEAR(cam.worldToScreen({0.0f, 10.0f, 0.0f}).y, 0.0f, 1e-3f);
    EXPECT_NEAR(cam.worldToScreen({20.0f, 0.0f, 0.0f}).x, 800.0f, 1e-3f);
}

TEST(Camera, EulerPitchLooksDown) {
    Camera cam;
    // Positive pitch turns the view down, and in the second case positive yaw turns it from +Z
    // towards +X.
    cam.setEulerDegrees({90.0f, 0.0f, 0.0f});
    EXPECT_NEAR(glm::length(cam.forward() - glm::vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-5f);
    cam.setEulerDegrees({0.0f, 90.0f, 0.0f});
    EXPECT_NEAR(glm::length(cam.forward() - glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

}  // namespace
