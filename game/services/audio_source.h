#pragma once
// A component that makes sound: one engine voice from the installed output
// (FeedbackDevices), holding a clip, a volume and a loop flag. The music
// player and every pooled effect player are one of these.
#include <memory>

#include "engine/audio/audio_voice.h"
#include "engine/component.h"

class AudioSource : public engine::ComponentOf<AudioSource> {
public:
    AudioSource();
    // A copy (instantiate, the pool) gets a voice of its own with the
    // original's clip, volume and loop flag; it is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void setClip(engine::ClipRef clip) { voice_->setClip(std::move(clip)); }
    engine::ClipRef clip() const { return voice_->clip(); }
    void setVolume(float volume) { voice_->setVolume(volume); }
    float volume() const { return voice_->volume(); }
    void setLoop(bool loop) { voice_->setLoop(loop); }
    bool loop() const { return voice_->loop(); }

    void play() { voice_->play(); }
    // Takes the clip and volume, switches looping off, plays from the start.
    void playOnce(engine::ClipRef clip, float volume) { voice_->playOnce(std::move(clip), volume); }
    void stop() { voice_->stop(); }
    bool isPlaying() const { return voice_->isPlaying(); }
    // The clip's length in seconds, 0 without a clip.
    double length() const { return voice_->length(); }

    // A hidden player falls silent: a pooled effect player sent back early
    // must not keep sounding in the pool.
    void onDisable() override { voice_->stop(); }

    engine::AudioVoice& voice() const { return *voice_; }

private:
    std::unique_ptr<engine::AudioVoice> voice_;
};
