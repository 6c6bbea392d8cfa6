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

namespace engine {
class Collider;
}

class Area;
class Building;

// The tag of the hero's object: the pads react to colliders carrying it.
inline constexpr const char* kPlayerTag = "Player";

// Whether a collider belongs to the hero: its object, or the object of the
// body it rides on, carries the tag "Player".
bool IsPlayerCollider(const engine::Collider& collider);

// The hero's colliders standing on a pad. The hero may carry several; one
// that stops taking part without an exit (the hero died or was pooled) no
// longer counts.
class PadPresence {
public:
    // A hero collider came on; true when it is the first.
    bool Enter(engine::Collider& collider);
    // A collider went off; true when it was the hero's last.
    bool Exit(engine::Collider& collider);
    bool Any() const;

private:
    void ForgetGone();
    std::vector<engine::Handle<engine::Collider>> colliders_;
};

struct AreaTextsByItem {
    ITEM_TYPE itemType = ITEM_TYPE::COIN;
    engine::Handle<WorldLabel> amountText;

    static constexpr const char* recordName = "AreaTextsByItem";
    template <class F> static void describeFields(F& f) {
        f.field("itemType", &AreaTextsByItem::itemType).field("amountText", &AreaTextsByItem::amountText);
    }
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
    static void describeFields(engine::ComponentFields<BuildingArea>& f) { describePadFields(f); }
    // The fields of every pad type (the toxic border declares them too);
    // defined for BuildingArea and ToxicArea in building_area.cpp, where the
    // types its references name are complete.
    template <class T> static void describePadFields(engine::ComponentFields<T>& f);
    // The label of the first entry of that item kind (none without one), and
    // setting it (in place when there is an entry, else a new entry).
    engine::Handle<WorldLabel> LabelFor(ITEM_TYPE kind) const;
    void SetLabelFor(ITEM_TYPE kind, engine::Handle<WorldLabel> label);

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
    // The physics bridge's trigger calls: a hero collider coming onto the
    // pad runs OnPlayerEnter, the last one leaving OnPlayerExit (the hero may
    // carry several colliders; one that stops taking part without an exit,
    // when the hero dies or is pooled, no longer counts).
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // The border's pulse as the hero comes on and goes off.
    void OnPlayerEnter();
    void OnPlayerExit();
    bool IsPlayerOnPad() const;
    // Whether the pad's state keeps it shown: false once it was switched off
    // (or shrunk away when its fight began) and not switched on since.
    bool IsSwitchedOn() const { return switchedOn; }

    BUILDING_AREA_TYPE GetBuildingAreaType() const { return areaType; }
    Building* GetParentBuilding() const { return parentBuilding.get(); }

private:
    void StartFight();
    PadPresence presence_;
    bool switchedOn = true;
    void setBorderActive(bool active);
};
