// Sounds of the battlefield: shields humming up and down, generators,
// explosions of bases, the toxic hazard, alarms and charging machines.
#include "game/services/sound_recipe_kit.h"
#include "game/services/sound_recipes.h"

namespace sound_recipes {

using namespace sound_kit;
using engine::synth::addTone;
using engine::synth::echo;
using engine::synth::noteHz;
using engine::synth::Random;
using engine::synth::saturate;

namespace {

// An energy field: a buzzing saw whose filter opens (or closes) while a glassy
// sine rides above it. Rising when `fromHz` < `toHz`.
void addFieldHum(Buffer& out, double duration, double fromHz, double toHz, double cutoffFrom, double cutoffTo, double tremoloHz,
                 float gain) {
    const bool rising = toHz > fromHz;
    const double attack = rising ? duration * 0.3 : 0.01;
    const double release = rising ? duration * 0.25 : duration * 0.7;
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = duration, .startHz = fromHz, .endHz = toHz, .attack = attack, .sustain = 1.0,
                 .release = release, .curve = 1.5, .gain = gain, .tremoloHz = tremoloHz, .tremoloDepth = 0.45f,
                 .filter = FilterMode::LowPass, .cutoffStart = cutoffFrom, .cutoffEnd = cutoffTo, .resonance = 2.5});
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = duration, .startHz = fromHz * 1.503, .endHz = toHz * 1.497, .attack = attack,
                 .sustain = 1.0, .release = release, .curve = 1.5, .gain = gain * 0.5f, .filter = FilterMode::LowPass,
                 .cutoffStart = cutoffFrom, .cutoffEnd = cutoffTo});
    addTone(out, 0.0,
            Tone{.wave = Wave::Sine, .duration = duration, .startHz = fromHz * 6.0, .endHz = toHz * 6.0, .attack = attack,
                 .sustain = 1.0, .release = release, .gain = gain * 0.35f, .vibratoHz = 7.0, .vibratoSemitones = 0.3});
}

}  // namespace

void forceField(Buffer& out) { addFieldHum(out, out.seconds(), 75.0, 150.0, 200.0, 2600.0, 14.0, 0.6f); }

void forceFieldClose(Buffer& out) { addFieldHum(out, out.seconds(), 150.0, 60.0, 2600.0, 150.0, 14.0, 0.6f); }

// The generator's dome: deeper and slower than the hero's field, with a sub swell.
void generatorForceField(Buffer& out) {
    addFieldHum(out, out.seconds(), 55.0, 110.0, 150.0, 1800.0, 7.0, 0.55f);
    addTone(out, 0.0,
            Tone{.wave = Wave::Sine, .duration = out.seconds(), .startHz = 55.0, .endHz = 55.0, .attack = 0.6, .sustain = 1.0,
                 .release = 0.5, .gain = 0.6f});
}

void generatorForceFieldClose(Buffer& out) {
    addFieldHum(out, out.seconds(), 110.0, 42.0, 1800.0, 120.0, 7.0, 0.55f);
    addThump(out, out.seconds() * 0.55, 90.0, 35.0, 0.35, 0.5f);
}

// An electric arc: a jittering buzz through a narrow band, with sparks.
void generatorShock(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.55, .startHz = 120.0, .endHz = 90.0, .attack = 0.002, .decay = 0.1, .sustain = 0.7,
                 .release = 0.25, .gain = 0.8f, .filter = FilterMode::BandPass, .cutoffStart = 2200.0, .cutoffEnd = 1200.0,
                 .resonance = 1.5, .pitchJitter = 10.0, .seed = 151});
    Random random(152);
    for (int i = 0; i < 16; ++i) {
        addNoiseBurst(out, random.range(0.0, 0.5), random.range(0.004, 0.02), FilterMode::HighPass, 3000.0, 3000.0,
                      static_cast<float>(random.range(0.3, 0.8)), 153 + static_cast<std::uint32_t>(i));
    }
    saturate(out, 2.5f);
}

// The payload blowing up: the biggest blast of the game, deep and long, with
// metal falling afterwards.
void playerBaseDestroy(Buffer& out) {
    addExplosion(out, 0.0, 2.2, 1.0f, 161);
    addExplosion(out, 0.25, 1.2, 0.5f, 162);
    Random random(163);
    for (int i = 0; i < 6; ++i) {
        addBell(out, random.range(0.6, 2.0), random.range(700.0, 1600.0), 0.25, static_cast<float>(random.range(0.05, 0.12)), 1.41,
                2.5);
    }
    saturate(out, 1.4f);
}

// An enemy base coming apart: a chain of three blasts.
void enemyBaseDestroy(Buffer& out) {
    addExplosion(out, 0.0, 1.0, 0.8f, 171);
    addExplosion(out, 0.35, 0.8, 0.7f, 172);
    addExplosion(out, 0.75, 1.3, 1.0f, 173);
    saturate(out, 1.3f);
}

