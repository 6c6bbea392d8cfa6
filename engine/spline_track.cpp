/*
 * Plays a normalised time from 0 to 1 and maps it to a pose by distance along a path.
 */
#include "engine/spline_track.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SplineTrackAnimation::setDuration(float seconds) {
    duration_ = std::isfinite(seconds) ? std::max(seconds, 1e-6f) : 1.0f;
}

void SplineTrackAnimation::setNormalizedTime(float t) {
    normalizedTime_ = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

void SplineTrackAnimation::update(float dt) {
    // Written as a negation so that a NaN step is refused too.
    if (!playing_ || !(dt > 0.0f)) return;
    float t = normalizedTime_ + dt / duration_;
    if (t >= 1.0f) {
        if (loop_) {
            // Keeps the overshoot: 0.9 plus 0.5 s of a 2 s track is 1.15, which wraps to 0.15.
            t = std::fmod(t, 1.0f);
        } else {
            t = 1.0f;
            playing_ = false;
        }
    }
    normalizedTime_ = t;
}

TrackPose SplineTrackAnimation::evaluate(const Path& track) const {
    const float d = normalizedTime_ * track.length();
    return {track.pointAtDistance(d, EndOfPathInstruction::Stop),
            track.rotationAtDistance(d, EndOfPathInstruction::Stop)};
}

}  // namespace engine
