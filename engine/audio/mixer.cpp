/*
 * Produces the output samples from a table of voices, with one mutex guarding voices and settings.
 * The control calls only change a voice's fields; mix() does the audible work, adding each
 * sounding voice to a mono scratch buffer, then applying master volume and the soft limit and
 * copying the result to every channel. Voices are addressed by slot and generation, so an id kept
 * after removal matches nothing.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Above the knee the sum is bent smoothly towards full scale instead of
// being clipped flat, so a pile of loud effects distorts gently.
float softLimit(float x) {
    constexpr float knee = 0.9f;
    const float magnitude = std::fabs(x);
    if (magnitude <= knee) return x;
    // The curve meets the straight part at the knee with the same slope and approaches 1 from
    // below: an input of 1.0 becomes about 0.976.
    const float bent = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
    return std::copysign(bent, x);
}
}  // namespace

// Both values are used as divisors while mixing, so they are kept at 1 or more.
Mixer::Mixer(int outputRate, int channels) : outputRate_(std::max(outputRate, 1)), channels_(std::max(channels, 1)) {}

// The caller must already hold the mutex, and may use the pointer only while holding it, since
// addVoice can reallocate the vector.
Mixer::Voice* Mixer::find(VoiceId voice) {
    if (voice.generation == 0 || voice.slot >= voices_.size()) return nullptr;
    Voice& found = voices_[voice.slot];
    return found.inUse && found.generation == voice.generation ? &found : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId voice) const { return const_cast<Mixer*>(this)->find(voice); }

VoiceId Mixer::addVoice() {
    std::lock_guard lock(mutex_);
    auto freeSlot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.inUse; });
    if (freeSlot == voices_.end()) freeSlot = voices_.insert(voices_.end(), Voice{});
    // Read before the slot is reset, since the reset would zero it. If slot 0 was last used as
    // generation 1, its next owner gets 2 and the old id stops matching.
    const std::uint32_t generation = freeSlot->generation + 1;
    *freeSlot = Voice{};
    freeSlot->generation = generation;
    freeSlot->inUse = true;
    return VoiceId{static_cast<std::uint32_t>(freeSlot - voices_.begin()), generation};
}

void Mixer::removeVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* found = find(voice)) {
        found->inUse = false;
        found->clip.reset();
        found->playing = false;
    }
}

void Mixer::setClip(VoiceId voice, ClipRef clip) {
    std::lock_guard lock(mutex_);
    if (Voice* found = find(voice)) {
        found->clip = std::move(clip);
        // A new clip cuts the old sound without a fade and waits for play().
        found->playing = false;
        found->fadingOut = false;
        found->position = 0.0;
    }
}

void Mixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    // Only the target changes here; mixVoice ramps to it over the next buffer.
    if (Voice* found = find(voice)) found->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* found = find(voice)) found->loop = loop;
}

void Mixer::play(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* found = find(voice)) {
        // An empty clip never counts as playing, which keeps mixVoice from reading a sample or
        // taking a remainder with length zero.
        found->playing = found->clip && found->clip->frameCount() > 0;
        found->fadingOut = false;
        found->position = 0.0;
        // A restart begins at full volume; a fresh sound must not fade in.
        found->appliedVolume = found->volume;
    }
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* found = find(voice)) {
        // Must be taken before playing is cleared, so that only a voice that was sounding gets a
        // fade.
        found->fadingOut = found->playing;
        found->playing = false;
    }
}

bool Mixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* found = find(voice);
    return found && found->playing;
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse; }));
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

// Needs the mutex held, a non-empty clip and frames above zero. It adds to the buffer rather than
// overwriting it, so voices accumulate.
void Mixer::mixVoice(Voice& voice, std::span<float> out, std::size_t frames) {
    const AudioClip& clip = *voice.clip;
    const std::size_t length = clip.frameCount();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output advances by 0.5, so every
    // second sample is interpolated.
    const double step = static_cast<double>(clip.sampleRate()) / outputRate_;
    const float startGain = voice.appliedVolume;
    const float endGain = voice.fadingOut ? 0.0f : voice.volume;
    const float gainStep = (endGain - startGain) / static_cast<float>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.playing = false;
                break;
            }
            // The remainder keeps the fractional part across the loop point: in a 100-frame clip,
            // position 100.5 continues at 0.5.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        std::size_t next = index + 1;
        // The last frame blends into the first when looping; otherwise it is held.
        if (next >= length) next = voice.loop ? 0 : index;
        const float sample = clip.sample(index) + (clip.sample(next) - clip.sample(index)) * fraction;
        out[i] += sample * (startGain + gainStep * static_cast<float>(i));
        voice.position += step;
    }
    // The next buffer's ramp starts where this one was heading, which keeps the gain continuous.
    voice.appliedVolume = endGain;
    voice.fadingOut = false;
}

void Mixer::mix(std::span<float> out) {
    // Clearing first means the early returns below leave silence, as do leftover samples that
    // don't fill a whole frame.
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels_);
    if (frames == 0) return;
    scratch_.assign(frames, 0.0f);
    for (Voice& voice : voices_) {
        if (voice.inUse && (voice.playing || voice.fadingOut) && voice.clip) mixVoice(voice, scratch_, frames);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        // Master volume comes before the limiter, so a sum of 1.6 at half volume is 0.8 and passes
        // unbent.
        const float sample = softLimit(scratch_[i] * masterVolume_);
        for (int c = 0; c < channels_; ++c) out[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = sample;
    }
}

}  // namespace engine
