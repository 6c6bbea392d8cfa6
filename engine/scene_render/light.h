#pragma once
// The scene's sun: a directional light shining along its object's forward
// axis. The first enabled one lights the frame; without one the frame keeps
// its default light.
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/scene_render/component_registry.h"

namespace engine {

class Light : public ComponentOf<Light> {
public:
    Light() = default;
    Light(const Light& other)
        : ComponentOf<Light>(other), color(other.color), intensity(other.intensity), ambient(other.ambient) {}

    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.36f, 0.38f, 0.45f};

    void onEnable() override;
    void onDisable() override;

private:
    template <class> friend class ComponentRegistry;
    std::int32_t registrySlot_ = -1;
};

}  // namespace engine
