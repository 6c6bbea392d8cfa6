#pragma once
// The free chest slot, worked out from the saved chest list alone: a world
// scene grants chests without the main menu (and its chest manager) loaded.
#include <cstdint>
#include <optional>

#include "game/core/save/save_records.h"

class ChestSlots {
public:
    ChestSlots() = delete;
    // The lowest of the slots 0..2 that no saved chest occupies; nothing when
    // all three are taken (no further chest may be granted then).
    static std::optional<std::int32_t> GetAvailableSlotId(const ChestData& chests);
};
