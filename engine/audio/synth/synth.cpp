/*
 * Renders tones into a mono float buffer and then reshapes that buffer with filters, saturation,
 * echo, level and fade. addTone() works in short blocks: pitch, cutoff and envelope are updated
 * once per block, and an inner loop instantiated for the wave and filter in use produces the
 * samples. Tones are added to what the buffer already holds, so layers mix by repeated calls, and
 * the effects then act on the whole sum. Functions with a wrap flag treat the buffer as a ring so
 * that a loop has no seam.
 */
#include "engine/audio/synth/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

// Pitch, filter and envelope move at this control rate; the oscillators run per sample.
constexpr std::size_t kControlBlock = 16;
constexpr std::size_t kSineTableSize = 4096;
// Phases here count cycles; a modulation index is given in radians, as usual.
constexpr double kRadiansToCycles = 1.0 / (2.0 * std::numbers::pi);

// Built on first use. The entry past the table size gives interpolation a right-hand neighbour for
// the last step of the cycle.
const std::array<float, kSineTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> values{};
        for (std::size_t i = 0; i <= kSineTableSize; ++i) {
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kSineTableSize));
        }
        return values;
    }();
    return table;
}

// Sine of a phase given in cycles.
float tableSin(double cycles) {
    // Truncation drops the whole cycles but leaves negative phases negative, hence the added 1
    // below. For example 2.75 cycles becomes 0.75, table position 3072, and a sine of -1; -0.25
    // lands on the same position.
    const double whole = static_cast<double>(static_cast<long long>(cycles));
    double wrapped = cycles - whole;
    if (wrapped < 0.0) wrapped += 1.0;
    const double position = wrapped * kSineTableSize;
    const auto index = static_cast<std::size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const auto& table = sineTable();
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

// Band-limits the jump of a saw or square so high notes do not alias harshly.
double polyBlep(double phase, double increment) {
    // A pitch of zero has no jumps to smooth, and the divisions below need a positive increment.
    if (increment <= 0.0) return 0.0;
    // The first sample after the wrap. With phase 0.05 and increment 0.1, t is 0.5 and the
    // correction is -0.25; it fades from -1 at the wrap to 0 one increment later.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    // The last sample before the wrap, where the correction rises from 0 to 1.
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A state-variable filter (trapezoidal, stays stable while its cutoff sweeps).
struct StateVariableFilter {
    // ic1 and ic2 are the memory carried from sample to sample; the rest are coefficients. tune()
    // touches only the coefficients, so a sweep can retune in the middle of a tone without a click
    // from lost state. It must run before process(): with the initial zeros the low-pass and
    // band-pass outputs are silent.
    double ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;

    void tune(double cutoffHz, double q, int rate) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of it, which is 19845 Hz at 44100.
        const double limited = std::clamp(cutoffHz, 10.0, 0.45 * rate);
        const double g = std::tan(std::numbers::pi * limited / rate);
        // The floor keeps k at 20 or less and avoids a division by zero.
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float process(float input, FilterMode mode) {
        const double v0 = input;
        const double v3 = v0 - ic2;
        // One step yields all three responses: v1 is the band-pass, v2 the low-pass, and the
        // high-pass is what remains of the input.
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
            case FilterMode::LowPass: return static_cast<float>(v2);
            case FilterMode::HighPass: return static_cast<float>(v0 - k * v1 - v2);
            case FilterMode::BandPass: return static_cast<float>(v1);
            case FilterMode::None: break;
        }
        return input;
    }
};

// x^curve without a call to pow for the common whole curves.
double shaped(double x, double curve) {
    if (curve == 1.0) return x;
    if (curve == 2.0) return x * x;
    if (curve == 3.0) return x * x * x;
    return std::pow(x, curve);
}

double envelopeAt(const Tone& tone, double time) {
    if (time < 0.0 || time >= tone.duration) return 0.0;
    double level = tone.sustain;
    // The checks for a positive length guard the divisions; without an attack the tone starts
    // directly in its decay, or at the sustain level.
    if (tone.attack > 0.0 && time < tone.attack) {
        level = time / tone.attack;
    } else if (tone.decay > 0.0 && time < tone.attack + tone.decay) {
        const double x = (time - tone.attack) / tone.decay;
        level = tone.sustain + (1.0 - tone.sustain) * shaped(1.0 - x, tone.curve);
    }
    const double releaseStart = tone.duration - tone.release;
    if (tone.release > 0.0 && time > releaseStart) {
        const double x = std::min((time - releaseStart) / tone.release, 1.0);
        // The release scales the current level instead of replacing it, so a release that overlaps
        // the attack or decay sets in without a jump.
        level *= shaped(1.0 - x, tone.curve);
    }
    return level;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

Buffer Buffer::ofLength(double seconds, int rate) {
    Buffer buffer;
    buffer.rate = rate;
    // Negative lengths become an empty buffer, because converting a negative double to an unsigned
    // size is undefined.
    buffer.samples.assign(static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate))), 0.0f);
    return buffer;
}

