// Field-by-field readers of the authored records; a field that is absent keeps
// the record's default, "required" marks the fields without a sensible one.
#include "game/core/data/record_readers.h"

// Returns true for any JSON object, even one with bad fields: each bad field has already been
// reported and kept its default. Returning false instead would make the enclosing
// FieldReader::optional throw away the good fields of this record too.
bool readValue(const Json& value, const JsonSpot& spot, WorldAreaValueModifier& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("promptValue", out.promptValue);
    reader.optional("currentWorldAreaValues", out.currentWorldAreaValues);
    // Has to follow the last read: the reads record which names are known, so a field read only
    // after this call would be reported as unknown.
    reader.finish();
    return true;
}

// In a list of rewards, [{}, 7] gives a record of defaults for the first entry and a problem at
// index 1 for the second. The vector overload then returns false, so the field holding the list
// keeps its previous value and takes neither entry.
bool readValue(const Json& value, const JsonSpot& spot, Reward& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("rewardItemType", out.rewardItemType);
    reader.optional("rewardObjectPrefab", out.rewardObjectPrefab);
    reader.optional("rewardAmount", out.rewardAmount);
    reader.optional("perItemValue", out.perItemValue);
    reader.finish();
    return true;
}

// Wherever a member is an enum, the template in json_reader.h accepts only its name as a string. A
// number is refused with a problem, even one that equals an existing enumerator.
bool readValue(const Json& value, const JsonSpot& spot, SkillTreeAtributeData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("attributeType", out.attributeType);
    reader.optional("attributeValueChange", out.attributeValueChange);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, RankUpData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("newWeaponRank", out.newWeaponRank);
    reader.optional("maxLevelIncrease", out.maxLevelIncrease);
    reader.optional("baseDamageChange", out.baseDamageChange);
    reader.optional("baseFireRateChange", out.baseFireRateChange);
    reader.optional("baseDetectionRadiusChange", out.baseDetectionRadiusChange);
    reader.optional("rankUpCost", out.rankUpCost);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, EnemySpawnData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("enemyPrefab", out.enemyPrefab);
    reader.optional("spawnCount", out.spawnCount);
    reader.finish();
    return true;
}

// Items of a list start from a fresh record, not from the item before. With [{"damage": 5},
// {"fireRate": 2}] the second item's damage is the record's default, not 5.
bool readValue(const Json& value, const JsonSpot& spot, TurretAttribs& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("fireRate", out.fireRate);
    reader.optional("damage", out.damage);
    reader.optional("attackRange", out.attackRange);
    reader.finish();
    return true;
}

// Neither id is required: an entry that leaves out worldId or areaId is read without a problem and
// carries the record's default there.
bool readValue(const Json& value, const JsonSpot& spot, WorldAndAreaWiseUnlockAmount& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("worldId", out.worldId);
    reader.optional("areaId", out.areaId);
    reader.optional("unlockAmount", out.unlockAmount);
    reader.finish();
    return true;
}

// The keys differ from those of Reward, which are rewardItemType and rewardAmount. An entry copied
// from there with those two names gets two unknown field problems and leaves both members at their
// defaults.
bool readValue(const Json& value, const JsonSpot& spot, RewardTypeAndAmount& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("rewardType", out.rewardType);
    reader.optional("amount", out.amount);
    reader.finish();
    return true;
}

// Has no assetId, because GameDatabase holds one SkillCellPrices as a plain member rather than an
// AssetTable of them.
bool readValue(const Json& value, const JsonSpot& spot, SkillCellPrices& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.optional("baseUpgradeCost", out.baseUpgradeCost);
    reader.optional("costIncreasePerLevel", out.costIncreasePerLevel);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, EnemyData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    // AssetTable finds records by this id, so a default would leave the record unreachable under
    // its intended name. A missing id is reported and the remaining fields are still read, so one
    // run also shows further mistakes in the same record.
    reader.required("assetId", out.assetId);
    reader.optional("maxHealth", out.maxHealth);
    reader.optional("worldWiseHealthMultiplier", out.worldWiseHealthMultiplier);
    reader.optional("speed", out.speed);
    reader.optional("rewardList", out.rewardList);
    reader.optional("enemyType", out.enemyType);
    reader.optional("enemyActionArea", out.enemyActionArea);
    reader.optional("basicDamage", out.basicDamage);
    reader.optional("worldWiseDamageMultiplier", out.worldWiseDamageMultiplier);
    reader.optional("basicAttackDelay", out.basicAttackDelay);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, EnemyKind& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    reader.optional("enemyClass", out.enemyClass);
    // Required because a kind gets its tuning through this link, see
    // GameDatabase::enemyDataOfKind. Only its presence and type are checked: the reader sees one
    // record at a time and cannot tell whether the EnemyData exists.
    reader.required("_enemyData", out._enemyData);
    reader.optional("walkStyle", out.walkStyle);
    reader.optional("shouldBlastEnemy", out.shouldBlastEnemy);
    reader.optional("shouldThrowPoison", out.shouldThrowPoison);
    reader.optional("_poisonBombCount", out._poisonBombCount);
    reader.optional("isBossEnemy", out.isBossEnemy);
    reader.optional("stoppingDistance", out.stoppingDistance);
    reader.finish();
    return true;
}

