#include "app/feedback_services.h"

#include <future>

#include "game/services/audio_services_setup.h"

namespace {

std::shared_future<SoundBank>& bankInProgress() {
    static std::shared_future<SoundBank> bank = std::async(std::launch::async, &SoundBank::synthesise).share();
    return bank;
}

}  // namespace

void beginSoundBank() { (void)bankInProgress(); }

const SoundBank& soundBank() { return bankInProgress().get(); }

void createFeedbackServices(engine::Engine& engine) {
    createAudioManager(engine, audioSetupFrom(soundBank()));
    createVibrationManager(engine);
}
