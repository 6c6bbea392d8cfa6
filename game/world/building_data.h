#pragma once
// Authored records of a building: its tuning (BuildingData) and the visual
// pieces that appear level by level.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "game/world/required_item.h"
#include "game/core/enums.h"

struct BuildingData {
    std::int32_t buildingId = 0;
    BUILDING_TYPE buildingType = BUILDING_TYPE::GENERATOR;
    // The state of a building that has no saved state yet.
    BUILDING_UNLOCK_STATE currentState = BUILDING_UNLOCK_STATE::LOCKED;
    std::vector<RequiredItem> unlockItemsAmount;
    // The upgrade from level n is at index n - 1.
    std::vector<RequiredItemList> upgradeCosts;
    std::int32_t buildingMaxLevel = 4;
};

struct VisualObject {
    engine::ObjectHandle gameObject;
    // Stays shown at higher visual levels.
    bool willBeActiveOnUpgrade = true;
    VisualAnimationStyle visualAnimationStyle = VisualAnimationStyle::ScalingUpDown;
    // Remembered by code: the height and the scale the piece returns to.
    float yPos = 0.0f;
    glm::vec3 prevScale{1.0f};

    static constexpr const char* recordName = "VisualObject";
    template <class F> static void describeFields(F& f) {
        f.field("gameObject", &VisualObject::gameObject)
            .field("willBeActiveOnUpgrade", &VisualObject::willBeActiveOnUpgrade)
            .field("visualAnimationStyle", &VisualObject::visualAnimationStyle);
    }
};

struct BuildingLevelVisuals {
    std::vector<VisualObject> regularVisuals;
    std::vector<VisualObject> premiumVisuals;

    static constexpr const char* recordName = "BuildingLevelVisuals";
    template <class F> static void describeFields(F& f) {
        f.field("regularVisuals", &BuildingLevelVisuals::regularVisuals)
            .field("premiumVisuals", &BuildingLevelVisuals::premiumVisuals);
    }
};
