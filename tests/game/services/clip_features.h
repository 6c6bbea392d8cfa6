#pragma once
// Measurements of a clip as an ear would judge it: how loud, where its energy
// lies in time and in pitch. The sound bank's tests compare clips by these.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace clip_features {

inline constexpr std::size_t kBands = 20;     // log-spaced, 60 Hz .. 14 kHz
inline constexpr std::size_t kSegments = 8;   // equal slices of the clip

inline double bandHz(std::size_t band) { return 60.0 * std::pow(14000.0 / 60.0, static_cast<double>(band) / (kBands - 1)); }

inline double rms(const engine::AudioClip& clip, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(clip.sample(i)) * clip.sample(i);
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

inline double rms(const engine::AudioClip& clip) { return rms(clip, 0, clip.frameCount()); }

// Power in each band (Goertzel on Hann-windowed frames spread over the clip),
// scaled to sum to 1: the clip's tone colour, independent of its loudness.
inline std::array<double, kBands> spectrum(const engine::AudioClip& clip) {
    constexpr std::size_t frame = 2048;
    constexpr std::size_t frames = 12;
    std::array<double, kBands> power{};
    const std::size_t length = clip.frameCount();
    // A clip shorter than one frame is measured once, padded with silence.
    const std::size_t measured = std::min(length, frame);
    const std::size_t frameCount = length > frame ? frames : 1;
    for (std::size_t f = 0; f < frameCount; ++f) {
        const std::size_t start = frameCount > 1 ? (length - frame) * f / (frameCount - 1) : 0;
        for (std::size_t band = 0; band < kBands; ++band) {
            const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * bandHz(band) / clip.sampleRate());
            double s1 = 0.0, s2 = 0.0;
            for (std::size_t i = 0; i < frame; ++i) {
                const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (frame - 1));
                const double input = i < measured ? clip.sample(start + i) : 0.0;
                const double s0 = input * window + coefficient * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            power[band] += s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        }
    }
    double total = 0.0;
    for (double p : power) total += std::sqrt(p);
    for (double& p : power) p = total > 0.0 ? std::sqrt(p) / total : 0.0;
    return power;
}

// Loudness of each slice, scaled so the loudest is 1: the clip's shape in time.
inline std::array<double, kSegments> envelope(const engine::AudioClip& clip) {
    std::array<double, kSegments> levels{};
    const std::size_t length = clip.frameCount();
    double loudest = 0.0;
    for (std::size_t s = 0; s < kSegments; ++s) {
        levels[s] = rms(clip, length * s / kSegments, length * (s + 1) / kSegments);
        loudest = std::max(loudest, levels[s]);
    }
    for (double& level : levels) level = loudest > 0.0 ? level / loudest : 0.0;
    return levels;
}

// The band-weighted mean frequency: low for booms, high for chimes and cracks.
inline double centroidHz(const std::array<double, kBands>& bands) {
    double weighted = 0.0;
    for (std::size_t band = 0; band < kBands; ++band) weighted += bands[band] * bandHz(band);
    return weighted;
}

struct Features {
    std::array<double, kBands> spectrum{};
    std::array<double, kSegments> envelope{};
    double length = 0.0;
    double centroidHz() const { return clip_features::centroidHz(spectrum); }
};

inline Features measure(const engine::AudioClip& clip) { return Features{spectrum(clip), envelope(clip), clip.length()}; }

// How different two clips sound: tone colour, shape in time and length.
inline double distance(const Features& a, const Features& b) {
    double spectral = 0.0, temporal = 0.0;
    for (std::size_t i = 0; i < kBands; ++i) spectral += std::fabs(a.spectrum[i] - b.spectrum[i]);
    for (std::size_t i = 0; i < kSegments; ++i) temporal += std::fabs(a.envelope[i] - b.envelope[i]);
    return spectral + 0.5 * temporal / kSegments + 0.5 * std::fabs(std::log(a.length / b.length));
}

}  // namespace clip_features
