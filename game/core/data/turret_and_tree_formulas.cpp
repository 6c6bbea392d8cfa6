// Turret, wave, reward and skill-tree look-ups.
#include <algorithm>

#include "game/core/data/bounded_read.h"
#include "game/core/data/data_records.h"

// These are static members, so one pair of events serves all WaveData records. A listener
// therefore hears of waves from any record and tells them apart by the index it is given.
WaveEvent WaveData::OnWaveStarted;
WaveEvent WaveData::OnWaveEnded;

// Resetting also restarts the handle count, so the next subscriber gets handle 1 again. A handle
// kept from before the reset may then match a different listener and must not be used to
// unsubscribe.
void WaveData::ResetStaticState() {
    OnWaveStarted.Reset();
    OnWaveEnded.Reset();
}

std::int32_t TurretSpawnData::GetUnlockAmount(std::int32_t worldId, std::int32_t areaId) const {
    // The first matching entry wins if a world and area pair is listed twice; a pair that is not
    // listed gives 0.
    for (const WorldAndAreaWiseUnlockAmount& entry : worldAndAreaWiseUnlockAmounts) {
        if (entry.worldId == worldId && entry.areaId == areaId) return entry.unlockAmount;
    }
    return 0;
}

std::string TurretSpawnData::GetTurretName() const {
    switch (turretType) {
        case TURRET_TYPE::CANNON: return "Cannon";
        case TURRET_TYPE::MACHINE_GUN: return "Machine Gun";
        case TURRET_TYPE::MISSILE: return "Missile";
        case TURRET_TYPE::AIR_CANNON: return "Air Cannon";
        case TURRET_TYPE::INFERNO: return "Inferno";
        case TURRET_TYPE::PLASMA: return "Plasma";
        case TURRET_TYPE::MORTAR: return "Mortar";
        default: return "None";
    }
}

// Levels count from 1 and entries from 0, so level 1 reads index 0. Widening to 64 bits before the
// subtraction keeps even the lowest 32-bit level from overflowing. The three look-ups below do the
// same.
TurretAttribs TurretSpawnData::StatsForLevel(std::int32_t level) const {
    return nearestEntryOr(LevelWiseTurretStats, static_cast<std::int64_t>(level) - 1, TurretAttribs{});
}
std::int32_t TurretSpawnData::UpgradeAmountFromLevel(std::int32_t level) const {
    return nearestEntryOr(upgradeAmounts, static_cast<std::int64_t>(level) - 1, 0);
}
std::int32_t TurretSpawnData::MaxTargetsForLevel(std::int32_t level) const {
    return nearestEntryOr(maxTargetsLevelWise, static_cast<std::int64_t>(level) - 1, 0);
}
float TurretSpawnData::AOERangeForLevel(std::int32_t level) const {
    return nearestEntryOr(projectileAOERange, static_cast<std::int64_t>(level) - 1, 0.0F);
}

std::int32_t RewardData::CoinAmount() const {
    // Only the first COIN entry counts: entries of 50 and 30 coins give 50, not 80.
    const auto coin = std::find_if(allRewards.begin(), allRewards.end(), [](const RewardTypeAndAmount& r) { return r.rewardType == REWARD_TYPE::COIN; });
    return coin != allRewards.end() ? coin->amount : 0;
}

std::int32_t SkillTreeData::GetAttributeBasedLevelFromIndex(SKILL_TREE_ATTRIBUTE_TYPE skill, std::int32_t index) const {
    // The entry at index itself is not counted. With health, damage, health in the list, asking
    // for health at index 2 finds one earlier entry and returns level 2. Clamping keeps the end
    // iterator inside the list for a negative or too large index.
    const std::int64_t end = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(skillAttributes.size()));
    const auto count = std::count(skillAttributes.begin(), skillAttributes.begin() + end, skill);
    return 1 + static_cast<std::int32_t>(count);
}
