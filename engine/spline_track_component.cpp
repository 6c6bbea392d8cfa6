/*
 * Connects a track animation to an object: update() moves the animation's time and the late update
 * writes the resulting pose to the transform. Anything that sets the time between the two is
 * therefore seen in the same frame.
 */
#include "engine/spline_track_component.h"

#include "engine/authored_fields.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

void SplineTrackComponent::describeFields(ComponentFields<SplineTrackComponent>& fields) {
    using Self = SplineTrackComponent;
    // Duration before the time: setting the time reads the duration.
    fields.field("track", &Self::track)
        .property<float>("duration", [](const Self& c) { return c.animation.duration(); },
                         [](Self& c, float v) { c.animation.setDuration(v); })
        .property<float>("normalizedTime", [](const Self& c) { return c.animation.normalizedTime(); },
                         [](Self& c, float v) { c.animation.setNormalizedTime(v); })
        .property<bool>("loop", [](const Self& c) { return c.animation.loops(); },
                        [](Self& c, bool v) { c.animation.setLoops(v); })
        .property<bool>("playing", [](const Self& c) { return c.animation.isPlaying(); },
                        [](Self& c, bool v) { v ? c.animation.play() : c.animation.pause(); });
}

// Does nothing while the animation is paused, which leaves the time free for outside code to
// drive.
void SplineTrackComponent::update() { animation.update(engine().time().deltaTime()); }

void SplineTrackComponent::applyPose() {
    const PathComponent* path = track.get();
    // Without a track the object stays where it is, though a playing animation's time still runs
    // on.
    if (path == nullptr) return;
    const TrackPose pose = animation.evaluate(path->path());
    // Overwrites position and rotation each late update, even when paused, so other moves of the
    // object do not last while a track is set.
    transform().setPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace engine
