#pragma once
// The game's authored tuning records. Field names are the names used in the
// data files; every field starts at the value a record has when the file does
// not set it. Records are read-only once loaded (see GameDatabase). References
// to templates, effects and animation sets are ids resolved by the scene loader.
//
// Read-only properties that would merely return a field are not repeated as
// methods: the fields are public and the loaded records are const.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/data/game_progress.h"
#include "game/core/data/wave_event.h"
#include "game/core/enums.h"

using TemplateId = std::string;

// ---- small value records -------------------------------------------------

struct WorldAreaValueModifier {
    std::string promptValue = "W0A0";  // authors' label, never read by the game
    std::vector<float> currentWorldAreaValues;  // one multiplier per area, index = area id - 1
};

struct Reward {
    ITEM_TYPE rewardItemType = ITEM_TYPE::COIN;
    TemplateId rewardObjectPrefab;
    std::int32_t rewardAmount = 0;
    std::int32_t perItemValue = 2;
};

struct SkillTreeAtributeData {
    SKILL_TREE_ATTRIBUTE_TYPE attributeType = SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE;
    float attributeValueChange = 0.0F;
};

struct RankUpData {
    WEAPON_RANK newWeaponRank = WEAPON_RANK::COMMON;
    std::int32_t maxLevelIncrease = 0;
    float baseDamageChange = 0.0F;
    float baseFireRateChange = 0.0F;
    float baseDetectionRadiusChange = 0.0F;
    std::int32_t rankUpCost = 0;
};

struct EnemySpawnData {
    TemplateId enemyPrefab;
    std::int32_t spawnCount = 0;
};

struct TurretAttribs {
    float fireRate = 0.0F;
    float damage = 0.0F;
    float attackRange = 0.0F;
};

struct WorldAndAreaWiseUnlockAmount {
    std::int32_t worldId = 0;
    std::int32_t areaId = 0;
    std::int32_t unlockAmount = 0;
};

struct RewardTypeAndAmount {
    REWARD_TYPE rewardType = REWARD_TYPE::COIN;
    std::int32_t amount = 0;
};

// ---- assets ----------------------------------------------------------------

struct EnemyData {
    std::string assetId;
    std::int32_t maxHealth = 0;
    std::vector<WorldAreaValueModifier> worldWiseHealthMultiplier;
    float speed = 0.0F;
    std::vector<Reward> rewardList;
    ::EnemyType enemyType = ::EnemyType::Melee;
    ::EnemyActionArea enemyActionArea = ::EnemyActionArea::GROUND;
    std::int32_t basicDamage = 0;
    std::vector<std::int32_t> worldWiseDamageMultiplier;
    float basicAttackDelay = 0.0F;

    float GetMaxHealth(const GameProgress& progress) const;
    float GetDamage(const GameProgress& progress) const;
    // The multipliers themselves, read with the out-of-range fallbacks.
    float HealthMultiplier(std::int32_t worldId, std::int32_t areaId) const;
    std::int32_t DamageMultiplier(std::int32_t worldId) const;
};

struct PlayerDataSO {
    std::string assetId;
    std::int32_t _maxUpgradeLevel = 10;
    float _baseHealth = 100.0F;
    float _baseHealRate = 2.0F;
    float _baseSpeed = 3.0F;
    float _baseForceFieldDuration = 5.0F;
    float _healthIncrease = 0.0F;
    float _healRateIncrease = 0.0F;
    float _speedIncrease = 0.0F;
    float _forceFieldDurationIncrease = 0.0F;
    std::int32_t _baseCoinCost = 100;
    std::int32_t _baseFragmentCost = 20;
    std::int32_t _coinCostIncrease = 0;
    std::int32_t _fragmentCostIncrease = 0;

    // A saved level below 1 counts as level 1.
    std::int32_t UpgradeLevel(const GameProgress& progress) const;
    std::int32_t MaxUpgradeLevel() const { return _maxUpgradeLevel; }
    bool IsUpgradable(const GameProgress& progress) const;
    float GetMaxHealth(const GameProgress& progress) const;
    float GetHealRate(const GameProgress& progress) const;
    float GetSpeed(const GameProgress& progress) const;
    float GetForceFieldDuration(const GameProgress& progress) const;
    float GetMaxHealthForNextLevel(const GameProgress& progress) const;
    float GetHealRateForNextLevel(const GameProgress& progress) const;
    float GetSpeedForNextLevel(const GameProgress& progress) const;
    float GetForceFieldDurationForNextLevel(const GameProgress& progress) const;
    float GetMaxSpeed() const;
    std::int32_t GetUpgradeCoinCost(const GameProgress& progress) const;
    std::int32_t GetUpgradeFragmentCost(const GameProgress& progress) const;
};

