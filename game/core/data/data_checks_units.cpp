// Requirements on the units, weapons, power-ups, hero, payload and skill trees.
#include <algorithm>
#include <map>
#include <set>

#include "engine/animation/animator_controller_registry.h"
#include "game/core/data/data_checks_detail.h"

namespace data_check_detail {

// Checks each EnemyData on its own, without looking at other tables. A wrong table size is
// reported and the walk goes on, so one run lists the later problems too. Zero is refused for
// maxHealth and basicAttackDelay but accepted for speed and basicDamage, so an enemy that stands
// still or does no damage passes.
void DataChecker::enemies() {
    const auto& all = db_.enemyData().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const EnemyData& e = all[i];
        const JsonSpot spot = asset(kEnemiesFile, "EnemyData", i);
        if (e.maxHealth <= 0) spot.child("maxHealth").problem("must be above 0");
        if (e.speed < 0.0F) spot.child("speed").problem("must not be negative");
        if (e.basicDamage < 0) spot.child("basicDamage").problem("must not be negative");
        if (e.basicAttackDelay <= 0.0F) spot.child("basicAttackDelay").problem("must be above 0");
        const auto& health = e.worldWiseHealthMultiplier;
        if (health.size() != static_cast<std::size_t>(worlds::kCount)) {
            spot.child("worldWiseHealthMultiplier").problem("has " + count(health.size()) + " entries; needs one per world (" + std::to_string(worlds::kCount) + ")");
        }
        // The second bound keeps w inside worlds::kZonesPerWorld, which is indexed by it below. If
        // there were three worlds and five entries, entries 3 and 4 would not be looked into; the
        // size problem above already covers them.
        for (std::size_t w = 0; w < health.size() && w < static_cast<std::size_t>(worlds::kCount); ++w) {
            const auto& values = health[w].currentWorldAreaValues;
            // The tables count worlds from 0 while world ids start at 1, so entry 0 belongs to
            // world 1 and the message adds 1 to w.
            const std::int32_t zones = worlds::kZonesPerWorld[w];
            const JsonSpot valuesSpot = spot.child("worldWiseHealthMultiplier").child(w).child("currentWorldAreaValues");
            if (values.size() != static_cast<std::size_t>(zones)) {
                valuesSpot.problem("has " + count(values.size()) + " values; world " + num(static_cast<std::int64_t>(w) + 1) + " has " + num(zones) + " areas");
            }
            for (std::size_t a = 0; a < values.size(); ++a) {
                if (values[a] <= 0.0F) valuesSpot.child(a).problem("multiplier must be above 0");
            }
        }
        if (e.worldWiseDamageMultiplier.size() != static_cast<std::size_t>(worlds::kCount)) {
            spot.child("worldWiseDamageMultiplier").problem("has " + count(e.worldWiseDamageMultiplier.size()) + " entries; needs one per world (" + std::to_string(worlds::kCount) + ")");
        }
        for (std::size_t r = 0; r < e.rewardList.size(); ++r) {
            const Reward& reward = e.rewardList[r];
            const JsonSpot rewardSpot = spot.child("rewardList").child(r);
            if (reward.rewardObjectPrefab.empty()) rewardSpot.child("rewardObjectPrefab").problem("names no template");
            if (reward.rewardAmount < 0) rewardSpot.child("rewardAmount").problem("must not be negative");
            if (reward.perItemValue < 0) rewardSpot.child("perItemValue").problem("must not be negative");
        }
    }
}

// Checks that an EnemyKind agrees with the EnemyData it names and with its own class. waves() and
// enemyBases() read isBossEnemy and enemyClass to tell wave units, bosses and guards apart, so the
// two must not contradict each other.
void DataChecker::enemyKinds() {
    const auto& all = db_.enemyKinds().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const EnemyKind& k = all[i];
        const JsonSpot spot = asset(kEnemiesFile, "EnemyKind", i);
        const EnemyData* data = db_.enemyData().find(k._enemyData);
        if (data == nullptr) {
            spot.child("_enemyData").problem("refers to EnemyData " + quoted(k._enemyData) + ", which does not exist");
        } else {
            // The two flags must be equal, which catches a Guard class on data of another type as
            // well as Guard data used by another class. This sits in the else branch because data
            // is null when the reference is broken.
            const bool isGuardClass = k.enemyClass == EnemyComponentKind::Guard;
            const bool isGuardType = data->enemyType == EnemyType::Guard;
            if (isGuardClass != isGuardType) {
                spot.child("enemyClass").problem(nameOf(k.enemyClass) + " with EnemyData of type " + nameOf(data->enemyType) +
                                                 "; guards need type Guard and only guards may have it");
            }
        }
        // Both sides are booleans, so != reports a BossEnemy without the flag as well as the flag
        // on another class.
        if ((k.enemyClass == EnemyComponentKind::BossEnemy) != k.isBossEnemy) {
            spot.child("isBossEnemy").problem("must be true exactly for the BossEnemy class");
        }
        if (k.shouldThrowPoison && k._poisonBombCount < 1) spot.child("_poisonBombCount").problem("a poison thrower needs at least 1 bomb per throw");
        if (k.stoppingDistance <= 0.0F) spot.child("stoppingDistance").problem("must be above 0");
    }
}

