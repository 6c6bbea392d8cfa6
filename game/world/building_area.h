#pragma once
// A pad on the ground: a building's unlock, upgrade, drop or collect pad, or
// an area's toxic zone or attack pad. Unlock, upgrade and attack pads run a
// wait timer (the filling ring) before they call the hero back.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/core/enums.h"
#include "game/world/pad_visuals.h"

class Area;
class Building;

struct AreaTextsByItem {
    ITEM_TYPE itemType = ITEM_TYPE::COIN;
    engine::Handle<WorldLabel> amountText;
};

class BuildingArea : public engine::ComponentOf<BuildingArea> {
public:
    // Authored.
    BUILDING_AREA_TYPE areaType = BUILDING_AREA_TYPE::UNLOCK_AREA;
    engine::Handle<Building> parentBuilding;
    engine::ObjectHandle areaBorder;
    engine::Handle<WaitRing> waitTimeSlider;
    float waitTime = 1.0f;
    std::vector<AreaTextsByItem> areaTextsByItems;
    engine::Handle<Area> parentArea;
    // Run time.
    bool canStartTimer = false;
    float currentWaitTime = 0.0f;
    std::function<void()> OnWaitTimerEnded;
    glm::vec3 prevScale{1.0f};

    void awake() override;
    void update() override;
    void visitHandles(engine::HandleVisitor& v) override;

    void StartWaitTimer(std::function<void()> onWaitingEnd);
    void StopWaitTimerCall();
    // Stops the timer; on an attack pad this also starts the fight.
    void StopWaitTimer();
    // Pulses the border and shows max(amount, 0) on the item's label.
    void UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE itemType, std::int32_t amount);
    void DoItemDropEffect();
    void UpdateState(BUILDING_UNLOCK_STATE state);
    // The caller activates the pad object first.
    void TurnAreaOn();
    void TurnAreaOff();
    // The hero's trigger contact (the physics bridge calls these for the
    // collider tagged "Player").
    void OnPlayerEnter();
    void OnPlayerExit();

    BUILDING_AREA_TYPE GetBuildingAreaType() const { return areaType; }
    Building* GetParentBuilding() const { return parentBuilding.get(); }

private:
    void StartFight();
    void setBorderActive(bool active);
};
