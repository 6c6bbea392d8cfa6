// Requirements on turrets and pads, waves and enemy bases, and area rewards:
// every zone of every world must be covered.
#include <algorithm>
#include <map>
#include <set>

#include "game/core/data/data_checks_detail.h"

namespace data_check_detail {

// Checks a turret's price list in two passes: the first collects the existing areas that have a
// price, the second asks for a price in every area where the turret is offered. turrets() calls
// this even after reporting a bad unlock place; an unlockWorldId of 0 makes every area count as
// offered, one above kCount makes none.
void DataChecker::turretPrices(const TurretSpawnData& t, const JsonSpot& spot) {
    const JsonSpot pricesSpot = spot.child("worldAndAreaWiseUnlockAmounts");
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
    for (std::int32_t w = 1; w <= worlds::kCount; ++w) {
        for (std::int32_t a = 1; a <= worlds::zonesIn(w); ++a) {
            // Offered from the unlock area onward: with unlock world 2 area 3, world 1 needs no
            // price, world 2 needs one from area 3 up, and a world 3 needs one for every area,
            // area 1 included. An unlockAreaId of 0 covers the whole unlock world.
            const bool offered = t.unlockWorldId < w || (t.unlockWorldId == w && a >= t.unlockAreaId);
            if (offered && priced.count({w, a}) == 0) {
                pricesSpot.problem("no price for world " + num(w) + " area " + num(a) + ", where the turret is offered");
            }
        }
    }
}

// Checks each turret's unlock place, targets and per-level tables, hands it to turretPrices(), and
// at the end looks for kinds without a turret. byType holds the first turret of each kind; NONE is
// reported and kept out of it.
void DataChecker::turrets() {
    const auto& all = db_.turrets().all();
    std::map<TURRET_TYPE, std::size_t> byType;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TurretSpawnData& t = all[i];
        const JsonSpot spot = asset(kTurretsFile, "TurretSpawnData", i);
        if (t.turretType == TURRET_TYPE::NONE) {
            spot.child("turretType").problem("NONE is not a turret kind");
        } else if (!byType.emplace(t.turretType, i).second) {
            spot.child("turretType").problem("second turret of type " + nameOf(t.turretType));
        }
        // The area test hangs on the world test, so zonesIn is asked only about a world in range.
        // Area 0 is accepted here, unlike in isZone.
        if (t.unlockWorldId < 1 || t.unlockWorldId > worlds::kCount) spot.child("unlockWorldId").problem("must be 1 to " + std::to_string(worlds::kCount));
        else if (t.unlockAreaId < 0 || t.unlockAreaId > worlds::zonesIn(t.unlockWorldId)) spot.child("unlockAreaId").problem("world " + num(t.unlockWorldId) + " has no area " + num(t.unlockAreaId));
        if (t.turretPrefab.empty()) spot.child("turretPrefab").problem("names no template");
        if (t.targetEnemyTypes.empty()) spot.child("targetEnemyTypes").problem("must name at least one of GROUND, AIR");
        // A set drops repeats, so GROUND listed twice gives a set of 1 against a list of 2. An
        // empty list compares 0 with 0 and is left to the check above.
        if (std::set<EnemyActionArea>(t.targetEnemyTypes.begin(), t.targetEnemyTypes.end()).size() != t.targetEnemyTypes.size()) {
            spot.child("targetEnemyTypes").problem("names a target type twice");
        }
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
        // Four levels need 3 prices. One level still needs 1, because the pad shows the first
        // entry as soon as the turret lands. The lower limit of 1 also keeps 0 levels from giving
        // -1, which the cast to size_t would turn into a huge number.
        if (t.upgradeAmounts.size() != static_cast<std::size_t>(upgrades)) {
            spot.child("upgradeAmounts").problem("has " + count(t.upgradeAmounts.size()) + " entries; a turret with " + num(levels) + " levels needs " + num(upgrades));
        }
        // maxTargetsLevelWise is looked at only for INFERNO, so values left in it on other kinds
        // pass. The same holds for projectileAOERange, which is checked only for MISSILE and
        // MORTAR.
        if (t.turretType == TURRET_TYPE::INFERNO) {
            if (t.maxTargetsLevelWise.size() != static_cast<std::size_t>(levels)) {
                spot.child("maxTargetsLevelWise").problem("has " + count(t.maxTargetsLevelWise.size()) + " entries; needs one per level (" + num(levels) + ")");
            }
            for (std::size_t l = 0; l < t.maxTargetsLevelWise.size(); ++l) {
                if (t.maxTargetsLevelWise[l] < 1) spot.child("maxTargetsLevelWise").child(l).problem("must be at least 1");
            }
        }
        if (t.turretType == TURRET_TYPE::MISSILE || t.turretType == TURRET_TYPE::MORTAR) {
            if (t.projectileAOERange.size() != static_cast<std::size_t>(levels)) {
                spot.child("projectileAOERange").problem("has " + count(t.projectileAOERange.size()) + " entries; needs one per level (" + num(levels) + ")");
            }
            for (std::size_t l = 0; l < t.projectileAOERange.size(); ++l) {
                if (t.projectileAOERange[l] <= 0.0F) spot.child("projectileAOERange").child(l).problem("must be above 0");
            }
        }
        turretPrices(t, spot);
    }
    // Uses NONE as the end of the real kinds, so NONE must stay after them in the enum; a kind
    // placed behind it would not be asked for here.
    for (std::int32_t type = 0; type < toInt(TURRET_TYPE::NONE); ++type) {
        if (byType.count(static_cast<TURRET_TYPE>(type)) == 0) at(kTurretsFile, "/TurretSpawnData").problem("no turret of type " + nameOf(static_cast<TURRET_TYPE>(type)));
    }
}

