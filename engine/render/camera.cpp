/*
 * Turns a position and rotation into view and projection matrices, and maps between world points
 * and framebuffer pixels. worldToScreen() goes through both matrices, while screenRay() rebuilds
 * the opposite path from the axes, field of view and aspect, so a change to one must be matched in
 * the other. screenToWorld() and screenToPlane() both start from that ray.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::vec3 Camera::forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Camera::up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
// Left-handed like the game's world: +X is to the right when looking along +Z with +Y up.
glm::vec3 Camera::right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }

void Camera::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 f = target - position;
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // When looking nearly along worldUp, the cross product below would collapse, so +Z steps in:
    // straight down gives right = +X and up = +Z.
    glm::vec3 upHint = std::abs(glm::dot(f, glm::normalize(worldUp))) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : worldUp;
    // Columns: right, up, forward (left-handed basis: right = up x forward).
    glm::vec3 r = glm::normalize(glm::cross(upHint, f));
    glm::vec3 u = glm::cross(f, r);
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

void Camera::setEulerDegrees(glm::vec3 euler) {
    // Yaw, then pitch, then roll, applied to the forward +Z axis.
    glm::quat yaw = glm::angleAxis(glm::radians(euler.y), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::quat pitch = glm::angleAxis(glm::radians(euler.x), glm::vec3(1.0f, 0.0f, 0.0f));
    glm::quat roll = glm::angleAxis(glm::radians(euler.z), glm::vec3(0.0f, 0.0f, 1.0f));
    // The rightmost factor acts first, and positive pitch tips the view down: euler.x = 90 turns
    // +Z to -Y.
    rotation = yaw * pitch * roll;
}

glm::mat4 Camera::viewMatrix() const {
    // World -> camera space where the camera looks along -Z (OpenGL), so the
    // game's +Z forward is flipped and +X stays to the right.
    glm::vec3 r = right(), u = up(), f = forward();
    glm::mat4 view(1.0f);
    // glm indexes column first, so each line here fills a row. Right, up and -forward form a
    // mirroring basis (determinant -1), which reverses triangle winding.
    view[0][0] = r.x;  view[1][0] = r.y;  view[2][0] = r.z;
    view[0][1] = u.x;  view[1][1] = u.y;  view[2][1] = u.z;
    view[0][2] = -f.x; view[1][2] = -f.y; view[2][2] = -f.z;
    view[3][0] = -glm::dot(r, position);
    view[3][1] = -glm::dot(u, position);
    view[3][2] = glm::dot(f, position);
    return view;
}

glm::mat4 Camera::projectionMatrix() const {
    float aspect = viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
    if (projection == Projection::Orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::worldToScreen(glm::vec3 world) const {
    glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
    float depth = glm::dot(world - position, forward());
    float w = projection == Projection::Orthographic ? 1.0f : clip.w;
    // In the camera's own plane w reaches zero, and this keeps the division finite. Behind it w is
    // negative and x, y come out mirrored, so callers must check z.
    if (std::abs(w) < 1e-8f) w = 1e-8f;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * viewportSize.x, (0.5f - ndc.y * 0.5f) * viewportSize.y, depth};
}

void Camera::screenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    float aspect = viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
    float nx = screen.x / viewportSize.x * 2.0f - 1.0f;
    float ny = 1.0f - screen.y / viewportSize.y * 2.0f;
    if (projection == Projection::Orthographic) {
        origin = position + right() * (nx * orthographicSize * aspect) + up() * (ny * orthographicSize);
        direction = forward();
        return;
    }
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    origin = position;
    direction = glm::normalize(forward() + right() * (nx * t * aspect) + up() * (ny * t));
}

glm::vec3 Camera::screenToWorld(glm::vec2 screen, float distance) const {
    glm::vec3 origin, direction;
    screenRay(screen, origin, direction);
    // distance runs along the view axis, so a slanted ray needs more length: along = 0.8 and
    // distance = 8 give 10 units.
    float along = glm::dot(direction, forward());
    return origin + direction * (distance / along);
}

std::optional<glm::vec3> Camera::screenToPlane(glm::vec2 screen, float height) const {
    glm::vec3 origin, direction;
    screenRay(screen, origin, direction);
    if (std::abs(direction.y) < 1e-6f) return std::nullopt;
    float t = (height - origin.y) / direction.y;
    if (t < 0.0f) return std::nullopt;
    return origin + direction * t;
}

Camera makeThreeQuarterCamera(glm::vec3 target, float height, float xOffset, float zOffset, glm::vec2 viewport,
                              float fieldOfView) {
    Camera cam;
    cam.viewportSize = viewport;
    cam.fieldOfView = fieldOfView;
    // height is the world y itself, not an offset: target.y = 2 and height = 10 put the camera 8
    // above the target.
    cam.position = {target.x + xOffset, height, target.z + zOffset};
    cam.lookAt(target);
    return cam;
}

}  // namespace engine
