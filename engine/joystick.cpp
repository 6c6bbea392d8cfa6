/*
 * Turns one captured pointer, or direct input, into a steering vector inside the unit disc. A
 * press captures the pointer and places the base, drags are measured from that base, and release
 * or reset returns it to rest. Both inputs are stored raw; the dead zone applies only when axes()
 * is read.
 */
#include "engine/joystick.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec2 clampToUnitDisc(glm::vec2 v) {
    // A NaN length fails the test below and infinity divided by itself is NaN, so either counts as
    // no input.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return glm::vec2{0.0f};
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

Joystick::Joystick(Settings settings) : settings_(settings), baseCentre_(settings.restCentre) {
    // dragTo divides by the radius, so it must stay above zero.
    settings_.radius = std::max(settings_.radius, 1e-3f);
    settings_.deadZone = std::clamp(settings_.deadZone, 0.0f, 0.999f);
}

bool Joystick::insideArea(glm::vec2 p) const {
    return p.x >= settings_.areaMin.x && p.x <= settings_.areaMax.x && p.y >= settings_.areaMin.y &&
           p.y <= settings_.areaMax.y;
}

bool Joystick::pointerDown(std::int32_t pointerId, glm::vec2 position) {
    if (!shown_ || dragPointer_ || !insideArea(position)) return false;
    dragPointer_ = pointerId;
    // Must precede dragTo, which measures from the base. A floating base starts at zero axes; a
    // fixed one pressed 50 units right of centre with radius 100 starts at x = 0.5.
    baseCentre_ = settings_.floating ? position : settings_.restCentre;
    dragTo(position);
    return true;
}

void Joystick::pointerDrag(std::int32_t pointerId, glm::vec2 position) {
    if (dragPointer_ == pointerId) dragTo(position);
}

void Joystick::pointerUp(std::int32_t pointerId) {
    if (dragPointer_ != pointerId) return;
    dragPointer_.reset();
    dragAxes_ = glm::vec2{0.0f};
    baseCentre_ = settings_.restCentre;
}

void Joystick::dragTo(glm::vec2 position) {
    // Outside the area still steers: only the start must be inside.
    dragAxes_ = clampToUnitDisc((position - baseCentre_) / settings_.radius);
}

void Joystick::setDirectInput(glm::vec2 axes) { directAxes_ = clampToUnitDisc(axes); }

void Joystick::reset() {
    dragPointer_.reset();
    dragAxes_ = glm::vec2{0.0f};
    directAxes_ = glm::vec2{0.0f};
    baseCentre_ = settings_.restCentre;
}

void Joystick::setShown(bool shown) {
    if (!shown) reset();
    shown_ = shown;
}

glm::vec2 Joystick::axes() const {
    if (!shown_) return glm::vec2{0.0f};
    const glm::vec2 v = dragPointer_ ? dragAxes_ : directAxes_;
    return glm::length(v) <= settings_.deadZone ? glm::vec2{0.0f} : v;
}

glm::vec2 Joystick::handlePosition() const {
    // Uses the raw drag, so the handle moves even inside the dead zone, and direct input does not
    // move it.
    return baseCentre_ + (dragPointer_ ? dragAxes_ : glm::vec2{0.0f}) * settings_.radius;
}

}  // namespace engine
