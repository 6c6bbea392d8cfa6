#include "engine/spline_track_component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

void SplineTrackComponent::update() { animation.update(engine().time().deltaTime()); }

void SplineTrackComponent::applyPose() {
    const PathComponent* path = track.get();
    if (path == nullptr) return;
    const TrackPose pose = animation.evaluate(path->path());
    transform().setPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace engine
