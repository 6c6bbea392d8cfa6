#pragma once
// An AudioOutput whose sources are voices of our Mixer. Something else pulls
// the samples: the SDL device callback in the front end, or a test / tool
// calling render() to get a deterministic offline mix.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace engine {

class MixerAudioOutput : public AudioOutput {
public:
    MixerAudioOutput(int outputRate, int channels);

    std::unique_ptr<AudioVoice> createVoice() override;
    void setPaused(bool paused) override { mixer_->setPaused(paused); }
    bool paused() const override { return mixer_->paused(); }
    void setMasterVolume(float volume) override { mixer_->setMasterVolume(volume); }
    float masterVolume() const override { return mixer_->masterVolume(); }
    bool audible() const override { return false; }
    std::string description() const override;

    // Mixes the next frames (interleaved, channels() per frame) into `out`.
    void render(std::span<float> out) { mixer_->mix(out); }
    Mixer& mixer() { return *mixer_; }
    const Mixer& mixer() const { return *mixer_; }

private:
    // Shared so a source that outlives the output finds it gone (weak) rather than dangling.
    std::shared_ptr<Mixer> mixer_;
};

}  // namespace engine
