// The two music loops. Every note is rendered with wrap-round, so a tail that
// runs past the end sounds at the start: the loop point cannot be heard.
#include <array>

#include "game/services/sound_recipe_kit.h"
#include "game/services/sound_recipes.h"

namespace sound_recipes {

using namespace sound_kit;
using engine::synth::addTone;
using engine::synth::echo;
using engine::synth::noteHz;
using engine::synth::Random;

namespace {

struct Chord {
    double root;                 // MIDI note of the bass
    std::array<double, 3> tones; // MIDI notes of the chord, middle octave
};

void addKick(Buffer& out, double at) {
    addTone(out, at,
            Tone{.wave = Wave::Sine, .duration = 0.28, .startHz = 160.0, .endHz = 45.0, .sweepTime = 0.08, .attack = 0.001,
                 .decay = 0.28, .sustain = 0.0, .release = 0.0, .curve = 1.5, .gain = 0.9f},
            true);
}

void addSnare(Buffer& out, double at, std::uint32_t seed) {
    addTone(out, at,
            Tone{.wave = Wave::Noise, .duration = 0.18, .startHz = 0.0, .endHz = 0.0, .attack = 0.001, .decay = 0.18, .sustain = 0.0,
                 .release = 0.0, .curve = 2.0, .gain = 0.45f, .filter = FilterMode::BandPass, .cutoffStart = 2000.0,
                 .cutoffEnd = 1500.0, .resonance = 0.7, .seed = seed},
            true);
    addTone(out, at,
            Tone{.wave = Wave::Triangle, .duration = 0.1, .startHz = 200.0, .endHz = 160.0, .attack = 0.001, .decay = 0.1,
                 .sustain = 0.0, .release = 0.0, .curve = 2.0, .gain = 0.35f},
            true);
}

void addHat(Buffer& out, double at, float gain, double length, std::uint32_t seed) {
    addTone(out, at,
            Tone{.wave = Wave::Noise, .duration = length, .startHz = 0.0, .endHz = 0.0, .attack = 0.001, .decay = length,
                 .sustain = 0.0, .release = 0.0, .curve = 2.5, .gain = gain, .filter = FilterMode::HighPass, .cutoffStart = 7000.0,
                 .seed = seed},
            true);
}

void addPluck(Buffer& out, double at, Wave wave, double midi, double duration, float gain, double cutoff) {
    const double hz = noteHz(midi);
    addTone(out, at,
            Tone{.wave = wave, .duration = duration, .startHz = hz, .endHz = hz, .attack = 0.003, .decay = duration, .sustain = 0.0,
                 .release = 0.0, .curve = 1.6, .gain = gain, .pulseWidth = 0.25f, .filter = FilterMode::LowPass,
                 .cutoffStart = cutoff, .cutoffEnd = cutoff * 0.3, .resonance = 1.4},
            true);
}

// Two slightly detuned voices beat slowly against each other: a wide, warm
// chord. A cutoff of 0 leaves the voices unfiltered (soft waves need none).
void addPad(Buffer& out, double at, double midi, double duration, float gain, double cutoff, Wave wave) {
    for (const double detune : {-0.1, 0.1}) {
        const double hz = noteHz(midi + detune);
        addTone(out, at,
                Tone{.wave = wave, .duration = duration, .startHz = hz, .endHz = hz, .attack = duration * 0.3, .sustain = 1.0,
                     .release = duration * 0.4, .gain = gain, .filter = cutoff > 0.0 ? FilterMode::LowPass : FilterMode::None,
                     .cutoffStart = cutoff},
                true);
    }
}

constexpr double kFightBeat = 60.0 / 140.0;
constexpr double kFightBar = 4.0 * kFightBeat;
constexpr double kFightBars = 8.0;
constexpr double kAmbientChordLength = 4.0;
constexpr double kAmbientChords = 4.0;
// Everything above 5 kHz is rolled off at the end, so half the usual rate
// loses nothing and halves the work at start-up.
constexpr int kAmbientRate = engine::synth::kSampleRate / 2;

}  // namespace

Buffer fightTrackSilence() { return Buffer::ofLength(kFightBar * kFightBars); }
Buffer ambientTrackSilence() { return Buffer::ofLength(kAmbientChordLength * kAmbientChords, kAmbientRate); }

// 140 beats a minute, eight bars in A minor: drums, a driving bass, an
// arpeggio and a pad. About 13.7 seconds.
Buffer fightTrack() {
    constexpr double beat = kFightBeat;
    constexpr double bar = kFightBar;
    const std::array<Chord, 8> chords = {{
        {45.0, {69.0, 72.0, 76.0}},  // Am
        {41.0, {69.0, 72.0, 77.0}},  // F
        {48.0, {67.0, 72.0, 76.0}},  // C
        {43.0, {67.0, 71.0, 74.0}},  // G
        {45.0, {69.0, 72.0, 76.0}},  // Am
        {41.0, {69.0, 72.0, 77.0}},  // F
        {43.0, {67.0, 71.0, 74.0}},  // G
        {40.0, {68.0, 71.0, 76.0}},  // E
    }};
    static_assert(kFightBars == 8.0, "one bar per chord");
    Buffer out = fightTrackSilence();
    std::uint32_t seed = 1001;
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const double barStart = bar * static_cast<double>(b);
        const Chord& chord = chords[b];
        for (int step = 0; step < 8; ++step) {  // eighth notes
            const double at = barStart + step * beat * 0.5;
            if (step == 0 || step == 4 || (step == 5 && b % 2 == 1)) addKick(out, at);
            if (step == 2 || step == 6) addSnare(out, at, seed++);
            addHat(out, at, step % 2 == 0 ? 0.12f : 0.2f, step % 2 == 0 ? 0.04 : 0.09, seed++);
            const double bass = chord.root + (step % 4 == 3 ? 12.0 : 0.0);
            addPluck(out, at, Wave::Saw, bass, beat * 0.45, 0.5f, 900.0);
        }
        for (int step = 0; step < 16; ++step) {  // sixteenth-note arpeggio, up in the first half, up-down in the second
            static constexpr std::array<int, 4> upDown = {0, 1, 2, 1};
            const int index = b < 4 ? step % 3 : upDown[static_cast<std::size_t>(step % 4)];
            const double octave = step % 8 >= 6 ? 12.0 : 0.0;
            addPluck(out, barStart + step * beat * 0.25, Wave::Square, chord.tones[static_cast<std::size_t>(index)] + octave,
                     beat * 0.3, 0.13f, 3200.0);
        }
        for (const double note : chord.tones) addPad(out, barStart, note - 12.0, bar, 0.07f, 1400.0, Wave::Saw);
    }
    addTone(out, bar * 7.0,
            Tone{.wave = Wave::Noise, .duration = bar, .startHz = 0.0, .endHz = 0.0, .attack = bar * 0.9, .sustain = 1.0, .release = 0.05,
                 .gain = 0.15f, .filter = FilterMode::BandPass, .cutoffStart = 500.0, .cutoffEnd = 6000.0, .resonance = 1.2,
                 .seed = 1999},
            true);
    echo(out, beat * 0.75, 0.25f, 0.15f, true);
    return out;
}