// Keys have to match to the letter, including the leading underscore that every field but assetId
// has. "baseHealth" is reported as unknown while _baseHealth keeps its default.
bool readValue(const Json& value, const JsonSpot& spot, PlayerDataSO& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    reader.optional("_maxUpgradeLevel", out._maxUpgradeLevel);
    reader.optional("_baseHealth", out._baseHealth);
    reader.optional("_baseHealRate", out._baseHealRate);
    reader.optional("_baseSpeed", out._baseSpeed);
    reader.optional("_baseForceFieldDuration", out._baseForceFieldDuration);
    reader.optional("_healthIncrease", out._healthIncrease);
    reader.optional("_healRateIncrease", out._healRateIncrease);
    reader.optional("_speedIncrease", out._speedIncrease);
    reader.optional("_forceFieldDurationIncrease", out._forceFieldDurationIncrease);
    reader.optional("_baseCoinCost", out._baseCoinCost);
    reader.optional("_baseFragmentCost", out._baseFragmentCost);
    reader.optional("_coinCostIncrease", out._coinCostIncrease);
    reader.optional("_fragmentCostIncrease", out._fragmentCostIncrease);
    reader.finish();
    return true;
}

// A misspelt optional key gives one problem, a misspelt required key two: "asetId" is reported as
// unknown at its own path and assetId as missing at the path of the record.
bool readValue(const Json& value, const JsonSpot& spot, PayloadData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    reader.optional("_baseHealth", out._baseHealth);
    reader.optional("_baseDamage", out._baseDamage);
    reader.optional("_baseHealthRegen", out._baseHealthRegen);
    reader.optional("_baseFireRate", out._baseFireRate);
    reader.optional("_healthAttribute", out._healthAttribute);
    reader.optional("_damageAttribute", out._damageAttribute);
    reader.optional("_healthRegenAttribute", out._healthRegenAttribute);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, PowerupData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    // Optional, unlike turretType in TurretSpawnData: a powerup without it passes with the
    // record's default type and no problem.
    reader.optional("_powerupType", out._powerupType);
    reader.optional("_requiredUnlockWorldId", out._requiredUnlockWorldId);
    reader.optional("_requiredUnlockAreaId", out._requiredUnlockAreaId);
    reader.optional("_baseRefreshTime", out._baseRefreshTime);
    reader.optional("_baseDamage", out._baseDamage);
    reader.optional("_damageAttribute", out._damageAttribute);
    reader.optional("_refreshTimeAttribute", out._refreshTimeAttribute);
    reader.optional("_droneReloadTimer", out._droneReloadTimer);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, ShooterData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    // Required in addition to assetId because GameDatabase::weaponById looks weapons up by this
    // number. A forgotten one would otherwise stay at the default unnoticed and could clash with
    // another weapon's.
    reader.required("weaponId", out.weaponId);
    reader.optional("weaponName", out.weaponName);
    reader.optional("_baseWeaponRank", out._baseWeaponRank);
    reader.optional("_maxLevel", out._maxLevel);
    reader.optional("_requiredLevel", out._requiredLevel);
    reader.optional("_unlockWorldId", out._unlockWorldId);
    reader.optional("_unlockAreaId", out._unlockAreaId);
    reader.optional("_baseUpgradeCost", out._baseUpgradeCost);
    reader.optional("_gunPrefab", out._gunPrefab);
    reader.optional("_projectilePrefab", out._projectilePrefab);
    reader.optional("_projectileSpeed", out._projectileSpeed);
    reader.optional("overrideController", out.overrideController);
    reader.optional("gunPosition", out.gunPosition);
    reader.optional("gunRotation", out.gunRotation);
    reader.optional("_damage", out._damage);
    reader.optional("_fireRate", out._fireRate);
    reader.optional("_detectionRadius", out._detectionRadius);
    reader.optional("_damageIncreasePerLevel", out._damageIncreasePerLevel);
    reader.optional("_fireRateIncreasePerLevel", out._fireRateIncreasePerLevel);
    reader.optional("_detectionRadiusIncreasePerLevel", out._detectionRadiusIncreasePerLevel);
    reader.optional("_upgradeCostMultiplier", out._upgradeCostMultiplier);
    // Problems inside nested values keep the whole path. With a list here in the record at /2, a
    // cost of the wrong type in its first entry is reported at /2/allRankUpDatas/0/rankUpCost.
    reader.optional("allRankUpDatas", out.allRankUpDatas);
    reader.optional("muzzleflare", out.muzzleflare);
    reader.optional("impactParticle", out.impactParticle);
    reader.optional("hasShells", out.hasShells);
    reader.optional("shellParticle", out.shellParticle);
    reader.optional("shootSound", out.shootSound);
    reader.finish();
    return true;
}

