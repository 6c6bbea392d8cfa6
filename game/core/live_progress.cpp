/*
 * Answers each progress query from the game manager's player record, looking the manager up anew
 * every time. With no manager, the same query goes to a snapshot filled once from a default
 * PlayerData.
 */
#include "game/core/live_progress.h"

#include "game/core/links/game_manager_link.h"

namespace {
// A new player's progress, for runs without a game manager.
const ProgressSnapshot& newPlayer() {
    // Built on the first call and then shared; only the weapons are filled in here, the other
    // values stay as ProgressSnapshot initialises them.
    static const ProgressSnapshot snapshot = [] {
        ProgressSnapshot s;
        const PlayerData fresh;
        fresh.GetUnlockedWeaponData().forEach([&s](std::int32_t id, const WeaponSaveData& w) {
            // The id serves as the array index, so one outside the array is skipped rather than
            // written out of bounds.
            if (id >= 0 && id < static_cast<std::int32_t>(s.weapons.size()))
                s.weapons[static_cast<std::size_t>(id)] = WeaponProgress{toInt(w.rank), w.weaponLevel};
        });
        return s;
    }();
    return snapshot;
}
}  // namespace

const LiveProgress& LiveProgress::Get() {
    static const LiveProgress adapter;
    return adapter;
}

IGameManager* LiveProgress::manager() { return GameManagerLink::Get(); }

std::int32_t LiveProgress::currentWorldId() const {
    IGameManager* gm = manager();
    return gm ? gm->GetPlayerData().currentWorldId : newPlayer().currentWorldId();
}

std::int32_t LiveProgress::currentAreaId() const {
    IGameManager* gm = manager();
    return gm ? gm->GetPlayerData().currentAreaId : newPlayer().currentAreaId();
}

std::int32_t LiveProgress::upgradeLevel() const {
    IGameManager* gm = manager();
    return gm ? gm->GetPlayerData().upgradeLevel : newPlayer().upgradeLevel();
}

std::optional<WeaponProgress> LiveProgress::weaponProgress(std::int32_t weaponId) const {
    IGameManager* gm = manager();
    if (!gm) return newPlayer().weaponProgress(weaponId);
    const WeaponSaveData* saved = gm->GetPlayerData().GetUnlockedWeaponData().find(weaponId);
    // A weapon without a save record gives nullopt, which callers must tell apart from a low rank
    // or level.
    if (!saved) return std::nullopt;
    return WeaponProgress{toInt(saved->rank), saved->weaponLevel};
}

std::int32_t LiveProgress::skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE attribute) const {
    IGameManager* gm = manager();
    return gm ? gm->GetSkillAttributeLevel(attribute) : newPlayer().skillAttributeLevel(attribute);
}
