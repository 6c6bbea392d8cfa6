#include "engine/spline_track_component.h"

#include "engine/authored_fields.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

void SplineTrackComponent::describeFields(ComponentFields<SplineTrackComponent>& fields) {
    using Self = SplineTrackComponent;
    const SplineTrackAnimation initial;
    fields.field("track", &Self::track)
        .property<float>("duration", [](Self& c, float v) { c.animation.setDuration(v); }, initial.duration())
        .property<float>("normalizedTime", [](Self& c, float v) { c.animation.setNormalizedTime(v); },
                         initial.normalizedTime())
        .property<bool>("loop", [](Self& c, bool v) { c.animation.setLoops(v); }, initial.loops())
        .property<bool>("playing", [](Self& c, bool v) { v ? c.animation.play() : c.animation.pause(); },
                        initial.isPlaying());
}

void SplineTrackComponent::update() { animation.update(engine().time().deltaTime()); }

void SplineTrackComponent::applyPose() {
    const PathComponent* path = track.get();
    if (path == nullptr) return;
    const TrackPose pose = animation.evaluate(path->path());
    transform().setPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace engine