// The two interval fields are read independently and not compared, so a spawnIntervalMin above
// spawnInterval raises no problem at this stage.
bool readValue(const Json& value, const JsonSpot& spot, WaveData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    reader.optional("enemies", out.enemies);
    reader.optional("spawnInterval", out.spawnInterval);
    reader.optional("spawnIntervalMin", out.spawnIntervalMin);
    reader.optional("boss", out.boss);
    reader.optional("spawnAfter", out.spawnAfter);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, EnemyBaseSetup& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    // Both ids are required because enemyBasesOfZone selects bases by world and area. Falling back
    // to defaults could put a base with a forgotten id into another zone without any message.
    reader.required("worldId", out.worldId);
    reader.required("areaId", out.areaId);
    reader.optional("maxHealthInit", out.maxHealthInit);
    reader.optional("guardPrefab", out.guardPrefab);
    reader.optional("numberOfGuards", out.numberOfGuards);
    reader.optional("maximumRespawnGuardNumber", out.maximumRespawnGuardNumber);
    reader.optional("waveData", out.waveData);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, TurretSpawnData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    reader.optional("unlockWorldId", out.unlockWorldId);
    reader.optional("unlockAreaId", out.unlockAreaId);
    reader.required("turretType", out.turretType);
    reader.optional("worldAndAreaWiseUnlockAmounts", out.worldAndAreaWiseUnlockAmounts);
    reader.optional("upgradeAmounts", out.upgradeAmounts);
    reader.optional("turretPrefab", out.turretPrefab);
    reader.optional("targetEnemyTypes", out.targetEnemyTypes);
    // The capital L is part of the key: levelWiseTurretStats would be reported as unknown and the
    // stats would keep their default.
    reader.optional("LevelWiseTurretStats", out.LevelWiseTurretStats);
    reader.optional("maxTargetsLevelWise", out.maxTargetsLevelWise);
    reader.optional("projectileAOERange", out.projectileAOERange);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, TurretUnlockAreaData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    reader.optional("id", out.id);
    reader.optional("unlockAmount", out.unlockAmount);
    reader.required("worldId", out.worldId);
    reader.required("areaId", out.areaId);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, RewardData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    // A null is not the same as an absent field: absent keeps the default silently, while null
    // reaches readValue and is reported as the wrong type.
    reader.optional("allRewards", out.allRewards);
    reader.optional("maxRadiationTokenAmount", out.maxRadiationTokenAmount);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, WorldRewardList& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    // Required since these lists carry no assetId and the world id is what tells them apart;
    // GameDatabase keeps them in a plain vector rather than an AssetTable.
    reader.required("worldId", out.worldId);
    reader.optional("allRewardData", out.allRewardData);
    reader.finish();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, SkillTreeData& out) {
    FieldReader reader(value, spot);
    if (!reader.expectObject()) return false;
    reader.required("assetId", out.assetId);
    // A value that is present but wrong gives only the one problem from readValue: required
    // reports a missing field only when the key is absent, and otherwise hands over to optional.
    reader.required("skillTreeType", out.skillTreeType);
    reader.optional("skillAttributes", out.skillAttributes);
    reader.finish();
    return true;
}
