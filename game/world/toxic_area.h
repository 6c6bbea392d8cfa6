#pragma once
// The toxic border of a locked area: a pad-shaped trigger across the area's
// entrance whose forward axis points into the area. The hero's trigger
// handling asks on which side it left the border to tell whether it entered
// the toxic ground or left it.
#include <glm/vec3.hpp>

#include "game/world/building_area.h"

class Area;

// What the hero's health and trigger handling ask of a toxic zone.
class IToxicArea {
public:
    virtual ~IToxicArea() = default;
    virtual Area* GetParentArea() const = 0;
};

enum class ToxicBorderSide { Outside = -1, OnBorder = 0, Inside = 1 };

class ToxicArea : public engine::ComponentOf<ToxicArea, BuildingArea>, public IToxicArea {
public:
    ToxicArea() { areaType = BUILDING_AREA_TYPE::TOXIC_AREA; }
    static void describeFields(engine::ComponentFields<ToxicArea>& f) { describePadFields(f); }

    Area* GetParentArea() const override { return parentArea.get(); }

    // Distance of a point in front of the border along its forward axis
    // (positive: inside the area, negative: on the way out).
    float SignedDistance(const glm::vec3& point) const;
    ToxicBorderSide SideOf(const glm::vec3& point) const;
    // Leaving the border trigger at `exitPoint`: true when the hero went
    // into the area, false when it went back out (a point on the border
    // itself counts as going out: the hero stays safe when in doubt).
    bool EntersAreaOnExitAt(const glm::vec3& exitPoint) const { return SideOf(exitPoint) == ToxicBorderSide::Inside; }
    // Whether a point is on toxic ground behind this border: on the inner
    // side while the guarded area is still toxic.
    bool IsToxicAt(const glm::vec3& point) const;
};
