#include "game/services/vibration_manager.h"

#include "engine/engine.h"
#include "game/services/feedback_devices.h"
#include "game/services/preference_source.h"

void VibrationManager::Init() {
    DontDestroySingletonBehaviour::Init();
    // Read here as well as on the first frame: an impact asked for by a
    // peer's first frame, before ours, must already respect a saved "off".
    VibrationAllowed = PreferenceSource::read().isVibrationOn;
}

void VibrationManager::start() {
    audioManager = AudioManager::GetInstance();
    VibrationAllowed = PreferenceSource::read().isVibrationOn;
}

float VibrationManager::nowMilliseconds() const {
    // The real clock, not the scaled one: paused screens run at time scale
    // 0, where a scaled clock stands still and would swallow every impact
    // after the first.
    return static_cast<float>(engine().time().unscaledTime() * 1000.0);
}

void VibrationManager::playThrottled(engine::HapticImpact impact) {
    if (!VibrationAllowed) return;
    const float now = nowMilliseconds();
    if (LastVibrationStartedAt == -1.0f) {
        LastVibrationStartedAt = now;
    } else if (now - LastVibrationStartedAt <= DelayBetweenVibration) {
        return;
    }
    FeedbackDevices::haptics().play(impact);
    LastVibrationStartedAt = now;
}

void VibrationManager::playForced(engine::HapticImpact impact) {
    if (!VibrationAllowed) return;
    FeedbackDevices::haptics().play(impact);
    LastVibrationStartedAt = nowMilliseconds();
}

void VibrationManager::ToggleVibration(bool value) {
    VibrationAllowed = value;
    if (!audioManager) audioManager = AudioManager::GetInstance();
    if (AudioManager* audio = audioManager.get()) audio->PlaySFX(Sound::ButtonClick);
}
