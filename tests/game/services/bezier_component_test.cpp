// The curve mover of thrown things: its arc, its time, its arrival and what
// it leaves behind when the flight ends early.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/rotation.h"
#include "game/services/bezier_component.h"
#include "game/services/object_pool.h"
#include "services_test_support.h"

using engine::GameObject;
using servicestest::ServicesTest;

namespace {

// Tests the curve mover at two levels. The curve maths is called directly as static functions with
// no engine, while whole flights run as routines on a thrower and move a separate bullet object.
// Stepping the engine advances a flight, its handle tells whether it is still going, and the
// callback counts arrivals. The fixture holds plain pointers to objects the engine created, so
// they are only good for the running test.
class BezierTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        thrower = &eng->createObject("Thrower");
        runner = &thrower->addComponent<enginetest::Recorder>("runner");
        runner->logFrames = false;
        bullet = &eng->createObject("Grenade");
        eng->step();  // so that the first step sees a whole frame time
    }
    GameObject* thrower = nullptr;
    enginetest::Recorder* runner = nullptr;
    GameObject* bullet = nullptr;
};

TEST(BezierCurve, ControlPointHeightIsClampedAndItsZSubdividesTheWay) {
    // The height is the squared distance over 10, held between yMin and yMax. The z goes from the
    // start by one subdivision-th of the way: from 8 to 0 in 4 parts gives 8 - 2 = 6.
    struct Case {
        glm::vec3 start, end;
        int subdivision, yMin, yMax;
        float height, zWithoutOffset;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}, 4, 7, 10, 7.0f, 0.0f},      // 9 / 10 is below the floor
        {{0, 0, 0}, {0, 0, 9}, 4, 7, 10, 8.1f, 2.25f},     // 81 / 10 lies between
        {{0, 0, 0}, {20, 0, 20}, 4, 7, 10, 10.0f, 5.0f},   // 800 / 10 hits the ceiling
        {{2, 5, 8}, {2, 5, 0}, 4, 4, 8, 6.4f, 6.0f},       // an absolute height, not above the start
        {{0, 0, 0}, {0, 0, 4}, 0, 1, 2, 1.6f, 4.0f},       // subdivision 0 counts as 1
    };
    for (const Case& c : cases) {
        // A fresh generator with a fixed seed for each case keeps the draws the same on every run.
        engine::Random random(7);
        std::set<float> offsets;
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 p = BezierComponent::ControlPoint(c.start, c.end, c.subdivision, c.yMin, c.yMax, random);
            EXPECT_FLOAT_EQ(p.x, (c.start.x + c.end.x) / 2.0f);
            EXPECT_NEAR(p.y, c.height, 1e-4f);
            offsets.insert(p.z - c.zWithoutOffset);
        }
        // The random z offset is a whole step of -1 or 0, and 40 draws must show both. The set
        // compares floats exactly, which works because the expected z values have exact binary
        // forms.
        EXPECT_EQ(offsets, (std::set<float>{-1.0f, 0.0f})) << "start z " << c.start.z;
    }
}

