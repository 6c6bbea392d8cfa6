/*
 * Derives a sprite's quad matrix and its bounds from the object's transform, the size and the
 * flips.
 */
#include "engine/scene_render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

glm::mat4 SpriteRenderer::worldMatrix() const {
    // A flip is a negative scale, mirroring the quad about its own centre.
    const glm::vec3 scale(size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1.0f);
    return glm::scale(transform().localToWorldMatrix(), scale);
}

Bounds SpriteRenderer::bounds() const {
    const glm::mat4 flat = glm::scale(worldMatrix(), glm::vec3(1.0f, 1.0f, 0.0f));
    return Bounds::ofUnitBox(flat);
}


}  // namespace engine
