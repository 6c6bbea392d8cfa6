/*
 * Drives an on-screen stick through pointer events and direct input and checks the axes it
 * reports, then checks random picks from ranges. A pointer going down inside the area captures the
 * stick; its drags set the axes as offset divided by radius, limited to length 1, until that
 * pointer goes up or the stick is reset or hidden. A drag takes precedence over direct input,
 * which applies again once the pointer is released. Positions are in the same units as the radius,
 * so 50 units at radius 100 read as 0.5.
 */
#include <gtest/gtest.h>

#include "engine/joystick.h"
#include "engine/value_range.h"

namespace {

// The radius of 100 makes the expected axes easy to read, and the rest centre differs from most
// touch points so that floating and fixed sticks give different results.
engine::Joystick::Settings leftHalf(bool floating) {
    engine::Joystick::Settings s;
    s.areaMin = {0, 0};
    s.areaMax = {540, 960};
    s.restCentre = {270, 300};
    s.radius = 100;
    s.floating = floating;
    return s;
}

TEST(Joystick, AxesFromDrags) {
    struct Case {
        const char* what;
        bool floating;
        glm::vec2 down, drag;
        glm::vec2 expected;
    };
    // A floating stick measures from the touch-down point. For the rim case the offset is
    // (300,400), which is (3,4) in radii with length 5, so it is scaled back to (0.6,0.8).
    const Case cases[] = {
        {"floating: half right", true, {100, 100}, {150, 100}, {0.5f, 0.0f}},
        {"floating: full up", true, {100, 100}, {100, 250}, {0.0f, 1.0f}},
        {"floating: beyond the rim clamps to length 1", true, {100, 100}, {400, 500}, {0.6f, 0.8f}},
        {"floating: down-left", true, {300, 300}, {270, 260}, {-0.3f, -0.4f}},
        {"fixed: measured from the rest centre", false, {270, 300}, {320, 300}, {0.5f, 0.0f}},
        {"fixed: the touch-down itself steers", false, {370, 300}, {370, 300}, {1.0f, 0.0f}},
        {"dragging outside the area still steers", true, {500, 100}, {900, 100}, {1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Joystick stick{leftHalf(c.floating)};
        ASSERT_TRUE(stick.pointerDown(1, c.down));
        stick.pointerDrag(1, c.drag);
        EXPECT_NEAR(stick.horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick.vertical(), c.expected.y, 1e-5f);
        EXPECT_LE(glm::length(stick.handlePosition() - stick.baseCentre()), 100.0f + 1e-3f);
        stick.pointerUp(1);
        EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
        // A floating base moves to the touch, so the release has to bring it back to the rest
        // centre.
        EXPECT_EQ(stick.baseCentre(), glm::vec2(270, 300));
    }
}

TEST(Joystick, PointerCaptureAndOtherFingers) {
    engine::Joystick stick{leftHalf(true)};
    EXPECT_FALSE(stick.pointerDown(1, {700, 100}));  // outside the area
    EXPECT_FALSE(stick.isDragging());
    ASSERT_TRUE(stick.pointerDown(1, {100, 100}));
    EXPECT_FALSE(stick.pointerDown(2, {120, 120}));  // a second finger does not take over
    // Pointer 2 does not own the stick, so neither its drag nor its release may change anything.
    stick.pointerDrag(2, {300, 100});
    EXPECT_EQ(stick.horizontal(), 0.0f);
    stick.pointerUp(2);
    EXPECT_TRUE(stick.isDragging());
    stick.pointerDrag(1, {180, 100});
    EXPECT_NEAR(stick.horizontal(), 0.8f, 1e-5f);
}

TEST(Joystick, ResetHideAndDeadZone) {
    auto settings = leftHalf(true);
    settings.deadZone = 0.1f;
    engine::Joystick stick{settings};
    stick.pointerDown(1, {100, 100});
    // An offset of 5 is 0.05 of the radius, below the dead zone of 0.1.
    stick.pointerDrag(1, {105, 100});
    EXPECT_EQ(stick.horizontal(), 0.0f);  // inside the dead zone
    stick.pointerDrag(1, {160, 100});
    // Outside the dead zone the value is the plain offset, 60 / 100, and is not rescaled to start
    // from the zone's edge.
    EXPECT_NEAR(stick.horizontal(), 0.6f, 1e-5f);

    // A popup opening resets the stick: zero axes, centred handle, and the
    // finger still down must not steer again until it goes down anew.
    stick.reset();
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
    EXPECT_EQ(stick.handlePosition(), stick.baseCentre());
    EXPECT_EQ(stick.baseCentre(), glm::vec2(270, 300));
    stick.pointerDrag(1, {200, 100});
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));

    // Hidden mid-drag: no stuck input, and no new drags while hidden.
    stick.pointerDown(1, {100, 100});
    stick.pointerDrag(1, {200, 100});
    stick.setShown(false);
    EXPECT_FALSE(stick.isShown());
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
    EXPECT_FALSE(stick.pointerDown(3, {100, 100}));
    // Direct input given while hidden reads as zero but is remembered, so it takes effect as soon
    // as the stick is shown again.
    stick.setDirectInput({1, 0});
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
    stick.setShown(true);
    EXPECT_EQ(stick.horizontal(), 1.0f);
}

TEST(Joystick, KeyboardFeedsTheSameAxesAndADragWins) {
    engine::Joystick stick{leftHalf(true)};
    stick.setDirectInput({1, 1});  // two keys at once: still at most length 1
    EXPECT_NEAR(glm::length(stick.axes()), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.horizontal(), 0.70710678f, 1e-5f);
    stick.setDirectInput({0, -0.5f});
    EXPECT_EQ(stick.vertical(), -0.5f);
    stick.pointerDown(1, {100, 100});
    stick.pointerDrag(1, {150, 100});
    EXPECT_EQ(stick.axes(), glm::vec2(0.5f, 0.0f));
    // Releasing the drag uncovers the direct input set before it, which had been overridden but
    // not cleared.
    stick.pointerUp(1);
    EXPECT_EQ(stick.vertical(), -0.5f);
    // One NaN component discards the whole input, including the valid 1 on the other axis.
    stick.setDirectInput({NAN, 1});
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
    stick.reset();
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
}

TEST(ValueRange, PicksStayInRangeFromTheGivenGenerator) {
    engine::Random r1{5}, r2{5};
    const engine::FloatRange spawn{-5.0f, 5.0f};
    // Neither starting value meets the limits checked after the loop, so only real draws near both
    // ends can pass.
    float lo = 1, hi = -1;
    for (int i = 0; i < 2000; ++i) {
        const float v = spawn.pick(r1);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        EXPECT_EQ(v, r2.range(-5.0f, 5.0f));  // exactly the generator's own draw
    }
    EXPECT_LT(lo, -4.9f);
    EXPECT_GT(hi, 4.9f);
    // The upper end is excluded, so the possible picks are 2, 3 and 4; an empty range such as
    // {3,3} yields its lower end.
    const engine::IntRange meteors{2, 5};
    for (int i = 0; i < 200; ++i) {
        const int n = meteors.pick(r1);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);
    }
    EXPECT_EQ((engine::IntRange{3, 3}.pick(r1)), 3);
}

}  // namespace
