// Enemy, hero, payload and power-up numbers from their tuning records.
#include <algorithm>
#include <cmath>

#include "game/core/data/bounded_read.h"
#include "game/core/data/data_records.h"

namespace {

// Skill and upgrade levels below 1 come only from damaged saves; they count as 1.
std::int32_t atLeastLevelOne(std::int32_t level) { return std::max(level, 1); }

// Growth is linear from level 1, which returns the base unchanged: base 100 with increase 20 gives
// 140 at level 3. The level is not limited here, so getters that take it from progress raise it to
// at least 1 first.
float levelled(float base, float increase, std::int32_t level) {
    return base + increase * static_cast<float>(level - 1);
}

// Round to the nearest integer, halves to the even neighbour, independent of
// the floating-point rounding mode.
std::int32_t roundHalfToEven(float value) {
    const double v = static_cast<double>(value);
    // Taking the floor rather than truncating keeps the fraction from 0 up to, but not including,
    // 1 for negative values too. For example, 2.5 has the even floor 2 and stays 2, while 3.5 has
    // the odd floor 3 and becomes 4.
    const double lower = std::floor(v);
    const double fraction = v - lower;
    double result = lower;
    // The remainder takes the sign of the floor, so an odd negative floor gives -1. Comparing with
    // 0 instead of 1 covers both signs: -2.5 has floor -3 and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) result = lower + 1.0;
    return static_cast<std::int32_t>(result);
}

}  // namespace

// ---- EnemyData ----------------------------------------------------------------

float EnemyData::HealthMultiplier(std::int32_t worldId, std::int32_t areaId) const {
    // The look-up has two steps: the world picks a list, then the area picks a value in it, with
    // area 1 at index 0. If no world entry is found, the multiplier is 1 and health stays as
    // authored.
    const WorldAreaValueModifier* world = nearestEntry(worldWiseHealthMultiplier, worldIndexOf(worldId));
    if (world == nullptr) return 1.0F;
    return nearestEntryOr(world->currentWorldAreaValues, static_cast<std::int64_t>(areaId) - 1, 1.0F);
}

// Unlike the health multiplier, this one is a whole number and depends on the world alone, not on
// the area.
std::int32_t EnemyData::DamageMultiplier(std::int32_t worldId) const {
    return nearestEntryOr(worldWiseDamageMultiplier, worldIndexOf(worldId), 1);
}

float EnemyData::GetMaxHealth(const GameProgress& progress) const {
    return HealthMultiplier(progress.currentWorldId(), progress.currentAreaId()) * static_cast<float>(maxHealth);
}

float EnemyData::GetDamage(const GameProgress& progress) const {
    // Multiplying in 64 bits avoids signed overflow, which would be undefined. The narrowing on
    // the next line then keeps the low 32 bits, so a product of 2147483648 comes out as
    // -2147483648 before it becomes a float.
    const std::int64_t product = static_cast<std::int64_t>(basicDamage) * DamageMultiplier(progress.currentWorldId());
    return static_cast<float>(static_cast<std::int32_t>(product));
}

// ---- PlayerDataSO --------------------------------------------------------------

std::int32_t PlayerDataSO::UpgradeLevel(const GameProgress& progress) const { return atLeastLevelOne(progress.upgradeLevel()); }
// The comparison is strict: with a maximum of 10, level 9 can still be upgraded and level 10
// cannot.
bool PlayerDataSO::IsUpgradable(const GameProgress& progress) const { return UpgradeLevel(progress) < _maxUpgradeLevel; }

float PlayerDataSO::GetMaxHealth(const GameProgress& p) const { return levelled(_baseHealth, _healthIncrease, UpgradeLevel(p)); }
float PlayerDataSO::GetHealRate(const GameProgress& p) const { return levelled(_baseHealRate, _healRateIncrease, UpgradeLevel(p)); }
float PlayerDataSO::GetSpeed(const GameProgress& p) const { return levelled(_baseSpeed, _speedIncrease, UpgradeLevel(p)); }
float PlayerDataSO::GetForceFieldDuration(const GameProgress& p) const {
    return levelled(_baseForceFieldDuration, _forceFieldDurationIncrease, UpgradeLevel(p));
}
// The next-level getters use the same formulas as the current ones, one level higher. They do not
// look at _maxUpgradeLevel, so at the last level they describe one beyond it; IsUpgradable tells
// the two cases apart.
float PlayerDataSO::GetMaxHealthForNextLevel(const GameProgress& p) const { return levelled(_baseHealth, _healthIncrease, UpgradeLevel(p) + 1); }
float PlayerDataSO::GetHealRateForNextLevel(const GameProgress& p) const { return levelled(_baseHealRate, _healRateIncrease, UpgradeLevel(p) + 1); }
float PlayerDataSO::GetSpeedForNextLevel(const GameProgress& p) const { return levelled(_baseSpeed, _speedIncrease, UpgradeLevel(p) + 1); }
float PlayerDataSO::GetForceFieldDurationForNextLevel(const GameProgress& p) const {
    return levelled(_baseForceFieldDuration, _forceFieldDurationIncrease, UpgradeLevel(p) + 1);
}
// This depends only on the record, not on progress: it is the speed reached at the last upgrade
// level.
float PlayerDataSO::GetMaxSpeed() const { return levelled(_baseSpeed, _speedIncrease, _maxUpgradeLevel); }
// The cost is for leaving the current level: base 100 with increase 50 gives 100 at level 1 and
// 200 at level 3.
std::int32_t PlayerDataSO::GetUpgradeCoinCost(const GameProgress& p) const { return _baseCoinCost + _coinCostIncrease * (UpgradeLevel(p) - 1); }
std::int32_t PlayerDataSO::GetUpgradeFragmentCost(const GameProgress& p) const {
    return _baseFragmentCost + _fragmentCostIncrease * (UpgradeLevel(p) - 1);
}

