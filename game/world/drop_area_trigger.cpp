/*
 * Links an item dropper's colliders to a building's drop pad, and sets the pad's amount text and
 * full icon. An entry is accepted only if the dropper holds the required item and the building is
 * not locked; hasEntered remembers this, so an exit is passed on only after an accepted entry.
 */
#include "game/world/drop_area_trigger.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/links/hero_links.h"
#include "game/world/building.h"
#include "game/world/building_area.h"

// A trigger without a pad or building counts as not locked, and so does the DEPENDENT_LOCKED
// state.
bool DropAreaTrigger::BuildingIsLocked() const {
    const BuildingArea* pad = buildingArea.get();
    const Building* building = pad ? pad->GetParentBuilding() : nullptr;
    return building && building->GetBuildingUnlockState() == BUILDING_UNLOCK_STATE::LOCKED;
}

namespace {
// The collider's own object is asked first, then the body it is attached to, since a collider may
// sit on a child object.
ItemDropperLink* DropperOf(const engine::Collider& collider) {
    if (auto* dropper = collider.gameObject().getComponent<ItemDropperLink>()) return dropper;
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject().getComponent<ItemDropperLink>() : nullptr;
}
}  // namespace

void DropAreaTrigger::onTriggerEnter(engine::Collider& other) {
    if (ItemDropperLink* dropper = DropperOf(other)) OnDropperEnter(*dropper);
}

void DropAreaTrigger::onTriggerExit(engine::Collider& other) {
    if (ItemDropperLink* dropper = DropperOf(other)) OnDropperExit(*dropper);
}

void DropAreaTrigger::OnDropperEnter(ItemDropperLink& dropper) {
    if (!dropper.HoldsItemOf(requiredSource) || BuildingIsLocked()) return;
    hasEntered = true;
    dropper.OnDropAreaEntered(*this);
}

// The held item is not checked again here: a dropper that emptied its load on the pad must still
// be told it left.
void DropAreaTrigger::OnDropperExit(ItemDropperLink& dropper) {
    if (!hasEntered || BuildingIsLocked()) return;
    hasEntered = false;
    dropper.OnDropAreaExit(*this);
    BuildingArea* pad = buildingArea.get();
    if (Building* building = pad ? pad->GetParentBuilding() : nullptr) building->OnExitDropArea(BUILDING_AREA_TYPE::DROP_AREA);
}

void DropAreaTrigger::SetAmountTxt(std::string txt) {
    if (WorldLabel* label = amountText.get()) label->SetText(std::move(txt));
}

void DropAreaTrigger::ShowMaxIcon() {
    if (engine::GameObject* icon = maxIcon.get()) icon->setActive(true);
}

void DropAreaTrigger::HideMaxIcon() {
    if (engine::GameObject* icon = maxIcon.get(); icon && icon->activeSelf()) icon->setActive(false);
}
