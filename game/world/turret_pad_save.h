#pragma once
// Where a turret pad keeps its state between runs: one entry of the world's
// building table under TurretPadKey(pad id), in the building file's own
// layout (the file stays readable as it always was):
//   currentState  LOCKED while no turret stands there, OPEN once one does;
//   currentLevel  the turret's level (1 without a turret);
//   paidUnlockAmount[RADIATION_TOKEN]   tokens paid onto the unlock pad;
//   paidUpgradeAmount[RADIATION_TOKEN]  tokens paid towards the next level.
// The turret's kind has no member there; it is kept in the preference store
// under TurretKindKey(world, pad id) and read only for an OPEN entry, so a
// fresh building table (a new world, a finished one) never brings one back.
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/enums.h"

// Building ids of the world's buildings stay below this.
inline constexpr std::int32_t kTurretPadKeyBase = 1000;

struct TurretPadState {
    bool placed = false;
    TURRET_TYPE kind = TURRET_TYPE::NONE;
    std::int32_t level = 1;
    std::int32_t paidUnlock = 0;
    std::int32_t paidUpgrade = 0;
    friend bool operator==(const TurretPadState&, const TurretPadState&) = default;
};

std::int32_t TurretPadKey(std::int32_t padId);
std::string TurretKindKey(std::int32_t worldId, std::int32_t padId);

namespace turret_pad_save {
// The stored state of the pad, none without an entry or a world controller.
// An OPEN entry whose kind is missing or unknown reads as "no turret"
// (with its paid amounts kept), never as a turret of some other kind.
std::optional<TurretPadState> Load(std::int32_t padId);
// Writes the entry (and the kind) at once; nothing without a world controller.
void Store(std::int32_t padId, const TurretPadState& state);
}  // namespace turret_pad_save
