/*
 * Bakes authored local points into a world-space curve using the object's current pose, so a later
 * move of the object shows in the curve only after another rebuild.
 */
#include "engine/path_component.h"

#include "engine/authored_fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

void PathComponent::describeFields(ComponentFields<PathComponent>& fields) {
    // Written straight into the members: awake builds the curve from them.
    fields.field("localPoints", &PathComponent::localPoints_).field("closed", &PathComponent::closed_);
}

void PathComponent::setLocalPoints(std::vector<glm::vec3> points, bool closed) {
    localPoints_ = std::move(points);
    closed_ = closed;
    rebuild();
}

void PathComponent::rebuild() {
    std::vector<glm::vec3> world;
    world.reserve(localPoints_.size());
    for (const auto& p : localPoints_) world.push_back(transform().transformPoint(p));
    path_.setAnchors(std::move(world), closed_);
}

Path::ListenerId PathComponent::addEditedListener(const Component& subscriber, std::function<void()> listener) {
    // The wrapper holds a ComponentRef and looks it up at each notice; a destroyed subscriber is
    // skipped, while its entry stays listed until removed.
    return path_.addEditedListener([ref = ComponentRef(&subscriber), listener = std::move(listener)] {
        if (ref.get() != nullptr) listener();
    });
}

}  // namespace engine
