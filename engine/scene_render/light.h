#pragma once
// The scene's sun: a directional light shining along its object's forward
// axis, and the backdrop it lights (sky colour, the ground grid under the
// world). The first enabled one lights the frame; without one the frame has
// the default light and backdrop.
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

class Light : public GatheredComponent<Light> {
public:
    Light() = default;
    // The renderer's slot stays the original's; the fields come from the
    // declared list.
    Light(const Light& other) : GatheredComponent<Light>(other) {}

    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.36f, 0.38f, 0.45f};
    // The backdrop; the defaults are the frame's own.
    glm::vec3 sky{0.53f, 0.66f, 0.78f};
    glm::vec3 groundColor{0.36f, 0.42f, 0.34f};
    glm::vec3 groundLineColor{0.30f, 0.35f, 0.29f};
    float groundExtent = 200.0f;  // half size of the ground square round the origin

    // Authored: "color", "intensity", "ambient", "sky", "groundColor",
    // "groundLineColor" (linear RGB), "groundExtent".
    static void describeFields(ComponentFields<Light>& fields) {
        fields.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
        fields.field("sky", &Light::sky).field("groundColor", &Light::groundColor).field("groundLineColor", &Light::groundLineColor);
        fields.field("groundExtent", &Light::groundExtent);
    }

private:
};

}  // namespace engine
