// The synthesiser's promises the sound recipes build on: pitch is what was
// asked, glides go where they should, wrapped tones continue at the start
// (seamless loops), filters filter, and a seed always gives the same noise.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth/synth.h"

namespace {

using namespace engine::synth;

// Upward zero crossings per second over a range of the buffer: the pitch of a plain tone.
double pitchBetween(const Buffer& buffer, double from, double to) {
    int crossings = 0;
    const std::size_t first = buffer.frameAt(from), last = buffer.frameAt(to);
    // Starts one past the first frame because each step looks back at the sample before it.
    for (std::size_t i = first + 1; i < last; ++i) {
        // Strict on one side only, so a sample of exactly zero is not counted twice: -0.1, 0, 0.1
        // is one crossing.
        if (buffer.samples[i - 1] < 0.0f && buffer.samples[i] >= 0.0f) ++crossings;
    }
    // The count is whole, so a short range gives a coarse answer: over 0.8 s one crossing more or
    // less shifts the result by 1.25 Hz, over 0.1 s by 10 Hz. The tolerances of the callers allow
    // for this.
    return crossings / (to - from);
}

// Root mean square over the half-open range from..to, which must hold at least one frame because
// the sum is divided by its length. A full-scale sine gives about 0.707, the yardstick for the
// limits below.
double rms(const Buffer& buffer, double from, double to) {
    double sum = 0.0;
    const std::size_t first = buffer.frameAt(from), last = buffer.frameAt(to);
    for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(buffer.samples[i]) * buffer.samples[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

TEST(Synth, OscillatorsSoundAtTheirPitch) {
    for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        Buffer buffer = Buffer::ofLength(1.0);
        addTone(buffer, 0.0, Tone{.wave = wave, .duration = 1.0, .startHz = 440.0, .endHz = 440.0});
        EXPECT_NEAR(pitchBetween(buffer, 0.1, 0.9), 440.0, 3.0) << static_cast<int>(wave);
    }
    EXPECT_NEAR(noteHz(69.0), 440.0, 1e-9);
    // Twelve note steps double the frequency.
    EXPECT_NEAR(noteHz(81.0), 880.0, 1e-9);
}

TEST(Synth, AGlideMovesExponentiallyFromStartToEndPitch) {
    Buffer buffer = Buffer::ofLength(1.0);
    addTone(buffer, 0.0, Tone{.wave = Wave::Sine, .duration = 1.0, .startHz = 200.0, .endHz = 800.0, .sweepTime = 0.5});
    // A linear glide would be at 500 Hz here, well outside the tolerance, so this check tells the
    // two shapes apart.
    EXPECT_NEAR(pitchBetween(buffer, 0.2, 0.3), 200.0 * std::pow(4.0, 0.5), 25.0);  // halfway through the glide: 400 Hz
    EXPECT_NEAR(pitchBetween(buffer, 0.6, 0.95), 800.0, 8.0);
}

TEST(Synth, TheEnvelopeShapesLoudnessAndTheToneStaysInItsTimeSpan) {
    Buffer buffer = Buffer::ofLength(1.0);
    // The phases lie inside the duration: attack 0.25 to 0.35, decay to 0.45, sustain at half
    // level to 0.65, release to 0.75. The windows measured below follow from these times.
    addTone(buffer, 0.25, Tone{.wave = Wave::Sine, .duration = 0.5, .startHz = 300.0, .endHz = 300.0, .attack = 0.1, .decay = 0.1,
                               .sustain = 0.5, .release = 0.1});
    EXPECT_EQ(rms(buffer, 0.0, 0.25), 0.0);
    EXPECT_EQ(rms(buffer, 0.751, 1.0), 0.0);
    EXPECT_NEAR(rms(buffer, 0.45, 0.65), 0.5 / std::sqrt(2.0), 0.01);  // sustain half of a full sine's RMS
    EXPECT_LT(rms(buffer, 0.25, 0.27), rms(buffer, 0.33, 0.35));       // still rising in the attack
}

TEST(Synth, AWrappedToneContinuesAtTheStartAndAnUnwrappedOneIsCut) {
    // Without attack and release the tone has full level right up to its end, so the part that
    // wraps is as loud as the rest.
    const Tone tone{.wave = Wave::Sine, .duration = 0.4, .startHz = 500.0, .endHz = 500.0, .attack = 0.0, .release = 0.0};
    Buffer wrapped = Buffer::ofLength(1.0);
    // The tone runs from 0.8 to 1.2 in a buffer of 1.0, so its last 0.2 s belong at the start. The
    // windows end at 0.19 and begin at 0.21 to keep clear of that edge.
    addTone(wrapped, 0.8, tone, true);
    Buffer cut = Buffer::ofLength(1.0);
    addTone(cut, 0.8, tone, false);
    EXPECT_GT(rms(wrapped, 0.0, 0.19), 0.6);
    EXPECT_EQ(rms(cut, 0.0, 0.19), 0.0);
    EXPECT_EQ(rms(wrapped, 0.21, 0.79), 0.0);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
    auto toneAt = [](double hz) {
        Buffer buffer = Buffer::ofLength(0.5);
        addTone(buffer, 0.0, Tone{.wave = Wave::Sine, .duration = 0.5, .startHz = hz, .endHz = hz, .attack = 0.0, .release = 0.0});
        return buffer;
    };
    Buffer low = toneAt(100.0), high = toneAt(8000.0);
    lowPass(low, 1000.0);
    lowPass(high, 1000.0);
    // Measuring from 0.1 s skips the filter's settling. The low tone must keep nearly all of its
    // 0.707, while the high one, at eight times the cutoff, must almost vanish.
    EXPECT_GT(rms(low, 0.1, 0.5), 0.65);
    EXPECT_LT(rms(high, 0.1, 0.5), 0.02);
    Buffer lowThroughHigh = toneAt(100.0);
    highPass(lowThroughHigh, 2000.0);
    EXPECT_LT(rms(lowThroughHigh, 0.1, 0.5), 0.01);
}

TEST(Synth, NoiseDependsOnlyOnItsSeed) {
    auto noise = [](std::uint32_t seed) {
        Buffer buffer = Buffer::ofLength(0.1);
        addTone(buffer, 0.0, Tone{.wave = Wave::Noise, .duration = 0.1, .startHz = 0.0, .endHz = 0.0, .seed = seed});
        return buffer.samples;
    };
    EXPECT_EQ(noise(7), noise(7));
    // Without this check, a generator that ignored its seed would pass.
    EXPECT_NE(noise(7), noise(8));
}

TEST(Synth, NormalizeSetsThePeakAndFadeOutEndsAtSilence) {
    Buffer buffer = Buffer::ofLength(0.2);
    // The gain of 3 puts the square wave far from the wanted peak, so normalize has real scaling
    // to do.
    addTone(buffer, 0.0, Tone{.wave = Wave::Square, .duration = 0.2, .startHz = 100.0, .endHz = 100.0, .release = 0.0, .gain = 3.0f});
    normalize(buffer, 0.8f);
    EXPECT_NEAR(peakOf(buffer), 0.8f, 1e-6);
    // Fading comes after the peak check and touches only the last 0.05 s, so sample 10 below still
    // has its normalized level.
    fadeOut(buffer, 0.05);
    EXPECT_LT(std::fabs(buffer.samples.back()), 0.001f);
    const auto clip = toInt16Clip("square", buffer);
    EXPECT_EQ(clip->format(), engine::SampleFormat::Int16);
    EXPECT_EQ(clip->frameCount(), buffer.samples.size());
    // Converting to 16 bits may move a sample by at most one step, 1/32768.
    EXPECT_NEAR(clip->sample(10), buffer.samples[10], 1.0 / 32768.0);
}

}  // namespace
