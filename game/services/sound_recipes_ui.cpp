// Menu, reward and result sounds: short, tuned and friendly, except the two
// that must warn (the error buzz) or disappoint (the loss sting).
#include "game/services/sound_recipe_kit.h"
#include "game/services/sound_recipes.h"

namespace sound_recipes {

using namespace sound_kit;
using engine::synth::addTone;
using engine::synth::echo;
using engine::synth::noteHz;

namespace {

// A bright brass-like note: two detuned saws through an opening filter.
void addBrass(Buffer& out, double at, double midi, double duration, float gain, double vibrato = 0.0) {
    for (const double detune : {-0.06, 0.06}) {
        addTone(out, at,
                Tone{.wave = Wave::Saw, .duration = duration, .startHz = noteHz(midi + detune), .endHz = noteHz(midi + detune),
                     .attack = 0.02, .decay = duration * 0.3, .sustain = 0.7, .release = std::min(0.25, duration * 0.5), .gain = gain,
                     .vibratoHz = 5.5, .vibratoSemitones = vibrato, .filter = FilterMode::LowPass, .cutoffStart = 1200.0,
                     .cutoffEnd = 3500.0});
    }
}

}  // namespace

void buttonClick(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Triangle, .duration = 0.035, .startHz = 2100.0, .endHz = 1100.0, .attack = 0.0005, .decay = 0.035,
                 .sustain = 0.0, .release = 0.0, .curve = 2.0, .gain = 0.8f});
    addNoiseBurst(out, 0.0, 0.012, FilterMode::HighPass, 3500.0, 3500.0, 0.4f, 301);
}

// The hero grows stronger: a quick major arpeggio ending on a sparkle.
void upgrade(Buffer& out) {
    const double notes[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i) addNote(out, 0.08 * i, Wave::Square, notes[i], i == 3 ? 0.35 : 0.12, 0.35f, 3500.0);
    addBell(out, 0.3, noteHz(96.0), 0.35, 0.2f, 2.0, 1.0);
}

// Victory: a rising fanfare that holds a full major chord.
void win(Buffer& out) {
    addBrass(out, 0.0, 67.0, 0.16, 0.3f);
    addBrass(out, 0.18, 67.0, 0.16, 0.3f);
    addBrass(out, 0.36, 67.0, 0.16, 0.3f);
    for (const double note : {72.0, 76.0, 79.0, 84.0}) addBrass(out, 0.56, note, 1.5, 0.22f, 0.15);
    addNoiseBurst(out, 0.56, 1.4, FilterMode::HighPass, 5000.0, 8000.0, 0.15f, 311, 0.707, 0.01);
    addThump(out, 0.56, 110.0, 45.0, 0.35, 0.6f);
    echo(out, 0.15, 0.25f, 0.2f);
}

// Defeat: "wah, wah, wah, waaah" sliding down to a wobbling low note.
void lost(Buffer& out) {
    const double notes[] = {67.0, 66.0, 65.0};
    for (int i = 0; i < 3; ++i) {
        addTone(out, 0.42 * i,
                Tone{.wave = Wave::Saw, .duration = 0.38, .startHz = noteHz(notes[i]), .endHz = noteHz(notes[i] - 0.3), .attack = 0.03,
                     .sustain = 1.0, .release = 0.12, .gain = 0.45f, .filter = FilterMode::LowPass, .cutoffStart = 500.0,
                     .cutoffEnd = 1600.0, .resonance = 3.0});
    }
    addTone(out, 1.26,
            Tone{.wave = Wave::Saw, .duration = 1.0, .startHz = noteHz(64.0), .endHz = noteHz(63.3), .attack = 0.03, .sustain = 1.0,
                 .release = 0.5, .gain = 0.45f, .vibratoHz = 5.0, .vibratoSemitones = 0.5, .filter = FilterMode::LowPass,
                 .cutoffStart = 1600.0, .cutoffEnd = 350.0, .resonance = 3.0});
}

// A fight won: a short bright run up, held on top.
void fightWin(Buffer& out) {
    const double notes[] = {67.0, 72.0, 76.0};
    for (int i = 0; i < 3; ++i) addNote(out, 0.09 * i, Wave::Square, notes[i], 0.1, 0.35f, 4000.0);
    addNote(out, 0.27, Wave::Square, 79.0, 0.75, 0.35f, 4000.0, 0.005, 0.35);
    addNote(out, 0.27, Wave::Triangle, 67.0, 0.75, 0.35f, 3000.0, 0.005, 0.35);
    addBell(out, 0.27, noteHz(91.0), 0.6, 0.15f, 2.0, 1.0);
}

// A coin paid onto a pad: a metal clink that bounces twice and settles.
void coinOrTokenDrop(Buffer& out) {
    const double bounces[] = {0.0, 0.09, 0.15};
    const float gains[] = {0.7f, 0.4f, 0.22f};
    for (int i = 0; i < 3; ++i) {
        addBell(out, bounces[i], 2093.0, 0.12, gains[i], 1.41, 1.0);
        addBell(out, bounces[i], 3136.0, 0.08, gains[i] * 0.5f, 1.7, 0.6);
    }
    addNoiseBurst(out, 0.0, 0.03, FilterMode::LowPass, 600.0, 300.0, 0.3f, 321);
}

