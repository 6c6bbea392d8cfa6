#pragma once
// A camera in the scene: its object's transform places it, the fields here
// shape its projection. The main camera draws the world; the UI camera is
// the one world-anchored interface (health bars) projects through. Both are
// found by role, so game code asks CameraComponent::main() rather than
// keeping a pointer.
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/render/camera.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

enum class CameraRole : std::int32_t { Main = 0, Ui, Other };

class CameraComponent : public GatheredComponent<CameraComponent> {
public:
    CameraComponent() = default;
    explicit CameraComponent(CameraRole r) : role(r) {}
    // The enabled-camera slot stays the original's; the fields come from
    // the declared list.
    CameraComponent(const CameraComponent& other) : GatheredComponent<CameraComponent>(other) {}

    CameraRole role = CameraRole::Main;
    Projection projection = Projection::Perspective;
    float fieldOfView = 40.0f;       // vertical, degrees
    float orthographicSize = 20.0f;  // half the visible height, world units
    float nearClip = 0.3f;
    float farClip = 500.0f;

    bool orthographic() const { return projection == Projection::Orthographic; }
    void setOrthographic(bool on) { projection = on ? Projection::Orthographic : Projection::Perspective; }

    // The projection as the renderer uses it: transform, fields and the
    // current Screen size.
    Camera camera() const;

    // Screen points are framebuffer pixels, origin top left; z is the
    // distance along the view axis (<= 0: behind the camera).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screenAndDistance) const;
    void screenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
    std::optional<glm::vec3> screenToPlane(glm::vec2 screen, float height = 0.0f) const;

    // The first enabled camera of the role in the current Engine (enable
    // order), or nullptr.
    static CameraComponent* main();
    static CameraComponent* ui();
    static CameraComponent* withRole(CameraRole role);


    // Authored: "role", "orthographic", "fieldOfView", "orthographicSize",
    // "nearClip", "farClip".
    static void describeFields(ComponentFields<CameraComponent>& fields);

private:
};

template <> struct EnumFieldName<CameraRole> { static constexpr std::string_view name = "CameraRole"; };

}  // namespace engine
