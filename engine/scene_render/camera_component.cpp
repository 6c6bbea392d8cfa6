/*
 * Answers projection questions for a camera object by building a plain Camera value and passing
 * the call to it. Each conversion goes through camera(), which reads the transform, the fields and
 * the screen size afresh, so a moved object or a new screen size shows in the next call. main()
 * and ui() search the current Engine's gather system by role through withRole.
 */
#include "engine/scene_render/camera_component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"

namespace engine {

void CameraComponent::describeFields(ComponentFields<CameraComponent>& fields) {
    using Self = CameraComponent;
    // The copy constructor copies no member itself, so a new setting has to be listed here to be
    // carried over to a copy.
    fields.field("role", &Self::role)
        .property<bool>("orthographic", [](const Self& c) { return c.orthographic(); },
                        [](Self& c, bool ortho) { c.setOrthographic(ortho); })
        .field("fieldOfView", &Self::fieldOfView)
        .field("orthographicSize", &Self::orthographicSize)
        .field("nearClip", &Self::nearClip)
        .field("farClip", &Self::farClip);
}

Camera CameraComponent::camera() const {
    Camera c;
    c.projection = projection;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fieldOfView = fieldOfView;
    c.orthographicSize = orthographicSize;
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.viewportSize = Screen::size();
    return c;
}

glm::vec3 CameraComponent::worldToScreenPoint(const glm::vec3& world) const { return camera().worldToScreen(world); }

glm::vec3 CameraComponent::screenToWorldPoint(const glm::vec3& s) const {
    return camera().screenToWorld(glm::vec2(s.x, s.y), s.z);
}

void CameraComponent::screenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    camera().screenRay(screen, origin, direction);
}

std::optional<glm::vec3> CameraComponent::screenToPlane(glm::vec2 screen, float height) const {
    return camera().screenToPlane(screen, height);
}

CameraComponent* CameraComponent::withRole(CameraRole wanted) {
    Engine* e = Engine::current();
    // Null stands for no Engine, no gather system and no matching camera alike, so callers must
    // check the result.
    if (!e) return nullptr;
    auto* system = e->findSystem<RenderGatherSystem>();
    if (!system) return nullptr;
    return system->cameras().findFirst(*e, [&](const CameraComponent& c) { return c.role == wanted; });
}

CameraComponent* CameraComponent::main() { return withRole(CameraRole::Main); }
CameraComponent* CameraComponent::ui() { return withRole(CameraRole::Ui); }


}  // namespace engine
