#pragma once
// The level floor of a scene: while enabled, the physics world's ground
// plane sits at `height`, and falling bodies come to rest on it.
#include "engine/component.h"

namespace engine {

class GroundPlane : public ComponentOf<GroundPlane> {
public:
    float height = 0.0f;

    // Authored: "height".
    static void describeFields(ComponentFields<GroundPlane>& fields) { fields.field("height", &GroundPlane::height); }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
