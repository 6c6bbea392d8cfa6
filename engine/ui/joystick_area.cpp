/*
 * Drives a joystick component from UI pointer events and direct axes, in canvas units. syncArea
 * turns the element's rectangle and the tuning fields into stick settings; it runs before direct
 * input and before a press, so both act on the current layout. Presses, drags and releases then go
 * to the stick, and placeImages reads its result back.
 */
#include "engine/ui/joystick_area.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

JoystickComponent* JoystickArea::target() const {
    if (JoystickComponent* j = joystick.get()) return j;
    return getComponent<JoystickComponent>();
}

void JoystickArea::syncArea() {
    JoystickComponent* j = target();
    const RectTransform* rt = getComponent<RectTransform>();
    // Replacing the stick while it is dragged would drop the grab, so changed settings wait until
    // it is idle.
    if (!j || !rt || j->stick.isDragging()) return;
    const UiRect r = rt->canvasRect();
    Joystick::Settings s;
    s.areaMin = r.min;
    s.areaMax = r.max();
    s.restCentre = r.center() + restOffset;
    s.radius = radius;
    s.deadZone = deadZone;
    s.floating = floating;
    const Joystick::Settings& now = j->stick.settings();
    // Unchanged settings keep the existing stick, so the calls made each frame don't rebuild it.
    if (now.areaMin == s.areaMin && now.areaMax == s.areaMax && now.restCentre == s.restCentre &&
        now.radius == s.radius && now.deadZone == s.deadZone && now.floating == s.floating) {
        return;
    }
    // Joystick fixes its settings at construction; a fresh one keeps only the
    // shown state (the stick is idle here, so nothing else is lost).
    const bool shown = j->stick.isShown();
    j->stick = Joystick(s);
    j->stick.setShown(shown);
}

void JoystickArea::feedDirectInput(glm::vec2 axes) {
    syncArea();
    if (JoystickComponent* j = target()) j->stick.setDirectInput(axes);
}

void JoystickArea::placeImages() {
    const JoystickComponent* j = target();
    if (!j) return;
    if (RectTransform* b = baseImage.get()) b->setCanvasPosition(j->stick.baseCentre());
    if (RectTransform* k = knobImage.get()) k->setCanvasPosition(j->stick.handlePosition());
}

void JoystickArea::onEnable() { UiSystem::of(engine()).enlist(*this); }
void JoystickArea::onDisable() {
    // Unlike onEnable, this tolerates an engine that has no UI system.
    if (UiSystem* ui = engine().findSystem<UiSystem>()) ui->delist(*this);
}

void JoystickArea::onPointerDown(const PointerEvent& e) {
    syncArea();
    if (JoystickComponent* j = target()) j->stick.pointerDown(e.pointerId, e.canvasPosition);
}

void JoystickArea::onDrag(const PointerEvent& e) {
    if (JoystickComponent* j = target()) j->stick.pointerDrag(e.pointerId, e.canvasPosition);
}

void JoystickArea::onPointerUp(const PointerEvent& e) {
    if (JoystickComponent* j = target()) j->stick.pointerUp(e.pointerId);
}

}  // namespace engine