// ---- PayloadData ---------------------------------------------------------------

float PayloadData::GetHealthForLevel(std::int32_t lvl) const {
    // This is the same straight line as levelled, with the level term first. The result stays
    // fractional here; GetHealth does the rounding.
    return _healthAttribute.attributeValueChange * static_cast<float>(lvl - 1) + static_cast<float>(_baseHealth);
}
float PayloadData::GetDamageForLevel(std::int32_t lvl) const { return levelled(_baseDamage, _damageAttribute.attributeValueChange, lvl); }
float PayloadData::GetHealthRegenForLevel(std::int32_t lvl) const {
    return levelled(_baseHealthRegen, _healthRegenAttribute.attributeValueChange, lvl);
}

// Health is the only payload number returned as an integer, so it is rounded once, after the whole
// formula: 112.5 becomes 112 and 113.5 becomes 114.
std::int32_t PayloadData::GetHealth(const GameProgress& p) const {
    return roundHalfToEven(GetHealthForLevel(atLeastLevelOne(p.skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH))));
}
float PayloadData::GetDamage(const GameProgress& p) const {
    return GetDamageForLevel(atLeastLevelOne(p.skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE)));
}
float PayloadData::GetHealthRegen(const GameProgress& p) const {
    return GetHealthRegenForLevel(atLeastLevelOne(p.skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN)));
}

// ---- PowerupData ---------------------------------------------------------------

SKILL_TREE_ATTRIBUTE_TYPE PowerupData::DamageAttributeType() const {
    // DRONE has no case of its own and shares the default with any undeclared value. A new
    // power-up type needs a case here, in RefreshTimeAttributeType and in GetPowerupName, or it
    // will silently use the drone's skill levels and name.
    switch (_powerupType) {
        case POWERUP_TYPE::ARTILLERY: return SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_DAMAGE;
        case POWERUP_TYPE::FRENZY_GRANADE: return SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_DAMAGE;
        default: return SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE;
    }
}

SKILL_TREE_ATTRIBUTE_TYPE PowerupData::RefreshTimeAttributeType() const {
    switch (_powerupType) {
        case POWERUP_TYPE::ARTILLERY: return SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_REFRESH_TIME;
        case POWERUP_TYPE::FRENZY_GRANADE: return SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_REFRESH_TIME;
        default: return SKILL_TREE_ATTRIBUTE_TYPE::DRONE_REFRESH_TIME;
    }
}

float PowerupData::GetDamageForLevel(std::int32_t lvl) const { return levelled(_baseDamage, _damageAttribute.attributeValueChange, lvl); }
// The change is subtracted, so a positive value shortens the wait: base 30 with change 2 gives 26
// at level 3.
float PowerupData::GetLevelRefreshTimeForLevel(std::int32_t lvl) const {
    return _baseRefreshTime - _refreshTimeAttribute.attributeValueChange * static_cast<float>(lvl - 1);
}
// Damage and refresh time are separate skills. Each getter looks up its own attribute's level, so
// the two can stand at different levels for the same power-up.
float PowerupData::GetDamage(const GameProgress& p) const {
    return GetDamageForLevel(atLeastLevelOne(p.skillAttributeLevel(DamageAttributeType())));
}
float PowerupData::GetRefreshTime(const GameProgress& p) const {
    return GetLevelRefreshTimeForLevel(atLeastLevelOne(p.skillAttributeLevel(RefreshTimeAttributeType())));
}

std::string PowerupData::GetPowerupName() const {
    switch (_powerupType) {
        case POWERUP_TYPE::ARTILLERY: return "Artillery";
        case POWERUP_TYPE::FRENZY_GRANADE: return "Frenzy Granade";
        default: return "Drone";
    }
}
