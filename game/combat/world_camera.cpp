/*
 * Copies the lens and sets the object's pose and the given viewport on the copy, so the stored
 * lens stays unchanged.
 */
#include "game/combat/world_camera.h"

#include "engine/transform.h"

engine::Camera WorldCamera::ViewCamera(glm::vec2 viewport) const {
    engine::Camera view = lens;
    view.position = transform().position();
    view.rotation = transform().rotation();
    view.viewportSize = viewport;
    return view;
}
