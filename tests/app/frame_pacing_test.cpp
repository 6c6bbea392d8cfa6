// The pause while the window is minimised or unfocused: no frames, no sound,
// and the time away never arrives as one huge frame afterwards.
#include <gtest/gtest.h>

#include <thread>

#include "app/frame_pacing.h"
#include "engine/audio/recording_audio_output.h"

namespace {

TEST(PauseGate, PausesAndResumesTheAudioOnceAndStopsTheFrames) {
    engine::RecordingAudioOutput audio;
    PauseGate gate(audio, nullptr);
    const bool windowPaused[] = {false, true, true, true, false, false, true, false};
    const bool stepped[] = {true, false, false, false, true, true, false, true};
    for (std::size_t i = 0; i < std::size(windowPaused); ++i) {
        EXPECT_EQ(gate.shouldStep(windowPaused[i]), stepped[i]) << i;
        EXPECT_EQ(audio.paused(), windowPaused[i]) << i;
    }
    EXPECT_EQ(audio.callsOf(engine::AudioCallKind::Pause).size(), 2u);
    EXPECT_EQ(audio.callsOf(engine::AudioCallKind::Resume).size(), 2u);
}

TEST(PauseGate, TheTimeAwayIsNotAFrame) {
    engine::RecordingAudioOutput audio;
    RealFrameClock clock;
    PauseGate gate(audio, &clock);
    clock.nextFrameSeconds(0);
    ASSERT_FALSE(gate.shouldStep(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(gate.shouldStep(false));
    EXPECT_LT(clock.nextFrameSeconds(0), 0.15);  // without the restart this frame would be 0.3 s
}

TEST(RealFrameClock, HonoursTheTargetFrameRate) {
    RealFrameClock clock;
    clock.nextFrameSeconds(60);
    for (int i = 0; i < 3; ++i) EXPECT_GE(clock.nextFrameSeconds(60), 1.0 / 60.0 - 1e-4);
}

}  // namespace
