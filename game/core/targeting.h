#pragma once
// The one check every shooter (the hero, turrets, the drone, the payload)
// makes before it aims at something or keeps aiming at it. Switched-off
// objects are out: a base of a conquered zone is removed by switching it off
// where it stands (or at the world's origin), and a pooled unit that went
// back to its pool is switched off too; neither must draw fire. So is
// anything whose health is gone (a unit in its death sequence, a destroyed
// base still dissolving).
#include "engine/game_object.h"
#include "game/core/damageable.h"

inline bool IsTargetable(const engine::GameObject& target) {
    if (!target.activeInHierarchy()) return false;
    // The collider that was seen may sit on a part of what can be hit.
    const IDamageable* health = target.getComponentInParent<IDamageable>(true);
    return !health || health->CurrentHealth() > 0.0f;
}
