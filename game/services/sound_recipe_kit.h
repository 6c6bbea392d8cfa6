#pragma once
// Building blocks shared by the effect recipes: the few gestures most game
// sounds are made of (a bell, a thump, a filtered noise burst, a gunshot, an
// explosion). Internal to the sound bank.
#include <cstdint>

#include "engine/audio/synth/synth.h"

namespace sound_kit {

using engine::synth::Buffer;
using engine::synth::FilterMode;
using engine::synth::Tone;
using engine::synth::Wave;

// A struck metal or glass tone: sine carrier phase-modulated by a decaying
// inharmonic partner.
void addBell(Buffer& buffer, double at, double hz, double duration, float gain, double ratio = 3.5, double index = 1.6);
// A drum-like body: a sine dropping in pitch.
void addThump(Buffer& buffer, double at, double fromHz, double toHz, double duration, float gain);
// Noise through a swept filter with a percussive envelope.
void addNoiseBurst(Buffer& buffer, double at, double duration, FilterMode mode, double cutoffFrom, double cutoffTo, float gain,
                   std::uint32_t seed, double q = 0.707, double attack = 0.001);
// A plain note with a short pluck-or-hold envelope.
void addNote(Buffer& buffer, double at, Wave wave, double midi, double duration, float gain, double cutoff = 4000.0,
             double attack = 0.005, double release = 0.05);
// A short mechanical click (switches, ratchets, slides).
void addClick(Buffer& buffer, double at, double hz, float gain, std::uint32_t seed);

// The parts of a gunshot: a bright crack, a low body and a filtered tail.
struct ShotShape {
    double crackCutoff = 2000.0;   // high-pass of the crack
    double crackDuration = 0.06;
    float crackGain = 0.8f;
    double bodyFromHz = 220.0;
    double bodyToHz = 80.0;
    double bodyDuration = 0.1;
    float bodyGain = 0.8f;
    Wave bodyWave = Wave::Sine;
    double tailCutoffFrom = 2500.0;
    double tailCutoffTo = 400.0;
    double tailDuration = 0.25;
    float tailGain = 0.4f;
    std::uint32_t seed = 1;
};
void addShot(Buffer& buffer, double at, const ShotShape& shape);

// A blast of `size` seconds: crack, falling roar, sub drop, rumble and debris.
void addExplosion(Buffer& buffer, double at, double size, float gain, std::uint32_t seed);

}  // namespace sound_kit
