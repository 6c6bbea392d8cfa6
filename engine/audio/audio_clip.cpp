/*
 * Builds clips in one of two storage formats, filling only the vector that matches the format tag,
 * which the readers use to choose between them.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, std::vector<float> samples) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleRate, SampleFormat::Float32));
    clip->floats_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate, std::vector<std::int16_t> samples) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleRate, SampleFormat::Int16));
    clip->ints_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::toInt16(std::string name, int sampleRate, std::span<const float> samples) {
    std::vector<std::int16_t> ints(samples.size());
    std::transform(samples.begin(), samples.end(), ints.begin(), [](float s) {
        // Clamping first keeps the result within 16 bits. For example 0.5 scales to 16383.5 and
        // rounds to 16384, which sample() reads back as 0.5.
        const float scaled = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
        return static_cast<std::int16_t>(std::lround(scaled));
    });
    return fromInt16(std::move(name), sampleRate, std::move(ints));
}

}  // namespace engine
