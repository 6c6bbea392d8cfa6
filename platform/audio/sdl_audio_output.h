#pragma once
// Sound through an SDL2 audio device, mixed by our own engine::Mixer (music on
// one source, effects on as many pooled sources as the game makes). When no
// device can be opened, openAudioOutput() falls back to the recording output:
// the game runs silent, says so once, and never fails because of audio.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/mixer_audio_output.h"
#include "engine/audio/recording_audio_output.h"

namespace platform {

class SdlAudioOutput final : public engine::MixerAudioOutput {
public:
    // Opens the default playback device; none (and the reason in `whyNot`)
    // when there is no audio driver or device.
    static std::unique_ptr<SdlAudioOutput> open(std::string* whyNot = nullptr);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // False on SDL's dummy and disk drivers: they open, mix and discard.
    bool audible() const override;
    std::string description() const override;
    const std::string& driverName() const { return driver_; }

    struct CallbackTarget;  // what the device callback reads; defined in the .cpp

private:
    SdlAudioOutput(std::uint32_t device, int rate, int channels, std::string driver, std::unique_ptr<CallbackTarget> target);

    std::uint32_t device_;
    std::string driver_;
    std::unique_ptr<CallbackTarget> target_;
};

// The front end's one call: SDL output when a device opens, otherwise a
// recording output on `now`. Whenever nothing will be heard (no device, or
// SDL's dummy driver) one line on `log` (stderr by default) says so and why.
std::unique_ptr<engine::AudioOutput> openAudioOutput(engine::RecordingAudioOutput::TimeSource now, std::FILE* log = stderr);

}  // namespace platform
