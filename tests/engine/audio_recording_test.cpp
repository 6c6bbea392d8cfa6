// The recording output stands in for the sound device in headless runs and in
// every test of the game's audio code, so its idea of "playing" must match a
// real device: a clip sounds for its length on the given clock, loops forever,
// stops when told, and freezes while the output is paused.
#include <gtest/gtest.h>

#include "engine/audio/recording_audio_output.h"
#include "engine/haptics/recording_haptics.h"

namespace {

using engine::AudioCallKind;
using engine::AudioClip;
using engine::RecordingAudioOutput;

// The frame count is seconds * rate with any fraction dropped, so 0.5 s at 1000 Hz gives 500
// frames. The recording tests look at length and name only; the sample value 0.5 plays no part.
engine::ClipRef clipOfLength(const std::string& name, double seconds, int rate = 1000) {
    return AudioClip::fromFloat(name, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.5f));
}

// A hand-moved time. The function from source() captures this, so the Clock must outlive the
// output and stay where it is. The tests declare it before the output, which means it is destroyed
// after it.
struct Clock {
    double now = 0.0;
    RecordingAudioOutput::TimeSource source() {
        return [this] { return now; };
    }
};

TEST(RecordingAudio, PlayOnceSoundsForTheClipLengthOnTheGivenClock) {
    Clock clock;
    RecordingAudioOutput output(clock.source());
    auto source = output.createVoice();
    const auto clip = clipOfLength("Pistol", 0.5);
    source->playOnce(clip, 0.7f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), clip);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_DOUBLE_EQ(source->length(), 0.5);
    clock.now = 0.49;
    EXPECT_TRUE(source->isPlaying());
    // The end is exclusive: exactly one clip length after the start, the voice has already
    // finished.
    clock.now = 0.5;
    EXPECT_FALSE(source->isPlaying());
}

TEST(RecordingAudio, LoopsUntilStoppedAndPlayRestartsFromTheBeginning) {
    Clock clock;
    RecordingAudioOutput output(clock.source());
    auto source = output.createVoice();
    source->setClip(clipOfLength("ToxicDamage", 1.0));
    source->setLoop(true);
    source->play();
    // Thirty clip lengths have passed, so only looping can keep the voice playing.
    clock.now = 30.0;
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    // Stopping keeps the clip, so play() needs no new setClip. With looping off, the second run
    // covers 30.0 up to 31.0; the earlier start at 0 must no longer count.
    source->setLoop(false);
    source->play();  // restarts at 30 s
    clock.now = 30.9;
    EXPECT_TRUE(source->isPlaying());
    clock.now = 31.0;
    EXPECT_FALSE(source->isPlaying());
}

TEST(RecordingAudio, PlayOnceSwitchesLoopingOffAndChangingTheClipStopsPlayback) {
    RecordingAudioOutput output;
    auto source = output.createVoice();
    // Looping is on first so that playOnce has something to switch off.
    source->setLoop(true);
    source->playOnce(clipOfLength("Win", 2.0), 1.0f);
    EXPECT_FALSE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    // This output has no time source and is not advanced, so the clip before still has its full
    // two seconds left. Only setClip can have ended playback, and the new clip does not start by
    // itself.
    source->setClip(clipOfLength("Lost", 2.0));
    EXPECT_FALSE(source->isPlaying());
}