struct PayloadData {
    std::string assetId;
    std::int32_t _baseHealth = 0;
    float _baseDamage = 0.0F;
    float _baseHealthRegen = 0.0F;
    float _baseFireRate = 1.5F;
    SkillTreeAtributeData _healthAttribute{SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH, 0.0F};
    SkillTreeAtributeData _damageAttribute{SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE, 0.0F};
    SkillTreeAtributeData _healthRegenAttribute{SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN, 0.0F};

    std::int32_t GetHealth(const GameProgress& progress) const;
    float GetDamage(const GameProgress& progress) const;
    float GetHealthRegen(const GameProgress& progress) const;
    float GetFireRate() const { return _baseFireRate; }
    float GetHealthForLevel(std::int32_t lvl) const;
    float GetDamageForLevel(std::int32_t lvl) const;
    float GetHealthRegenForLevel(std::int32_t lvl) const;
};

struct PowerupData {
    std::string assetId;
    POWERUP_TYPE _powerupType = POWERUP_TYPE::DRONE;
    std::int32_t _requiredUnlockWorldId = 0;
    std::int32_t _requiredUnlockAreaId = 0;
    float _baseRefreshTime = 0.0F;
    float _baseDamage = 0.0F;
    SkillTreeAtributeData _damageAttribute;
    SkillTreeAtributeData _refreshTimeAttribute;
    float _droneReloadTimer = 0.0F;

    // The skill attributes that scale this power-up; an undeclared type counts as the drone.
    SKILL_TREE_ATTRIBUTE_TYPE DamageAttributeType() const;
    SKILL_TREE_ATTRIBUTE_TYPE RefreshTimeAttributeType() const;
    float GetDamage(const GameProgress& progress) const;
    float GetRefreshTime(const GameProgress& progress) const;  // not clamped: may reach 0 or below
    float GetDamageForLevel(std::int32_t lvl) const;
    float GetLevelRefreshTimeForLevel(std::int32_t lvl) const;
    std::string GetPowerupName() const;
};

struct ShooterData {
    std::string assetId;
    std::int32_t weaponId = 0;
    std::string weaponName;
    WEAPON_RANK _baseWeaponRank = WEAPON_RANK::COMMON;
    std::int32_t _maxLevel = 4;
    std::int32_t _requiredLevel = 0;
    std::int32_t _unlockWorldId = 0;
    std::int32_t _unlockAreaId = 0;
    std::int32_t _baseUpgradeCost = 100;
    TemplateId _gunPrefab;
    TemplateId _projectilePrefab;
    float _projectileSpeed = 25.0F;
    std::string overrideController;
    glm::vec3 gunPosition{0.0F};
    glm::vec3 gunRotation{0.0F};
    float _damage = 5.0F;
    float _fireRate = 2.0F;
    float _detectionRadius = 5.0F;
    float _damageIncreasePerLevel = 0.15F;
    float _fireRateIncreasePerLevel = 0.2F;
    float _detectionRadiusIncreasePerLevel = 0.21F;
    float _upgradeCostMultiplier = 1.5F;
    std::vector<RankUpData> allRankUpDatas;
    TemplateId muzzleflare;
    std::string impactParticle;
    bool hasShells = false;
    std::string shellParticle;
    ::Sound shootSound = ::Sound::Pistol;

    // The saved rank and level with the fallbacks applied: a weapon missing
    // from the table is at its base rank and level 1; a saved rank below the
    // base rank counts as the base rank, one above LEGENDARY as LEGENDARY; a
    // level below 1 as 1.
    WEAPON_RANK Rank(const GameProgress& progress) const;
    std::int32_t Level(const GameProgress& progress) const;

    float GetDamage(const GameProgress& progress) const;
    float GetFireRate(const GameProgress& progress) const;
    float GetRange(const GameProgress& progress) const;
    // At LEGENDARY there is no next rank and these return the present values.
    float GetNextRankDamage(const GameProgress& progress) const;
    float GetNextFireRate(const GameProgress& progress) const;
    float GetNextRankRange(const GameProgress& progress) const;
    // The entry for the rank after currentRank; nothing at LEGENDARY or with
    // an empty table (the screens then show "Already Max Rank!").
    std::optional<RankUpData> GetNextRankData(WEAPON_RANK currentRank) const;
    std::int32_t GetCurrentMaxLevel(const GameProgress& progress) const;
    std::int32_t GetUpgradeCost(const GameProgress& progress) const;

    // The rank-up entry whose offsets apply at `rank`: nothing at or below the
    // base rank; past the end of the table the last entry.
    std::optional<RankUpData> RankOffsets(WEAPON_RANK rank) const;
};

struct WaveData {
    std::string assetId;
    std::vector<EnemySpawnData> enemies;
    float spawnInterval = 2.0F;
    float spawnIntervalMin = 0.0F;
    std::vector<TemplateId> boss;
    std::int32_t spawnAfter = 1;

