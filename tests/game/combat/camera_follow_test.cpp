// The follow camera: following at a constant height, focus split across
// several bases, replaced focuses that still call back, and shakes and
// temporary zooms that always return to the base view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/rotation.h"
#include "game/combat/camera_follow.h"
#include "../world/world_test_support.h"

namespace {

// Drives the follow camera through whole engine frames and checks where it stands, how it is
// turned and what its lens shows. SetUp builds a hero, a world controller that names it as the
// player, a main camera and a UI camera, and runs two frames before a test begins. The tests then
// give the camera an order, let time pass and read the result from the transform, the lens or the
// callbacks recorded in local lists. Positions are compared on the ground plane with the camera's
// offset taken out, and rotations against the one set at the start.
class Camera : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The objects refer to each other, so all the wiring is done inside the batch and is
        // complete before the first frame runs.
        eng->beginBatch();
        hero = &eng->createObject("hero");
        world = &eng->createObject("world-controller").addComponent<WorldController>();
        world->player = *hero;
        engine::GameObject& camObject = eng->createObject("main-camera");
        camObject.transform().setPosition({0.0f, 15.0f, -10.0f});
        camObject.transform().setRotation(kBaseRotation);
        engine::CameraComponent& lens = camObject.addComponent<engine::CameraComponent>();
        lens.fieldOfView = 40.0f;
        camera = &camObject.addComponent<CameraFollow>();
        camera->xOffset = 0.0f;
        camera->zOffset = -10.0f;
        ui = &eng->createObject("ui-camera").addComponent<engine::CameraComponent>(engine::CameraRole::Ui);
        camera->uiCam = ui;
        eng->endBatch();
        eng->runFrames(2);
    }
    engine::GameObject& base(const std::string& name, glm::vec3 at) {
        engine::GameObject& o = eng->createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    // Runs frame by frame, calling `each` with the time since the call.
    template <class F> void runFor(float seconds, F each) {
        // Frames count as 1/60 s. Rounding, not truncating, keeps a product just under a whole
        // number from losing a frame: 0.2 s gives 12 frames.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i <= frames; ++i) {
            eng->runFrames(1);
            // Called after the frame, so the first time passed is 1/60 and the last is the full
            // length; callbacks fired inside the frame come before it.
            each(static_cast<float>(i) / 60.0f);
        }
    }
    // The ground point the camera looks after: its position less zOffset. A camera at z -10 with
    // offset -10 gives 0. xOffset is 0 in this fixture, so x needs no correction.
    glm::vec2 cameraGround() const {
        const glm::vec3 p = camera->transform().position();
        return {p.x, p.z - camera->zOffset};
    }
    float tiltFromBase() const { return engine::angleBetween(camera->transform().rotation(), kBaseRotation); }

    const glm::quat kBaseRotation = engine::eulerDegrees(50.0f, 0.0f, 0.0f);
    engine::GameObject* hero = nullptr;
    CameraFollow* camera = nullptr;
    engine::CameraComponent* ui = nullptr;
};

TEST_F(Camera, FollowsTheHeroAtItsOwnHeight) {
    camera->InstantFocusToPlayer();
    const float height = camera->transform().position().y;
    // The heights 8 and -3 are there to show that the hero's y does not reach the camera; only x
    // and z may follow.
    const glm::vec3 walk[] = {{5, 0, 5}, {5, 8, 20}, {-10, -3, 0}};
    for (const glm::vec3& at : walk) {
        hero->transform().setPosition(at);
        runSeconds(1.0f);
        EXPECT_FLOAT_EQ(camera->transform().position().y, height);
        EXPECT_NEAR(glm::length(cameraGround() - glm::vec2(at.x, at.z)), 0.0f, 0.01f);
    }
}