// Checks each weapon's own values, its rank steps and the set of ids. byId maps a valid weaponId
// to the index of the first weapon that has it, which serves both the duplicate message and the
// search for missing ids at the end. An id outside 1 to 6 is not entered, so it fills no gap in
// that search.
void DataChecker::weapons() {
    const auto& all = db_.weapons().all();
    std::map<std::int32_t, std::size_t> byId;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ShooterData& w = all[i];
        const JsonSpot spot = asset(kWeaponsFile, "ShooterData", i);
        if (w.weaponId < 1 || w.weaponId > 6) {
            spot.child("weaponId").problem("is " + num(w.weaponId) + "; weapon ids run from 1 to 6");
        } else if (!byId.emplace(w.weaponId, i).second) {
            // The failed emplace left the earlier entry in place, so this lookup finds an existing
            // key and gives the first holder's index, not i.
            spot.child("weaponId").problem("duplicate weaponId " + num(w.weaponId) + " (first at /ShooterData/" + num(static_cast<std::int64_t>(byId[w.weaponId])) + ")");
        }
        if (w.weaponName.empty()) spot.child("weaponName").problem("must not be empty");
        if (w._gunPrefab.empty()) spot.child("_gunPrefab").problem("names no template");
        if (w._projectilePrefab.empty()) spot.child("_projectilePrefab").problem("names no template");
        if (w._maxLevel < 1) spot.child("_maxLevel").problem("must be at least 1");
        if (w._upgradeCostMultiplier <= 0.0F) spot.child("_upgradeCostMultiplier").problem("must be above 0");
        if (w._baseUpgradeCost < 0) spot.child("_baseUpgradeCost").problem("must not be negative");
        if (w._fireRate <= 0.0F) spot.child("_fireRate").problem("must be above 0");
        if (w._unlockWorldId < 0 || w._unlockWorldId > worlds::kCount) spot.child("_unlockWorldId").problem("must be 0 to " + std::to_string(worlds::kCount));
        // New players hold weapon 6 at RARE and every other weapon at COMMON;
        // a base rank above that would put the saved rank below the base.
        const WEAPON_RANK startRank = w.weaponId == 6 ? WEAPON_RANK::RARE : WEAPON_RANK::COMMON;
        // Relies on the enum listing the ranks from lowest to highest. A base equal to the start
        // rank passes: weapon 6 may be based at RARE or below, the others at COMMON or below.
        if (toInt(w._baseWeaponRank) > toInt(startRank)) {
            spot.child("_baseWeaponRank").problem("is " + nameOf(w._baseWeaponRank) + "; new players start weapon " + num(w.weaponId) + " at " + nameOf(startRank) +
                                                  ", so its base rank must be at or below " + nameOf(startRank));
        }
        // One step is needed for each rank above the base. If LEGENDARY is two places above the
        // base in the enum, two entries are needed; a weapon based at LEGENDARY must have an empty
        // list.
        const std::int32_t ranksAbove = toInt(WEAPON_RANK::LEGENDARY) - toInt(w._baseWeaponRank);
        if (w.allRankUpDatas.size() != static_cast<std::size_t>(ranksAbove)) {
            spot.child("allRankUpDatas").problem("has " + count(w.allRankUpDatas.size()) + " entries; a weapon based at " + nameOf(w._baseWeaponRank) +
                                                 " reaches " + num(ranksAbove) + " ranks above it, one entry each");
        }
        for (std::size_t r = 0; r < w.allRankUpDatas.size(); ++r) {
            const RankUpData& step = w.allRankUpDatas[r];
            const JsonSpot stepSpot = spot.child("allRankUpDatas").child(r);
            // Entry r must lead to the rank r + 1 places above the base: entry 0 to the next rank,
            // entry 1 to the one after. Past LEGENDARY the comparison is skipped, so nameOf is not
            // given a value beyond the top rank; the size check has already reported such surplus
            // entries.
            const std::int32_t expected = toInt(w._baseWeaponRank) + static_cast<std::int32_t>(r) + 1;
            if (toInt(step.newWeaponRank) != expected && expected <= toInt(WEAPON_RANK::LEGENDARY)) {
                stepSpot.child("newWeaponRank").problem("is " + nameOf(step.newWeaponRank) + "; entry " + num(static_cast<std::int64_t>(r)) + " describes " +
                                                        nameOf(static_cast<WEAPON_RANK>(expected)));
            }
            if (step.rankUpCost < 0) stepSpot.child("rankUpCost").problem("must not be negative");
            if (step.maxLevelIncrease < 0) stepSpot.child("maxLevelIncrease").problem("must not be negative");
        }
    }
    // A missing id has no entry to point at, so the problem is placed on the whole array. These
    // bounds must match the range test above.
    for (std::int32_t id = 1; id <= 6; ++id) {
        if (byId.count(id) == 0) at(kWeaponsFile, "/ShooterData").problem("no weapon with weaponId " + num(id));
    }
}