// 60 beats a minute, four chords of four seconds: warm pads, a deep root,
// scattered bell notes from the pentatonic scale and soft wind. 16 seconds
// at 22.05 kHz.
Buffer ambientTrack() {
    constexpr double chordLength = kAmbientChordLength;
    const std::array<Chord, 4> chords = {{
        {36.0, {64.0, 67.0, 71.0}},  // Cmaj7
        {33.0, {60.0, 64.0, 67.0}},  // Am7
        {29.0, {64.0, 69.0, 72.0}},  // Fmaj7
        {31.0, {62.0, 67.0, 71.0}},  // G
    }};
    static_assert(kAmbientChords == 4.0, "one span per chord");
    Buffer out = ambientTrackSilence();
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = chordLength * static_cast<double>(c);
        const Chord& chord = chords[c];
        for (const double note : chord.tones) addPad(out, at - 0.6, note - 12.0, chordLength + 1.2, 0.1f, 0.0, Wave::Triangle);
        addTone(out, at - 0.5,
                Tone{.wave = Wave::Sine, .duration = chordLength + 1.0, .startHz = noteHz(chord.root), .endHz = noteHz(chord.root),
                     .attack = 1.0, .sustain = 1.0, .release = 1.5, .gain = 0.3f},
                true);
    }
    const std::array<double, 5> pentatonic = {72.0, 74.0, 76.0, 79.0, 81.0};
    Random random(2001);
    for (int i = 0; i < 14; ++i) {
        const double at = i * (out.seconds() / 14.0) + random.range(0.0, 0.4);
        const double midi = pentatonic[random.next() % pentatonic.size()] + (random.unit() < 0.25 ? 12.0 : 0.0);
        addTone(out, at,
                Tone{.wave = Wave::Sine, .duration = 1.6, .startHz = noteHz(midi), .endHz = noteHz(midi), .attack = 0.004, .decay = 1.6,
                     .sustain = 0.0, .release = 0.0, .curve = 2.5, .gain = 0.12f, .fmRatio = 3.5, .fmIndex = 0.8, .fmIndexEnd = 0.0},
                true);
    }
    addTone(out, 0.0,
            Tone{.wave = Wave::Noise, .duration = out.seconds(), .startHz = 0.0, .endHz = 0.0, .attack = 0.0, .sustain = 1.0,
                 .release = 0.0, .gain = 0.05f, .tremoloHz = 0.25, .tremoloDepth = 0.7f, .filter = FilterMode::LowPass,
                 .cutoffStart = 700.0, .seed = 2002},
            true);
    echo(out, 0.5, 0.45f, 0.3f, true);
    // A calm track has no business up in the hiss: roll the top off steeply.
    engine::synth::lowPass(out, 5000.0, true);
    engine::synth::lowPass(out, 5000.0, true);
    return out;
}

}  // namespace sound_recipes