// The 4.5 s are split into 1.5 s for each base. The first half of a share is the glide and the
// rest the hold, so arrivals fall at 0.75, 1.5 + 0.75 = 2.25 and 3.0 + 0.75 = 3.75.
TEST_F(Camera, FocusOnThreeBasesGivesEachItsShareGlideIncluded) {
    engine::GameObject& a = base("base-a", {20, 0, 0});
    engine::GameObject& b = base("base-b", {20, 0, 30});
    engine::GameObject& c = base("base-c", {-20, 0, 30});
    std::vector<float> arrivals;
    float ended = -1.0f;
    float now = 0.0f;
    camera->FocusOnMultipleObjects({&a.transform(), &b.transform(), &c.transform()}, 4.5f,
                                   [&] { arrivals.push_back(now); }, [&] { ended = now; });
    EXPECT_TRUE(camera->IsCameraFocusingOnObject());
    std::vector<std::string> heldAt;
    runFor(5.0f, [&](float t) {
        // Set after the frame has run, so a callback inside the frame records the previous frame's
        // time, up to 1/60 s early. The 0.05 tolerance below covers that.
        now = t;
        for (const auto* o : {&a, &b, &c}) {
            const glm::vec3 p = o->transform().position();
            // A base is noted once for its whole hold, because the name is added only when it
            // differs from the last one. The 1 cm limit keeps the glide towards it from counting
            // as a hold.
            if (glm::length(cameraGround() - glm::vec2(p.x, p.z)) < 0.01f &&
                (heldAt.empty() || heldAt.back() != o->name()))
                heldAt.push_back(o->name());
        }
    });
    EXPECT_EQ(heldAt, (std::vector<std::string>{"base-a", "base-b", "base-c"}));
    ASSERT_EQ(arrivals.size(), 3u);
    const float expected[] = {0.75f, 2.25f, 3.75f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arrivals[i], expected[i], 0.05f) << "base " << i;
    EXPECT_NEAR(ended, 4.5f, 0.05f);
    EXPECT_FALSE(camera->IsCameraFocusingOnObject());
    // PlayerTransform gives whatever the camera follows at the moment, which during a focus can be
    // another object than the hero.
    EXPECT_EQ(camera->PlayerTransform(), hero) << "back to following the hero";
}

// A caller may be waiting on its callback to go on, so a focus that is cut short has to run its
// pending callbacks, arrival before end, before the new focus takes over.
TEST_F(Camera, ReplacedFocusesStillRunWhatTheirCallersWaitFor) {
    engine::GameObject& a = base("a", {20, 0, 0});
    engine::GameObject& b = base("b", {-20, 0, 0});
    std::vector<std::string> calls;
    camera->PermanentFocusOnObject(a, [&] { calls.push_back("arrived a"); });
    runSeconds(0.3f);
    EXPECT_TRUE(calls.empty());
    camera->FocusOnObject(b, 2.0f, [&] { calls.push_back("arrived b"); }, [&] { calls.push_back("end b"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"arrived a"})) << "the cut-short glide called back at once";
    runSeconds(0.5f);
    camera->FocusOnObject(a, 1.0f, [&] { calls.push_back("arrived a again"); }, [&] { calls.push_back("end a"); });
    // No frame has run since the replacement, so both of b's callbacks are already made here,
    // while those of the new focus on a are still to come.
    EXPECT_EQ(calls, (std::vector<std::string>{"arrived a", "arrived b", "end b"}));
    runSeconds(1.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"arrived a", "arrived b", "end b", "arrived a again", "end a"}));
    EXPECT_FALSE(camera->IsCameraFocusingOnObject());

    // A payload-like caller that asks for the next focus from inside its callback.
    calls.clear();
    // The removal below makes the first callback run, and that callback asks for b. The removal
    // must not wipe out this new focus: b is still followed a second later and its own arrival is
    // reported.
    camera->PermanentFocusOnObject(a, [&] {
        calls.push_back("first");
        camera->PermanentFocusOnObject(b, [&] { calls.push_back("second"); });
    });
    camera->RemovePermanentFocusOnObject();
    runSeconds(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(camera->PlayerTransform(), &b);
    EXPECT_TRUE(camera->isPermanentFocus);
    camera->RemovePermanentFocusOnObject();
    EXPECT_EQ(camera->PlayerTransform(), hero);
    EXPECT_FALSE(camera->isPermanentFocus);
}

// The first argument is the length in seconds. The second shake starts at 0.2 s, with the first
// running until 0.5 s, and ends at 1.2 s; the check comes at 1.6 s. If the second took the tilted
// rotation it started from as its rest, the camera would stay crooked.
TEST_F(Camera, OverlappingShakesEndExactlyAtTheBaseRotation) {
    camera->DoCameraShake(0.5f, 2.0f, 10, 90.0f);
    runSeconds(0.2f);
    camera->DoCameraShake(1.0f, 1.5f, 10, 90.0f);  // starts while the first one is still turning the camera
    float largest = 0.0f;
    runFor(0.2f, [&](float) { largest = std::max(largest, tiltFromBase()); });
    EXPECT_GT(largest, 0.1f) << "the shakes do turn the camera";
    runSeconds(1.2f);
    EXPECT_FALSE(camera->HasRunningShakes());
    EXPECT_LT(tiltFromBase(), 1e-3f);

    camera->DoCameraShake(3.5f, 0.7f, 8, 90.0f);
    camera->DoCameraShake(4.5f, 0.3f, 7, 90.0f);
    runSeconds(0.4f);
    // Both shakes have seconds left at this point. The tilt is read at once, without a frame, and
    // again after 0.5 s to see that nothing goes on turning the camera.
    camera->KillCameraShake();
    EXPECT_LT(tiltFromBase(), 1e-3f) << "killed shakes leave no tilt";
    runSeconds(0.5f);
    EXPECT_LT(tiltFromBase(), 1e-3f);
}

