#pragma once
// A path placed in a scene: the authored points are in the object's local
// space, the queries answer in world space. Guide paths for units and the
// payload's track are these.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/path.h"

namespace engine {

template <class T> class ComponentFields;

class PathComponent : public ComponentOf<PathComponent> {
public:
    PathComponent() = default;
    PathComponent(std::vector<glm::vec3> localPoints, bool closed) : localPoints_(std::move(localPoints)), closed_(closed) {}

    // The curve in world space, built from the object's pose at the last
    // rebuild (creation, setLocalPoints, rebuild()).
    const Path& path() const { return path_; }

    void awake() override { rebuild(); }

    const std::vector<glm::vec3>& localPoints() const { return localPoints_; }
    // Replaces the points and raises the edited notice.
    void setLocalPoints(std::vector<glm::vec3> points, bool closed);
    // Rebuilds from the current pose (after the object was moved) and
    // raises the edited notice.
    void rebuild();

    // A listener tied to `subscriber`: never called once it is destroyed.
    Path::ListenerId addEditedListener(const Component& subscriber, std::function<void()> listener);
    void removeEditedListener(Path::ListenerId id) { path_.removeEditedListener(id); }

    // Authored: "localPoints" (list of vec3), "closed".
    static void describeFields(ComponentFields<PathComponent>& fields);

private:
    std::vector<glm::vec3> localPoints_;
    bool closed_ = false;
    Path path_;
};

template <> struct EnumFieldName<EndOfPathInstruction> { static constexpr std::string_view name = "EndOfPathInstruction"; };

}  // namespace engine
