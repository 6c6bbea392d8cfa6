#pragma once
// The hero's interaction trigger: meets pads, toxic borders and generator
// domes and forwards each contact to the Player. Leaving a toxic border,
// the side it was left on tells whether the hero went into toxic air.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"

class IToxicArea;
class Player;

class PlayerTriggerInteractionController : public engine::ComponentOf<PlayerTriggerInteractionController> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<PlayerTriggerInteractionController>& f);
    engine::Handle<Player> player;
    IToxicArea* currentToxicArea = nullptr;  // only compared, never called later

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void visitHandles(engine::HandleVisitor& v) override { player.accept(v); }
};
