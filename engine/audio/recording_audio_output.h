#pragma once
// An AudioOutput that plays nothing and writes down every call, for headless
// runs, tests and machines without a sound device. Playback time follows the
// clock it is given (the engine's unscaled clock in a game; a test's own
// variable in tests), so isPlaying() ends once the clip's length has passed
// on that clock, and pausing the output freezes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

enum class AudioCallKind : std::int32_t {
    CreateVoice,
    DestroyVoice,
    SetClip,
    SetVolume,
    SetLoop,
    Play,
    PlayOnce,
    Stop,
    Pause,
    Resume,
    SetMasterVolume,
};

struct AudioCall {
    double time = 0.0;          // on the given clock
    std::uint32_t source = 0;   // 1, 2, ... in creation order; 0 for calls on the output
    AudioCallKind kind = AudioCallKind::Play;
    std::string clip;           // the clip's name after the call, empty without one
    float value = 0.0f;         // volume, loop flag (0/1) or master volume, as the kind says

    bool operator==(const AudioCall&) const = default;
};

class RecordingAudioOutput final : public AudioOutput {
public:
    using TimeSource = std::function<double()>;

    // Without a time source the clock stands at 0 until advance() moves it.
    explicit RecordingAudioOutput(TimeSource now = {});
    ~RecordingAudioOutput() override;

    std::unique_ptr<AudioVoice> createVoice() override;
    void setPaused(bool paused) override;
    bool paused() const override;
    void setMasterVolume(float volume) override;
    float masterVolume() const override;
    bool audible() const override { return false; }
    std::string description() const override;

    // Moves the built-in clock on; only meaningful without a time source.
    void advance(double seconds);
    double now() const;

    const std::vector<AudioCall>& calls() const;
    // The calls of one kind, in order (a common question in tests).
    std::vector<AudioCall> callsOf(AudioCallKind kind) const;
    void clearCalls();
    // Off: calls are no longer written down (the voices still play and end
    // on the clock). For runs nobody reads the list of: a long headless run
    // would otherwise keep every call it made.
    void setKeepsCalls(bool keep);
    std::size_t liveVoiceCount() const;

    struct Shared;  // the state sources keep alive; defined in the .cpp

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
