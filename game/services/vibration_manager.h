#pragma once
// The run-long touch-feedback service: light, medium and heavy impacts on
// the installed haptics (FeedbackDevices), at most one per
// DelayBetweenVibration milliseconds unless forced, and the player's
// vibration switch.
#include "engine/handle.h"
#include "engine/haptics/haptics.h"
#include "game/services/audio_manager.h"
#include "game/services/singleton_behaviour.h"

class VibrationManager : public Ostrel::DontDestroySingletonBehaviour<VibrationManager> {
public:
    bool VibrationAllowed = true;
    float DelayBetweenVibration = 250.0f;   // milliseconds
    float LastVibrationStartedAt = -1.0f;   // milliseconds of the real clock; -1 = never
    engine::Handle<AudioManager> audioManager;  // cached on the first frame

    static VibrationManager* GetInstance() { return Instance(); }

    // Throttled: nothing within DelayBetweenVibration of the last impact.
    void PlayHapticLight() { playThrottled(engine::HapticImpact::Light); }
    void PlayHapticMedium() { playThrottled(engine::HapticImpact::Medium); }
    void PlayHapticHeavy() { playThrottled(engine::HapticImpact::Heavy); }
    // Not throttled; they restart the throttle window.
    void PlayHapticLightForced() { playForced(engine::HapticImpact::Light); }
    void PlayHapticMediumForced() { playForced(engine::HapticImpact::Medium); }
    void PlayHapticHeavyForced() { playForced(engine::HapticImpact::Heavy); }

    // From the settings screen: apply, then play ButtonClick.
    void ToggleVibration(bool value);
    void SetVibration(bool isVibrationOn) { VibrationAllowed = isVibrationOn; }
    bool IsVibrationOn() const { return VibrationAllowed; }

    void start() override;
    void visitHandles(engine::HandleVisitor& v) override { audioManager.accept(v); }

protected:
    void Init() override;

private:
    void playThrottled(engine::HapticImpact impact);
    void playForced(engine::HapticImpact impact);
    float nowMilliseconds() const;
};
