/*
 * Stands in for a sound device: output and voices log their calls into one shared state block, and
 * the same block supplies the clock that decides whether a voice still plays. Nothing runs in the
 * background; a voice only notes when it started, and isPlaying() works out the answer when asked.
 * Log entries carry the raw clock time, while playback uses that time minus pauses.
 */
#include "engine/audio/recording_audio_output.h"

#include <algorithm>
#include <iterator>

namespace engine {

// Held through a shared_ptr by the output and by each voice, so a voice that outlives the output
// can still log its destruction and lower the count.
struct RecordingAudioOutput::Shared {
    TimeSource timeSource;
    double manualNow = 0.0;
    std::vector<AudioCall> calls;
    bool keepsCalls = true;
    std::uint32_t nextSourceId = 1;
    std::size_t liveSources = 0;
    float masterVolume = 1.0f;
    bool paused = false;
    double pausedSince = 0.0;
    double pausedTotal = 0.0;

    double now() const { return timeSource ? timeSource() : manualNow; }
    // The clock that sounds advance on: wall of the given clock minus pauses.
    double playbackTime() const {
        // The clock is read once so both terms use the same instant. At t = 10, with 2 seconds of
        // earlier pauses and a pause running since 9, the result is 10 - 2 - 1 = 7, and it stays 7
        // as t grows because t cancels out.
        const double t = now();
        return t - pausedTotal - (paused ? t - pausedSince : 0.0);
    }
    void record(std::uint32_t source, AudioCallKind kind, const ClipRef& clip, float value) {
        // Stamped with now(), not playbackTime(), so entries made during a pause still carry
        // advancing times.
        if (keepsCalls) calls.push_back(AudioCall{now(), source, kind, clip ? clip->name() : std::string{}, value});
    }
};

namespace {

class RecordingVoice final : public AudioVoice {
public:
    // id_ is read through shared_, so shared_ must stay declared before id_: members are
    // initialised in declaration order.
    explicit RecordingVoice(std::shared_ptr<RecordingAudioOutput::Shared> shared)
        : shared_(std::move(shared)), id_(shared_->nextSourceId++) {
        ++shared_->liveSources;
        shared_->record(id_, AudioCallKind::CreateVoice, nullptr, 0.0f);
    }
    ~RecordingVoice() override {
        --shared_->liveSources;
        shared_->record(id_, AudioCallKind::DestroyVoice, clip_, 0.0f);
    }
    RecordingVoice(const RecordingVoice&) = delete;
    RecordingVoice& operator=(const RecordingVoice&) = delete;

    void setClip(ClipRef clip) override {
        clip_ = std::move(clip);
        // Changing the clip ends playback without logging a Stop; play() has to follow.
        playing_ = false;
        shared_->record(id_, AudioCallKind::SetClip, clip_, 0.0f);
    }
    ClipRef clip() const override { return clip_; }
    void setVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        shared_->record(id_, AudioCallKind::SetVolume, clip_, volume_);
    }
    float volume() const override { return volume_; }
    void setLoop(bool loop) override {
        loop_ = loop;
        shared_->record(id_, AudioCallKind::SetLoop, clip_, loop ? 1.0f : 0.0f);
    }
    bool loop() const override { return loop_; }
    void play() override {
        // Logged before start(), so a play without a clip still leaves an entry.
        shared_->record(id_, AudioCallKind::Play, clip_, volume_);
        start();
    }
    void playOnce(ClipRef clip, float volume) override {
        // The clip, volume and cleared loop flag stay on the voice afterwards, yet only one
        // PlayOnce entry is logged for all of them.
        clip_ = std::move(clip);
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        loop_ = false;
        shared_->record(id_, AudioCallKind::PlayOnce, clip_, volume_);
        start();
    }
    void stop() override {
        playing_ = false;
        shared_->record(id_, AudioCallKind::Stop, clip_, 0.0f);
    }
    bool isPlaying() const override {
        if (!playing_ || !clip_) return false;
        if (loop_) return true;
        // The end is found by comparison, not by clearing playing_. A 0.5 second clip started at
        // 3.0 plays at 3.4 and has ended at 3.5.
        return shared_->playbackTime() - startedAt_ < clip_->length();
    }

private:
    void start() {
        // An empty clip never counts as started; otherwise a looping one would report playing
        // until stopped.
        playing_ = clip_ != nullptr && clip_->frameCount() > 0;
        // Taken on the pause-free clock, so a voice started during a pause begins to age only
        // after the resume.
        startedAt_ = shared_->playbackTime();
    }

    std::shared_ptr<RecordingAudioOutput::Shared> shared_;
    std::uint32_t id_;
    ClipRef clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace

RecordingAudioOutput::RecordingAudioOutput(TimeSource now) : shared_(std::make_shared<Shared>()) {
    shared_->timeSource = std::move(now);
}

RecordingAudioOutput::~RecordingAudioOutput() = default;

std::unique_ptr<AudioVoice> RecordingAudioOutput::createVoice() { return std::make_unique<RecordingVoice>(shared_); }

void RecordingAudioOutput::setPaused(bool paused) {
    // A repeated pause must not move pausedSince, or the pause time so far would be lost; it also
    // adds no log entry.
    if (paused == shared_->paused) return;
    const double t = shared_->now();
    if (paused) {
        shared_->pausedSince = t;
    } else {
        // Paused at 5 and resumed at 8 adds 3 seconds, which playbackTime() subtracts from then
        // on.
        shared_->pausedTotal += t - shared_->pausedSince;
    }
    shared_->paused = paused;
    shared_->record(0, paused ? AudioCallKind::Pause : AudioCallKind::Resume, nullptr, 0.0f);
}

bool RecordingAudioOutput::paused() const { return shared_->paused; }

void RecordingAudioOutput::setMasterVolume(float volume) {
    shared_->masterVolume = std::clamp(volume, 0.0f, 1.0f);
    shared_->record(0, AudioCallKind::SetMasterVolume, nullptr, shared_->masterVolume);
}

float RecordingAudioOutput::masterVolume() const { return shared_->masterVolume; }

std::string RecordingAudioOutput::description() const { return "recording (silent)"; }

void RecordingAudioOutput::advance(double seconds) { shared_->manualNow += seconds; }

double RecordingAudioOutput::now() const { return shared_->now(); }

// Refers to the live list, which grows with later calls; copy it to keep a snapshot.
const std::vector<AudioCall>& RecordingAudioOutput::calls() const { return shared_->calls; }

void RecordingAudioOutput::setKeepsCalls(bool keep) { shared_->keepsCalls = keep; }

std::vector<AudioCall> RecordingAudioOutput::callsOf(AudioCallKind kind) const {
    std::vector<AudioCall> found;
    std::copy_if(shared_->calls.begin(), shared_->calls.end(), std::back_inserter(found),
                 [kind](const AudioCall& call) { return call.kind == kind; });
    return found;
}

void RecordingAudioOutput::clearCalls() { shared_->calls.clear(); }

std::size_t RecordingAudioOutput::liveVoiceCount() const { return shared_->liveSources; }

}  // namespace engine