TEST(BezierCurve, PointRunsFromStartThroughTheControlPullToEnd) {
    const glm::vec3 a(0, 0, 0), c(2, 8, 0), b(4, 0, 0);
    EXPECT_EQ(BezierComponent::GetPointOnBezierCurve(a, c, b, 0.0f), a);
    EXPECT_EQ(BezierComponent::GetPointOnBezierCurve(a, c, b, 1.0f), b);
    // At the middle the weights are 1/4, 1/2 and 1/4, so x is 0.5 * 2 + 0.25 * 4 = 2 and y is 0.5
    // * 8 = 4.
    const glm::vec3 mid = BezierComponent::GetPointOnBezierCurve(a, c, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    EXPECT_FLOAT_EQ(mid.y, 4.0f);  // half the control height at the middle
}

TEST_F(BezierTest, FlightLastsDurationOverSpeedArrivesExactlyAndCallsBackOnce) {
    const glm::vec3 from(0, 0, 0), to(3, 0, 2);
    std::vector<bool> arrivals;
    float highest = 0.0f;
    BezierComponent curve;
    engine::RoutineHandle h = runner->startRoutine(
        curve.Attack(from, to, 10, *bullet, 4, 7, 10, 2, false, [&](bool ok) { arrivals.push_back(ok); }));
    EXPECT_EQ(curve.RockBulletTransform, engine::ObjectHandle(bullet));
    EXPECT_EQ(bullet->transform().position(), from);  // placed on the first step
    const double start = now();
    // The one second limit makes a flight that never ends fail the checks below instead of hanging
    // the test.
    while (h.running() && now() - start < 1.0) {
        eng->step();
        highest = std::max(highest, bullet->transform().position().y);
        if (h.running()) {
            EXPECT_TRUE(arrivals.empty());
        }
    }
    EXPECT_NEAR(now() - start, 0.2, 1.5 / 60.0);  // 2 time units at 10 per second
    EXPECT_EQ(bullet->transform().position(), to);
    EXPECT_EQ(arrivals, std::vector<bool>{true});
    // At the middle the arc reaches half the control height, 3.5; the lower bound leaves room for
    // frames that miss the peak.
    EXPECT_GT(highest, 2.5f);  // the arc rose towards the control height 7
    // On the way down, ahead towards the landing point.
    glm::vec3 facing = bullet->transform().rotation() * engine::kForward;
    EXPECT_LT(facing.y, 0.0f);
    facing.y = 0.0f;
    // Only the heading is compared, and loosely, because the control point lies off the straight
    // line and the last stretch comes in at an angle to it.
    EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(to - from)), 0.8f);
    eng->runFrames(5);
    EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(BezierTest, ABodyUnderTheCurveBuildsUpNoGravityAndGetsItsSettingBack) {
    eng->addSystem(std::make_unique<engine::PhysicsSystem>());
    auto& body = bullet->addComponent<engine::Rigidbody>();
    ASSERT_TRUE(body.useGravity());
    // The temporary mover is gone after this statement while the flight still has frames to run,
    // so the routine must not depend on it.
    engine::RoutineHandle h =
        runner->startRoutine(BezierComponent{}.Attack({0, 0, 0}, {2, 0, 0}, 2, *bullet, 4, 4, 8, 2, false));
    EXPECT_TRUE(body.isKinematic());
    while (h.running()) eng->step();  // 1 s of flight, 50 physics steps
    EXPECT_FALSE(body.isKinematic());
    // Speed gathered during the flight would otherwise carry the body off once it is released.
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-5f);
    EXPECT_EQ(bullet->transform().position(), glm::vec3(2, 0, 0));
}

TEST_F(BezierTest, ResetGivesTheObjectBackToThePoolAfterTheCallback) {
    // The pool is never passed to Attack; the flight has to find it by itself.
    auto& pool = eng->createObject("ObjectPool").addComponent<ObjectPool>();
    bool activeAtCallback = false;
    engine::RoutineHandle h = runner->startRoutine(BezierComponent{}.Attack(
        {0, 0, 0}, {1, 0, 0}, 60, *bullet, 4, 4, 8, 1, true, [&](bool) { activeAtCallback = bullet->activeSelf(); }));
    while (h.running()) eng->step();
    EXPECT_TRUE(activeAtCallback);  // the splash may still be placed at it
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_TRUE(pool.holds(*bullet));
}

TEST_F(BezierTest, AnObjectTakenAwayMidFlightIsLeftAloneWithoutArrival) {
    eng->addSystem(std::make_unique<engine::PhysicsSystem>());
    auto& body = bullet->addComponent<engine::Rigidbody>();
    int arrivals = 0;
    // Duration 2 at speed 1 is a two second flight, so ten frames later it is still well short of
    // its end.
    engine::RoutineHandle h = runner->startRoutine(
        BezierComponent{}.Attack({0, 0, 0}, {4, 0, 0}, 1, *bullet, 4, 4, 8, 2, true, [&](bool) { ++arrivals; }));
    eng->runFrames(10);
    bullet->setActive(false);  // e.g. a bomb that hit something went back to its pool
    // A position off the curve works as a marker: one more write by the flight would overwrite it.
    bullet->transform().setPosition({9, 9, 9});
    eng->runFrames(3);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(bullet->transform().position(), glm::vec3(9, 9, 9));
    // The body's setting must come back on an early end too, or the object's next user would get a
    // body that ignores gravity.
    EXPECT_FALSE(body.isKinematic());
}

TEST_F(BezierTest, ANonPositiveSpeedLandsAtOnce) {
    int arrivals = 0;
    runner->startRoutine(BezierComponent{}.Attack({0, 0, 0}, {4, 0, 0}, 0, *bullet, 4, 4, 8, 2, false,
                                                  [&](bool) { ++arrivals; }));
    // The engine is not stepped here, so the landing and its callback must both happen inside
    // startRoutine. Dividing the duration by a speed of 0 would give no usable flight time.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(bullet->transform().position(), glm::vec3(4, 0, 0));
}

}  // namespace
