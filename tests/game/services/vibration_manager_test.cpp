// The touch-feedback service on the recording haptics: the 250 ms throttle,
// forced impacts, the switch and the saved choice.
#include <gtest/gtest.h>

#include "audio_test_support.h"

using engine::HapticCall;
using engine::HapticImpact;
using servicestest::AudioServicesTest;

namespace {

// Impacts go to a recorder and time moves only by frames, so each test can count calls after an
// exact gap.
class VibrationManagerTest : public AudioServicesTest {
protected:
    void SetUp() override {
        AudioServicesTest::SetUp();
        haptics = &FeedbackDevices::installRecordingHaptics();
        // 50 ms frames make the gaps below exact frame counts.
        eng->setClock(std::make_unique<engine::FixedFrameClock>(0.05));
    }
    // The saved choice is installed before the manager is created, so it is in place whenever the
    // manager reads it. The step then runs the manager's first frame.
    VibrationManager& startVibration(PreferenceData saved = {}) {
        PreferenceSource::install([saved] { return saved; });
        VibrationManager& v = createVibrationManager(*eng);
        eng->step();
        return v;
    }
    // Whole frames only: 250 ms is 5 frames, and a value that is not a multiple of 50 is rounded
    // down, so 120 would wait 100.
    void waitMs(int ms) { eng->runFrames(ms / 50); }
    std::size_t impacts() const { return haptics->calls().size(); }

    engine::RecordingHaptics* haptics = nullptr;
};

TEST_F(VibrationManagerTest, ThrottledImpactsCloserThan250MsAreDropped) {
    struct Case {
        int gapMs;
        std::size_t expected;
    };
    VibrationManager& v = startVibration();
    // The one-second wait lets the window left by the previous case run out, and clearing the
    // calls restarts the count. A gap of exactly 250 ms is still dropped; 300 ms, one frame more,
    // passes.
    for (const Case c : {Case{200, 1u}, Case{300, 2u}, Case{250, 1u}}) {
        SCOPED_TRACE(c.gapMs);
        waitMs(1000);
        haptics->clearCalls();
        v.PlayHapticLight();
        waitMs(c.gapMs);
        v.PlayHapticMedium();
        EXPECT_EQ(impacts(), c.expected);
    }
}

TEST_F(VibrationManagerTest, EachStrengthReachesTheHaptics) {
    VibrationManager& v = startVibration();
    // No frame runs between the three forced calls, yet all are recorded. The plain one after them
    // needs the 300 ms wait, because a forced impact also starts the window.
    v.PlayHapticLightForced();
    v.PlayHapticMediumForced();
    v.PlayHapticHeavyForced();
    waitMs(300);
    v.PlayHapticHeavy();
    ASSERT_EQ(impacts(), 4u);
    EXPECT_EQ(haptics->calls()[0].impact, HapticImpact::Light);
    EXPECT_EQ(haptics->calls()[1].impact, HapticImpact::Medium);
    EXPECT_EQ(haptics->calls()[2].impact, HapticImpact::Heavy);
    EXPECT_EQ(haptics->calls()[3].impact, HapticImpact::Heavy);
}

TEST_F(VibrationManagerTest, AForcedImpactAlwaysPlaysAndRestartsTheWindow) {
    VibrationManager& v = startVibration();
    v.PlayHapticLight();
    waitMs(100);
    v.PlayHapticMediumForced();  // inside the window: plays anyway
    EXPECT_EQ(impacts(), 2u);
    waitMs(200);                 // 300 ms after the first, 200 after the forced one
    v.PlayHapticLight();
    EXPECT_EQ(impacts(), 2u);
    // Now 300 ms have passed since the forced impact. The refused call 100 ms ago must not have
    // restarted the window, or this one would be dropped too.
    waitMs(100);
    v.PlayHapticLight();
    EXPECT_EQ(impacts(), 3u);
}

// The throttle runs on the real clock: paused screens (time scale 0) still
// give one impact per tab change.
TEST_F(VibrationManagerTest, ThrottleRunsWhileTheWorldIsPaused) {
    VibrationManager& v = startVibration();
    // Scaled time stands still at 0, so a throttle measured on it would let only the first impact
    // through.
    eng->time().setTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) {
        v.PlayHapticLight();
        waitMs(300);
    }
    EXPECT_EQ(impacts(), 3u);
}

TEST_F(VibrationManagerTest, SwitchedOffNothingVibratesAndTheToggleClicks) {
    startAudio();
    VibrationManager& v = startVibration();
    EXPECT_EQ(v.audioManager.get(), AudioManager::GetInstance());
    v.ToggleVibration(false);
    EXPECT_FALSE(v.IsVibrationOn());
    EXPECT_EQ(plays("ButtonClick"), 1u);
    // The switch outranks forcing: neither call is recorded.
    v.PlayHapticHeavy();
    v.PlayHapticHeavyForced();
    EXPECT_EQ(impacts(), 0u);

    v.SetVibration(true);  // no click
    EXPECT_EQ(plays("ButtonClick"), 1u);
    // No frame has run since the two blocked calls, so this impact also shows that they did not
    // hold back the next one.
    v.PlayHapticLight();
    EXPECT_EQ(impacts(), 1u);
}

TEST_F(VibrationManagerTest, ASavedNoIsRespectedFromTheStart) {
    // startVibration is not used here because it runs a frame, and the forced impact has to come
    // before the first one.
    PreferenceSource::install([] { return PreferenceData(true, true, false); });
    VibrationManager& v = createVibrationManager(*eng);
    v.PlayHapticLightForced();  // before its first frame
    eng->step();
    v.PlayHapticMedium();
    EXPECT_FALSE(v.IsVibrationOn());
    EXPECT_EQ(impacts(), 0u);
}

TEST_F(VibrationManagerTest, TheToggleFindsTheAudioServiceWhenItCameLater) {
    // The manager starts without an audio service, so its link is null and has to be found when
    // the toggle is pressed. The click also comes when vibration is already on.
    VibrationManager& v = startVibration();
    EXPECT_EQ(v.audioManager.get(), nullptr);
    startAudio();
    v.ToggleVibration(true);
    EXPECT_EQ(plays("ButtonClick"), 1u);
}

}  // namespace
