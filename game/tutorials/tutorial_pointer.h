#pragma once
// A tutorial hand: an arrow kept over a UI target, and the dimmed screen's
// hole and highlight ring kept round that target. The target is an authored
// object, or a child of it found by path for screens that build their
// buttons in code ("Actions/Upgrade" under the weapon screen). It follows
// the target every frame, so a view still sliding in, a resized window or
// a portrait layout all point at the right place.
//
// The dim (an inverse-mask image under the hole) catches every tap outside
// the hole, so the player can only press what the hand points at. When the
// target cannot be found the dim lets every tap through: a tutorial that
// has lost its target must never lock the menu.
#include <string>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class TutorialPointer : public engine::ComponentOf<TutorialPointer> {
public:
    // Authored.
    engine::ObjectHandle target;
    std::string targetPath;
    // The arrow's place from the top centre of the target, canvas units.
    glm::vec2 offset{0.0f, 60.0f};
    // Shared by the step's hands: the hole (a Mask), the dim under it and
    // the ring that pulses round the target while the hint plays.
    engine::Handle<engine::RectTransform> hole;
    engine::Handle<engine::Image> dim;
    engine::Handle<engine::Image> ring;
    float holePadding = 14.0f;

    static void describeFields(engine::ComponentFields<TutorialPointer>& f);

    void onEnable() override;
    void lateUpdate() override;

    // The object pointed at (nullptr when missing or hidden).
    engine::GameObject* Target() const;
    void Retarget(engine::ObjectHandle newTarget, std::string path);
    void PointAt(const std::string& path) { Retarget(target, path); }
    // Places the hand, the hole and the ring now.
    void Follow();
};