// Toxic damage, looped while the hero stands in it: sizzle and bubbles at a
// steady level, every tone wrapped round so the loop has no seam.
void toxicDamage(Buffer& out) {
    const double length = out.seconds();
    addTone(out, 0.0,
            Tone{.wave = Wave::Noise, .duration = length, .startHz = 0.0, .endHz = 0.0, .attack = 0.0, .sustain = 1.0, .release = 0.0,
                 .gain = 0.25f, .tremoloHz = 4.0, .tremoloDepth = 0.4f, .filter = FilterMode::BandPass, .cutoffStart = 3200.0,
                 .resonance = 0.6, .seed = 181},
            true);
    Random random(182);
    for (int i = 0; i < 14; ++i) {
        const double from = random.range(250.0, 500.0);
        const double duration = random.range(0.05, 0.1);
        addTone(out, random.range(0.0, length),
                Tone{.wave = Wave::Sine, .duration = duration, .startHz = from, .endHz = from * 2.4, .attack = 0.004,
                     .decay = duration, .sustain = 0.0, .release = 0.0, .curve = 1.2, .gain = static_cast<float>(random.range(0.4, 0.8))},
                true);
    }
    // A low sick drone so the loop reads as "hurting", not as water.
    addTone(out, 0.0,
            Tone{.wave = Wave::Square, .duration = length, .startHz = 73.0, .endHz = 73.0, .attack = 0.0, .sustain = 1.0, .release = 0.0,
                 .gain = 0.18f, .vibratoHz = 5.0, .vibratoSemitones = 0.5, .filter = FilterMode::LowPass, .cutoffStart = 400.0},
            true);
}

// A laser barrier powering down: a falling, stuttering beam.
void laserGateRemove(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.85, .startHz = 950.0, .endHz = 55.0, .attack = 0.005, .decay = 0.0, .sustain = 1.0,
                 .release = 0.5, .gain = 0.6f, .tremoloHz = 22.0, .tremoloDepth = 0.6f, .fmRatio = 1.5, .fmIndex = 2.0,
                 .fmIndexEnd = 0.0, .filter = FilterMode::LowPass, .cutoffStart = 5000.0, .cutoffEnd = 300.0, .resonance = 2.0});
    addNoiseBurst(out, 0.0, 0.2, FilterMode::HighPass, 3000.0, 6000.0, 0.3f, 191);
}

// The cannon charging: pitch and brightness climb for two seconds.
void powerDraw(Buffer& out) {
    const double length = out.seconds();
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = length, .startHz = 70.0, .endHz = 880.0, .attack = 0.2, .sustain = 1.0, .release = 0.08,
                 .gain = 0.5f, .tremoloHz = 16.0, .tremoloDepth = 0.35f, .filter = FilterMode::LowPass, .cutoffStart = 250.0,
                 .cutoffEnd = 5000.0, .resonance = 4.0});
    addTone(out, 0.0,
            Tone{.wave = Wave::Sine, .duration = length, .startHz = 140.0, .endHz = 1760.0, .attack = 0.4, .sustain = 1.0,
                 .release = 0.08, .gain = 0.4f, .vibratoHz = 9.0, .vibratoSemitones = 0.25});
}

// A war horn in fifths over two drum hits: the attack begins.
void fightStart(Buffer& out) {
    addThump(out, 0.0, 120.0, 45.0, 0.4, 1.0f);
    addThump(out, 0.45, 120.0, 45.0, 0.4, 1.0f);
    for (const double note : {45.0, 52.0, 57.0}) {
        addTone(out, 0.05,
                Tone{.wave = Wave::Saw, .duration = 1.1, .startHz = noteHz(note - 0.4), .endHz = noteHz(note), .sweepTime = 0.2,
                     .attack = 0.12, .sustain = 1.0, .release = 0.35, .gain = 0.35f, .vibratoHz = 5.0, .vibratoSemitones = 0.1,
                     .filter = FilterMode::LowPass, .cutoffStart = 500.0, .cutoffEnd = 1800.0, .resonance = 1.2});
    }
}

// A siren: two tones alternating four times.
void alert(Buffer& out) {
    for (int i = 0; i < 4; ++i) {
        const double hz = i % 2 == 0 ? 660.0 : 880.0;
        addTone(out, 0.25 * i,
                Tone{.wave = Wave::Square, .duration = 0.24, .startHz = hz, .endHz = hz, .attack = 0.01, .sustain = 1.0,
                     .release = 0.03, .gain = 0.5f, .filter = FilterMode::LowPass, .cutoffStart = 3000.0});
    }
}

// Healing: soft overlapping rising notes with a chorus.
void heal(Buffer& out) {
    const double notes[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i) {
        for (const double detune : {-0.08, 0.08}) {
            addTone(out, 0.12 * i,
                    Tone{.wave = Wave::Sine, .duration = 0.7, .startHz = noteHz(notes[i] + detune), .endHz = noteHz(notes[i] + detune),
                         .attack = 0.06, .decay = 0.6, .sustain = 0.0, .release = 0.0, .curve = 1.5, .gain = 0.3f});
        }
    }
    addNoiseBurst(out, 0.0, 0.9, FilterMode::HighPass, 6000.0, 9000.0, 0.06f, 201, 0.707, 0.4);
}

// A turret assembling: a motor whirr, a clunk into place and a ready ding.
void turretUnlockUpgrade(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Square, .duration = 0.42, .startHz = 90.0, .endHz = 200.0, .attack = 0.03, .sustain = 1.0, .release = 0.06,
                 .gain = 0.5f, .tremoloHz = 25.0, .tremoloDepth = 0.6f, .filter = FilterMode::LowPass, .cutoffStart = 700.0,
                 .cutoffEnd = 1400.0});
    addThump(out, 0.43, 160.0, 55.0, 0.18, 1.0f);
    addClick(out, 0.43, 1800.0, 0.6f, 211);
    addBell(out, 0.52, 1568.0, 0.4, 0.45f, 2.0, 1.0);
}

}  // namespace sound_recipes