// Rounds to the nearest frame and turns negative times into 0. The result may lie beyond the
// buffer, so callers compare it with the size.
std::size_t Buffer::frameAt(double seconds) const {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
}

// Twelve semitones double the frequency: note 81 gives 880 Hz.
double noteHz(double midiNote) { return 440.0 * std::exp2((midiNote - 69.0) / 12.0); }

void addTone(Buffer& buffer, double at, const Tone& tone, bool wrap) {
    const std::size_t size = buffer.samples.size();
    if (size == 0 || tone.duration <= 0.0) return;
    const double rate = buffer.rate;
    const std::size_t first = buffer.frameAt(at);
    const auto frames = static_cast<std::size_t>(tone.duration * rate);
    const double sweep = tone.sweepTime > 0.0 ? tone.sweepTime : tone.duration;
    const double cutoffEnd = tone.cutoffEnd >= 0.0 ? tone.cutoffEnd : tone.cutoffStart;
    const double fmIndexEnd = tone.fmIndexEnd >= 0.0 ? tone.fmIndexEnd : tone.fmIndex;
    const double startHz = std::max(tone.startHz, 0.0);
    const double endHz = std::max(tone.endHz, 0.0);
    // A ratio between pitches needs both to be positive; otherwise the tone holds startHz.
    const bool glides = startHz > 0.0 && endHz > 0.0 && startHz != endHz;

    // The generator, filter and phases belong to this call, so a tone sounds the same whatever was
    // rendered before it.
    Random random(tone.seed);
    StateVariableFilter filter;
    double phase = 0.0;
    double modPhase = 0.0;
    double jitterSemitones = 0.0;
    double nextJitterAt = 0.0;
    float heldNoise = 0.0f;
    float previousNoise = 0.0f;

    const bool modulated = tone.fmIndex != 0.0 || fmIndexEnd != 0.0;
    const double tremoloStep = tone.tremoloHz / rate;
    // The buffer position runs alongside the tone's own frame count; it wraps
    // by subtraction, never by a division per sample.
    std::size_t target = first % size;
    if (first >= size && !wrap) return;
    // Exponential glides and sweeps advance by a constant factor per block
    // instead of a pow per block.
    const double blockSeconds = static_cast<double>(kControlBlock) / rate;
    // An octave up from 400 Hz over four blocks has the factor 2^(1/4), about 1.189, giving blocks
    // at 400, 476, 566 and 673 Hz before 800.
    const double glideFactor = glides ? std::pow(endHz / startHz, blockSeconds / sweep) : 1.0;
    double glidingHz = startHz;
    const bool cutoffSweeps = tone.filter != FilterMode::None && cutoffEnd != tone.cutoffStart;
    const bool cutoffExponential = tone.cutoffStart > 0.0 && cutoffEnd > 0.0;
    // The cutoff sweep spans the whole duration, unlike the pitch glide, which follows sweepTime.
    // An end of 0 has no usable ratio, so the factor stays 1 and the loop interpolates linearly.
    const double cutoffFactor = cutoffSweeps && cutoffExponential ? std::pow(cutoffEnd / tone.cutoffStart, blockSeconds / tone.duration) : 1.0;
    double cutoff = tone.cutoffStart;
    // Each block ends on the level where the next begins, so the gain ramps from block to block
    // without steps.
    double envelopeNext = tone.gain * envelopeAt(tone, 0.0);

    for (std::size_t blockStart = 0; blockStart < frames; blockStart += kControlBlock) {
        const std::size_t blockEnd = std::min(blockStart + kControlBlock, frames);
        const double time = static_cast<double>(blockStart) / rate;
        double hz = glidingHz;
        // hz was taken before this step, so the first block plays startHz. Once the sweep time is
        // reached the pitch is set to endHz itself, which drops the rounding error of the repeated
        // products.
        if (glides) glidingHz = time + blockSeconds < sweep ? glidingHz * glideFactor : endHz;
        // Vibrato and jitter change only hz, never glidingHz; otherwise their offsets would pile
        // up from block to block.
        if (tone.vibratoSemitones != 0.0) hz *= std::exp2(tone.vibratoSemitones * tableSin(tone.vibratoHz * time) / 12.0);
        if (tone.pitchJitter != 0.0) {
            // Checked only at block starts, so a new jitter value arrives at the first block
            // boundary at or after its due time.
            if (time >= nextJitterAt) {
                jitterSemitones = random.range(-tone.pitchJitter, tone.pitchJitter);
                nextJitterAt = time + 0.012;
            }
            hz *= std::exp2(jitterSemitones / 12.0);
        }
        const double increment = hz / rate;
        // The modulator follows startHz, not the gliding pitch, so its frequency stays fixed
        // through a glide.
        const double modIncrement = startHz * tone.fmRatio / rate;
        const double fmIndex = lerp(tone.fmIndex, fmIndexEnd, time / tone.duration);
        // A fixed cutoff is tuned once, in the first block; only a sweep pays for the tangent in
        // each block.
        if (tone.filter != FilterMode::None && (blockStart == 0 || cutoffSweeps)) {
            if (!cutoffExponential) cutoff = lerp(tone.cutoffStart, cutoffEnd, time / tone.duration);
            filter.tune(cutoff, tone.resonance, buffer.rate);
            cutoff *= cutoffFactor;
        }
        const double envelopeFrom = envelopeNext;
        envelopeNext = tone.gain * envelopeAt(tone, static_cast<double>(blockEnd) / rate);
        const double envelopeStep = (envelopeNext - envelopeFrom) / kControlBlock;
        double gain = envelopeFrom;

        // The wave and the filter are fixed for the whole tone: instantiating the
        // sample loop for each pair keeps those choices out of it.
        auto renderBlock = [&]<Wave W, FilterMode F>() -> bool {
            for (std::size_t i = blockStart; i < blockEnd; ++i) {
                double shifted = phase;
                if (modulated) {
                    // The offset goes into a copy, so phase keeps advancing at the plain pitch and
                    // modulation causes no drift. An index of pi shifts by up to half a cycle.
                    shifted += fmIndex * kRadiansToCycles * tableSin(modPhase);
                    shifted -= std::floor(shifted);
                    modPhase += modIncrement;
                    if (modPhase >= 1.0) modPhase -= 1.0;
                }
                double value = 0.0;
                switch (W) {
                    case Wave::Sine: value = tableSin(shifted); break;
                    case Wave::Triangle: value = 4.0 * std::fabs(shifted - 0.5) - 1.0; break;
                    case Wave::Saw: value = 2.0 * shifted - 1.0 - polyBlep(shifted, increment); break;
                    case Wave::Square: {
                        const double width = tone.pulseWidth;
                        // Phase measured from the falling edge, so the same correction serves both
                        // jumps. With width 0.5, a phase of 0.2 becomes -0.3 and wraps to 0.7.
                        double falling = shifted - width;
                        if (falling < 0.0) falling += 1.0;
                        value = (shifted < width ? 1.0 : -1.0) + polyBlep(shifted, increment) - polyBlep(falling, increment);
                        break;
                    }
                    case Wave::Noise: {
                        // Without a pitch each sample is an independent random value; with one, a
                        // new value is drawn once per cycle, so 441 Hz at a rate of 44100 draws
                        // about every 100 samples.
                        if (hz <= 0.0) {
                            value = random.unit() * 2.0 - 1.0;
                        } else {
                            // Stepped noise, smoothed between steps so it rumbles instead of buzzing.
                            if (phase + increment >= 1.0) {
                                previousNoise = heldNoise;
                                heldNoise = static_cast<float>(random.unit() * 2.0 - 1.0);
                            }
                            value = previousNoise + (heldNoise - previousNoise) * phase;
                        }
                        break;
                    }
                }
                phase += increment;
                // Subtracting the floor also handles increments above one cycle per sample.
                if (phase >= 1.0) phase -= std::floor(phase);
                float sample = static_cast<float>(value);
                if constexpr (F != FilterMode::None) sample = filter.process(sample, F);
                double level = gain;
                gain += envelopeStep;
                if (tone.tremoloDepth > 0.0f) {
                    // The wobble runs from 0 to 1, so tremolo only lowers the level: depth 0.5
                    // moves it between full and half, starting at 0.75.
                    const double wobble = 0.5 + 0.5 * tableSin(tremoloStep * static_cast<double>(i));
                    level *= 1.0 - tone.tremoloDepth * wobble;
                }
                buffer.samples[target] += static_cast<float>(sample * level);
                if (++target == size) {
                    // False tells the block loop that the buffer is full, so the rest of the tone
                    // is dropped.
                    if (!wrap) return false;
                    target = 0;
                }
            }
            return true;
        };
        auto withFilter = [&]<Wave W>() -> bool {
            switch (tone.filter) {
                case FilterMode::LowPass: return renderBlock.template operator()<W, FilterMode::LowPass>();
                case FilterMode::HighPass: return renderBlock.template operator()<W, FilterMode::HighPass>();
                case FilterMode::BandPass: return renderBlock.template operator()<W, FilterMode::BandPass>();
                case FilterMode::None: break;
            }
            return renderBlock.template operator()<W, FilterMode::None>();
        };
        bool more = true;
        switch (tone.wave) {
            case Wave::Sine: more = withFilter.template operator()<Wave::Sine>(); break;
            case Wave::Triangle: more = withFilter.template operator()<Wave::Triangle>(); break;
            case Wave::Square: more = withFilter.template operator()<Wave::Square>(); break;
            case Wave::Saw: more = withFilter.template operator()<Wave::Saw>(); break;
            case Wave::Noise: more = withFilter.template operator()<Wave::Noise>(); break;
        }
        if (!more) return;
    }
}

