/*
 * Synthesises the sound bank on a worker thread and hands its clips to the audio manager, either
 * at creation or by swapping them in later. One process-wide future holds the result, so callers
 * share a single bank and can poll for it without blocking.
 */
#include "app/feedback_services.h"

#include <chrono>
#include <future>

#include "game/services/audio_services_setup.h"

namespace {

std::shared_future<SoundBank>& bankInProgress() {
    // The static's initialiser launches the worker on the first call; later calls return the same
    // future.
    static std::shared_future<SoundBank> bank = std::async(std::launch::async, &SoundBank::synthesise).share();
    return bank;
}

bool& bankStarted() {
    static bool started = false;
    return started;
}

}  // namespace

void beginSoundBank() {
    bankStarted() = true;
    (void)bankInProgress();
}

void finishSoundBank() {
    // Without the flag, touching the future here would start a synthesis just to wait for it.
    if (bankStarted()) bankInProgress().wait();
}

const SoundBank* soundBankIfReady() {
    const auto& bank = bankInProgress();
    if (bank.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    return &bank.get();
}

void createFeedbackServices(engine::Engine& engine, const SoundBank& bank) {
    createAudioManager(engine, audioSetupFrom(bank));
    createVibrationManager(engine);
}

bool installSoundBank(const SoundBank& bank) {
    AudioManager* manager = AudioManager::GetInstance();
    if (manager == nullptr) return false;
    const AudioManagerSetup setup = audioSetupFrom(bank);
    // Noted before the clips are replaced, since afterwards currentBGM would no longer match
    // either track.
    const bool wasFight = manager->currentBGM != nullptr && manager->currentBGM == manager->BGMFight;
    const bool wasAmbient = manager->currentBGM != nullptr && manager->currentBGM == manager->BGMAmbient;
    manager->BGMFight = setup.fightTrack;
    manager->BGMAmbient = setup.ambientTrack;
    manager->soundAudioClipPairs = setup.pairs;
    AudioManager::SoundToClip.clear();
    for (const SoundAudioClipPair& pair : setup.pairs) AudioManager::SoundToClip[pair.sound] = pair;
    // The silent track has played at most a moment: start the real one.
    if (wasFight) manager->PlayBGMFight();
    if (wasAmbient) manager->PlayBGMAmbient();
    return true;
}
