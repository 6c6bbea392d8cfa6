/*
 * Turns labels towards a camera and spins a model, by itself and by pointer drags.
 */
#include "game/combat/camera_facing.h"

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/rotation.h"
#include "game/combat/camera_follow.h"

void UILookAtCamera::start() {
    if (const CameraFollow* main = CameraFollow::GetInstance()) cam = main->gameObject();
    // Copies the camera's orientation, whereas lateUpdate looks along the line from the camera to
    // the label.
    if (const engine::GameObject* c = cam.get())
        transform().setRotation(engine::lookRotation(c->transform().forward(), c->transform().up()));
}

void UILookAtCamera::lateUpdate() {
    if (!canLookContanstly) return;
    const engine::GameObject* c = cam.get();
    if (!c) return;
    const glm::vec3 along = transform().position() - c->transform().position();
    // Closer than 0.0001 units the direction has no usable length to normalise.
    if (glm::dot(along, along) < 1e-8f) return;
    transform().setRotation(engine::lookRotation(glm::normalize(along), c->transform().up()));
}

void DragRotateY::update() {
    transform().rotateLocal(engine::eulerDegrees(0.0f, autoRotationSpeed * engine().time().unscaledDeltaTime(), 0.0f));
}

void DragRotateY::OnDrag(float pointerX) {
    // Dragging 10 pixels to the right at 0.2 turns the model by -2 degrees.
    transform().rotateLocal(engine::eulerDegrees(0.0f, -rotationSpeed * (pointerX - previousMousePositionX), 0.0f));
    previousMousePositionX = pointerX;
}