TEST(RecordingAudio, NothingPlaysWithoutAClipOrWithAnEmptyOne) {
    RecordingAudioOutput output;
    auto source = output.createVoice();
    // Playing without a clip is allowed and does nothing; the length then reads as 0.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->length(), 0.0);
    // A clip with no frames has length 0, so it is over at the moment it starts.
    source->playOnce(AudioClip::fromFloat("empty", 44100, {}), 1.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(RecordingAudio, VolumesAreClampedToTheUnitRange) {
    RecordingAudioOutput output;
    auto source = output.createVoice();
    // Values outside the range move to the nearer end: 1.5 becomes 1, -0.2 becomes 0, and the
    // master's 3 becomes 1.
    source->setVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->setVolume(-0.2f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    output.setMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(output.masterVolume(), 1.0f);
}

TEST(RecordingAudio, PausingFreezesPlaybackAndSoundsStartedWhilePausedWait) {
    Clock clock;
    RecordingAudioOutput output(clock.source());
    auto running = output.createVoice();
    running->playOnce(clipOfLength("Win", 1.0), 1.0f);
    clock.now = 0.4;
    // At this point 0.4 s of the running clip are used and 0.6 s remain.
    output.setPaused(true);
    auto startedWhilePaused = output.createVoice();
    // Started during the pause, this clip counts as playing but uses up no time. Its 0.1 s begin
    // at the resume, so it ends at 10.1.
    startedWhilePaused->playOnce(clipOfLength("Click", 0.1), 1.0f);
    clock.now = 10.0;  // ten seconds minimised
    EXPECT_TRUE(running->isPlaying());
    EXPECT_TRUE(startedWhilePaused->isPlaying());
    output.setPaused(false);
    clock.now = 10.09;
    EXPECT_TRUE(startedWhilePaused->isPlaying());
    clock.now = 10.59;
    EXPECT_TRUE(running->isPlaying());  // 0.4 before the pause + 0.59 after
    // Both are over by now: the short clip ended at 10.1 and the long one at 10.0 + 0.6 = 10.6.
    // The checks keep 0.01 s away from those ends so that rounding cannot decide them.
    clock.now = 10.61;
    EXPECT_FALSE(running->isPlaying());
    EXPECT_FALSE(startedWhilePaused->isPlaying());
}

TEST(RecordingAudio, EveryCallIsWrittenDownInOrderWithTimeSourceAndClip) {
    Clock clock;
    RecordingAudioOutput output(clock.source());
    auto music = output.createVoice();
    auto effect = output.createVoice();
    clock.now = 1.5;
    music->setClip(clipOfLength("BGMFight", 10.0));
    music->setVolume(0.7f);
    music->play();
    // One playOnce is one entry carrying both clip and volume, not a SetClip, a SetVolume and a
    // Play.
    effect->playOnce(clipOfLength("Pistol", 0.3), 0.5f);
    clock.now = 2.0;
    music->stop();
    output.setPaused(true);
    // Destroying a voice is recorded too, even while the output is paused.
    effect.reset();

    // Each row is time, voice number, kind, clip name and volume. Voices are numbered from 1 in
    // order of creation, and 0 stands for the output itself. The clip name is the one the voice
    // holds after the call; the volume is filled in for SetVolume, Play and PlayOnce and stays 0
    // otherwise.
    const std::vector<engine::AudioCall> expected = {
        {0.0, 1, AudioCallKind::CreateVoice, "", 0.0f},
        {0.0, 2, AudioCallKind::CreateVoice, "", 0.0f},
        {1.5, 1, AudioCallKind::SetClip, "BGMFight", 0.0f},
        {1.5, 1, AudioCallKind::SetVolume, "BGMFight", 0.7f},
        {1.5, 1, AudioCallKind::Play, "BGMFight", 0.7f},
        {1.5, 2, AudioCallKind::PlayOnce, "Pistol", 0.5f},
        {2.0, 1, AudioCallKind::Stop, "BGMFight", 0.0f},
        {2.0, 0, AudioCallKind::Pause, "", 0.0f},
        {2.0, 2, AudioCallKind::DestroyVoice, "Pistol", 0.0f},
    };
    EXPECT_EQ(output.calls(), expected);
    EXPECT_EQ(output.callsOf(AudioCallKind::PlayOnce).size(), 1u);
    // Only music is left, since effect was destroyed above.
    EXPECT_EQ(output.liveVoiceCount(), 1u);
    output.clearCalls();
    EXPECT_TRUE(output.calls().empty());
}

TEST(RecordingAudio, WithoutATimeSourceTheClockMovesOnlyByAdvance) {
    RecordingAudioOutput output;
    auto source = output.createVoice();
    source->playOnce(clipOfLength("Alert", 1.0), 1.0f);
    // 0.75 and 0.25 are exact in binary, so the two steps add up to exactly 1.0 and land on the
    // clip's end.
    output.advance(0.75);
    EXPECT_DOUBLE_EQ(output.now(), 0.75);
    EXPECT_TRUE(source->isPlaying());
    output.advance(0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST(RecordingAudio, ASourceMayOutliveItsOutput) {
    auto output = std::make_unique<RecordingAudioOutput>();
    auto source = output->createVoice();
    source->playOnce(clipOfLength("Win", 1.0), 1.0f);
    output.reset();
    // The voice was mid-clip when its output went away. Calls on it must still be harmless, and it
    // must report that it is not playing.
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST(RecordingHaptics, RecordsEachImpactWithItsTime) {
    double now = 0.0;
    // The function captures now by reference, so assigning to the local variable moves the
    // recorder's clock.
    engine::RecordingHaptics haptics([&now] { return now; });
    haptics.play(engine::HapticImpact::Light);
    now = 0.3;
    haptics.play(engine::HapticImpact::Heavy);
    const std::vector<engine::HapticCall> expected = {{0.0, engine::HapticImpact::Light}, {0.3, engine::HapticImpact::Heavy}};
    EXPECT_EQ(haptics.calls(), expected);
    // Impacts are recorded although the recorder reports that haptics are not available.
    EXPECT_FALSE(haptics.available());
    haptics.clearCalls();
    EXPECT_TRUE(haptics.calls().empty());
}

}  // namespace
