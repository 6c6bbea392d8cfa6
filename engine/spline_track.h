#pragma once
// A track animation along a path: the payload's ride between areas. Time
// is kept normalised (0 start of the track, 1 its end); a track position
// in seconds is normalised by dividing by the duration. The animation
// moves at constant speed along the curve, so equal times are equal
// distances.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/path.h"

namespace engine {

struct TrackPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class SplineTrackAnimation {
public:
    SplineTrackAnimation() = default;
    explicit SplineTrackAnimation(float duration) { setDuration(duration); }

    // Seconds for the whole track; at least a tiny positive value so a
    // division by it is always defined.
    float duration() const { return duration_; }
    void setDuration(float seconds);

    // Clamped to [0, 1] (a tween overshooting with a back ease stays on the track).
    float normalizedTime() const { return normalizedTime_; }
    void setNormalizedTime(float t);
    float elapsedTime() const { return normalizedTime_ * duration_; }
    void setElapsedTime(float seconds) { setNormalizedTime(seconds / duration_); }

    // Self-driven playback (the payload drives the time with a tween instead).
    bool isPlaying() const { return playing_; }
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    void restart() { normalizedTime_ = 0.0f; playing_ = true; }
    bool loops() const { return loop_; }
    void setLoops(bool loop) { loop_ = loop; }
    // Advances by dt seconds while playing; without looping it stops at the end.
    void update(float dt);

    // Where the animated object stands on `track` at the current time.
    TrackPose evaluate(const Path& track) const;

private:
    float duration_ = 1.0f;
    float normalizedTime_ = 0.0f;
    bool playing_ = false;
    bool loop_ = false;
};

}  // namespace engine
