/*
 * Turns a few scalar parameters into short layered sounds, each written into the caller's buffer
 * starting at `at` seconds. Everything ends in addTone with a filled-in Tone; the click, shot and
 * explosion are stacks of the simpler gestures plus tones of their own. Nothing is kept between
 * calls, and noise takes its seed from the caller, so a recipe that passes fixed seeds repeats
 * itself.
 */
#include "game/services/sound_recipe_kit.h"

#include "engine/audio/synth/synth.h"

namespace sound_kit {

using engine::synth::addTone;
using engine::synth::noteHz;
using engine::synth::Random;

void addBell(Buffer& buffer, double at, double hz, double duration, float gain, double ratio, double index) {
    // Decay spans the whole duration down to zero sustain, so the ring dies out by itself and
    // needs no release. The modulation index falls to 0 as well, leaving a plain sine at the end.
    addTone(buffer, at,
            Tone{.wave = Wave::Sine, .duration = duration, .startHz = hz, .endHz = hz, .attack = 0.001, .decay = duration,
                 .sustain = 0.0, .release = 0.0, .curve = 3.0, .gain = gain, .fmRatio = ratio, .fmIndex = index, .fmIndexEnd = 0.0});
    // A quiet octave partial gives the shimmer of real metal.
    addTone(buffer, at,
            Tone{.wave = Wave::Sine, .duration = duration * 0.6, .startHz = hz * 2.0, .endHz = hz * 2.0, .attack = 0.001,
                 .decay = duration * 0.6, .sustain = 0.0, .release = 0.0, .curve = 3.0, .gain = gain * 0.25f});
}

void addThump(Buffer& buffer, double at, double fromHz, double toHz, double duration, float gain) {
    // The pitch finishes falling halfway through: 160 to 50 Hz over 0.3 s reaches 50 Hz at 0.15 s,
    // and the rest fades on that low note.
    addTone(buffer, at,
            Tone{.wave = Wave::Sine, .duration = duration, .startHz = fromHz, .endHz = toHz, .sweepTime = duration * 0.5,
                 .attack = 0.001, .decay = duration, .sustain = 0.0, .release = 0.0, .curve = 2.0, .gain = gain});
}

void addNoiseBurst(Buffer& buffer, double at, double duration, FilterMode mode, double cutoffFrom, double cutoffTo, float gain,
                   std::uint32_t seed, double q, double attack) {
    // Attack and decay together fill the duration, so attack must stay below it. A long attack
    // makes a swell instead of a hit: 0.7 of 0.8 s leaves only 0.1 s to fade.
    addTone(buffer, at,
            Tone{.wave = Wave::Noise, .duration = duration, .startHz = 0.0, .endHz = 0.0, .attack = attack, .decay = duration - attack,
                 .sustain = 0.0, .release = 0.0, .curve = 2.0, .gain = gain, .filter = mode, .cutoffStart = cutoffFrom,
                 .cutoffEnd = cutoffTo, .resonance = q, .seed = seed});
}

void addNote(Buffer& buffer, double at, Wave wave, double midi, double duration, float gain, double cutoff, double attack,
             double release) {
    const double hz = noteHz(midi);
    addTone(buffer, at,
            Tone{.wave = wave, .duration = duration, .startHz = hz, .endHz = hz, .attack = attack, .decay = duration * 0.5,
                 .sustain = 0.6, .release = release, .curve = 1.5, .gain = gain, .pulseWidth = 0.3f,
                 .filter = FilterMode::LowPass, .cutoffStart = cutoff, .cutoffEnd = cutoff * 0.6});
}

void addClick(Buffer& buffer, double at, double hz, float gain, std::uint32_t seed) {
    // The trailing 1.5 is the filter's q; attack keeps its default.
    addNoiseBurst(buffer, at, 0.018, FilterMode::BandPass, hz, hz * 0.8, gain, seed, 1.5);
    addTone(buffer, at,
            Tone{.wave = Wave::Triangle, .duration = 0.02, .startHz = hz * 0.5, .endHz = hz * 0.3, .attack = 0.0005, .decay = 0.02,
                 .sustain = 0.0, .release = 0.0, .curve = 2.0, .gain = gain * 0.5f});
}

void addShot(Buffer& buffer, double at, const ShotShape& shape) {
    addNoiseBurst(buffer, at, shape.crackDuration, FilterMode::HighPass, shape.crackCutoff, shape.crackCutoff, shape.crackGain,
                  shape.seed);
    addTone(buffer, at,
            Tone{.wave = shape.bodyWave, .duration = shape.bodyDuration, .startHz = shape.bodyFromHz, .endHz = shape.bodyToHz,
                 .sweepTime = shape.bodyDuration * 0.6, .attack = 0.0008, .decay = shape.bodyDuration, .sustain = 0.0,
                 .release = 0.0, .curve = 2.0, .gain = shape.bodyGain, .filter = FilterMode::LowPass, .cutoffStart = 2500.0,
                 .cutoffEnd = 400.0});
    // Starting 4 ms late with a 3 ms attack keeps the tail off the crack's first instant. The
    // derived seed (11 gives 80) gives it different noise from the crack.
    addNoiseBurst(buffer, at + 0.004, shape.tailDuration, FilterMode::LowPass, shape.tailCutoffFrom, shape.tailCutoffTo,
                  shape.tailGain, shape.seed * 7 + 3, 0.707, 0.003);
}

// `size` scales every layer except the 0.05 s crack. The rumble lasts longest, 1.1 times `size`,
// so a blast of 0.8 s needs 0.88 s of room after `at`.
void addExplosion(Buffer& buffer, double at, double size, float gain, std::uint32_t seed) {
    addNoiseBurst(buffer, at, 0.05, FilterMode::HighPass, 1200.0, 1200.0, gain * 0.7f, seed);
    addNoiseBurst(buffer, at, size, FilterMode::LowPass, 4500.0, 120.0, gain, seed + 1, 0.9, 0.004);
    addThump(buffer, at, 110.0, 28.0, size * 0.6, gain * 0.9f);
    // Rumble: slow stepped noise, darker and longer than the roar.
    addTone(buffer, at,
            Tone{.wave = Wave::Noise, .duration = size * 1.1, .startHz = 90.0, .endHz = 40.0, .attack = 0.02, .decay = size * 1.1,
                 .sustain = 0.0, .release = 0.0, .curve = 1.5, .gain = gain * 0.7f, .filter = FilterMode::LowPass,
                 .cutoffStart = 300.0, .cutoffEnd = 80.0, .seed = seed + 2});
    Random random(seed * 31 + 5);
    // Truncated: a size of 0.8 gives 11 chips, and below about 0.07 s there are none. Chip seeds
    // start at seed + 10, clear of the three used by the layers above.
    const int debris = static_cast<int>(size * 14.0);
    for (int i = 0; i < debris; ++i) {
        const double when = at + 0.05 + random.range(0.0, size * 0.7);
        addNoiseBurst(buffer, when, random.range(0.01, 0.03), FilterMode::BandPass, random.range(1500.0, 5000.0), 1200.0,
                      gain * static_cast<float>(random.range(0.08, 0.22)), seed + 10 + static_cast<std::uint32_t>(i), 2.0);
    }
}

}  // namespace sound_kit
