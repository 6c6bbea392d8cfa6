#pragma once
// World parts that come later (turret pads, the guide arrow): the calls the
// areas and the world controller make on them. Absent ones are skipped.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

// A turret pad (`TurretUnlockController`).
class TurretPadLink {
public:
    virtual ~TurretPadLink() = default;
    virtual void TurnAreaOn() = 0;
    virtual void TurnAreaOff() = 0;
    // Whether the area, showing its children again, must leave this one
    // hidden (a paid pad, a turret its pad keeps hidden).
    virtual bool KeepsHidden(const engine::GameObject& /*child*/) const { return false; }
};

// The guide arrow (`NavigationController`).
class NavigationControllerLink {
public:
    virtual ~NavigationControllerLink() = default;
    virtual void SetTarget(const glm::vec3& position) = 0;
    virtual void SetVisible(bool visible) = 0;
};
