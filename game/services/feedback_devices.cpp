#include "game/services/feedback_devices.h"

#include "engine/engine.h"
#include "engine/static_reset.h"

namespace {

struct Installed {
    std::unique_ptr<engine::AudioOutput> audio;
    std::unique_ptr<engine::Haptics> haptics;
    engine::StaticResetToken resetToken = 0;

    Installed() {
        putRecordingBack();
        // The callback captures this, so the object must not be copied and has to unregister
        // before it goes.
        resetToken = engine::registerStaticReset([this] { putRecordingBack(); });
    }
    ~Installed() { engine::unregisterStaticReset(resetToken); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    void putRecordingBack() {
        audio = std::make_unique<engine::RecordingAudioOutput>(&FeedbackDevices::realClock);
        haptics = std::make_unique<engine::RecordingHaptics>(&FeedbackDevices::realClock);
    }
};

Installed& installed() {
    static Installed devices;
    return devices;
}

}  // namespace

double FeedbackDevices::realClock() {
    const engine::Engine* e = engine::Engine::current();
    return e ? e->time().unscaledTime() : 0.0;
}

// The reference is good only until the next install or static reset, which destroys the output
// behind it.
engine::AudioOutput& FeedbackDevices::audio() { return *installed().audio; }
engine::Haptics& FeedbackDevices::haptics() { return *installed().haptics; }

void FeedbackDevices::installAudio(std::unique_ptr<engine::AudioOutput> output) {
    if (!output) output = std::make_unique<engine::RecordingAudioOutput>(&realClock);
    installed().audio = std::move(output);
}

void FeedbackDevices::installHaptics(std::unique_ptr<engine::Haptics> haptics) {
    if (!haptics) haptics = std::make_unique<engine::RecordingHaptics>(&realClock);
    installed().haptics = std::move(haptics);
}

engine::RecordingAudioOutput& FeedbackDevices::installRecordingAudio() {
    auto output = std::make_unique<engine::RecordingAudioOutput>(&realClock);
    // Taken before the move; moving the unique_ptr leaves the output itself where it is, so the
    // reference stays valid.
    engine::RecordingAudioOutput& ref = *output;
    installed().audio = std::move(output);
    return ref;
}

engine::RecordingHaptics& FeedbackDevices::installRecordingHaptics() {
    auto haptics = std::make_unique<engine::RecordingHaptics>(&realClock);
    engine::RecordingHaptics& ref = *haptics;
    installed().haptics = std::move(haptics);
    return ref;
}
