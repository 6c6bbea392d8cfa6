#pragma once
// Our own small mixer: a set of voices, each a mono clip with a volume and a
// loop flag, summed into an interleaved float buffer at the device's rate.
// Clips of another rate are resampled linearly. Everything is plain
// arithmetic in slot order, so the same calls always give the same samples
// (tests render offline and compare). Thread-safe: the device callback mixes
// while the game thread changes voices.
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 = none
    bool operator==(const VoiceId&) const = default;
};

class Mixer {
public:
    Mixer(int outputRate, int channels);

    int outputRate() const { return outputRate_; }
    int channels() const { return channels_; }

    VoiceId addVoice();
    void removeVoice(VoiceId voice);
    // Calls naming a removed voice are ignored (and read as defaults).
    void setClip(VoiceId voice, ClipRef clip);
    void setVolume(VoiceId voice, float volume);
    void setLoop(VoiceId voice, bool loop);
    void play(VoiceId voice);  // from the start
    void stop(VoiceId voice);  // isPlaying() is false at once; the sound fades within one buffer
    bool isPlaying(VoiceId voice) const;
    std::size_t voiceCount() const;

    // While paused, mix() writes silence and no voice moves on.
    void setPaused(bool paused);
    bool paused() const;
    void setMasterVolume(float volume);
    float masterVolume() const;

    // Fills `out` (frames x channels, interleaved) with the next samples.
    void mix(std::span<float> out);

private:
    struct Voice {
        std::uint32_t generation = 0;
        bool inUse = false;
        ClipRef clip;
        float volume = 1.0f;
        float appliedVolume = 0.0f;  // what the last buffer ended at: volume changes ramp, never click
        bool loop = false;
        bool playing = false;
        // Stopped but still ramping down over one buffer: a sound cut off in
        // the middle (the toxic loop, music switched off) must not click.
        bool fadingOut = false;
        double position = 0.0;  // in frames of the clip
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void mixVoice(Voice& voice, std::span<float> out, std::size_t frames);

    const int outputRate_;
    const int channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;  // one channel of one buffer, reused
    bool paused_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
