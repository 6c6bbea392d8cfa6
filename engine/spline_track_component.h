#pragma once
// Moves its object along a track (a PathComponent) by a track animation.
// The pose is written after the tweens of the frame, so a tween of the
// normalised time (the payload's drive) shows in the same frame.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/path_component.h"
#include "engine/spline_track.h"

namespace engine {

template <class T> class ComponentFields;

class SplineTrackComponent : public ComponentOf<SplineTrackComponent> {
public:
    Handle<PathComponent> track;
    SplineTrackAnimation animation;

    void update() override;
    void lateUpdate() override { applyPose(); }
    // Places the object at the animation's current time now.
    void applyPose();

    // Authored: "track" (a PathComponent), "duration", "normalizedTime",
    // "loop", "playing".
    static void describeFields(ComponentFields<SplineTrackComponent>& fields);
};

}  // namespace engine