// A coin picked up: the classic two-note rise.
void coinOrTokenCollect(Buffer& out) {
    addNote(out, 0.0, Wave::Square, 83.0, 0.07, 0.4f, 6000.0, 0.001, 0.01);
    addTone(out, 0.065,
            Tone{.wave = Wave::Square, .duration = 0.2, .startHz = noteHz(88.0), .endHz = noteHz(88.0), .attack = 0.001, .decay = 0.2,
                 .sustain = 0.0, .release = 0.0, .curve = 1.5, .gain = 0.4f, .filter = FilterMode::LowPass, .cutoffStart = 6000.0});
}

// Something refused: two low harsh buzzes.
void errorAlert(Buffer& out) {
    for (int i = 0; i < 2; ++i) {
        for (const double hz : {170.0, 178.0}) {
            addTone(out, 0.15 * i,
                    Tone{.wave = Wave::Square, .duration = 0.12, .startHz = hz, .endHz = hz, .attack = 0.004, .sustain = 1.0,
                         .release = 0.02, .gain = 0.4f, .pulseWidth = 0.3f, .filter = FilterMode::LowPass, .cutoffStart = 2500.0});
        }
    }
}

// A hint appears: a gentle two-note chime.
void tutorialShow(Buffer& out) {
    addBell(out, 0.0, noteHz(79.0), 0.4, 0.4f, 1.0, 0.8);
    addBell(out, 0.14, noteHz(86.0), 0.45, 0.4f, 1.0, 0.8);
}

// A flying reward lands: a soft falling "plop".
void flyObjectDrop(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Sine, .duration = 0.14, .startHz = 950.0, .endHz = 280.0, .sweepTime = 0.08, .attack = 0.002,
                 .decay = 0.14, .sustain = 0.0, .release = 0.0, .curve = 1.5, .gain = 0.8f});
    addNoiseBurst(out, 0.0, 0.04, FilterMode::LowPass, 900.0, 400.0, 0.3f, 331);
    addBell(out, 0.05, 1760.0, 0.12, 0.15f, 2.0, 0.6);
}

// A free reward: a cheerful jingle with a sparkle.
void freeStuffCollect(Buffer& out) {
    const double notes[] = {79.0, 84.0, 88.0, 91.0};
    for (int i = 0; i < 4; ++i) addBell(out, 0.07 * i, noteHz(notes[i]), 0.35, 0.35f, 2.0, 1.0);
    addNoiseBurst(out, 0.2, 0.45, FilterMode::HighPass, 7000.0, 9000.0, 0.12f, 341, 0.707, 0.05);
}

// A free chest arrives: a whoosh in, then a shining chord.
void freeChestGiven(Buffer& out) {
    addNoiseBurst(out, 0.0, 0.35, FilterMode::BandPass, 400.0, 3500.0, 0.4f, 351, 2.0, 0.25);
    for (const double note : {84.0, 88.0, 91.0, 96.0}) addBell(out, 0.33, noteHz(note), 0.7, 0.25f, 2.0, 1.0);
    addThump(out, 0.33, 140.0, 60.0, 0.2, 0.5f);
}

// A chest lid: a creak, a thump against the back, then the glow inside.
void chestOpen(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.45, .startHz = 70.0, .endHz = 100.0, .attack = 0.05, .sustain = 1.0, .release = 0.08,
                 .gain = 0.6f, .filter = FilterMode::BandPass, .cutoffStart = 900.0, .cutoffEnd = 1300.0, .resonance = 4.0,
                 .pitchJitter = 2.5, .seed = 361});
    addThump(out, 0.46, 150.0, 60.0, 0.2, 0.9f);
    addClick(out, 0.46, 1200.0, 0.4f, 362);
    const double sparkle[] = {84.0, 88.0, 91.0, 96.0};
    for (int i = 0; i < 4; ++i) addBell(out, 0.55 + 0.05 * i, noteHz(sparkle[i]), 0.3, 0.18f, 2.0, 1.0);
}

// One reward card turned: ding-ding.
void chestReward(Buffer& out) {
    addBell(out, 0.0, noteHz(88.0), 0.3, 0.5f, 2.0, 1.2);
    addBell(out, 0.12, noteHz(95.0), 0.45, 0.5f, 2.0, 1.2);
}

// Frenzy: a rising rush into a distorted power chord.
void frenzy(Buffer& out) {
    addNoiseBurst(out, 0.0, 0.8, FilterMode::BandPass, 400.0, 5000.0, 0.5f, 371, 1.5, 0.7);
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.8, .startHz = 110.0, .endHz = 440.0, .attack = 0.6, .sustain = 1.0, .release = 0.05,
                 .gain = 0.3f, .filter = FilterMode::LowPass, .cutoffStart = 300.0, .cutoffEnd = 3000.0, .resonance = 3.0});
    for (const double note : {40.0, 47.0, 52.0}) {
        addTone(out, 0.8,
                Tone{.wave = Wave::Saw, .duration = 1.2, .startHz = noteHz(note), .endHz = noteHz(note), .attack = 0.005, .decay = 0.4,
                     .sustain = 0.6, .release = 0.5, .gain = 0.4f, .filter = FilterMode::LowPass, .cutoffStart = 3000.0,
                     .cutoffEnd = 900.0});
    }
    addThump(out, 0.8, 130.0, 40.0, 0.4, 0.9f);
    addNoiseBurst(out, 0.8, 0.15, FilterMode::BandPass, 1800.0, 1800.0, 0.5f, 372, 0.8);
    engine::synth::saturate(out, 2.5f);
}

}  // namespace sound_recipes