TEST_F(Camera, TemporaryZoomsReturnToTheBaseFieldOfView) {
    const engine::CameraComponent& lens = *camera->getComponent<engine::CameraComponent>();
    float peak = 0.0f;
    float returnedAt = -1.0f;
    // The time given is for one direction: 0.9 s to 60 and 0.9 s back, so the base is reached
    // again at 1.8 s.
    camera->SetZOomInOutTemp(60.0f, 0.9f);
    runFor(2.0f, [&](float t) {
        peak = std::max(peak, lens.fieldOfView);
        // The view is also 40 before the zoom begins, so only times after 1.0 s count as a return.
        // The exact comparison asks for the base value itself, not one close to it.
        if (returnedAt < 0.0f && t > 1.0f && lens.fieldOfView == 40.0f) returnedAt = t;
    });
    EXPECT_NEAR(peak, 60.0f, 0.01f);
    EXPECT_NEAR(returnedAt, 1.8f, 0.05f);

    struct Overlap { const char* name; float firstZoom, secondZoom, secondAfter; bool killMidway; };
    // With 0.9 s each way, 0.3 s lies in the first zoom's way out and 1.2 s in its way back. In
    // the killed case the reset comes at 0.6 s, with both zooms still on their way out.
    const Overlap overlaps[] = {
        {"second starts while the first zooms in", 60.0f, 30.0f, 0.3f, false},
        {"second starts while the first zooms back", 60.0f, 70.0f, 1.2f, false},
        {"killed while both run", 25.0f, 55.0f, 0.4f, true},
    };
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(o.name);
        camera->SetZOomInOutTemp(o.firstZoom, 0.9f);
        runSeconds(o.secondAfter);
        camera->SetZOomInOutTemp(o.secondZoom, 0.9f);
        if (o.killMidway) {
            runSeconds(0.2f);
            camera->KillZoomEffectAndReset();
        }
        // Longer than the 1.8 s a whole temporary zoom takes, so the second one is over whichever
        // case ran.
        runSeconds(2.0f);
        EXPECT_NEAR(lens.fieldOfView, 40.0f, 1e-3f);
    }

    // The temporary zoom starts at 0.2 s, while the lasting one is still under way to 50. It has
    // to return to that goal, neither to the old 40 nor to the value the lens had when it began.
    camera->SetZoomInOut(50.0f, 0.5f);  // a lasting zoom moves the base itself
    runSeconds(0.2f);
    camera->SetZOomInOutTemp(70.0f, 0.4f);
    runSeconds(1.5f);
    EXPECT_NEAR(lens.fieldOfView, 50.0f, 1e-3f);
}

TEST_F(Camera, ZoomByProgressPicksTheSizeForTheUnlockedCount) {
    // Starting both lenses at 60, a size no step uses, makes the first update a real change, so 20
    // is both set and raised.
    camera->getComponent<engine::CameraComponent>()->orthographicSize = 60.0f;
    ui->orthographicSize = 60.0f;
    std::vector<float> raised;
    CameraFollow::OnCameraZoomOut.add([&](float v) { raised.push_back(v); });
    struct Step { std::int32_t unlocked; float size; };
    // The counts sit on both sides of each change: 4 still gives 20 and 5 gives 24, 8 still gives
    // 24 and 9 gives 28. The size is read with no frame in between, so these updates apply at
    // once.
    for (const Step s : {Step{0, 20.0f}, Step{4, 20.0f}, Step{5, 24.0f}, Step{8, 24.0f}, Step{9, 28.0f}}) {
        camera->UpdateCameraZoom(s.unlocked, true, false);
        EXPECT_EQ(camera->getComponent<engine::CameraComponent>()->orthographicSize, s.size);
        EXPECT_EQ(ui->orthographicSize, s.size);
    }
    EXPECT_EQ(raised, (std::vector<float>{20.0f, 24.0f, 28.0f})) << "raised only when the size changes";
    camera->UpdateCameraZoom(0, false, true);
    EXPECT_EQ(camera->currentZoomVal, 28.0f) << "an external zoom leaves everything as it is";
    // With both flags off the size changes over time, so the test lets 1.1 s pass before it
    // expects 20.
    camera->UpdateCameraZoom(0, false, false);
    runSeconds(1.1f);
    EXPECT_FLOAT_EQ(ui->orthographicSize, 20.0f);
}

}  // namespace
