#pragma once
// World parts that come later (turret pads, the guide arrow): the calls the
// areas and the world controller make on them. Absent ones are skipped.
#include <glm/vec3.hpp>

// A turret pad (`TurretUnlockController`).
class TurretPadLink {
public:
    virtual ~TurretPadLink() = default;
    virtual void TurnAreaOn() = 0;
    virtual void TurnAreaOff() = 0;
};

// The guide arrow (`NavigationController`).
class NavigationControllerLink {
public:
    virtual ~NavigationControllerLink() = default;
    virtual void SetTarget(const glm::vec3& position) = 0;
    virtual void SetVisible(bool visible) = 0;
};
