#pragma once
// One voice of an audio output: a clip, a volume and a loop flag. A
// sound-making component holds one (every pooled effect player, the music
// player). Voices are created by an AudioOutput and may outlive it (they
// then go quiet instead of dangling).
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    // Changing the clip stops what the source was playing.
    virtual void setClip(ClipRef clip) = 0;
    virtual ClipRef clip() const = 0;
    // Clamped to [0, 1]; takes effect on a sound that is already playing.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool loop() const = 0;

    // Starts the clip from its beginning (restarts it when already playing).
    // Without a clip nothing happens.
    virtual void play() = 0;
    // The effect player's whole job in one call: take this clip and volume,
    // switch looping off and play it from the start.
    virtual void playOnce(ClipRef clip, float volume) = 0;
    virtual void stop() = 0;
    // True from play() until the clip has run out (never, when looping) or stop().
    virtual bool isPlaying() const = 0;

    // The clip's length in seconds, 0 without a clip.
    double length() const {
        const ClipRef held = clip();
        return held ? held->length() : 0.0;
    }
};

// Copies clip, volume and loop flag (not the playing state): used when a
// template object holding a voice is instantiated.
inline void copyVoiceSettings(const AudioVoice& from, AudioVoice& to) {
    to.setClip(from.clip());
    to.setVolume(from.volume());
    to.setLoop(from.loop());
}

}  // namespace engine
