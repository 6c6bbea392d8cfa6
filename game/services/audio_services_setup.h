#pragma once
// Builds the two feedback services as the game authors them: a persistent
// "AudioManager" object with the music source, a "SfxSource" template for
// the pooled effect players, the two tracks and one pair per `Sound`; and a
// persistent "VibrationManager" object. The app calls these once at
// start-up, after installing its outputs in FeedbackDevices.
#include <vector>

#include "engine/engine.h"
#include "game/services/audio_manager.h"
#include "game/services/sound_bank.h"
#include "game/services/vibration_manager.h"

struct AudioManagerSetup {
    engine::ClipRef fightTrack;
    engine::ClipRef ambientTrack;
    std::vector<SoundAudioClipPair> pairs;
    float bgmVolume = 0.7f;
};

// The playback volume each effect is authored with (0.7 unless it is heard
// so often that it would drown the rest, or is a rare sting).
float authoredSoundVolume(Sound sound);
// Every `Sound` with its synthesised clip, in enumeration order.
std::vector<SoundAudioClipPair> soundAudioClipPairsFrom(const SoundBank& bank);
AudioManagerSetup audioSetupFrom(const SoundBank& bank);

AudioManager& createAudioManager(engine::Engine& engine, const AudioManagerSetup& setup);
VibrationManager& createVibrationManager(engine::Engine& engine);
