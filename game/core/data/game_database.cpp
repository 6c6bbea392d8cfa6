/*
 * Loads the authored JSON files into typed tables and answers lookups on them. readDataDocuments
 * parses the files, GameDatabaseBuilder sends each section to the reader for its record type, and
 * the consistency checks then run on the filled database. These stages share one DataCheckReport
 * and carry on after a problem, so a single run can list many mistakes; the database is handed out
 * only if the report is still empty at the end. The single-record lookups scan the tables and
 * return pointers into them, or null where nothing matches.
 */
#include "game/core/data/game_database.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "game/core/data/animator_controller_files.h"
#include "game/core/data/bounded_read.h"
#include "game/core/data/data_checks.h"
#include "game/core/data/record_readers.h"

// weaponId is a field of the record, not its position or its assetId, so the table has to be
// scanned; the first match in table order wins.
const ShooterData* GameDatabase::weaponById(std::int32_t weaponId) const {
    for (const ShooterData& weapon : weapons_.all()) {
        if (weapon.weaponId == weaponId) return &weapon;
    }
    return nullptr;
}

const PowerupData* GameDatabase::powerupOfType(POWERUP_TYPE type) const {
    for (const PowerupData& powerup : powerups_.all()) {
        if (powerup._powerupType == type) return &powerup;
    }
    return nullptr;
}

const TurretSpawnData* GameDatabase::turretOfType(TURRET_TYPE type) const {
    for (const TurretSpawnData& turret : turrets_.all()) {
        if (turret.turretType == type) return &turret;
    }
    return nullptr;
}

const SkillTreeData* GameDatabase::skillTreeOfType(SKILL_TREE_TYPE type) const {
    for (const SkillTreeData& tree : skillTrees_.all()) {
        if (tree.skillTreeType == type) return &tree;
    }
    return nullptr;
}

// Two steps: the kind id finds the template's record, then the id in its _enemyData finds the
// stats. A null result does not tell which of the two was missing.
const EnemyData* GameDatabase::enemyDataOfKind(std::string_view enemyKindId) const {
    const EnemyKind* kind = enemyKinds_.find(enemyKindId);
    return kind != nullptr ? enemyData_.find(kind->_enemyData) : nullptr;
}

// Ids that name no RewardData are left out of the result, and a world without a list gives an
// empty vector.
std::vector<const RewardData*> GameDatabase::worldRewards(std::int32_t worldId) const {
    std::vector<const RewardData*> out;
    const WorldRewardList* list = nullptr;
    for (const WorldRewardList& candidate : worldRewardLists_) {
        // World 0 or below reads as world 1, and a number past worlds::kCount as the last world.
        // The loop has no break, so if two lists name the same world the later one is used.
        if (candidate.worldId == std::clamp(worldId, 1, worlds::kCount)) list = &candidate;
    }
    if (list == nullptr) return out;
    for (const std::string& id : list->allRewardData) {
        if (const RewardData* reward = rewards_.find(id)) out.push_back(reward);
    }
    return out;
}

const RewardData& GameDatabase::rewardForZone(std::int32_t worldId, std::int32_t areaId) const {
    const std::vector<const RewardData*> list = worldRewards(worldId);
    // Area 1 reads index 0. The id is widened to 64 bits before the subtraction, so even the
    // smallest 32-bit value cannot overflow.
    const RewardData* const* entry = nearestEntry(list, static_cast<std::int64_t>(areaId) - 1);
    // The first dereference reads a pointer out of the local list, the second reaches the record
    // in the database, so the returned reference does not depend on the list that dies here.
    return entry != nullptr ? **entry : noReward_;
}

// Bases come in the order of the table, which readAssets fills in file order. Unlike in
// worldRewards the ids are not clamped: a zone that no base names gives an empty vector.
std::vector<const EnemyBaseSetup*> GameDatabase::enemyBasesOfZone(std::int32_t worldId, std::int32_t areaId) const {
    std::vector<const EnemyBaseSetup*> out;
    for (const EnemyBaseSetup& base : enemyBases_.all()) {
        if (base.worldId == worldId && base.areaId == areaId) out.push_back(&base);
    }
    return out;
}

// ---- loading -------------------------------------------------------------------

class GameDatabaseBuilder {
public:
    explicit GameDatabaseBuilder(DataCheckReport& report) : report_(report) {}

    // Reads one data file; its top level is an object of sections.
    void readFile(const std::string& file, const Json& document) {
        const JsonSpot top{&file, "", &report_};
        if (!document.is_object()) {
            top.problem("expected an object of sections, found " + describeJsonType(document));
            return;
        }
        const std::map<std::string, std::function<void(const Json&, const JsonSpot&)>>& sections = sectionsOf(file);
        for (const auto& item : document.items()) {
            const auto section = sections.find(item.key());
            if (section == sections.end()) {
                top.child(item.key()).problem("unknown section \"" + item.key() + "\"");
                continue;
            }
            section->second(item.value(), top.child(item.key()));
        }
        // The second pass catches what the loop above cannot see, a section that is absent. A
        // misspelt name is therefore reported twice: "ShooterDat" as unknown and "ShooterData" as
        // missing.
        for (const auto& [name, reader] : sections) {
            if (!document.contains(name)) top.problem("missing section \"" + name + "\"");
        }
    }

