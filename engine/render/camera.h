#pragma once
// A camera as the renderer and the game's screen-point code both need it.
// Screen coordinates are framebuffer pixels with the origin at the top left,
// the same space as the canvas and the pointer.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {

enum class Projection : std::int32_t { Perspective = 0, Orthographic = 1 };

struct Camera {
    Projection projection = Projection::Perspective;
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // identity looks along +Z with +Y up
    float fieldOfView = 40.0f;                   // vertical, degrees
    float orthographicSize = 20.0f;              // half the visible height, world units
    float nearClip = 0.3f;
    float farClip = 500.0f;
    glm::vec2 viewportSize{1280.0f, 720.0f};    // pixels

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    // Turns the camera to look at a point (keeps position).
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    // Sets rotation from Euler angles in degrees (pitch about X, yaw about Y, roll about Z).
    void setEulerDegrees(glm::vec3 euler);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;  // OpenGL clip space (-1..1 depth)
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // x, y in pixels (top-left origin), z = distance along the view axis;
    // z <= 0 means the point is behind the camera.
    glm::vec3 worldToScreen(glm::vec3 world) const;
    // The point at `distance` along the view axis under the given pixel.
    glm::vec3 screenToWorld(glm::vec2 screen, float distance) const;
    // The ray under a pixel, as origin and unit direction.
    void screenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
    // Where the ray under a pixel meets the horizontal plane y = height.
    std::optional<glm::vec3> screenToPlane(glm::vec2 screen, float height = 0.0f) const;
};

// The game's top-down three-quarter view: the camera sits at (xOffset, height,
// zOffset) from the target and looks down at it.
Camera makeThreeQuarterCamera(glm::vec3 target, float height, float xOffset, float zOffset, glm::vec2 viewport,
                              float fieldOfView = 40.0f);

}  // namespace engine
