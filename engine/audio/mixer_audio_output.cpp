/*
 * Connects the AudioVoice interface to slots in a shared Mixer. Each voice keeps its own copy of
 * its settings and forwards changes to the mixer, which does the playing. The output owns the
 * mixer and voices refer to it weakly, locking the reference for the length of a call.
 */
#include "engine/audio/mixer_audio_output.h"

#include <algorithm>

namespace engine {

namespace {

class MixerVoice final : public AudioVoice {
public:
    explicit MixerVoice(const std::shared_ptr<Mixer>& mixer) : mixer_(mixer), voice_(mixer->addVoice()) {}
    ~MixerVoice() override {
        // Frees the slot for reuse; if the mixer has already gone, there is nothing to give back.
        if (auto mixer = mixer_.lock()) mixer->removeVoice(voice_);
    }
    MixerVoice(const MixerVoice&) = delete;
    MixerVoice& operator=(const MixerVoice&) = delete;

    void setClip(ClipRef clip) override {
        // Copied before the argument is moved on to the mixer.
        clip_ = clip;
        if (auto mixer = mixer_.lock()) mixer->setClip(voice_, std::move(clip));
    }
    ClipRef clip() const override { return clip_; }
    void setVolume(float volume) override {
        // Clamped here as well, so volume() returns the value in use even without a mixer.
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (auto mixer = mixer_.lock()) mixer->setVolume(voice_, volume_);
    }
    float volume() const override { return volume_; }
    void setLoop(bool loop) override {
        loop_ = loop;
        if (auto mixer = mixer_.lock()) mixer->setLoop(voice_, loop);
    }
    bool loop() const override { return loop_; }
    void play() override {
        if (auto mixer = mixer_.lock()) mixer->play(voice_);
    }
    void playOnce(ClipRef clip, float volume) override {
        // The clip goes first because setting it stops the voice, so no buffer mixed between these
        // calls plays half-changed settings. Play comes last because it takes the new volume as
        // its starting gain, without a ramp.
        setClip(std::move(clip));
        setVolume(volume);
        setLoop(false);
        play();
    }
    void stop() override {
        if (auto mixer = mixer_.lock()) mixer->stop(voice_);
    }
    bool isPlaying() const override {
        // The end of a clip is noticed during mixing, so this asks the mixer rather than a local
        // copy.
        auto mixer = mixer_.lock();
        return mixer && mixer->isPlaying(voice_);
    }

private:
    std::weak_ptr<Mixer> mixer_;
    VoiceId voice_;
    // Kept here too so settings read back without a lock, and survive the output.
    ClipRef clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace

MixerAudioOutput::MixerAudioOutput(int outputRate, int channels) : mixer_(std::make_shared<Mixer>(outputRate, channels)) {}

std::unique_ptr<AudioVoice> MixerAudioOutput::createVoice() { return std::make_unique<MixerVoice>(mixer_); }

std::string MixerAudioOutput::description() const {
    return "offline mixer, " + std::to_string(mixer_->outputRate()) + " Hz, " + std::to_string(mixer_->channels()) + " channel(s)";
}

}  // namespace engine
