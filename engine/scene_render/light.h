#pragma once
// The scene's sun: a directional light shining along its object's forward
// axis. The first enabled one lights the frame; without one the frame keeps
// its default light.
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


    // Authored: "color", "intensity", "ambient" (linear RGB).
    static void describeFields(ComponentFields<Light>& fields) {
        fields.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
    }

private:
};

}  // namespace engine