// Checks each power-up, then that every POWERUP_TYPE has one. The expected attribute types come
// from the power-up's own accessors, so the authored attributes must agree with what those return.
void DataChecker::powerups() {
    const auto& all = db_.powerups().all();
    std::map<POWERUP_TYPE, std::size_t> byType;
    // Null when there is no POWERUP tree. The refresh time check is then skipped, and skillTrees()
    // reports the missing tree.
    const SkillTreeData* tree = db_.skillTreeOfType(SKILL_TREE_TYPE::POWERUP);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const PowerupData& p = all[i];
        const JsonSpot spot = asset(kPowerupsFile, "PowerupData", i);
        if (!byType.emplace(p._powerupType, i).second) spot.child("_powerupType").problem("second power-up of type " + nameOf(p._powerupType));
        if (!isZone(p._requiredUnlockWorldId, p._requiredUnlockAreaId)) {
            spot.problem("unlocks in world " + num(p._requiredUnlockWorldId) + " area " + num(p._requiredUnlockAreaId) + ", which does not exist");
        }
        if (p._damageAttribute.attributeType != p.DamageAttributeType()) {
            spot.child("_damageAttribute").child("attributeType").problem("is " + nameOf(p._damageAttribute.attributeType) + "; this power-up's damage is raised by " + nameOf(p.DamageAttributeType()));
        }
        if (p._refreshTimeAttribute.attributeType != p.RefreshTimeAttributeType()) {
            spot.child("_refreshTimeAttribute").child("attributeType").problem("is " + nameOf(p._refreshTimeAttribute.attributeType) + "; this power-up's refresh is raised by " + nameOf(p.RefreshTimeAttributeType()));
        }
        if (p._baseRefreshTime <= 0.0F) spot.child("_baseRefreshTime").problem("must be above 0");
        if (p._powerupType == POWERUP_TYPE::DRONE && p._droneReloadTimer <= 0.0F) spot.child("_droneReloadTimer").problem("the drone needs a reload time above 0");
        if (tree != nullptr) {
            // The refresh time is not clamped in play, so the highest level the
            // tree can give must still leave a positive time.
            const std::int32_t top = tree->GetAttributeBasedLevelFromIndex(p.RefreshTimeAttributeType(), static_cast<std::int32_t>(tree->skillAttributes.size()));
            // Trying only the top level is enough as long as a higher level does not give a longer
            // time. If a base of 10 s lost 1 s per level, a top level of 9 would leave 1 s and
            // pass, while 10 would leave 0 s and be reported.
            const float lowest = p.GetLevelRefreshTimeForLevel(top);
            if (lowest <= 0.0F) spot.child("_refreshTimeAttribute").problem("refresh time falls to " + decimal(lowest) + " s at level " + num(top) + ", the highest the skill tree gives");
        }
    }
    // The cast needs the enumerators to be numbered from 0 without gaps.
    for (std::int32_t type = 0; type < enumCount<POWERUP_TYPE>(); ++type) {
        if (byType.count(static_cast<POWERUP_TYPE>(type)) == 0) at(kPowerupsFile, "/PowerupData").problem("no power-up of type " + nameOf(static_cast<POWERUP_TYPE>(type)));
    }
}

