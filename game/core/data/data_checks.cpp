// Consistency of the authored data: what the game code relies on beyond the
// types of single fields. Every problem is reported, not only the first.
#include "game/core/data/data_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

// Compares a loaded GameDatabase against the rules the game depends on and writes a problem, with
// file and JSON path, for each breach it finds. checkDataConsistency builds a Checker, whose run
// goes through the data one kind at a time: single values first, then references between tables,
// then gaps such as a world without a reward list. The database is only read, and the checks share
// nothing but the report, so a bad entry seldom stops the rest from being examined. Maps and sets
// local to a check remember what has been seen, to find duplicates and missing entries.
const std::string kEnemiesFile = "enemies.json";
const std::string kWeaponsFile = "weapons.json";
const std::string kTurretsFile = "turrets.json";
const std::string kPowerupsFile = "powerups.json";
const std::string kPlayerFile = "player.json";
const std::string kPayloadFile = "payload.json";
const std::string kWavesFile = "waves.json";
const std::string kRewardsFile = "rewards.json";
const std::string kSkillTreesFile = "skill_trees.json";

// Wraps an asset id for a message, so that an empty id still shows up, as "". Quotes inside the
// text are not escaped.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
// Takes 64 bits so that ids and levels widen without loss; sizes are unsigned, so callers cast
// them first.
std::string num(std::int64_t v) { return std::to_string(v); }
// Goes through a stream because its default format drops trailing zeros: 0.5 is written as 0.5,
// where std::to_string would give 0.500000.
std::string decimal(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Makes a std::string out of the enum's name so that it can be joined to literals and other
// strings with +.
template <class E> std::string nameOf(E value) { return std::string(enumName(value)); }

// One pass over one database. It keeps references to the database and the report, so both must
// outlive it. Each check builds its own lookup tables as locals and throws them away at the end.
class Checker {
public:
    Checker(const GameDatabase& db, DataCheckReport& report) : db_(db), report_(report) {}

    // The order here decides only the order of the problems in the report. No check uses the
    // result of an earlier one; references to other tables are looked up in the database itself,
    // so a new check can go anywhere.
    void run() {
        enemies();
        enemyKinds();
        weapons();
        turrets();
        turretPads();
        powerups();
        player();
        payload();
        waves();
        enemyBases();
        rewards();
        skillTrees();
    }

private:
    // Binds a path to its file and to the report, so that a check can call problem() on the
    // result. The address of the file name is passed on, not a copy, so pass one of the constants
    // above and never a temporary string.
    JsonSpot at(const std::string& file, std::string path) const { return {&file, std::move(path), &report_}; }
    // Builds the path of entry i of a top-level section, for example /EnemyData/3 for the fourth
    // enemy. The path points at the right entry only while all() keeps the order of the array in
    // the file.
    JsonSpot asset(const std::string& file, const char* section, std::size_t i) const { return at(file, std::string("/") + section + "/" + num(static_cast<std::int64_t>(i))); }

    // Areas count from 1, so area 0 is refused here, although pads and turret unlocks accept it.
    // The world id has no range check of its own: an unknown world is refused through zonesInWorld
    // giving less than 1 for it.
    static bool isZone(std::int32_t worldId, std::int32_t areaId) { return areaId >= 1 && areaId <= zonesInWorld(worldId); }

    // Checks the number ranges of each EnemyData, then its per-world multiplier tables, then its
    // rewards. Speed, damage and reward amounts may be 0; health and the attack delay may not.
    void enemies() {
        const auto& all = db_.enemyData().all();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const EnemyData& e = all[i];
            const JsonSpot spot = asset(kEnemiesFile, "EnemyData", i);
            if (e.maxHealth <= 0) spot.child("maxHealth").problem("must be above 0");
            if (e.speed < 0.0F) spot.child("speed").problem("must not be negative");
            if (e.basicDamage < 0) spot.child("basicDamage").problem("must not be negative");
            if (e.basicAttackDelay <= 0.0F) spot.child("basicAttackDelay").problem("must be above 0");
            const auto& health = e.worldWiseHealthMultiplier;
            // The table is indexed by world, one entry each. The 4 in the message is plain text
            // and has to be changed along with kPlayedWorldCount.
            if (health.size() != static_cast<std::size_t>(kPlayedWorldCount)) {
                spot.child("worldWiseHealthMultiplier").problem("has " + num(static_cast<std::int64_t>(health.size())) + " entries; needs one per world (4)");
            }
            // Stops at the shorter of the table and the played worlds, because kZonesPerWorld is
            // read with the same index. Surplus entries have already been reported by the size
            // check above.
            for (std::size_t w = 0; w < health.size() && w < static_cast<std::size_t>(kPlayedWorldCount); ++w) {
                const auto& values = health[w].currentWorldAreaValues;
                const std::int32_t zones = kZonesPerWorld[w];
                const JsonSpot valuesSpot = spot.child("worldWiseHealthMultiplier").child(w).child("currentWorldAreaValues");
                // Index w is zero-based while world ids start at 1, hence the + 1 in the message:
                // entry 0 is compared with the areas of world 1.
                if (values.size() != static_cast<std::size_t>(zones)) {
                    valuesSpot.problem("has " + num(static_cast<std::int64_t>(values.size())) + " values; world " + num(static_cast<std::int64_t>(w) + 1) + " has " + num(zones) + " areas");
                }
                // Runs over the values that are there, not over the expected number, so a list of
                // the wrong length still has each of its values checked.
                for (std::size_t a = 0; a < values.size(); ++a) {
                    if (values[a] <= 0.0F) valuesSpot.child(a).problem("multiplier must be above 0");
                }
            }
            if (e.worldWiseDamageMultiplier.size() != static_cast<std::size_t>(kPlayedWorldCount)) {
                spot.child("worldWiseDamageMultiplier").problem("has " + num(static_cast<std::int64_t>(e.worldWiseDamageMultiplier.size())) + " entries; needs one per world (4)");
            }
            // An empty reward list passes; only entries that exist have to name a template and
            // carry amounts of 0 or more.
            for (std::size_t r = 0; r < e.rewardList.size(); ++r) {
                const Reward& reward = e.rewardList[r];
                const JsonSpot rewardSpot = spot.child("rewardList").child(r);
                if (reward.rewardObjectPrefab.empty()) rewardSpot.child("rewardObjectPrefab").problem("names no template");
                if (reward.rewardAmount < 0) rewardSpot.child("rewardAmount").problem("must not be negative");
                if (reward.perItemValue < 0) rewardSpot.child("perItemValue").problem("must not be negative");
            }
        }
    }

    // Checks each EnemyKind against the EnemyData it refers to, and its flags against its class.
    void enemyKinds() {
        const auto& all = db_.enemyKinds().all();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const EnemyKind& k = all[i];
            const JsonSpot spot = asset(kEnemiesFile, "EnemyKind", i);
            // The class and type comparison needs the EnemyData, so it sits in the else branch. A
            // broken reference therefore gives one problem here, while the checks further down
            // still run.
            const EnemyData* data = db_.enemyData().find(k._enemyData);
            if (data == nullptr) {
                spot.child("_enemyData").problem("refers to EnemyData " + quoted(k._enemyData) + ", which does not exist");
            } else {
                const bool isGuardClass = k.enemyClass == EnemyComponentKind::Guard;
                const bool isGuardType = data->enemyType == EnemyType::Guard;
                // The two flags must agree. Guard with Guard passes and so does neither; a Guard
                // class with another type, or the reverse, is reported.
                if (isGuardClass != isGuardType) {
                    spot.child("enemyClass").problem(nameOf(k.enemyClass) + " with EnemyData of type " + nameOf(data->enemyType) +
                                                     "; guards need type Guard and only guards may have it");
                }
            }
            // Compares the class test with the flag, so both directions are caught: a BossEnemy
            // without the flag and a flagged kind of another class.
            if ((k.enemyClass == EnemyComponentKind::BossEnemy) != k.isBossEnemy) {
                spot.child("isBossEnemy").problem("must be true exactly for the BossEnemy class");
            }
            // The bomb count matters only to kinds that throw poison; the others may leave it at
            // 0.
            if (k.shouldThrowPoison && k._poisonBombCount < 1) spot.child("_poisonBombCount").problem("a poison thrower needs at least 1 bomb per throw");
            if (k.stoppingDistance <= 0.0F) spot.child("stoppingDistance").problem("must be above 0");
        }
    }

    // Checks each weapon by itself, including its chain of rank-ups, and at the end that ids 1 to
    // 6 are all taken.
    void weapons() {
        const auto& all = db_.weapons().all();
        // Weapon id to the index of the first weapon that has it. An id outside 1 to 6 is not
        // entered.
        std::map<std::int32_t, std::size_t> byId;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const ShooterData& w = all[i];
            const JsonSpot spot = asset(kWeaponsFile, "ShooterData", i);
            if (w.weaponId < 1 || w.weaponId > 6) {
                spot.child("weaponId").problem("is " + num(w.weaponId) + "; weapon ids run from 1 to 6");
            } else if (!byId.emplace(w.weaponId, i).second) {
                // emplace leaves an existing entry alone, so byId still holds the first index.
                // With weaponId 2 at entries 0 and 3, the problem is reported at entry 3 and names
                // /ShooterData/0.
                spot.child("weaponId").problem("duplicate weaponId " + num(w.weaponId) + " (first at /ShooterData/" + num(static_cast<std::int64_t>(byId[w.weaponId])) + ")");
            }
            if (w.weaponName.empty()) spot.child("weaponName").problem("must not be empty");
            if (w._gunPrefab.empty()) spot.child("_gunPrefab").problem("names no template");
            if (w._projectilePrefab.empty()) spot.child("_projectilePrefab").problem("names no template");
            if (w._maxLevel < 1) spot.child("_maxLevel").problem("must be at least 1");
            if (w._upgradeCostMultiplier <= 0.0F) spot.child("_upgradeCostMultiplier").problem("must be above 0");
            if (w._baseUpgradeCost < 0) spot.child("_baseUpgradeCost").problem("must not be negative");
            if (w._fireRate <= 0.0F) spot.child("_fireRate").problem("must be above 0");
            // World 0 is accepted here, unlike the unlock world of a turret, which starts at 1.
            if (w._unlockWorldId < 0 || w._unlockWorldId > kPlayedWorldCount) spot.child("_unlockWorldId").problem("must be 0 to 4");
            // New players hold weapon 6 at RARE and every other weapon at COMMON;
            // a base rank above that would put the saved rank below the base.
            const WEAPON_RANK startRank = w.weaponId == 6 ? WEAPON_RANK::RARE : WEAPON_RANK::COMMON;
            if (toInt(w._baseWeaponRank) > toInt(startRank)) {
                spot.child("_baseWeaponRank").problem("is " + nameOf(w._baseWeaponRank) + "; new players start weapon " + num(w.weaponId) + " at " + nameOf(startRank) +
                                                      ", so its base rank must be at or below " + nameOf(startRank));
            }
            // One rank-up entry is needed for each step from the base rank to LEGENDARY. A weapon
            // based at LEGENDARY needs an empty list, one based a single rank below it needs one
            // entry.
            const std::int32_t ranksAbove = toInt(WEAPON_RANK::LEGENDARY) - toInt(w._baseWeaponRank);
            if (w.allRankUpDatas.size() != static_cast<std::size_t>(ranksAbove)) {
                spot.child("allRankUpDatas").problem("has " + num(static_cast<std::int64_t>(w.allRankUpDatas.size())) + " entries; a weapon based at " + nameOf(w._baseWeaponRank) +
                                                     " reaches " + num(ranksAbove) + " ranks above it, one entry each");
            }
            for (std::size_t r = 0; r < w.allRankUpDatas.size(); ++r) {
                const RankUpData& step = w.allRankUpDatas[r];
                const JsonSpot stepSpot = spot.child("allRankUpDatas").child(r);
                // Entry r leads to the rank r + 1 steps above the base. With a base whose number
                // is 1, entry 0 must describe rank 2 and entry 1 rank 3.
                const std::int32_t expected = toInt(w._baseWeaponRank) + static_cast<std::int32_t>(r) + 1;
                // Entries past LEGENDARY are skipped, since there is no rank to name in the
                // message. They exist only when the list is too long, which the size check above
                // has already reported.
                if (toInt(step.newWeaponRank) != expected && expected <= toInt(WEAPON_RANK::LEGENDARY)) {
                    stepSpot.child("newWeaponRank").problem("is " + nameOf(step.newWeaponRank) + "; entry " + num(static_cast<std::int64_t>(r)) + " describes " +
                                                            nameOf(static_cast<WEAPON_RANK>(expected)));
                }
                if (step.rankUpCost < 0) stepSpot.child("rankUpCost").problem("must not be negative");
                if (step.maxLevelIncrease < 0) stepSpot.child("maxLevelIncrease").problem("must not be negative");
            }
        }
        // Runs after the loop because a gap is known only once all weapons are in byId. A weapon
        // whose id was out of range fills no gap, so it can lead to a second problem here.
        for (std::int32_t id = 1; id <= 6; ++id) {
            if (byId.count(id) == 0) at(kWeaponsFile, "/ShooterData").problem("no weapon with weaponId " + num(id));
        }
    }

    // Checks the unlock prices of one turret in two steps: first the entries that are listed,
    // collecting the zones they cover, then the zones where the turret is offered but has no
    // price.
    void turretPrices(const TurretSpawnData& t, const JsonSpot& spot) {
        const JsonSpot pricesSpot = spot.child("worldAndAreaWiseUnlockAmounts");
        // Pairs of world and area that have a price. Only existing zones get in, and a set is
        // enough because the message for a repeat does not name the first entry.
        std::set<std::pair<std::int32_t, std::int32_t>> priced;
        for (std::size_t p = 0; p < t.worldAndAreaWiseUnlockAmounts.size(); ++p) {
            const WorldAndAreaWiseUnlockAmount& entry = t.worldAndAreaWiseUnlockAmounts[p];
            const JsonSpot entrySpot = pricesSpot.child(p);
            if (!isZone(entry.worldId, entry.areaId)) {
                entrySpot.problem("price for world " + num(entry.worldId) + " area " + num(entry.areaId) + ", which does not exist");
            } else if (!priced.emplace(entry.worldId, entry.areaId).second) {
                entrySpot.problem("second price for world " + num(entry.worldId) + " area " + num(entry.areaId) + "; only the first is used");
            }
            if (entry.unlockAmount < 0) entrySpot.child("unlockAmount").problem("must not be negative");
        }
        for (std::int32_t w = 1; w <= kPlayedWorldCount; ++w) {
            for (std::int32_t a = 1; a <= zonesInWorld(w); ++a) {
                // A turret is offered from its unlock area to the end of that world and in all
                // later worlds. With unlock world 2 and area 3, world 1 needs no price, world 2
                // needs them from area 3 on, and worlds 3 and 4 need them throughout. Unlock area
                // 0 has the same effect as area 1, because a starts at 1.
                const bool offered = t.unlockWorldId < w || (t.unlockWorldId == w && a >= t.unlockAreaId);
                if (offered && priced.count({w, a}) == 0) {
                    pricesSpot.problem("no price for world " + num(w) + " area " + num(a) + ", where the turret is offered");
                }
            }
        }
    }

    // Checks each turret, its per-level tables and, through turretPrices, its unlock prices; then
    // that each turret type occurs. The number of levels sets the expected length of the other
    // per-level lists.
    void turrets() {
        const auto& all = db_.turrets().all();
        std::map<TURRET_TYPE, std::size_t> byType;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const TurretSpawnData& t = all[i];
            const JsonSpot spot = asset(kTurretsFile, "TurretSpawnData", i);
            // NONE is kept out of byType, so it can neither count as a duplicate nor stand in for
            // a real type in the last loop.
            if (t.turretType == TURRET_TYPE::NONE) {
                spot.child("turretType").problem("NONE is not a turret kind");
            } else if (!byType.emplace(t.turretType, i).second) {
                spot.child("turretType").problem("second turret of type " + nameOf(t.turretType));
            }
            // The area is looked at only when the world is valid, so zonesInWorld is not asked
            // about a world that does not exist. Area 0 is allowed.
            if (t.unlockWorldId < 1 || t.unlockWorldId > kPlayedWorldCount) spot.child("unlockWorldId").problem("must be 1 to 4");
            else if (t.unlockAreaId < 0 || t.unlockAreaId > zonesInWorld(t.unlockWorldId)) spot.child("unlockAreaId").problem("world " + num(t.unlockWorldId) + " has no area " + num(t.unlockAreaId));
            if (t.turretPrefab.empty()) spot.child("turretPrefab").problem("names no template");
            if (t.targetEnemyTypes.empty()) spot.child("targetEnemyTypes").problem("must name at least one of GROUND, AIR");
            // A set drops repeats, so a smaller set means a repeated entry: GROUND, GROUND gives 1
            // against 2.
            if (std::set<EnemyActionArea>(t.targetEnemyTypes.begin(), t.targetEnemyTypes.end()).size() != t.targetEnemyTypes.size()) {
                spot.child("targetEnemyTypes").problem("names a target type twice");
            }
            // With no levels this is 0; the later length checks still run and then expect empty
            // per-level lists, but one upgrade amount.
            const std::int32_t levels = t.LevelCount();
            if (levels == 0) spot.child("LevelWiseTurretStats").problem("needs at least one level");
            for (std::size_t l = 0; l < t.LevelWiseTurretStats.size(); ++l) {
                const TurretAttribs& s = t.LevelWiseTurretStats[l];
                if (s.fireRate <= 0.0F) spot.child("LevelWiseTurretStats").child(l).child("fireRate").problem("must be above 0");
                if (s.attackRange <= 0.0F) spot.child("LevelWiseTurretStats").child(l).child("attackRange").problem("must be above 0");
            }
            // The pad shows upgradeAmounts[0] when the turret lands, and entry n - 1
            // is the price of going from level n to n + 1.
            const std::int32_t upgrades = std::max(levels - 1, 1);
            if (t.upgradeAmounts.size() != static_cast<std::size_t>(upgrades)) {
                spot.child("upgradeAmounts").problem("has " + num(static_cast<std::int64_t>(t.upgradeAmounts.size())) + " entries; a turret with " + num(levels) + " levels needs " + num(upgrades));
            }
            // The target limits are checked for INFERNO alone; for other types the list may have
            // any length, including none.
            if (t.turretType == TURRET_TYPE::INFERNO) {
                if (t.maxTargetsLevelWise.size() != static_cast<std::size_t>(levels)) {
                    spot.child("maxTargetsLevelWise").problem("has " + num(static_cast<std::int64_t>(t.maxTargetsLevelWise.size())) + " entries; needs one per level (" + num(levels) + ")");
                }
                for (std::size_t l = 0; l < t.maxTargetsLevelWise.size(); ++l) {
                    if (t.maxTargetsLevelWise[l] < 1) spot.child("maxTargetsLevelWise").child(l).problem("must be at least 1");
                }
            }
            // The blast ranges are checked for MISSILE and MORTAR alone, with one range above 0
            // for each level.
            if (t.turretType == TURRET_TYPE::MISSILE || t.turretType == TURRET_TYPE::MORTAR) {
                if (t.projectileAOERange.size() != static_cast<std::size_t>(levels)) {
                    spot.child("projectileAOERange").problem("has " + num(static_cast<std::int64_t>(t.projectileAOERange.size())) + " entries; needs one per level (" + num(levels) + ")");
                }
                for (std::size_t l = 0; l < t.projectileAOERange.size(); ++l) {
                    if (t.projectileAOERange[l] <= 0.0F) spot.child("projectileAOERange").child(l).problem("must be above 0");
                }
            }
            turretPrices(t, spot);
        }
        // Counts from 0 up to NONE, so the real types must be numbered without gaps and NONE must
        // come right after them. A type added behind NONE would not be looked for.
        for (std::int32_t type = 0; type < toInt(TURRET_TYPE::NONE); ++type) {
            if (byType.count(static_cast<TURRET_TYPE>(type)) == 0) at(kTurretsFile, "/TurretSpawnData").problem("no turret of type " + nameOf(static_cast<TURRET_TYPE>(type)));
        }
    }

    // Checks that each turret pad stands in an existing place and has a number of its own within
    // its world.
    void turretPads() {
        const auto& all = db_.turretPads().all();
        std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> byNumber;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const TurretUnlockAreaData& pad = all[i];
            const JsonSpot spot = asset(kTurretsFile, "TurretUnlockAreaData", i);
            // The world is tested first, so that zonesInWorld is called only for a played world.
            // isZone is not used here because a pad may have area 0.
            if (pad.worldId < 1 || pad.worldId > kPlayedWorldCount || pad.areaId < 0 || pad.areaId > zonesInWorld(pad.worldId)) {
                spot.problem("stands in world " + num(pad.worldId) + " area " + num(pad.areaId) + ", which does not exist");
            }
            // The key is world and number together, so pad 1 may exist in world 1 and again in
            // world 2, while two pads numbered 1 in the same world are reported even if their
            // areas differ.
            if (pad.id < 1) spot.child("id").problem("pad numbers start at 1");
            else if (!byNumber.emplace(std::make_pair(pad.worldId, pad.id), i).second) spot.child("id").problem("second pad number " + num(pad.id) + " in world " + num(pad.worldId));
            if (pad.unlockAmount < 0) spot.child("unlockAmount").problem("must not be negative");
        }
    }

    // Checks each power-up, including its refresh time at the highest level the skill tree can
    // give, and then that each power-up type occurs.
    void powerups() {
        const auto& all = db_.powerups().all();
        std::map<POWERUP_TYPE, std::size_t> byType;
        // Fetched once for all power-ups. Without a POWERUP tree the refresh time check below is
        // skipped; skillTrees reports the missing tree.
        const SkillTreeData* tree = db_.skillTreeOfType(SKILL_TREE_TYPE::POWERUP);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const PowerupData& p = all[i];
            const JsonSpot spot = asset(kPowerupsFile, "PowerupData", i);
            if (!byType.emplace(p._powerupType, i).second) spot.child("_powerupType").problem("second power-up of type " + nameOf(p._powerupType));
            if (!isZone(p._requiredUnlockWorldId, p._requiredUnlockAreaId)) {
                spot.problem("unlocks in world " + num(p._requiredUnlockWorldId) + " area " + num(p._requiredUnlockAreaId) + ", which does not exist");
            }
            // The attribute type is stored in the data but also fixed by the kind of power-up, so
            // the two must name the same attribute. The refresh attribute is held to the same rule
            // below.
            if (p._damageAttribute.attributeType != p.DamageAttributeType()) {
                spot.child("_damageAttribute").child("attributeType").problem("is " + nameOf(p._damageAttribute.attributeType) + "; this power-up's damage is raised by " + nameOf(p.DamageAttributeType()));
            }
            if (p._refreshTimeAttribute.attributeType != p.RefreshTimeAttributeType()) {
                spot.child("_refreshTimeAttribute").child("attributeType").problem("is " + nameOf(p._refreshTimeAttribute.attributeType) + "; this power-up's refresh is raised by " + nameOf(p.RefreshTimeAttributeType()));
            }
            if (p._baseRefreshTime <= 0.0F) spot.child("_baseRefreshTime").problem("must be above 0");
            // The reload time is required of the DRONE type only; other power-ups may leave it at
            // 0.
            if (p._powerupType == POWERUP_TYPE::DRONE && p._droneReloadTimer <= 0.0F) spot.child("_droneReloadTimer").problem("the drone needs a reload time above 0");
            if (tree != nullptr) {
                // The refresh time is not clamped in play, so the highest level the
                // tree can give must still leave a positive time.
                const std::int32_t top = tree->GetAttributeBasedLevelFromIndex(p.RefreshTimeAttributeType(), static_cast<std::int32_t>(tree->skillAttributes.size()));
                // Only the top level is tested. That covers the levels below it as long as the
                // refresh time does not rise with the level.
                const float lowest = p.GetLevelRefreshTimeForLevel(top);
                if (lowest <= 0.0F) spot.child("_refreshTimeAttribute").problem("refresh time falls to " + decimal(lowest) + " s at level " + num(top) + ", the highest the skill tree gives");
            }
        }
        // Treats the numbers from 0 to the enum's count minus 1 as its values, so POWERUP_TYPE
        // must start at 0 and have no gaps.
        for (std::int32_t type = 0; type < enumCount<POWERUP_TYPE>(); ++type) {
            if (byType.count(static_cast<POWERUP_TYPE>(type)) == 0) at(kPowerupsFile, "/PowerupData").problem("no power-up of type " + nameOf(static_cast<POWERUP_TYPE>(type)));
        }
    }

    // There is a single player object, so the path has no index. Upgrade prices of 0 are allowed.
    void player() {
        const PlayerDataSO& p = db_.player();
        const JsonSpot spot = at(kPlayerFile, "/PlayerDataSO");
        if (p._maxUpgradeLevel < 1) spot.child("_maxUpgradeLevel").problem("must be at least 1");
        if (p._baseHealth <= 0.0F) spot.child("_baseHealth").problem("must be above 0");
        if (p._baseSpeed <= 0.0F) spot.child("_baseSpeed").problem("must be above 0");
        // Both prices share one problem, reported on the object itself and not on a field, so it
        // does not say which of them is negative.
        if (p._baseCoinCost < 0 || p._baseFragmentCost < 0) spot.problem("upgrade prices must not be negative");
    }

    // Compares the type stored in an attribute with the one its field stands for. The field
    // decides how the entry is read, so two attributes swapped in the file show up as two
    // problems.
    void payloadAttribute(const SkillTreeAtributeData& attribute, SKILL_TREE_ATTRIBUTE_TYPE expected, const JsonSpot& spot) {
        if (attribute.attributeType != expected) spot.child("attributeType").problem("is " + nameOf(attribute.attributeType) + "; this entry is read as " + nameOf(expected));
    }

    // Checks the payload's base values, then passes each of its attribute fields to
    // payloadAttribute with the type that field must have.
    void payload() {
        const PayloadData& p = db_.payload();
        const JsonSpot spot = at(kPayloadFile, "/PayloadData");
        if (p._baseHealth <= 0) spot.child("_baseHealth").problem("must be above 0");
        if (p._baseFireRate <= 0.0F) spot.child("_baseFireRate").problem("must be above 0");
        payloadAttribute(p._healthAttribute, SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH, spot.child("_healthAttribute"));
        payloadAttribute(p._damageAttribute, SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE, spot.child("_damageAttribute"));
        payloadAttribute(p._healthRegenAttribute, SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN, spot.child("_healthRegenAttribute"));
    }

    // Checks each wave's enemies, timing and bosses, and that some enemy base uses the wave.
    void waves() {
        // Ids of the waves named by any enemy base, gathered before the loop so that each wave
        // needs only one lookup. The opposite case, a base naming a wave that does not exist, is
        // found in enemyBases.
        std::set<std::string, std::less<>> used;
        for (const EnemyBaseSetup& base : db_.enemyBases().all()) used.insert(base.waveData.begin(), base.waveData.end());
        const auto& all = db_.waves().all();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const WaveData& w = all[i];
            const JsonSpot spot = asset(kWavesFile, "WaveData", i);
            // A wave without an id is passed over here, as there is nothing to look up.
            if (!w.assetId.empty() && used.count(w.assetId) == 0) spot.problem("wave " + quoted(w.assetId) + " is not used by any EnemyBase");
            if (w.enemies.empty()) spot.child("enemies").problem("a wave needs at least one enemy entry");
            // Sum of the spawn counts, used below as the upper limit for spawnAfter. It is 64 bits
            // wide so that adding many 32-bit counts does not overflow.
            std::int64_t total = 0;
            for (std::size_t e = 0; e < w.enemies.size(); ++e) {
                const EnemySpawnData& entry = w.enemies[e];
                const JsonSpot entrySpot = spot.child("enemies").child(e);
                const EnemyKind* kind = db_.enemyKinds().find(entry.enemyPrefab);
                // The null test has to come first, because the next branch reads the kind. Bosses
                // and guards are refused here: bosses go in the wave's boss list, guards in a
                // base's guardPrefab.
                if (kind == nullptr) entrySpot.child("enemyPrefab").problem("refers to EnemyKind " + quoted(entry.enemyPrefab) + ", which does not exist");
                else if (kind->isBossEnemy || kind->enemyClass == EnemyComponentKind::Guard) entrySpot.child("enemyPrefab").problem(quoted(entry.enemyPrefab) + " is a " + nameOf(kind->enemyClass) + ", not a wave unit");
                if (entry.spawnCount < 1) entrySpot.child("spawnCount").problem("must be at least 1");
                total += entry.spawnCount;
            }
            if (w.spawnInterval <= 0.0F) spot.child("spawnInterval").problem("must be above 0");
            // Both ends are allowed. With a spawnInterval of 2, a minimum of 0 or 2 passes and 2.5
            // is reported.
            if (w.spawnIntervalMin < 0.0F || w.spawnIntervalMin > w.spawnInterval) spot.child("spawnIntervalMin").problem("must lie between 0 and spawnInterval");
            for (std::size_t b = 0; b < w.boss.size(); ++b) {
                const EnemyKind* kind = db_.enemyKinds().find(w.boss[b]);
                if (kind == nullptr) spot.child("boss").child(b).problem("refers to EnemyKind " + quoted(w.boss[b]) + ", which does not exist");
                else if (!kind->isBossEnemy) spot.child("boss").child(b).problem(quoted(w.boss[b]) + " is not a boss");
            }
            // Matters only for a wave with a boss. Entries of 5 and 3 enemies give a total of 8,
            // so 0 to 8 is accepted and 9 is reported, since a ninth enemy would never come.
            if (w.IsBossIncluced() && (w.spawnAfter < 0 || w.spawnAfter > total)) {
                spot.child("spawnAfter").problem("is " + num(w.spawnAfter) + "; the boss comes after 0 to " + num(total) + " of the wave's enemies");
            }
        }
    }

    // Checks each enemy base and its references to waves and guards, then that each area of the
    // played worlds has at least one base.
    void enemyBases() {
        const auto& all = db_.enemyBases().all();
        // Zones that have a base. Being a set, it does not count them, so several bases in one
        // area are accepted.
        std::set<std::pair<std::int32_t, std::int32_t>> zonesWithBase;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const EnemyBaseSetup& b = all[i];
            const JsonSpot spot = asset(kWavesFile, "EnemyBase", i);
            if (!isZone(b.worldId, b.areaId)) spot.problem("stands in world " + num(b.worldId) + " area " + num(b.areaId) + ", which does not exist");
            else zonesWithBase.emplace(b.worldId, b.areaId);
            if (b.maxHealthInit <= 0.0F) spot.child("maxHealthInit").problem("must be above 0");
            if (b.waveData.empty()) spot.child("waveData").problem("an enemy base needs at least one wave");
            for (std::size_t w = 0; w < b.waveData.size(); ++w) {
                if (db_.waves().find(b.waveData[w]) == nullptr) spot.child("waveData").child(w).problem("refers to WaveData " + quoted(b.waveData[w]) + ", which does not exist");
            }
            // A guard is optional: an empty guardPrefab passes, while a name that is given must
            // belong to an existing kind of class Guard.
            if (!b.guardPrefab.empty()) {
                const EnemyKind* guard = db_.enemyKinds().find(b.guardPrefab);
                if (guard == nullptr) spot.child("guardPrefab").problem("refers to EnemyKind " + quoted(b.guardPrefab) + ", which does not exist");
                else if (guard->enemyClass != EnemyComponentKind::Guard) spot.child("guardPrefab").problem(quoted(b.guardPrefab) + " is not a Guard");
            }
        }
        // A base in a place that does not exist was not added to the set, so the area it was meant
        // for is reported here as well.
        for (std::int32_t w = 1; w <= kPlayedWorldCount; ++w) {
            for (std::int32_t a = 1; a <= zonesInWorld(w); ++a) {
                if (zonesWithBase.count({w, a}) == 0) at(kWavesFile, "/EnemyBase").problem("world " + num(w) + " area " + num(a) + " has no enemy base");
            }
        }
    }

    // Works in two passes. The first goes through the reward list of each world and records which
    // RewardData it uses; the second goes through the RewardData and needs that record complete to
    // find the unused ones.
    void rewards() {
        std::map<std::string, std::string, std::less<>> usedBy;  // reward id -> path of first use
        std::set<std::int32_t> worlds;
        const auto& lists = db_.worldRewardLists();
        for (std::size_t l = 0; l < lists.size(); ++l) {
            const WorldRewardList& list = lists[l];
            const JsonSpot spot = at(kRewardsFile, "/worldRewardLists/" + num(static_cast<std::int64_t>(l)));
            // Without a valid world there is no area count to compare with, so the rest of the
            // list is skipped. Its rewards are then not recorded as used, and the world it was
            // meant for counts as having no list.
            if (list.worldId < 1 || list.worldId > kPlayedWorldCount) {
                spot.child("worldId").problem("must be 1 to 4");
                continue;
            }
            // A second list for the same world is reported but still examined, so its entries are
            // recorded and checked like the others.
            if (!worlds.insert(list.worldId).second) spot.child("worldId").problem("second reward list for world " + num(list.worldId));
            if (list.allRewardData.size() != static_cast<std::size_t>(zonesInWorld(list.worldId))) {
                spot.child("allRewardData").problem("lists " + num(static_cast<std::int64_t>(list.allRewardData.size())) + " RewardData; world " + num(list.worldId) + " has " +
                                                    num(zonesInWorld(list.worldId)) + " areas, one each");
            }
            for (std::size_t r = 0; r < list.allRewardData.size(); ++r) {
                const std::string& id = list.allRewardData[r];
                const JsonSpot entrySpot = spot.child("allRewardData").child(r);
                if (db_.rewards().find(id) == nullptr) entrySpot.problem("refers to RewardData " + quoted(id) + ", which does not exist");
                // emplace keeps the path of the first use. If entry 2 of list 0 and entry 0 of
                // list 1 name the same reward, the problem is reported at the latter and points to
                // the former. Ids that do not exist are recorded too, so repeating one is also
                // reported.
                const auto [first, inserted] = usedBy.emplace(id, entrySpot.path);
                if (!inserted) entrySpot.problem("RewardData " + quoted(id) + " is already the reward of " + first->second);
            }
        }
        for (std::int32_t w = 1; w <= kPlayedWorldCount; ++w) {
            if (worlds.count(w) == 0) at(kRewardsFile, "/worldRewardLists").problem("no reward list for world " + num(w));
        }
        const auto& all = db_.rewards().all();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const RewardData& reward = all[i];
            const JsonSpot spot = asset(kRewardsFile, "RewardData", i);
            if (!reward.assetId.empty() && usedBy.count(reward.assetId) == 0) spot.problem("RewardData " + quoted(reward.assetId) + " is not the reward of any area");
            // Tokens over the cap are converted into coins on the COIN card.
            if (reward.CoinAmount() == 0 && std::none_of(reward.allRewards.begin(), reward.allRewards.end(), [](const RewardTypeAndAmount& r) { return r.rewardType == REWARD_TYPE::COIN; })) {
                // Reached only when CoinAmount() is 0 and no entry has type COIN. A COIN entry
                // with amount 0 is enough to pass, because what counts is that the card exists.
                spot.child("allRewards").problem("has no COIN entry; every area reward needs one");
            }
            for (std::size_t r = 0; r < reward.allRewards.size(); ++r) {
                if (reward.allRewards[r].amount < 0) spot.child("allRewards").child(r).child("amount").problem("must not be negative");
            }
            if (reward.maxRadiationTokenAmount < 0) spot.child("maxRadiationTokenAmount").problem("must not be negative");
        }
    }

    // Checks that each tree type occurs exactly once, that no tree is empty and that its cells
    // hold attributes that belong to it.
    void skillTrees() {
        const auto& all = db_.skillTrees().all();
        std::map<SKILL_TREE_TYPE, std::size_t> byType;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const SkillTreeData& tree = all[i];
            const JsonSpot spot = asset(kSkillTreesFile, "SkillTreeData", i);
            if (!byType.emplace(tree.skillTreeType, i).second) spot.child("skillTreeType").problem("second skill tree of type " + nameOf(tree.skillTreeType));
            if (tree.skillAttributes.empty()) spot.child("skillAttributes").problem("a skill tree needs at least one cell");
            for (std::size_t c = 0; c < tree.skillAttributes.size(); ++c) {
                const SKILL_TREE_ATTRIBUTE_TYPE a = tree.skillAttributes[c];
                // Relies on the order of the enum: PAYLOAD_HEALTH and all that follows it count as
                // payload attributes. A new attribute for another tree must therefore be placed
                // before PAYLOAD_HEALTH.
                const bool payloadAttribute = toInt(a) >= toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH);
                // Catches both directions: a payload attribute in another tree and another
                // attribute in the PAYLOAD tree. The same attribute may fill several cells.
                if (payloadAttribute != (tree.skillTreeType == SKILL_TREE_TYPE::PAYLOAD)) {
                    spot.child("skillAttributes").child(c).problem(nameOf(a) + " does not belong in the " + nameOf(tree.skillTreeType) + " tree");
                }
            }
        }
        // Like the power-up loop, this needs the enum to run from 0 without gaps. A repeated tree
        // was reported above and still counts as present.
        for (std::int32_t type = 0; type < enumCount<SKILL_TREE_TYPE>(); ++type) {
            if (byType.count(static_cast<SKILL_TREE_TYPE>(type)) == 0) at(kSkillTreesFile, "/SkillTreeData").problem("no skill tree of type " + nameOf(static_cast<SKILL_TREE_TYPE>(type)));
        }
        // One price table serves the whole file, so it is checked once, outside the loop. Prices
        // and increases of 0 pass.
        const SkillCellPrices& prices = db_.skillCellPrices();
        if (prices.baseUpgradeCost < 0 || prices.costIncreasePerLevel < 0) at(kSkillTreesFile, "/SkillCellPrices").problem("prices must not be negative");
    }

    const GameDatabase& db_;
    DataCheckReport& report_;
};

}  // namespace

// The Checker is a temporary that lives for this one call, so nothing is carried over to the next.
// The outcome is found in the report; there is no return value.
void checkDataConsistency(const GameDatabase& database, DataCheckReport& report) { Checker(database, report).run(); }
