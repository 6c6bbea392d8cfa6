#pragma once
// Haptics on a gamepad's rumble motors: light, medium and heavy impacts are
// short pulses of rising strength and length. Every impact is also written
// down, so the same object serves machines without a gamepad (and tests).
#include <memory>
#include <string>

#include "engine/haptics/recording_haptics.h"

namespace platform {

class SdlHaptics final : public engine::Haptics {
public:
    explicit SdlHaptics(engine::RecordingHaptics::TimeSource now = {});
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void play(engine::HapticImpact impact) override;
    // True while a gamepad with rumble is attached.
    bool available() const override;
    std::string description() const override;

    // Looks for a rumble gamepad again; the front end calls this on
    // SDL_CONTROLLERDEVICEADDED and SDL_CONTROLLERDEVICEREMOVED.
    void refreshControllers();

    const engine::RecordingHaptics& record() const { return record_; }

    struct Pulse {
        std::uint16_t lowMotor;   // 0..65535
        std::uint16_t highMotor;
        std::uint32_t milliseconds;
    };
    static Pulse pulseFor(engine::HapticImpact impact);

private:
    struct ControllerCloser {
        void operator()(void* controller) const;
    };

    engine::RecordingHaptics record_;
    bool subsystemReady_ = false;
    std::unique_ptr<void, ControllerCloser> controller_;  // an SDL_GameController, owned
    std::string controllerName_;
};

}  // namespace platform
