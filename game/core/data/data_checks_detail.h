/*
 * Walks the loaded game database and reports authored values that the game code cannot work with.
 * A DataChecker is built over a database and a report, and run() calls one check per kind of data.
 * The checks read the database and add to the report but pass nothing to each other, so their
 * order only sets the order of the messages. A problem does not stop the walk.
 */
#pragma once
// Shared by the two halves of the data checker (units and weapons; world,
// turrets, waves and rewards).
#include <sstream>
#include <string>

#include "game/core/data/data_checks.h"

namespace data_check_detail {

inline const std::string kEnemiesFile = "enemies.json";
inline const std::string kWeaponsFile = "weapons.json";
inline const std::string kTurretsFile = "turrets.json";
inline const std::string kPowerupsFile = "powerups.json";
inline const std::string kPlayerFile = "player.json";
inline const std::string kPayloadFile = "payload.json";
inline const std::string kWavesFile = "waves.json";
inline const std::string kRewardsFile = "rewards.json";
inline const std::string kSkillTreesFile = "skill_trees.json";

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }
inline std::string num(std::int64_t v) { return std::to_string(v); }
inline std::string count(std::size_t n) { return std::to_string(n); }
// Streams the value so that 0.5 prints as "0.5", where std::to_string would give "0.500000".
inline std::string decimal(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
template <class E> std::string nameOf(E value) { return std::string(enumName(value)); }

class DataChecker {
public:
    DataChecker(const GameDatabase& db, DataCheckReport& report) : db_(db), report_(report) {}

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
    // The spot keeps a pointer to file, so pass one of the constants above, not a temporary
    // string.
    JsonSpot at(const std::string& file, std::string path) const { return {&file, std::move(path), &report_}; }
    JsonSpot asset(const std::string& file, const char* section, std::size_t i) const {
        return at(file, std::string("/") + section + "/" + count(i));
    }
    // Areas count from 1, so area 0 is refused. An unknown world is refused only through zonesIn
    // giving it no areas.
    static bool isZone(std::int32_t worldId, std::int32_t areaId) { return areaId >= 1 && areaId <= worlds::zonesIn(worldId); }

    // data_checks_units.cpp
    void enemies();
    void enemyKinds();
    void weapons();
    void powerups();
    void player();
    void payloadAttribute(const SkillTreeAtributeData& attribute, SKILL_TREE_ATTRIBUTE_TYPE expected, const JsonSpot& spot);
    void payload();
    void skillTrees();
    // data_checks_world.cpp
    void turretPrices(const TurretSpawnData& t, const JsonSpot& spot);
    void turrets();
    void turretPads();
    void waves();
    void enemyBases();
    void rewards();

    const GameDatabase& db_;
    DataCheckReport& report_;
};

}  // namespace data_check_detail
