#pragma once
// A fading ribbon behind a moving object (a projectile, a thrown grenade):
// while emitting it drops a point whenever the object has moved
// `minVertexDistance`, and every point lives `time` seconds. Drawn as a line.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

template <class> class ComponentFields;

class TrailRenderer : public GatheredComponent<TrailRenderer> {
public:
    TrailRenderer() = default;
    // A copy starts without points (the original's ribbon stays where it
    // was drawn) and outside the renderer's list; the fields come from the
    // declared list.
    TrailRenderer(const TrailRenderer& other) : GatheredComponent<TrailRenderer>(other) {}

    float time = 0.3f;  // seconds a point lives
    float width = 0.1f;
    glm::vec4 color{1.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Drops every point (a pooled projectile fired again starts a fresh trail).
    void clear() { points_.clear(); }
    struct Point {
        glm::vec3 position;
        float age;
    };
    const std::vector<Point>& points() const { return points_; }
    std::vector<glm::vec3> linePoints() const;

    // The render gather system calls it each frame.
    void simulate(float dt);

    void onDisable() override;

    // Authored: time, width, color, minVertexDistance, emitting.
    static void describeFields(ComponentFields<TrailRenderer>& f);


private:
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