void DataChecker::player() {
    const PlayerDataSO& p = db_.player();
    const JsonSpot spot = at(kPlayerFile, "/PlayerDataSO");
    if (p._maxUpgradeLevel < 1) spot.child("_maxUpgradeLevel").problem("must be at least 1");
    if (p._baseHealth <= 0.0F) spot.child("_baseHealth").problem("must be above 0");
    if (p._baseSpeed <= 0.0F) spot.child("_baseSpeed").problem("must be above 0");
    if (p._baseCoinCost < 0 || p._baseFragmentCost < 0) spot.problem("upgrade prices must not be negative");
}

// Compares the attribute type written in the data with the one its field stands for. payload()
// passes a fixed type for each field, so health and damage swapped in the file give two problems.
void DataChecker::payloadAttribute(const SkillTreeAtributeData& attribute, SKILL_TREE_ATTRIBUTE_TYPE expected, const JsonSpot& spot) {
    if (attribute.attributeType != expected) spot.child("attributeType").problem("is " + nameOf(attribute.attributeType) + "; this entry is read as " + nameOf(expected));
}

void DataChecker::payload() {
    const PayloadData& p = db_.payload();
    const JsonSpot spot = at(kPayloadFile, "/PayloadData");
    if (p._baseHealth <= 0) spot.child("_baseHealth").problem("must be above 0");
    if (p._baseFireRate <= 0.0F) spot.child("_baseFireRate").problem("must be above 0");
    payloadAttribute(p._healthAttribute, SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH, spot.child("_healthAttribute"));
    payloadAttribute(p._damageAttribute, SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE, spot.child("_damageAttribute"));
    payloadAttribute(p._healthRegenAttribute, SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN, spot.child("_healthRegenAttribute"));
}

// Checks that each SKILL_TREE_TYPE has one tree and that each cell's attribute belongs to its
// tree. byType keeps the first tree of a type, so a repeat is reported on the later one. An empty
// tree is reported, and its cell loop does nothing.
void DataChecker::skillTrees() {
    const auto& all = db_.skillTrees().all();
    std::map<SKILL_TREE_TYPE, std::size_t> byType;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SkillTreeData& tree = all[i];
        const JsonSpot spot = asset(kSkillTreesFile, "SkillTreeData", i);
        if (!byType.emplace(tree.skillTreeType, i).second) spot.child("skillTreeType").problem("second skill tree of type " + nameOf(tree.skillTreeType));
        if (tree.skillAttributes.empty()) spot.child("skillAttributes").problem("a skill tree needs at least one cell");
        for (std::size_t c = 0; c < tree.skillAttributes.size(); ++c) {
            const SKILL_TREE_ATTRIBUTE_TYPE a = tree.skillAttributes[c];
            // Depends on the enum order: PAYLOAD_HEALTH and everything after it counts as a
            // payload attribute, everything before it does not. A new attribute must go on the
            // right side of it, or the test below refuses it in its own tree.
            const bool payloadAttribute = toInt(a) >= toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH);
            if (payloadAttribute != (tree.skillTreeType == SKILL_TREE_TYPE::PAYLOAD)) {
                spot.child("skillAttributes").child(c).problem(nameOf(a) + " does not belong in the " + nameOf(tree.skillTreeType) + " tree");
            }
        }
    }
    for (std::int32_t type = 0; type < enumCount<SKILL_TREE_TYPE>(); ++type) {
        if (byType.count(static_cast<SKILL_TREE_TYPE>(type)) == 0) at(kSkillTreesFile, "/SkillTreeData").problem("no skill tree of type " + nameOf(static_cast<SKILL_TREE_TYPE>(type)));
    }
    const SkillCellPrices& prices = db_.skillCellPrices();
    if (prices.baseUpgradeCost < 0 || prices.costIncreasePerLevel < 0) at(kSkillTreesFile, "/SkillCellPrices").problem("prices must not be negative");
}

}  // namespace data_check_detail

void checkDataConsistency(const GameDatabase& database, DataCheckReport& report) { data_check_detail::DataChecker(database, report).run(); }

// Needs the animator registry besides the database, so DataChecker::run() does not include it. The
// paths are built by hand because the spot helpers are private to DataChecker; they keep the
// /ShooterData/index form that weapons() uses.
void checkAnimatorControllerNames(const GameDatabase& database, const engine::AnimatorControllerRegistry& controllers,
                                  DataCheckReport& report) {
    using namespace data_check_detail;
    const auto& all = database.weapons().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i].overrideController;
        const std::string path = "/ShooterData/" + count(i) + "/overrideController";
        if (name.empty()) {
            report.add(kWeaponsFile, path, "names no animator controller");
        } else if (!controllers.contains(name)) {
            report.add(kWeaponsFile, path, "refers to animator controller " + quoted(name) + ", which does not exist under animation/");
        }
    }
}
