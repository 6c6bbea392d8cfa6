/*
 * Turns the hero's trigger contacts into calls on the Player and the AreaController. A force field
 * sets the safety flag on entry and clears it on exit. Other contacts are forwarded as
 * interactables, except that the exit from an object with a ToxicArea is settled here, by the side
 * the hero stands on at that moment. Domes and borders write the same flag, so the border branches
 * test it before changing it.
 */
#include "game/combat/player_trigger_interaction.h"

#include "engine/game_object.h"
#include "game/combat/player.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/generator.h"
#include "game/world/toxic_area.h"

namespace {
constexpr const char* kGeneratorForceField = "GeneratorForceField";

// A dome that already stands over the border (a generator opened in an
// earlier run) was entered before the border was crossed: its contact came
// first, so the border must not take the safety back.
bool insideAnOpenDome(const Area& area, const glm::vec3& point) {
    // Empty generator slots are skipped, and one dome around the point is enough.
    for (const auto& g : area.Generators())
        if (const Generator* generator = g.get(); generator && generator->IsInsideSafeDome(point)) return true;
    return false;
}
// The area calls come a frame after the contact.
constexpr float kNextFrame = 1e-4f;
}

void PlayerTriggerInteractionController::onTriggerEnter(engine::Collider& other) {
    Player* p = player.get();
    if (!p) return;
    if (other.gameObject().compareTag(kGeneratorForceField)) {
        p->SetSafetyFlag(true);
        p->OnPlayerOutOfToxicArea();
        return;
    }
    p->OnPlayerEnteredInteractableTrigger(other);
}

void PlayerTriggerInteractionController::onTriggerExit(engine::Collider& other) {
    Player* p = player.get();
    if (!p) return;
    if (other.gameObject().compareTag(kGeneratorForceField)) {
        p->SetSafetyFlag(false);
        p->ShowForceField();
        return;
    }
    ToxicArea* border = other.gameObject().getComponent<ToxicArea>();
    // Written on each exit other than a dome's, so leaving a plain interactable resets it to null.
    currentToxicArea = border;
    if (!border) {
        p->OnPlayerExitedInteractableTrigger(other);
        return;
    }
    Area* area = border->GetParentArea();
    const ToxicBorderSide side = border->SideOf(p->transform().position());
    const bool toxic = area && area->isAreaToxic;
    if (side == ToxicBorderSide::Outside) {
        // The flag test keeps a hero who is already safe from being reported out of the toxic area
        // a second time.
        if (toxic && !p->GetSafetyFlag()) {
            p->SetSafetyFlag(true);
            p->OnPlayerOutOfToxicArea();
        }
        if (area) {
            // Going out reports the id one below the border's area, going in reports the area's
            // own: for area 3 that is exit 2 or entry 3.
            const std::int32_t id = area->ID() - 1;
            // Only the id is captured and the controller is looked up when the call runs, so the
            // callback holds no pointer to the border or its area.
            p->after(kNextFrame, [id] {
                if (AreaController* areas = AreaController::GetInstance()) areas->OnLockedAreaExit(id);
            });
        }
    } else if (side == ToxicBorderSide::Inside) {
        // Dereferencing area is valid here because toxic can only be true when area is not null.
        if (toxic && p->GetSafetyFlag() && !insideAnOpenDome(*area, p->transform().position())) {
            p->SetSafetyFlag(false);
            p->ShowForceField();
        }
        if (area) {
            const std::int32_t id = area->ID();
            p->after(kNextFrame, [id] {
                if (AreaController* areas = AreaController::GetInstance()) areas->OnLockedAreaEntered(id);
            });
        }
    }
}
