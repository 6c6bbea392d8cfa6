// Weapon numbers from ShooterData and the weapon's saved rank and level.
#include <algorithm>
#include <cmath>

#include "game/core/data/bounded_read.h"
#include "game/core/data/data_records.h"

namespace {

// Code below steps ranks by adding 1 and compares them as integers, so the ranks must stay
// consecutive with this one the highest.
constexpr std::int32_t kTopRank = toInt(WEAPON_RANK::LEGENDARY);

// The zero defaults mean no change, which is what a weapon still at its base rank gets.
struct Offsets {
    float damage = 0.0F;
    float fireRate = 0.0F;
    float range = 0.0F;
    std::int32_t maxLevel = 0;
};

Offsets offsetsAt(const ShooterData& weapon, WEAPON_RANK rank) {
    const std::optional<RankUpData> entry = weapon.RankOffsets(rank);
    if (!entry) return {};
    return {entry->baseDamageChange, entry->baseFireRateChange, entry->baseDetectionRadiusChange, entry->maxLevelIncrease};
}

// The offsets are taken from the entry for the rank itself; they already hold
// everything gained since the base rank and are never summed.
float statAt(float offset, float base, float perLevel, std::int32_t level) {
    // With offset 5, base 10 and 2 per level, level 4 gives 5 + 10 + 6 = 21.
    return offset + base + perLevel * static_cast<float>(level - 1);
}

WEAPON_RANK nextRankOrSame(WEAPON_RANK rank) {
    return toInt(rank) >= kTopRank ? rank : static_cast<WEAPON_RANK>(toInt(rank) + 1);
}

}  // namespace

// A saved rank is forced between the weapon's base rank and the top one: for an EPIC weapon a
// saved 0 becomes EPIC and a saved 7 becomes LEGENDARY. The clamp requires a base rank no higher
// than LEGENDARY.
WEAPON_RANK ShooterData::Rank(const GameProgress& progress) const {
    const std::optional<WeaponProgress> saved = progress.weaponProgress(weaponId);
    if (!saved) return _baseWeaponRank;
    return static_cast<WEAPON_RANK>(std::clamp(saved->rank, toInt(_baseWeaponRank), kTopRank));
}

// A weapon without saved progress counts as level 1, and so does a saved level below 1.
std::int32_t ShooterData::Level(const GameProgress& progress) const {
    const std::optional<WeaponProgress> saved = progress.weaponProgress(weaponId);
    return saved ? std::max(saved->weaponLevel, 1) : 1;
}

std::optional<RankUpData> ShooterData::RankOffsets(WEAPON_RANK rank) const {
    // Entries start at the rank after the base rank. For a RARE weapon, EPIC is one step up and
    // reads index 0. The base rank or anything lower has no entry.
    const std::int64_t steps = static_cast<std::int64_t>(toInt(rank)) - toInt(_baseWeaponRank);
    if (steps <= 0) return std::nullopt;
    const RankUpData* entry = nearestEntry(allRankUpDatas, steps - 1);
    if (entry == nullptr) return std::nullopt;
    return *entry;
}

float ShooterData::GetDamage(const GameProgress& p) const {
    return statAt(offsetsAt(*this, Rank(p)).damage, _damage, _damageIncreasePerLevel, Level(p));
}
float ShooterData::GetFireRate(const GameProgress& p) const {
    return statAt(offsetsAt(*this, Rank(p)).fireRate, _fireRate, _fireRateIncreasePerLevel, Level(p));
}
float ShooterData::GetRange(const GameProgress& p) const {
    return statAt(offsetsAt(*this, Rank(p)).range, _detectionRadius, _detectionRadiusIncreasePerLevel, Level(p));
}

// The next-rank getters change only the rank offset and keep the current level. At the top rank
// nextRankOrSame returns the same rank, so they repeat the current numbers.
float ShooterData::GetNextRankDamage(const GameProgress& p) const {
    return statAt(offsetsAt(*this, nextRankOrSame(Rank(p))).damage, _damage, _damageIncreasePerLevel, Level(p));
}
float ShooterData::GetNextFireRate(const GameProgress& p) const {
    return statAt(offsetsAt(*this, nextRankOrSame(Rank(p))).fireRate, _fireRate, _fireRateIncreasePerLevel, Level(p));
}
float ShooterData::GetNextRankRange(const GameProgress& p) const {
    return statAt(offsetsAt(*this, nextRankOrSame(Rank(p))).range, _detectionRadius, _detectionRadiusIncreasePerLevel, Level(p));
}

std::optional<RankUpData> ShooterData::GetNextRankData(WEAPON_RANK currentRank) const {
    if (toInt(currentRank) >= kTopRank) return std::nullopt;
    // A rank below the base is lifted to it first. Without this, asking an EPIC weapon about
    // COMMON would look up RARE, which is below its base, and find nothing instead of the
    // LEGENDARY entry.
    const WEAPON_RANK from = toInt(currentRank) < toInt(_baseWeaponRank) ? _baseWeaponRank : currentRank;
    return RankOffsets(static_cast<WEAPON_RANK>(toInt(from) + 1));
}

// A higher rank raises the level cap; Level itself is not limited by it.
std::int32_t ShooterData::GetCurrentMaxLevel(const GameProgress& p) const { return _maxLevel + offsetsAt(*this, Rank(p)).maxLevel; }

// The exponent is the level itself, not level - 1, so with multiplier 1.5 and base 100 the cost at
// level 1 is already 150.
std::int32_t ShooterData::GetUpgradeCost(const GameProgress& p) const {
    // The power is taken in double and narrowed, then multiplied in single
    // precision: 1.5^3 * 100 is exactly 337.5 and floors to 337.
    const float power = static_cast<float>(std::pow(static_cast<double>(_upgradeCostMultiplier), static_cast<double>(Level(p))));
    const float cost = power * static_cast<float>(_baseUpgradeCost);
    return static_cast<std::int32_t>(std::floor(cost));
}
