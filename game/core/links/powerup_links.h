#pragma once
// What the fight, the HUD and the tutorial know of the power-ups, without
// including them: the two static notices and the drone card's tutorial hold.
#include "engine/event.h"
#include "game/core/enums.h"

struct PowerupEvents {
    // A card launched its power-up (PowerupCard::OnPowerupUsed).
    static inline engine::Event<POWERUP_TYPE> OnPowerupUsed;
    // Frenzy started (true) or ended (false) (FrenzyUI::FrenzyStatus); the
    // hero's movement and shooting speed up while it runs.
    static inline engine::Event<bool> FrenzyStatus;
};

// The drone card as the power-up tutorial step drives it. While the step
// waits to begin, the card's button is held non-interactive; the step frees
// it when it starts, and from then on nothing (an area unlock re-checking
// the cards) takes it away again: the step has hidden the joystick and only
// the card can end it.
class PowerupTutorialLink {
public:
    virtual ~PowerupTutorialLink() = default;
    virtual void OnPowerupTutStarted() = 0;
    virtual bool IsPowerupTutStarted() const = 0;
    // Not yet available in this world and zone (its lock panel shows).
    virtual bool IsPowerupLocked() const { return false; }
};
