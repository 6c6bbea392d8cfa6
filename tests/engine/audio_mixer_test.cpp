// The mixer is what the SDL device pulls samples from; rendering offline
// shows exactly what a speaker would get.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/mixer_audio_output.h"

namespace {

using engine::AudioClip;
using engine::MixerAudioOutput;

// Sample i is 0.5 * i / frames, so the values climb evenly from 0 and stay below 0.5. Because
// neighbouring frames differ, comparing output with clip->sample(i) proves which frame was played,
// not just that something sounded: in a 100-frame ramp, frame 40 is 0.2.
engine::ClipRef ramp(const std::string& name, std::size_t frames, int rate) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::fromFloat(name, rate, std::move(samples));
}

engine::ClipRef constant(float value, std::size_t frames, int rate = 1000) {
    return AudioClip::fromFloat("constant", rate, std::vector<float>(frames, value));
}

// The buffer is interleaved and needs one float per channel per frame, so 120 frames on 2 channels
// make 240 floats. The output keeps its position between calls, which makes successive calls
// successive device buffers.
std::vector<float> render(MixerAudioOutput& output, std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(output.mixer().channels()));
    output.render(out);
    return out;
}

TEST(Mixer, AClipAtTheDeviceRateComesOutSampleForSampleOnEveryChannel) {
    MixerAudioOutput output(1000, 2);
    auto source = output.createVoice();
    const auto clip = ramp("ramp", 100, 1000);
    source->playOnce(clip, 1.0f);
    const auto out = render(output, 120);
    for (std::size_t i = 0; i < 100; ++i) {
        // Frame i holds its first channel at 2 * i and its second at 2 * i + 1; a mono clip must
        // appear in both.
        ASSERT_FLOAT_EQ(out[2 * i], clip->sample(i)) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], clip->sample(i)) << i;
    }
    for (std::size_t i = 100; i < 120; ++i) EXPECT_EQ(out[2 * i], 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(Mixer, VolumesOfSourcesAndMasterMultiplyAndSourcesAdd) {
    MixerAudioOutput output(1000, 1);
    auto a = output.createVoice();
    auto b = output.createVoice();
    a->playOnce(constant(0.5f, 50), 0.5f);
    b->playOnce(constant(0.2f, 50), 1.0f);
    // The volumes are all set before the first render, so the full product is expected from the
    // first sample and no ramp shows.
    output.setMasterVolume(0.5f);
    const auto out = render(output, 10);
    // Worked through: 0.5 * 0.5 = 0.25, plus 0.2 is 0.45, halved by the master to 0.225.
    for (float s : out) EXPECT_FLOAT_EQ(s, (0.5f * 0.5f + 0.2f) * 0.5f);
}

TEST(Mixer, AVolumeChangeWhilePlayingRampsOverOneBufferInsteadOfClicking) {
    MixerAudioOutput output(1000, 1);
    auto source = output.createVoice();
    source->setClip(constant(0.5f, 1000));
    source->setLoop(true);
    source->play();
    // This buffer gets the voice sounding at full volume. Without it the change below would come
    // before any sound, and there would be no old level to ramp from.
    render(output, 64);
    source->setVolume(0.0f);
    const auto out = render(output, 64);
    // The ramp starts at the old level, falls with every sample, and has reached its target by the
    // next buffer, which must be exactly zero.
    EXPECT_FLOAT_EQ(out.front(), 0.5f);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LT(out[i], out[i - 1]);
    for (float s : render(output, 64)) EXPECT_EQ(s, 0.0f);
}

TEST(Mixer, LoopingWrapsRoundAndStopSilences) {
    MixerAudioOutput output(1000, 1);
    auto source = output.createVoice();
    const auto clip = ramp("ramp", 10, 1000);
    source->setClip(clip);
    source->setLoop(true);
    source->play();
    const auto out = render(output, 35);
    EXPECT_FLOAT_EQ(out[0], clip->sample(0));
    // Frame 13 of the output is clip frame 13 - 10 = 3, and frame 34 is 34 - 30 = 4.
    EXPECT_FLOAT_EQ(out[13], clip->sample(3));
    EXPECT_FLOAT_EQ(out[34], clip->sample(4));
    EXPECT_TRUE(source->isPlaying());
    // The last sample played was 0.2 and the next would be 0.25, so there is a level to fade from.
    // Stopping right at the wrap, where the ramp is 0, would make the check on fade.front()
    // meaningless.
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // Cut off mid-sound, it fades over the next buffer instead of clicking...
    const auto fade = render(output, 10);
    EXPECT_GT(fade.front(), 0.0f);
    EXPECT_LT(std::fabs(fade.back()), 0.1f * std::fabs(fade.front()) + 0.01f);
    // ...and is silent after that.
    for (float s : render(output, 10)) EXPECT_EQ(s, 0.0f);
}

TEST(Mixer, AClipOfAnotherRateIsResampledToItsTrueLength) {
    MixerAudioOutput output(44100, 1);
    auto source = output.createVoice();
    source->playOnce(constant(0.25f, 22050, 22050), 1.0f);  // one second at half the rate
    // The 100 extra frames leave room to see the clip end. Its value is a non-zero constant, so
    // counting non-zero samples measures how long it sounded.
    const auto out = render(output, 44100 + 100);
    const auto sounding = std::count_if(out.begin(), out.end(), [](float s) { return s != 0.0f; });
    EXPECT_NEAR(static_cast<double>(sounding), 44100.0, 2.0);
}

TEST(Mixer, PausedOutputIsSilentAndResumesWhereItStopped) {
    MixerAudioOutput output(1000, 1);
    auto source = output.createVoice();
    const auto clip = ramp("ramp", 100, 1000);
    source->playOnce(clip, 1.0f);
    render(output, 40);
    output.setPaused(true);
    // Only 60 frames of the clip are left. If paused rendering still consumed them, these 500
    // frames would finish it and isPlaying() would turn false.
    for (float s : render(output, 500)) EXPECT_EQ(s, 0.0f);
    EXPECT_TRUE(source->isPlaying());
    output.setPaused(false);
    EXPECT_FLOAT_EQ(render(output, 1)[0], clip->sample(40));
}

TEST(Mixer, LoudSumsAreBentBelowFullScale) {
    MixerAudioOutput output(1000, 1);
    std::vector<std::unique_ptr<engine::AudioVoice>> sources;
    for (int i = 0; i < 10; ++i) {
        sources.push_back(output.createVoice());
        sources.back()->playOnce(constant(0.9f, 100), 1.0f);
    }
    // The plain sum is 10 * 0.9 = 9.0. The result may not pass 1.0, yet must stay close to it, so
    // turning everything down to a quiet level would fail too.
    for (float s : render(output, 50)) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GT(s, 0.95f);
    }
}

