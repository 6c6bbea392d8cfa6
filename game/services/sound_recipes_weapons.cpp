// Shots differ in three ways a player hears at once: how bright the crack
// is, how low and long the body is, and how far the tail rings out.
#include "game/services/sound_recipe_kit.h"
#include "game/services/sound_recipes.h"

namespace sound_recipes {

using namespace sound_kit;
using engine::synth::addTone;
using engine::synth::echo;
using engine::synth::saturate;

void pistol(Buffer& out) {
    addShot(out, 0.0, ShotShape{.crackCutoff = 1800.0, .crackDuration = 0.07, .crackGain = 0.8f, .bodyFromHz = 280.0, .bodyToHz = 95.0,
                                .bodyDuration = 0.09, .bodyGain = 0.7f, .tailCutoffFrom = 2600.0, .tailCutoffTo = 450.0,
                                .tailDuration = 0.3, .tailGain = 0.35f, .seed = 11});
}

// Light assault rifle: a tight, bright snap with a short square-wave kick.
void rifle1(Buffer& out) {
    addShot(out, 0.0, ShotShape{.crackCutoff = 3200.0, .crackDuration = 0.045, .crackGain = 0.9f, .bodyFromHz = 200.0,
                                .bodyToHz = 75.0, .bodyDuration = 0.06, .bodyGain = 0.45f, .bodyWave = Wave::Square,
                                .tailCutoffFrom = 3500.0, .tailCutoffTo = 600.0, .tailDuration = 0.23, .tailGain = 0.3f, .seed = 21});
}

// Battle rifle: heavier and driven harder, with a longer low tail.
void rifle2(Buffer& out) {
    addShot(out, 0.0, ShotShape{.crackCutoff = 1300.0, .crackDuration = 0.07, .crackGain = 0.7f, .bodyFromHz = 150.0, .bodyToHz = 48.0,
                                .bodyDuration = 0.15, .bodyGain = 1.0f, .tailCutoffFrom = 1800.0, .tailCutoffTo = 250.0,
                                .tailDuration = 0.41, .tailGain = 0.5f, .seed = 31});
    saturate(out, 2.2f);
}

// Pulse rifle: an energy bolt, a falling zap over a small crack.
void rifle3(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.16, .startHz = 1900.0, .endHz = 260.0, .sweepTime = 0.09, .attack = 0.001,
                 .decay = 0.16, .sustain = 0.0, .release = 0.0, .curve = 1.6, .gain = 0.7f, .fmRatio = 0.5, .fmIndex = 1.2,
                 .fmIndexEnd = 0.0, .filter = FilterMode::LowPass, .cutoffStart = 6000.0, .cutoffEnd = 900.0, .resonance = 2.0});
    addNoiseBurst(out, 0.0, 0.03, FilterMode::HighPass, 4000.0, 4000.0, 0.5f, 41);
    addThump(out, 0.0, 180.0, 70.0, 0.08, 0.5f);
}

// Marksman rifle: a hard crack, a deep boom and an echo off distant walls.
void rifle4(Buffer& out) {
    addShot(out, 0.0, ShotShape{.crackCutoff = 3800.0, .crackDuration = 0.03, .crackGain = 1.0f, .bodyFromHz = 110.0, .bodyToHz = 36.0,
                                .bodyDuration = 0.3, .bodyGain = 0.9f, .tailCutoffFrom = 1000.0, .tailCutoffTo = 120.0,
                                .tailDuration = 0.8, .tailGain = 0.7f, .seed = 51});
    echo(out, 0.14, 0.3f, 0.35f);
}

// A wide blast, then the pump: back and forward.
void shotgun(Buffer& out) {
    addNoiseBurst(out, 0.0, 0.38, FilterMode::LowPass, 7000.0, 450.0, 1.0f, 61, 0.8, 0.001);
    addNoiseBurst(out, 0.0, 0.05, FilterMode::HighPass, 2000.0, 2000.0, 0.6f, 62);
    addThump(out, 0.0, 130.0, 40.0, 0.22, 1.0f);
    addClick(out, 0.44, 2200.0, 0.35f, 63);
    addClick(out, 0.56, 2800.0, 0.4f, 64);
    saturate(out, 1.5f);
}

// Small, fast and thin: the drone fires often, so it must not tire the ear.
void droneShooting(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Square, .duration = 0.1, .startHz = 1600.0, .endHz = 600.0, .sweepTime = 0.06, .attack = 0.001,
                 .decay = 0.1, .sustain = 0.0, .release = 0.0, .curve = 1.8, .gain = 0.6f, .pulseWidth = 0.25f,
                 .filter = FilterMode::LowPass, .cutoffStart = 5000.0, .cutoffEnd = 1500.0});
    addNoiseBurst(out, 0.0, 0.025, FilterMode::HighPass, 5000.0, 5000.0, 0.35f, 71);
}

