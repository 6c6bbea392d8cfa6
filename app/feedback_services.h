#pragma once
// The sound bank and the run-long feedback services as the app starts them.
#include "game/services/sound_bank.h"

namespace engine { class Engine; }

// Starts synthesising the sound bank on a worker, once per process (the bank
// is a pure function of our own code, so every run can share it). Only a
// run someone hears needs it: headless runs use SoundBank::silent().
void beginSoundBank();
// Waits for the worker if one was started: a run that ends before the bank
// is ready must not leave the thread running while the process exits.
void finishSoundBank();
// The synthesised bank once the worker has finished, else null; never waits.
const SoundBank* soundBankIfReady();

// The persistent audio and vibration managers on the outputs installed in
// FeedbackDevices, with every clip of `bank`. Before the first scene loads.
void createFeedbackServices(engine::Engine& engine, const SoundBank& bank);

// Puts the clips of `bank` into the live audio manager in place of the ones
// it started with (the silent stand-ins), restarting the music it plays.
// False when there is no audio manager.
bool installSoundBank(const SoundBank& bank);