TEST(Mixer, SameCallsGiveTheSameSamples) {
    // Each run builds its own output and voices, so equality cannot come from shared state. Both
    // clips need resampling to 48000, and the volume change between the buffers brings in a ramp.
    auto run = [] {
        MixerAudioOutput output(48000, 2);
        auto a = output.createVoice();
        auto b = output.createVoice();
        a->playOnce(ramp("a", 30000, 44100), 0.8f);
        b->setClip(ramp("b", 5000, 22050));
        b->setLoop(true);
        b->play();
        auto out = render(output, 4000);
        a->setVolume(0.3f);
        auto more = render(output, 4000);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // Vector equality compares the floats exactly, without a tolerance.
    EXPECT_EQ(run(), run());
}

TEST(Mixer, DestroyedSourcesFreeTheirVoiceAndSourcesMayOutliveTheOutput) {
    auto output = std::make_unique<MixerAudioOutput>(1000, 1);
    auto kept = output->createVoice();
    {
        auto gone = output->createVoice();
        gone->setClip(constant(0.5f, 100));
        gone->setLoop(true);
        gone->play();
        EXPECT_EQ(output->mixer().voiceCount(), 2u);
    }
    // Destroying the handle gives up its voice at once, although the clip was looping and was
    // never stopped. Nothing of it had been rendered, so there is no tail to fade and the next
    // buffer is silent.
    EXPECT_EQ(output->mixer().voiceCount(), 1u);
    for (float s : render(*output, 10)) EXPECT_EQ(s, 0.0f);
    output.reset();
    // With the output gone, the call must neither crash nor start anything, while the volume can
    // still be read.
    kept->playOnce(constant(0.5f, 10), 1.0f);
    EXPECT_FALSE(kept->isPlaying());
    EXPECT_FLOAT_EQ(kept->volume(), 1.0f);
}

}  // namespace
