/*
 * Translates between a pad's TurretPadState and its two stores, the world's building table and the
 * preferences. Store writes the kind to the preferences and the rest to the table; Load reads the
 * table entry first and asks for the kind only when the entry is OPEN. Both need the world
 * controller, as it holds the table and its world id is part of the kind's key.
 */
#include "game/world/turret_pad_save.h"

#include "engine/preferences.h"
#include "game/world/world_controller.h"

// Pad 3 is stored under 1003, clear of the buildings' own ids.
std::int32_t TurretPadKey(std::int32_t padId) { return kTurretPadKeyBase + padId; }

std::string TurretKindKey(std::int32_t worldId, std::int32_t padId) {
    return "Turret Kind " + std::to_string(worldId) + " " + std::to_string(padId);
}

namespace {
// A missing or negative amount reads as 0.
std::int32_t TokensIn(const BuildingStateData::PaidAmounts& paid) {
    const std::int32_t* tokens = paid.find(ITEM_TYPE::RADIATION_TOKEN);
    return tokens && *tokens > 0 ? *tokens : 0;
}

BuildingStateData::PaidAmounts Tokens(std::int32_t amount) {
    BuildingStateData::PaidAmounts paid;
    paid.set(ITEM_TYPE::RADIATION_TOKEN, amount);
    return paid;
}
}  // namespace

namespace turret_pad_save {

std::optional<TurretPadState> Load(std::int32_t padId) {
    const WorldController* world = WorldController::GetInstance();
    if (!world) return std::nullopt;
    const BuildingStateData* entry = world->GetBuildingStateData(TurretPadKey(padId));
    if (!entry) return std::nullopt;
    TurretPadState state;
    state.paidUnlock = TokensIn(entry->paidUnlockAmount);
    state.paidUpgrade = TokensIn(entry->paidUpgradeAmount);
    state.level = entry->currentLevel > 0 ? entry->currentLevel : 1;
    if (entry->currentState == BUILDING_UNLOCK_STATE::OPEN) {
        // The default of -1 fails the range check below, so a missing kind leaves the pad without
        // a turret. NONE is the upper bound: a kind has to come before it in the enum to be
        // loaded.
        const std::int32_t kind = engine::preferences().getInt(TurretKindKey(world->worldId, padId), -1);
        if (kind >= 0 && kind < static_cast<std::int32_t>(TURRET_TYPE::NONE)) {
            state.placed = true;
            state.kind = static_cast<TURRET_TYPE>(kind);
        }
    }
    // The entry's level means nothing without a turret to carry it.
    if (!state.placed) state.level = 1;
    return state;
}

void Store(std::int32_t padId, const TurretPadState& state) {
    WorldController* world = WorldController::GetInstance();
    if (!world) return;
    if (state.placed) {
        // The kind first: an OPEN entry is only ever written after its kind.
        engine::preferences().setInt(TurretKindKey(world->worldId, padId), static_cast<std::int32_t>(state.kind));
        // Written out before the table entry changes.
        engine::preferences().flush();
    }
    world->UpdateBuildingStateData(
        TurretPadKey(padId),
        BuildingStateData(state.placed ? state.level : 1,
                          state.placed ? BUILDING_UNLOCK_STATE::OPEN : BUILDING_UNLOCK_STATE::LOCKED,
                          Tokens(state.paidUnlock), Tokens(state.paidUpgrade), VisualStyle::Regular));
}

}  // namespace turret_pad_save
