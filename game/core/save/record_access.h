/*
 * Static accessors that hand the codecs references into a record, so decoding can fill it in place
 * and encoding can read a const one.
 */
#pragma once
// Reach into the records' private saved fields; only the file and JSON codecs use this.
#include "game/core/save/save_records.h"

namespace save {

// A reference is good only while its record lives. Weapons and chests have just the mutable form,
// so a const record cannot be passed to them.
struct RecordAccess {
    static WeaponDictionary& weapons(PlayerData& r) { return r.unlockedWeaponData; }
    static auto& progress(SkillTreeSavedData& r) { return r.skillTreeProgressData; }
    static const auto& progress(const SkillTreeSavedData& r) { return r.skillTreeProgressData; }
    static auto& attributes(SkillTreeSavedData& r) { return r.skillTreeAttributeData; }
    static const auto& attributes(const SkillTreeSavedData& r) { return r.skillTreeAttributeData; }
    static bool& started(Chest& c) { return c.hasChestStartedOpenning; }
    static bool started(const Chest& c) { return c.hasChestStartedOpenning; }
    static engine::DateTime& openTime(Chest& c) { return c.openTime; }
    // The const form returns a copy; only the mutable one above can change the chest.
    static engine::DateTime openTime(const Chest& c) { return c.openTime; }
    static NetList<Chest>& chests(ChestData& r) { return r.allChests; }
};

}  // namespace save
