#pragma once
// A small additive synthesiser for the game's sound effects and music: tones
// (an oscillator with a pitch glide, an envelope, vibrato, tremolo, phase
// modulation and a swept filter) are rendered into a mono buffer, then a few
// whole-buffer effects shape the result. Everything is plain arithmetic with
// fixed seeds: the same recipe always gives the same samples.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave : std::int32_t { Sine, Triangle, Square, Saw, Noise };
enum class FilterMode : std::int32_t { None, LowPass, HighPass, BandPass };

struct Tone {
    Wave wave = Wave::Sine;
    double duration = 0.1;  // seconds; the envelope spans exactly this
    // Pitch glides exponentially from startHz to endHz over sweepTime seconds
    // (the whole duration when negative). For Noise, a positive pitch makes
    // stepped noise at that rate (rumbles, crackle); 0 gives white noise.
    double startHz = 440.0;
    double endHz = 440.0;
    double sweepTime = -1.0;
    // Envelope: linear attack, decay towards `sustain`, release over the last
    // `release` seconds. `curve` > 1 makes decay and release fall off faster.
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
    double curve = 1.0;
    float gain = 1.0f;
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double tremoloHz = 0.0;
    float tremoloDepth = 0.0f;  // 0..1
    // Phase modulation by a sine at startHz * fmRatio, index in radians:
    // bells, lasers, metal.
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    double fmIndexEnd = -1.0;  // index at the end of the tone; negative keeps fmIndex
    float pulseWidth = 0.5f;   // Square only
    FilterMode filter = FilterMode::None;
    double cutoffStart = 1000.0;
    double cutoffEnd = -1.0;  // negative keeps cutoffStart
    double resonance = 0.707;
    // Random pitch steps (in semitones, new value every 12 ms): electric crackle.
    double pitchJitter = 0.0;
    std::uint32_t seed = 1;
};

struct Buffer {
    int rate = kSampleRate;
    std::vector<float> samples;

    static Buffer ofLength(double seconds, int rate = kSampleRate);
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    std::size_t frameAt(double seconds) const;
};

// Adds the tone starting `at` seconds in. A tone running past the end is cut,
// unless `wrap` is set: then it continues from the start (seamless loops).
void addTone(Buffer& buffer, double at, const Tone& tone, bool wrap = false);

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);

// Whole-buffer effects.
// With `wrap` the filter first runs over the buffer's end, so the start is
// filtered as the continuation of the end (no click at a loop point).
void lowPass(Buffer& buffer, double cutoffHz, bool wrap = false);
void highPass(Buffer& buffer, double cutoffHz, bool wrap = false);
void saturate(Buffer& buffer, float drive);  // tanh; drive 1 = gentle
// Feedback echo; with `wrap` the echoes of the end land at the start, for loops.
void echo(Buffer& buffer, double delaySeconds, float feedback, float mix, bool wrap = false);
void normalize(Buffer& buffer, float peak);
void fadeOut(Buffer& buffer, double seconds);
float peakOf(const Buffer& buffer);

ClipRef toClip(const std::string& name, const Buffer& buffer);
ClipRef toInt16Clip(const std::string& name, const Buffer& buffer);

// A small deterministic generator (xorshift32) for recipes that scatter
// events: debris, bubbles, crackle.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 8) * (1.0 / 16777216.0); }
    double range(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint32_t state_;
};

}  // namespace engine::synth
