/*
 * Marks the slots held by saved chests and returns the first unmarked one; with chests in slots 0
 * and 2 the answer is 1.
 */
#include "game/core/chest_slots.h"

#include <array>

#include "game/core/statics.h"

std::optional<std::int32_t> ChestSlots::GetAvailableSlotId(const ChestData& chests) {
    std::array<bool, Statics::maxChestSlotCount> taken{};
    for (const Chest& chest : chests.GetAllChests()) {
        // Slots are range-checked on load; a stray value simply frees nothing.
        if (chest.slotId >= 0 && chest.slotId < Statics::maxChestSlotCount)
            taken[static_cast<std::size_t>(chest.slotId)] = true;
    }
    for (std::int32_t slot = 0; slot < Statics::maxChestSlotCount; ++slot) {
        if (!taken[static_cast<std::size_t>(slot)]) return slot;
    }
    return std::nullopt;
}