namespace {
void filterBuffer(Buffer& buffer, double cutoffHz, FilterMode mode, bool wrap) {
    StateVariableFilter filter;
    filter.tune(cutoffHz, 0.707, buffer.rate);
    if (wrap) {
        // The tail is filtered once with its output discarded, which leaves the filter in the
        // state it would have when the loop comes round. Short buffers are used whole.
        const std::size_t preRoll = std::min<std::size_t>(buffer.samples.size(), 8192);
        for (std::size_t i = buffer.samples.size() - preRoll; i < buffer.samples.size(); ++i) filter.process(buffer.samples[i], mode);
    }
    for (float& s : buffer.samples) s = filter.process(s, mode);
}
}  // namespace

void lowPass(Buffer& buffer, double cutoffHz, bool wrap) { filterBuffer(buffer, cutoffHz, FilterMode::LowPass, wrap); }

void highPass(Buffer& buffer, double cutoffHz, bool wrap) { filterBuffer(buffer, cutoffHz, FilterMode::HighPass, wrap); }

void saturate(Buffer& buffer, float drive) {
    // Dividing by tanh(drive) keeps full scale at full scale, so 1 stays 1 while quieter samples
    // are lifted: at drive 2, 0.5 becomes about 0.79. The drive must not be zero.
    const float norm = std::tanh(drive);
    for (float& s : buffer.samples) s = std::tanh(s * drive) / norm;
}

