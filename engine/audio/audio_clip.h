#pragma once
// A finished, immutable piece of mono PCM. Clips are shared by every source
// that plays them (and by the mixer thread while a voice is sounding), so they
// are handed around as shared_ptr<const AudioClip> and never change after
// construction.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat : std::int32_t { Float32 = 0, Int16 = 1 };

class AudioClip {
public:
    // Samples are expected in [-1, 1]; values outside are kept as they are
    // (the mixer clamps its output, not its inputs).
    static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate, std::vector<float> samples);
    static std::shared_ptr<const AudioClip> fromInt16(std::string name, int sampleRate, std::vector<std::int16_t> samples);
    // Quantises float samples to 16 bits (clamped), halving the memory of long clips.
    static std::shared_ptr<const AudioClip> toInt16(std::string name, int sampleRate, std::span<const float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    SampleFormat format() const { return format_; }
    std::size_t frameCount() const { return format_ == SampleFormat::Float32 ? floats_.size() : ints_.size(); }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0; }

    // One sample as a float in about [-1, 1], whatever the storage format.
    float sample(std::size_t frame) const {
        return format_ == SampleFormat::Float32 ? floats_[frame] : static_cast<float>(ints_[frame]) * (1.0f / 32768.0f);
    }
    std::span<const float> floatSamples() const { return floats_; }
    std::span<const std::int16_t> int16Samples() const { return ints_; }

private:
    AudioClip(std::string name, int sampleRate, SampleFormat format) : name_(std::move(name)), sampleRate_(sampleRate), format_(format) {}

    std::string name_;
    int sampleRate_ = 0;
    SampleFormat format_ = SampleFormat::Float32;
    std::vector<float> floats_;
    std::vector<std::int16_t> ints_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
