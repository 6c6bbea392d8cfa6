#pragma once
// World-space labels that face the camera, and a showcase model that spins
// and can be turned by dragging.
#include "engine/component.h"
#include "engine/handle.h"

class UILookAtCamera : public engine::ComponentOf<UILookAtCamera> {
public:
    engine::ObjectHandle cam;  // the main camera, found on the first frame
    bool canLookContanstly = true;

    static void describeFields(engine::ComponentFields<UILookAtCamera>& f) {
        f.field("cam", &UILookAtCamera::cam).field("canLookContanstly", &UILookAtCamera::canLookContanstly);
    }
    void start() override;
    void lateUpdate() override;
};

class DragRotateY : public engine::ComponentOf<DragRotateY> {
public:
    float autoRotationSpeed = 20.0f;  // degrees per second, unscaled time
    float rotationSpeed = 0.2f;       // degrees per pixel dragged
    float previousMousePositionX = 0.0f;

    void update() override;
    // The pointer went down on the model's collider.
    void OnPointerDown(float pointerX) { previousMousePositionX = pointerX; }
    // One drag event of the pointer on the model's collider.
    void OnDrag(float pointerX);
};
