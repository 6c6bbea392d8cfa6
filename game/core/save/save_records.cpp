/*
 * Holds the record logic that goes beyond field access: defaults, level and experience lookups,
 * chest timing and the comparison of GameMetaData. Nothing here touches a file; a change stays in
 * memory until the record is handed to a save. Lookups of missing entries answer with a default
 * and do not insert it, so reading leaves a record unchanged.
 */
#include "game/core/save/save_records.h"
#include "game/core/statics.h"

#include <cmath>
#include <limits>

// Built from the tick count rather than copied from Statics::resetDateTime, so
// it is right even when called during another file's static initialisation.
engine::DateTime save::resetDateTime() {
    return engine::DateTime::fromTicks(Statics::resetDateTimeTicks, engine::DateTimeKind::Unspecified);
}

PlayerData::PlayerData() {
    // A tick is 100 ns, so 10,000 make a millisecond: 1,234,567 ticks give 123 and the name
    // Player-123. The number is not padded.
    const auto millisecond = engine::DateTime::now().civil().subSecondTicks / 10'000;
    playerName = "Player-" + std::to_string(millisecond);
    for (std::int32_t id = 1; id <= 5; ++id) unlockedWeaponData.add(id, WeaponSaveData(WEAPON_RANK::COMMON, 1));
    unlockedWeaponData.add(6, WeaponSaveData(WEAPON_RANK::RARE, 1));
}

std::int32_t PlayerData::GetXPforLevel(std::int32_t level) {
    constexpr std::int32_t kSaturated = std::numeric_limits<std::int32_t>::max() / 5 * 5;
    // Level 2 has exponent 0 and costs 200. Level 3 gives 200 * e^0.2 = 244.3, rounded to 244 and
    // cut to 240 by the last line.
    const float exponent = 0.2f * static_cast<float>(level - 2);
    const float required = 200.0f * std::exp(exponent);
    // Tested before the cast, because converting a float beyond the int32 range is undefined. An
    // infinite result from exp lands here too.
    if (!(required < 2147483520.0f)) return kSaturated;  // the largest float below 2^31
    const auto rounded = static_cast<std::int32_t>(std::nearbyint(required));  // ties to even
    return rounded / 5 * 5;
}

std::int32_t SkillTreeSavedData::GetStillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE type) const {
    const auto* level = skillTreeAttributeData.find(type);
    return level != nullptr ? *level : 1;
}

// A missing entry counts as level 1, so the first upgrade stores 2.
void SkillTreeSavedData::UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE skill) {
    skillTreeAttributeData.set(skill, GetStillAttributeLevel(skill) + 1);
}

std::int32_t SkillTreeSavedData::GetSkillTreeProgress(SKILL_TREE_TYPE skillTreeType) const {
    const auto* level = skillTreeProgressData.find(skillTreeType);
    return level != nullptr ? *level : 1;
}

void SkillTreeSavedData::UpdateSkillTreeLevel(SKILL_TREE_TYPE skill) {
    skillTreeProgressData.set(skill, GetSkillTreeProgress(skill) + 1);
}

// A second call restarts the countdown from the current time.
void Chest::StartChestUnlocking() {
    hasChestStartedOpenning = true;
    openTime = engine::DateTime::now();
}

void Chest::ReduceChestTime(std::int64_t time) { openTime = openTime.addSeconds(-time); }

// The whole chest is replaced, timer included, so the caller has to pass an up-to-date copy.
void ChestData::UpdateChest(const Chest& chest) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(allChests.size()); ++i) {
        if (allChests[i].chestId == chest.chestId) {
            allChests.set(i, chest);
            return;
        }
    }
}

std::int32_t GameMetaData::GetNotificationId(NotificationType type) const {
    const auto* id = NotificationIdDict.find(type);
    return id != nullptr ? *id : -1;
}

// A new field has to be added here by hand, or differences in it go unnoticed.
bool operator==(const GameMetaData& a, const GameMetaData& b) {
    return a.freeCoinCollectionTime.identical(b.freeCoinCollectionTime) &&
           a.freePlayerFragmentCollectionTime.identical(b.freePlayerFragmentCollectionTime) &&
           a.freeWeaponFragmentCollectionTime.identical(b.freeWeaponFragmentCollectionTime) &&
           a.freeChestCollectionTime.identical(b.freeChestCollectionTime) &&
           a.SixHourNotificationTime.identical(b.SixHourNotificationTime) &&
           a.TwentyFourHourNotificationTime.identical(b.TwentyFourHourNotificationTime) &&
           a.NotificationIdDict == b.NotificationIdDict;
}