// The payload's cannon: a long falling beam over a boom.
void laserShot(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.9, .startHz = 2400.0, .endHz = 170.0, .sweepTime = 0.55, .attack = 0.003,
                 .decay = 0.9, .sustain = 0.0, .release = 0.0, .curve = 1.3, .gain = 0.6f, .fmRatio = 0.5, .fmIndex = 3.0,
                 .fmIndexEnd = 0.2, .filter = FilterMode::LowPass, .cutoffStart = 7000.0, .cutoffEnd = 700.0, .resonance = 1.8});
    addTone(out, 0.0,
            Tone{.wave = Wave::Sine, .duration = 0.8, .startHz = 1200.0, .endHz = 300.0, .sweepTime = 0.5, .attack = 0.002,
                 .decay = 0.8, .sustain = 0.0, .release = 0.0, .curve = 2.0, .gain = 0.3f, .vibratoHz = 30.0, .vibratoSemitones = 0.7});
    addThump(out, 0.0, 95.0, 30.0, 0.6, 0.9f);
    addNoiseBurst(out, 0.0, 0.06, FilterMode::HighPass, 3000.0, 3000.0, 0.5f, 81);
    echo(out, 0.18, 0.35f, 0.3f);
}

// "Cha-chk": a slide pulled back and let go.
void gunEquip(Buffer& out) {
    addClick(out, 0.0, 1500.0, 0.7f, 91);
    addBell(out, 0.0, 1150.0, 0.09, 0.25f, 1.7, 2.0);
    addNoiseBurst(out, 0.02, 0.09, FilterMode::BandPass, 2500.0, 900.0, 0.25f, 92, 1.2);
    addClick(out, 0.17, 3000.0, 0.9f, 93);
    addBell(out, 0.17, 2300.0, 0.12, 0.3f, 1.41, 2.0);
    addThump(out, 0.17, 200.0, 90.0, 0.07, 0.4f);
}

// A ratchet tightening, then a bright rising pair of rings.
void gunUpgrade(Buffer& out) {
    for (int i = 0; i < 4; ++i) addClick(out, 0.06 * i, 2600.0 + 300.0 * i, 0.5f, 101 + static_cast<std::uint32_t>(i));
    addBell(out, 0.26, 880.0, 0.35, 0.45f, 2.0, 1.0);
    addBell(out, 0.38, 1318.5, 0.35, 0.5f, 2.0, 1.0);
}

// A rising sweep that lands on a bright major chord.
void gunRankup(Buffer& out) {
    addTone(out, 0.0,
            Tone{.wave = Wave::Saw, .duration = 0.55, .startHz = 180.0, .endHz = 1500.0, .attack = 0.05, .decay = 0.0, .sustain = 1.0,
                 .release = 0.1, .gain = 0.35f, .filter = FilterMode::LowPass, .cutoffStart = 400.0, .cutoffEnd = 6000.0,
                 .resonance = 3.0});
    addNoiseBurst(out, 0.0, 0.55, FilterMode::BandPass, 500.0, 6000.0, 0.2f, 111, 1.5, 0.4);
    const double chord[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) addBell(out, 0.55 + 0.04 * i, chord[i], 0.75, 0.35f, 2.0, 1.2);
    echo(out, 0.11, 0.3f, 0.25f);
}

// A grenade's burst: short, punchy, with a crackle.
void frenzyGrenade(Buffer& out) {
    addExplosion(out, 0.0, 0.8, 1.0f, 121);
    saturate(out, 1.6f);
}

// Grenades thrown: a whoosh up and away, then metal clinking on the ground.
void frenzyDrop(Buffer& out) {
    addNoiseBurst(out, 0.0, 0.34, FilterMode::BandPass, 400.0, 3000.0, 0.6f, 131, 2.5, 0.15);
    addClick(out, 0.36, 2400.0, 0.6f, 132);
    addBell(out, 0.36, 2500.0, 0.12, 0.35f, 1.41, 2.0);
    addBell(out, 0.44, 2900.0, 0.08, 0.2f, 1.41, 2.0);
}

// A body blow with a short grunt.
void playerHit(Buffer& out) {
    addThump(out, 0.0, 230.0, 80.0, 0.13, 1.0f);
    addNoiseBurst(out, 0.0, 0.08, FilterMode::LowPass, 1800.0, 500.0, 0.5f, 141);
    addTone(out, 0.01,
            Tone{.wave = Wave::Saw, .duration = 0.1, .startHz = 330.0, .endHz = 190.0, .attack = 0.005, .decay = 0.1, .sustain = 0.0,
                 .release = 0.0, .curve = 1.5, .gain = 0.35f, .filter = FilterMode::BandPass, .cutoffStart = 900.0,
                 .cutoffEnd = 600.0, .resonance = 3.0});
}

// The hero's fall: a long wavering dive to nothing, over a thud.
void playerDeath(Buffer& out) {
    addThump(out, 0.0, 160.0, 50.0, 0.3, 0.9f);
    addTone(out, 0.05,
            Tone{.wave = Wave::Saw, .duration = 1.15, .startHz = 460.0, .endHz = 65.0, .attack = 0.02, .decay = 0.0, .sustain = 1.0,
                 .release = 0.6, .curve = 1.5, .gain = 0.5f, .vibratoHz = 6.0, .vibratoSemitones = 0.8, .filter = FilterMode::LowPass,
                 .cutoffStart = 2200.0, .cutoffEnd = 250.0, .resonance = 1.5});
}

}  // namespace sound_recipes
