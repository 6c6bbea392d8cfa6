#pragma once
// The sound bank and the run-long feedback services as the app starts them.
#include "game/services/sound_bank.h"

namespace engine { class Engine; }

// Starts synthesising the sound bank on a worker, once per process (the bank
// is a pure function of our own code, so every run can share it); callers
// overlap it with other start-up work and then wait in soundBank().
void beginSoundBank();
const SoundBank& soundBank();

// The persistent audio and vibration managers on the outputs installed in
// FeedbackDevices, with every clip of the bank. Before the first scene loads.
void createFeedbackServices(engine::Engine& engine);
