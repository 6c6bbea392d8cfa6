#pragma once
// A camera in the world: the lens (projection, field of view, orthographic
// size) on an object whose transform places it. The renderer reads the
// view through ViewCamera(); the game's camera code writes the lens.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/render/camera.h"

class WorldCamera : public engine::ComponentOf<WorldCamera> {
public:
    engine::Camera lens;

    // The lens placed at the object's world pose.
    engine::Camera ViewCamera(glm::vec2 viewport) const;
};