    bool IsBossIncluced() const { return !boss.empty(); }

    // Shared by every wave of the scene; enemy bases raise and listen to them.
    static WaveEvent OnWaveStarted;
    static WaveEvent OnWaveEnded;
    // Drops every listener (scene unload, tests).
    static void ResetStaticState();
};

struct TurretSpawnData {
    std::string assetId;
    std::int32_t unlockWorldId = 0;
    std::int32_t unlockAreaId = 0;
    TURRET_TYPE turretType = TURRET_TYPE::NONE;
    std::vector<WorldAndAreaWiseUnlockAmount> worldAndAreaWiseUnlockAmounts;
    std::vector<std::int32_t> upgradeAmounts;
    TemplateId turretPrefab;
    std::vector<EnemyActionArea> targetEnemyTypes;
    std::vector<TurretAttribs> LevelWiseTurretStats;
    std::vector<std::int32_t> maxTargetsLevelWise;
    std::vector<float> projectileAOERange;

    std::int32_t GetUnlockAmount(std::int32_t worldId, std::int32_t areaId) const;
    std::string GetTurretName() const;
    std::int32_t LevelCount() const { return static_cast<std::int32_t>(LevelWiseTurretStats.size()); }
    // Per-level reads, level n at index n - 1; a level outside the table reads
    // the nearest end (an empty table gives zeros).
    TurretAttribs StatsForLevel(std::int32_t level) const;
    std::int32_t UpgradeAmountFromLevel(std::int32_t level) const;
    std::int32_t MaxTargetsForLevel(std::int32_t level) const;
    float AOERangeForLevel(std::int32_t level) const;
};

struct TurretUnlockAreaData {
    std::string assetId;
    std::int32_t id = 0;
    std::int32_t unlockAmount = 0;
    // Where the pad stands: placement for the world layout and the checker.
    std::int32_t worldId = 0;
    std::int32_t areaId = 0;
};

struct RewardData {
    std::string assetId;
    std::vector<RewardTypeAndAmount> allRewards;
    std::int32_t maxRadiationTokenAmount = 100;

    std::int32_t CoinAmount() const;  // the first COIN entry's amount, 0 without one
};

struct SkillTreeData {
    std::string assetId;
    SKILL_TREE_TYPE skillTreeType = SKILL_TREE_TYPE::PAYLOAD;
    std::vector<SKILL_TREE_ATTRIBUTE_TYPE> skillAttributes;

    std::int32_t GetAttributeBasedLevelFromIndex(SKILL_TREE_ATTRIBUTE_TYPE skill, std::int32_t index) const;
};

// The coin prices of skill cells: cell i (from 1) costs
// baseUpgradeCost + costIncreasePerLevel * (i - 1), in both trees.
struct SkillCellPrices {
    std::int32_t baseUpgradeCost = 0;
    std::int32_t costIncreasePerLevel = 0;

    std::int32_t GetUpgradeCost(std::int32_t skillIndex) const { return baseUpgradeCost + costIncreasePerLevel * (skillIndex - 1); }
};

// ---- what the scenes will hold, authored here until templates exist -------

// The component class an enemy template carries.
enum class EnemyComponentKind : std::int32_t { Zombie = 0, CaveCrawler = 1, BossEnemy = 2, Guard = 3 };
template <> struct EnumInfo<EnemyComponentKind> {
    static constexpr std::string_view typeName = "EnemyComponentKind";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 4> names = {"Zombie", "CaveCrawler", "BossEnemy", "Guard"};
};

// An enemy template's tuning fields; waves and bases name these by id.
struct EnemyKind {
    std::string assetId;
    EnemyComponentKind enemyClass = EnemyComponentKind::Zombie;
    std::string _enemyData;  // EnemyData id
    WalkStyle walkStyle = WalkStyle::Aggresive;
    bool shouldBlastEnemy = false;
    bool shouldThrowPoison = false;
    std::int32_t _poisonBombCount = 0;
    bool isBossEnemy = false;
    float stoppingDistance = 3.0F;
};

// One enemy base of a zone with its waves, in order.
struct EnemyBaseSetup {
    std::string assetId;  // "w<world>a<area>-base<n>"
    std::int32_t worldId = 0;
    std::int32_t areaId = 0;
    float maxHealthInit = 100.0F;
    TemplateId guardPrefab;  // EnemyKind id, empty for no guards
    std::int32_t numberOfGuards = 3;
    std::int32_t maximumRespawnGuardNumber = 3;
    std::vector<std::string> waveData;  // WaveData ids
};

// The victory screen's reward list of one world, index = area id - 1.
struct WorldRewardList {
    std::int32_t worldId = 0;
    std::vector<std::string> allRewardData;  // RewardData ids
};