    // Call this after the last readFile: the section readers write through db_, which still refers
    // to the object whose ownership leaves here.
    std::unique_ptr<GameDatabase> take() { return std::move(database_); }

private:
    using SectionReaders = std::map<std::string, std::function<void(const Json&, const JsonSpot&)>>;

    template <class T> void readAssets(const Json& value, const JsonSpot& spot, AssetTable<T>& table) {
        if (!value.is_array()) {
            spot.problem("expected an array of assets, found " + describeJsonType(value));
            return;
        }
        // Maps each assetId to the index where it first appeared. emplace leaves an existing entry
        // alone, so with one id at 2, 5 and 7 the problems are reported at 5 and 7 and both name
        // 2.
        std::map<std::string, std::size_t, std::less<>> firstAt;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A fresh record for each element, so fields the file does not set keep the defaults
            // from the record's declaration and nothing carries over from the element before.
            T asset{};
            readValue(value[i], spot.child(i), asset);
            if (!asset.assetId.empty()) {
                const auto [where, inserted] = firstAt.emplace(asset.assetId, i);
                if (!inserted) {
                    spot.child(i).child("assetId").problem("duplicate assetId \"" + asset.assetId + "\" (first used at " + spot.path + "/" +
                                                           std::to_string(where->second) + ")");
                }
            }
            table.add(std::move(asset));  // kept even when broken, so positions match the file
        }
    }

    template <class T> void readSingle(const Json& value, const JsonSpot& spot, T& out) { readValue(value, spot, out); }

    const SectionReaders& sectionsOf(const std::string& file) {
        auto found = sectionsByFile_.find(file);
        if (found != sectionsByFile_.end()) return found->second;
        // Static because the function returns a reference. With no readers in it, each section of
        // an unlisted file is reported as unknown.
        static const SectionReaders none;
        return none;
    }

    DataCheckReport& report_;
    std::unique_ptr<GameDatabase> database_ = std::make_unique<GameDatabase>();
    // Must stay declared after database_, since members are initialised in declaration order and
    // this one dereferences it.
    GameDatabase& db_ = *database_;
    // File name, then section name, then the reader that fills the matching table. The lambdas
    // capture this, so a builder must stay where it was constructed: in a moved one they would
    // still point at the old object.
    const std::map<std::string, SectionReaders> sectionsByFile_ = {
        {"enemies.json",
         {{"EnemyData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.enemyData_); }},
          {"EnemyKind", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.enemyKinds_); }}}},
        {"player.json", {{"PlayerDataSO", [this](const Json& v, const JsonSpot& s) { readSingle(v, s, db_.player_); }}}},
        {"payload.json", {{"PayloadData", [this](const Json& v, const JsonSpot& s) { readSingle(v, s, db_.payload_); }}}},
        {"powerups.json", {{"PowerupData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.powerups_); }}}},
        {"weapons.json", {{"ShooterData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.weapons_); }}}},
        {"turrets.json",
         {{"TurretSpawnData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.turrets_); }},
          {"TurretUnlockAreaData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.turretPads_); }}}},
        {"waves.json",
         {{"WaveData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.waves_); }},
          {"EnemyBase", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.enemyBases_); }}}},
        {"rewards.json",
         {{"RewardData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.rewards_); }},
          {"worldRewardLists", [this](const Json& v, const JsonSpot& s) { readValue(v, s, db_.worldRewardLists_); }}}},
        {"skill_trees.json",
         {{"SkillTreeData", [this](const Json& v, const JsonSpot& s) { readAssets(v, s, db_.skillTrees_); }},
          {"SkillCellPrices", [this](const Json& v, const JsonSpot& s) { readSingle(v, s, db_.skillCellPrices_); }}}},
    };
};

namespace {

// The parser keeps the last of two equal keys in an object without a word, so
// a field written twice by hand would silently lose its first value; this
// follows the parse and reports such keys.
class DuplicateKeyFinder {
public:
    DuplicateKeyFinder(const std::string& file, DataCheckReport& report) : file_(file), report_(report) {}

    // Returning true tells the parser to keep the value, so this only observes. The frames mirror
    // the nesting of the objects and arrays being parsed.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Counted before the push, because a nested object or array is itself an element
                // of the array around it.
                countElement();
                frames_.push_back(Frame{event == Json::parse_event_t::object_start, {}, {}, -1});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!frames_.empty() && parsed.is_string()) {
                    Frame& frame = frames_.back();
                    frame.key = parsed.get<std::string>();
                    // insert reports false for a key this object already had. The key is stored in
                    // the frame first, so path() ends in the repeated key.
                    if (!frame.keys.insert(frame.key).second) report_.add(file_, path(), "key \"" + frame.key + "\" appears twice in one object");
                }
                break;
            case Json::parse_event_t::value:
                countElement();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        // Position of the current array element; it starts at -1 so that the first element counted
        // becomes 0. Objects leave it unused.
        long index;
    };

    void countElement() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }

    // Joins one step per open frame. For {"ShooterData":[{},{"x":1,"x":2}]} the frames are at key
    // ShooterData, index 1 and key x, which gives /ShooterData/1/x.
    std::string path() const {
        std::string out;
        for (const Frame& frame : frames_) out += "/" + (frame.object ? frame.key : std::to_string(frame.index));
        return out;
    }

    const std::string& file_;
    DataCheckReport& report_;
    std::vector<Frame> frames_;
};

}  // namespace

// Returns nothing if the file cannot be opened or parsed. A repeated key does not stop the parse:
// the document is returned, but the problem in the report later withholds the database.
std::optional<Json> readJsonFile(const std::filesystem::path& path, const std::string& label, DataCheckReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.add(label, "", "file is missing or unreadable (looked in " + path.parent_path().string() + ")");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str(), DuplicateKeyFinder(label, report));
    } catch (const Json::exception& error) {  // also range errors such as 1e400
        report.add(label, "", std::string("not valid JSON: ") + error.what());
        return std::nullopt;
    }
}

// Each name here needs an entry in the builder's sectionsByFile_, or all sections of that file
// would be reported as unknown.
const std::vector<std::string>& dataFileNames() {
    static const std::vector<std::string> names = {"enemies.json", "payload.json", "player.json", "powerups.json", "rewards.json",
                                                   "skill_trees.json", "turrets.json", "waves.json", "weapons.json"};
    return names;
}

// A file that fails to load is left out of the result; loadGameData compares the number of
// documents with the number of names to notice this.
DataDocuments readDataDocuments(const std::filesystem::path& assetDir, DataCheckReport& report) {
    DataDocuments documents;
    const std::filesystem::path dataDir = assetDir / "data";
    for (const std::string& name : dataFileNames()) {
        std::optional<Json> parsed = readJsonFile(dataDir / name, name, report);
        if (parsed) documents.emplace(name, std::move(*parsed));
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(dataDir, ignored)) {
        std::vector<std::string> strays;
        // With an error code passed in, a directory that cannot be opened gives an end iterator,
        // so the loop does not run instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir, ignored)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".json" && std::find(dataFileNames().begin(), dataFileNames().end(), name) == dataFileNames().end()) {
                strays.push_back(name);
            }
        }
        std::sort(strays.begin(), strays.end());  // directory order is not stable
        for (const std::string& name : strays) report.add(name, "", "file is not part of the game data");
    }
    return documents;
}

// The report comes in by value with the problems found so far, and these count towards the outcome
// too. A null controllers pointer skips the animator name check.
GameDataLoadResult loadGameData(const DataDocuments& documents, DataCheckReport report,
                                const engine::AnimatorControllerRegistry* controllers) {
    GameDatabaseBuilder builder(report);
    for (const auto& [name, document] : documents) {
        if (std::find(dataFileNames().begin(), dataFileNames().end(), name) == dataFileNames().end()) {
            report.add(name, "", "file is not part of the game data");
            continue;
        }
        builder.readFile(name, document);
    }
    std::unique_ptr<GameDatabase> database = builder.take();
    // Consistency is judged only on files that were all present and parsed, so a
    // missing file is reported once and not as a hundred missing references.
    if (documents.size() == dataFileNames().size()) {
        // Only the number of documents decides whether this runs, so wrong fields inside them do
        // not hold back the checks.
        checkDataConsistency(*database, report);
        if (controllers) checkAnimatorControllerNames(*database, *controllers, report);
    }
    GameDataLoadResult result;
    // Must come before the report is moved out, since ok() has to be asked while the report still
    // holds its problems.
    if (report.ok()) result.database = std::move(database);
    result.report = std::move(report);
    return result;
}

GameDataLoadResult loadGameData(const std::filesystem::path& assetDir) {
    DataCheckReport report;
    DataDocuments documents = readDataDocuments(assetDir, report);
    engine::AnimatorControllerRegistry controllers;
    loadAnimatorControllers(assetDir, controllers, report);
    // The checks read the registry through the pointer, so it is moved into the result only after
    // this call. It is handed over even when the database is withheld.
    GameDataLoadResult result = loadGameData(documents, std::move(report), &controllers);
    result.animatorControllers = std::move(controllers);
    return result;
}

// checkGameData, which covers the scene and template files too, is in game/composition/game_data_check.cpp.