void echo(Buffer& buffer, double delaySeconds, float feedback, float mix, bool wrap) {
    const std::size_t size = buffer.samples.size();
    const std::size_t delay = buffer.frameAt(delaySeconds);
    // A delay of zero or of at least the whole buffer leaves the sound unchanged.
    if (delay == 0 || delay >= size) return;
    std::vector<float> wet(size, 0.0f);
    // Two passes round the buffer let a looped echo settle across the seam.
    const int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < size; ++i) {
            if (!wrap && i < delay) continue;
            // Adding size first keeps the unsigned subtraction from going below zero: with size
            // 100 and delay 30, frame 10 reads frame 80.
            const std::size_t from = (i + size - delay) % size;
            // Echoes collect in wet while the samples stay dry until the end. A single click
            // returns after one delay at full strength, after two at feedback and after three at
            // feedback squared, all scaled by mix afterwards.
            wet[i] = buffer.samples[from] * 1.0f + wet[from] * feedback;
        }
    }
    for (std::size_t i = 0; i < size; ++i) buffer.samples[i] += wet[i] * mix;
}

float peakOf(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void normalize(Buffer& buffer, float peak) {
    const float current = peakOf(buffer);
    // A silent buffer has no peak to scale from and is left alone.
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& s : buffer.samples) s *= scale;
}

void fadeOut(Buffer& buffer, double seconds) {
    const std::size_t size = buffer.samples.size();
    const std::size_t frames = std::min(size, buffer.frameAt(seconds));
    for (std::size_t i = 0; i < frames; ++i) {
        // Over four frames the factors are 1, 0.75, 0.5 and 0.25, so the last sample is quiet but
        // not zero.
        buffer.samples[size - frames + i] *= static_cast<float>(frames - i) / static_cast<float>(frames);
    }
}

ClipRef toClip(const std::string& name, const Buffer& buffer) { return AudioClip::fromFloat(name, buffer.rate, buffer.samples); }

ClipRef toInt16Clip(const std::string& name, const Buffer& buffer) { return AudioClip::toInt16(name, buffer.rate, buffer.samples); }

}  // namespace engine::synth