// Checks where each pad stands and that its number is unique within its world. The key is the pair
// of world and number, so pad 1 may exist in world 1 and again in world 2, but not twice in world
// 1, even in different areas.
void DataChecker::turretPads() {
    const auto& all = db_.turretPads().all();
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> byNumber;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TurretUnlockAreaData& pad = all[i];
        const JsonSpot spot = asset(kTurretsFile, "TurretUnlockAreaData", i);
        if (pad.worldId < 1 || pad.worldId > worlds::kCount || pad.areaId < 0 || pad.areaId > worlds::zonesIn(pad.worldId)) {
            spot.problem("stands in world " + num(pad.worldId) + " area " + num(pad.areaId) + ", which does not exist");
        }
        if (pad.id < 1) spot.child("id").problem("pad numbers start at 1");
        else if (!byNumber.emplace(std::make_pair(pad.worldId, pad.id), i).second) spot.child("id").problem("second pad number " + num(pad.id) + " in world " + num(pad.worldId));
        if (pad.unlockAmount < 0) spot.child("unlockAmount").problem("must not be negative");
    }
}

// Checks waves against the kinds they spawn and the bases that use them. All wave ids named by
// bases are gathered first, because one mention by any base is enough. enemyBases() follows the
// same link the other way and reports a base that names a wave which does not exist.
void DataChecker::waves() {
    std::set<std::string, std::less<>> used;
    for (const EnemyBaseSetup& base : db_.enemyBases().all()) used.insert(base.waveData.begin(), base.waveData.end());
    const auto& all = db_.waves().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const WaveData& w = all[i];
        const JsonSpot spot = asset(kWavesFile, "WaveData", i);
        if (!w.assetId.empty() && used.count(w.assetId) == 0) spot.problem("wave " + quoted(w.assetId) + " is not used by any EnemyBase");
        if (w.enemies.empty()) spot.child("enemies").problem("a wave needs at least one enemy entry");
        // Sum of the wave's spawn counts, needed for the spawnAfter check after the loop. It is 64
        // bits wide so that many large counts do not overflow 32 bits.
        std::int64_t total = 0;
        for (std::size_t e = 0; e < w.enemies.size(); ++e) {
            const EnemySpawnData& entry = w.enemies[e];
            const JsonSpot entrySpot = spot.child("enemies").child(e);
            const EnemyKind* kind = db_.enemyKinds().find(entry.enemyPrefab);
            // A missing kind is handled first, since the next branch reads through the pointer.
            // Bosses and guards are refused as wave entries: a boss goes in the wave's boss list,
            // a guard in a base's guardPrefab.
            if (kind == nullptr) entrySpot.child("enemyPrefab").problem("refers to EnemyKind " + quoted(entry.enemyPrefab) + ", which does not exist");
            else if (kind->isBossEnemy || kind->enemyClass == EnemyComponentKind::Guard) entrySpot.child("enemyPrefab").problem(quoted(entry.enemyPrefab) + " is a " + nameOf(kind->enemyClass) + ", not a wave unit");
            if (entry.spawnCount < 1) entrySpot.child("spawnCount").problem("must be at least 1");
            total += entry.spawnCount;
        }
        if (w.spawnInterval <= 0.0F) spot.child("spawnInterval").problem("must be above 0");
        if (w.spawnIntervalMin < 0.0F || w.spawnIntervalMin > w.spawnInterval) spot.child("spawnIntervalMin").problem("must lie between 0 and spawnInterval");
        for (std::size_t b = 0; b < w.boss.size(); ++b) {
            const EnemyKind* kind = db_.enemyKinds().find(w.boss[b]);
            if (kind == nullptr) spot.child("boss").child(b).problem("refers to EnemyKind " + quoted(w.boss[b]) + ", which does not exist");
            else if (!kind->isBossEnemy) spot.child("boss").child(b).problem(quoted(w.boss[b]) + " is not a boss");
        }
        // Both ends are allowed. With entries of 5 and 3 the total is 8, so 8 passes and 9 is
        // reported, since the wave has no ninth enemy. Without a boss, spawnAfter is not checked.
        if (w.IsBossIncluced() && (w.spawnAfter < 0 || w.spawnAfter > total)) {
            spot.child("spawnAfter").problem("is " + num(w.spawnAfter) + "; the boss comes after 0 to " + num(total) + " of the wave's enemies");
        }
    }
}

