#pragma once
// The engine's side of the sound device. The desktop front end provides one
// that mixes into SDL2; headless runs, tests and machines without a device use
// RecordingAudioOutput. Game code never needs to know which it has.
#include <memory>
#include <string>

#include "engine/audio/audio_voice.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual std::unique_ptr<AudioVoice> createVoice() = 0;

    // Pausing freezes every source where it is (window minimised, focus lost);
    // resuming continues them. Playing or stopping while paused still works:
    // a sound started while paused begins when the output resumes.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    // Scales every source; clamped to [0, 1].
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    // False when nothing reaches a speaker (recording or silent fallback).
    virtual bool audible() const = 0;
    // A line for logs: driver and format, or why it is silent.
    virtual std::string description() const = 0;
};

}  // namespace engine