// Checks each base and its references, then that every area has a base. zonesWithBase holds only
// existing areas and keeps one entry however many bases share an area, so several bases in one
// area pass. An empty guardPrefab is accepted: the guard is optional.
void DataChecker::enemyBases() {
    const auto& all = db_.enemyBases().all();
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
        if (!b.guardPrefab.empty()) {
            const EnemyKind* guard = db_.enemyKinds().find(b.guardPrefab);
            if (guard == nullptr) spot.child("guardPrefab").problem("refers to EnemyKind " + quoted(b.guardPrefab) + ", which does not exist");
            else if (guard->enemyClass != EnemyComponentKind::Guard) spot.child("guardPrefab").problem(quoted(b.guardPrefab) + " is not a Guard");
        }
    }
    for (std::int32_t w = 1; w <= worlds::kCount; ++w) {
        for (std::int32_t a = 1; a <= worlds::zonesIn(w); ++a) {
            if (zonesWithBase.count({w, a}) == 0) at(kWavesFile, "/EnemyBase").problem("world " + num(w) + " area " + num(a) + " has no enemy base");
        }
    }
}

// Checks the link between areas and RewardData from both sides. The first loop walks the world
// lists and fills usedBy; the last one reports the rewards that usedBy does not hold, so it must
// come after.
void DataChecker::rewards() {
    std::map<std::string, std::string, std::less<>> usedBy;  // reward id -> path of first use
    // Shares its name with the worlds namespace. worlds::kCount still works because a name before
    // :: is looked up only among namespaces, types and templates, while worlds.insert and
    // worlds.count mean this set.
    std::set<std::int32_t> worlds;
    const auto& lists = db_.worldRewardLists();
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const WorldRewardList& list = lists[l];
        const JsonSpot spot = at(kRewardsFile, "/worldRewardLists/" + num(static_cast<std::int64_t>(l)));
        if (list.worldId < 1 || list.worldId > worlds::kCount) {
            spot.child("worldId").problem("must be 1 to " + std::to_string(worlds::kCount));
            // The size check below needs a world in range, so the list is skipped. Its ids do not
            // reach usedBy, and their RewardData are also reported as unused unless another list
            // names them.
            continue;
        }
        if (!worlds.insert(list.worldId).second) spot.child("worldId").problem("second reward list for world " + num(list.worldId));
        if (list.allRewardData.size() != static_cast<std::size_t>(worlds::zonesIn(list.worldId))) {
            spot.child("allRewardData").problem("lists " + count(list.allRewardData.size()) + " RewardData; world " + num(list.worldId) + " has " +
                                                num(worlds::zonesIn(list.worldId)) + " areas, one each");
        }
        for (std::size_t r = 0; r < list.allRewardData.size(); ++r) {
            const std::string& id = list.allRewardData[r];
            const JsonSpot entrySpot = spot.child("allRewardData").child(r);
            if (db_.rewards().find(id) == nullptr) entrySpot.problem("refers to RewardData " + quoted(id) + ", which does not exist");
            // emplace keeps an existing entry and returns it, so first->second is the path where
            // the id was first used. An id without RewardData is entered too, so its repeats are
            // reported as well.
            const auto [first, inserted] = usedBy.emplace(id, entrySpot.path);
            if (!inserted) entrySpot.problem("RewardData " + quoted(id) + " is already the reward of " + first->second);
        }
    }
    for (std::int32_t w = 1; w <= worlds::kCount; ++w) {
        if (worlds.count(w) == 0) at(kRewardsFile, "/worldRewardLists").problem("no reward list for world " + num(w));
    }
    const auto& all = db_.rewards().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RewardData& reward = all[i];
        const JsonSpot spot = asset(kRewardsFile, "RewardData", i);
        if (!reward.assetId.empty() && usedBy.count(reward.assetId) == 0) spot.problem("RewardData " + quoted(reward.assetId) + " is not the reward of any area");
        // Tokens over the cap are converted into coins on the COIN card.
        if (reward.CoinAmount() == 0 && std::none_of(reward.allRewards.begin(), reward.allRewards.end(), [](const RewardTypeAndAmount& r) { return r.rewardType == REWARD_TYPE::COIN; })) {
            // Reached only if CoinAmount() is 0 and no entry has type COIN. A COIN entry with
            // amount 0 therefore passes: what counts is that the entry is there.
            spot.child("allRewards").problem("has no COIN entry; every area reward needs one");
        }
        for (std::size_t r = 0; r < reward.allRewards.size(); ++r) {
            if (reward.allRewards[r].amount < 0) spot.child("allRewards").child(r).child("amount").problem("must not be negative");
        }
        if (reward.maxRadiationTokenAmount < 0) spot.child("maxRadiationTokenAmount").problem("must not be negative");
    }
}

}  // namespace data_check_detail
