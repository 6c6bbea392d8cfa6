// The game started on save folders that are damaged or hostile, made from
// the game's own writer and then broken in chosen places: each run plays
// (the script walks, pays and fights), and afterwards every save file is
// sound again (what could not be read was set aside and replaced).
#include <climits>
#include <functional>

#include "child_run_support.h"
#include "headless_run_support.h"
#include "scripted_run_support.h"
#include "engine/preferences.h"
#include "game/core/save/save_records.h"
#include "game/core/save/save_store.h"

namespace {

namespace fs = std::filesystem;

// A folder as a player who won nothing yet leaves it, from the writer.
void writeSoundSaves(const fs::path& folder, const std::function<void(PlayerData&, EconomyData&, BuildingSavedData&, ChestData&)>& edit = {}) {
    // The folder has to exist already: a case gets it as its argument, calls this first and then
    // breaks single files in it.
    save::SaveStore store(folder.string());
    store.setFlush(false);
    PlayerData player;
    player.playerName = "Sam";
    EconomyData economy(120, 0, 3, 4);
    BuildingSavedData buildings;
    ChestData chests;
    chests.AddNewChest(Chest("small-1", 0, CHEST_TYPE::SMALL, false));
    // The edit changes the records before they are written, so its odd values reach the disk in
    // files the writer itself formed. Cases that need broken bytes alter the files after this
    // function returns.
    if (edit) edit(player, economy, buildings, chests);
    store.save(PreferenceData());
    store.save(economy);
    store.save(player);
    store.save(SkillTreeSavedData());
    store.save(chests);
    store.save(GameMetaData());
    store.save(buildings);
}

std::string bytesOf(const fs::path& file) { return child_run::readText(file); }
// The stream is a temporary, so the file is closed by the end of the statement and the next line
// can read or copy it. Binary mode keeps the bytes as given, and trunc drops the old content.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

// Filled by position, so the order of the three flags matters: a case that stops after make gets a
// fight to play, repairable files and kept preferences.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool playsTheFight = true;  // false: the saves say the zones are won, there is no fight to start
    // When false, the check of the save files after the run is skipped.
    bool filesRepairable = true;
    // The preference file is lost: the world tutorial starts again (its
    // pads hold the hero back), so the run shows that instead of a fight.
    bool losesPreferences = false;
};

// Built once, on the first call. The test, the parameter range and the name generator all reach a
// case by its index in this one list.
const std::vector<HostileCase>& hostileCases() {
    static const std::vector<HostileCase> cases = {
        {"economy cut short", [](const fs::path& d) {
             writeSoundSaves(d);
             const std::string b = bytesOf(d / "economy.dat");
             writeBytes(d / "economy.dat", b.substr(0, b.size() / 2));
         }},
        {"player record empty", [](const fs::path& d) {
             writeSoundSaves(d);
             // The file is still there but has no bytes, which is a different start from a file
             // that is missing.
             writeBytes(d / "playerdata.dat", "");
         }},
        {"skill tree is noise", [](const fs::path& d) {
             writeSoundSaves(d);
             std::string noise(300, '\0');
             // A fixed formula, so the noise is the same in every run: the first bytes are 13, 252
             // and 235, since 7919 is 239 modulo 256.
             for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) & 0xFFu);
             writeBytes(d / "skillTree.dat", noise);
         }},
        {"economy holds a player record", [](const fs::path& d) {
             writeSoundSaves(d);
             // The bytes are a whole, well-formed record, only of the wrong kind. The economy file
             // already exists, so without overwrite_existing the copy would fail.
             fs::copy_file(d / "playerdata.dat", d / "economy.dat", fs::copy_options::overwrite_existing);
         }},
        {"player name claims 4 GiB", [](const fs::path& d) {
             writeSoundSaves(d);
             std::string b = bytesOf(d / "playerdata.dat");
             // The name set in writeSoundSaves serves as the landmark, and the one byte before it
             // is its length, 3. That byte gives way to five: four times seven bits and then four
             // more, all ones, which reads as 4294967295 while the file grows by only four bytes.
             const auto at = b.find("Sam");
             ASSERT_NE(at, std::string::npos);
             // The length before the text, as a 7-bit varint: made the largest it can say.
             b.replace(at - 1, 1, std::string("\xFF\xFF\xFF\xFF\x0F", 5));
             writeBytes(d / "playerdata.dat", b);
         }},
        {"chests and their backup both cut short", [](const fs::path& d) {
             writeSoundSaves(d);
             const std::string b = bytesOf(d / "chestData.dat");
             writeBytes(d / "chestData.dat", b.substr(0, 40));
             // The backup is cut at another length than the file itself, so the two differ and
             // falling back on the backup meets a damaged file as well.
             writeBytes(d / "chestData.dat.bak", b.substr(0, 60));
         }},
        {"values out of every range", [](const fs::path& d) {
             writeSoundSaves(d, [](PlayerData& p, EconomyData& e, BuildingSavedData&, ChestData&) {
                 e = EconomyData(-50, INT_MIN, INT_MAX, -1);
                 p.currentAreaId = -7;
                 p.currentWeaponId = 4242;
                 p.currentXpLevel = 0;
                 p.xp = INT_MIN;
                 p.upgradeLevel = -3;
                 // The same id as currentWeaponId above, so the weapon in hand also has an entry
                 // among the unlocked ones, with a rank and a number as odd as the id.
                 p.GetUnlockedWeaponData().set(4242, WeaponSaveData(static_cast<WEAPON_RANK>(77), INT_MAX));
             });
         }},
        // Read as the last world: the first zone's script does not beat its
        // units in time, so only the run itself is checked.
        {"a world that does not exist", [](const fs::path& d) {
             writeSoundSaves(d, [](PlayerData& p, EconomyData&, BuildingSavedData&, ChestData&) { p.currentWorldId = 99; });
         }, false},
        {"buildings that do not exist, in states that do not exist", [](const fs::path& d) {
             writeSoundSaves(d, [](PlayerData&, EconomyData&, BuildingSavedData& b, ChestData&) {
                 BuildingStateData::PaidAmounts paid;
                 paid.set(ITEM_TYPE::COIN, -1000000000);
                 // This entry is odd by its id while its state is an ordinary one; the two after
                 // it carry the extreme amounts and the enum values made by casts.
                 b.buildingStateDataDic.set(9999, BuildingStateData(3, BUILDING_UNLOCK_STATE::OPEN, {}, {}, VisualStyle::Regular));
                 b.buildingStateDataDic.set(101, BuildingStateData(1000000000, static_cast<BUILDING_UNLOCK_STATE>(77),
                                                                   BuildingStateData::PaidAmounts::copyOf(paid), {},
                                                                   static_cast<VisualStyle>(42)));
                 b.buildingStateDataDic.set(102, BuildingStateData(-5, BUILDING_UNLOCK_STATE::LOCKED, {}, {}, VisualStyle::Regular));
             });
         }},
        {"ten chests in three slots", [](const fs::path& d) {
             writeSoundSaves(d, [](PlayerData&, EconomyData&, BuildingSavedData&, ChestData& c) {
                 // Starts from an empty record, so the chest that writeSoundSaves put in does not
                 // count among the ten.
                 c = ChestData();
                 // Rounds 0, 3, 6 and 9 use a default-made id and the other six share "dup". The
                 // second argument runs from -1 to 8 and the type from 0 to 99 in steps of 11.
                 for (int i = 0; i < 10; ++i)
                     c.AddNewChest(Chest(i % 3 == 0 ? save::NetString() : save::NetString("dup"), i - 1,
                                         static_cast<CHEST_TYPE>(i * 11), i % 2 == 0));
             });
         }},
        {"preferences and notifications are garbage", [](const fs::path& d) {
             writeSoundSaves(d);
             // The first line is followed by an entry with a word as its value and then by two
             // bytes that are not valid UTF-8. The JSON below stops inside a nested object.
             writeBytes(d / "player-prefs.txt", "payload-siege preferences 1\ni\tLastUnlockedAreaID\tlots\n\xFF\xFE");
             writeBytes(d / "notifications.json", "{\"due\": [1, 2, {\"x\": ");
         }, true, true, true},
        {"every zone said won, and more", [](const fs::path& d) {
             writeSoundSaves(d);
             // Emptied before the store opens it, so the value set here does not sit on top of
             // earlier entries.
             writeBytes(d / "player-prefs.txt", "");
             engine::PreferenceStore prefs(d / "player-prefs.txt");
             prefs.setInt("LastUnlockedAreaID", 999);
             prefs.flush();
         }, false},
        {"a last unlocked area below zero", [](const fs::path& d) {
             writeSoundSaves(d);
             engine::PreferenceStore prefs(d / "player-prefs.txt");
             // Unlike the case above, this one keeps playsTheFight: the run must still offer a
             // fight and win at least one kill.
             prefs.setInt("LastUnlockedAreaID", -3);
             prefs.flush();
         }},
        {"a folder where the economy file belongs", [](const fs::path& d) {
             writeSoundSaves(d);
             // The file has to go first, as a directory cannot be made under a name a file holds.
             // The inner folder keeps the directory from being empty, so a plain remove does not
             // clear it.
             fs::remove(d / "economy.dat");
             fs::create_directories(d / "economy.dat" / "inside");
         }, true, false},
    };
    return cases;
}

class HostileSavesTest : public apptest::HeadlessRunTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    HostileSavesTest() : HeadlessRunTest("hostile") {}
};

TEST_P(HostileSavesTest, TheGamePlaysOnAndLeavesSoundFiles) {
    const HostileCase& c = hostileCases()[GetParam()];
    SCOPED_TRACE(c.name);
    c.make(dataFolder());
    // An ASSERT inside make leaves only the lambda, so without this line the game would start on a
    // folder that was never broken as planned.
    if (HasFatalFailure()) return;
    const fs::path script = folder_ / "zone1.jsonl";
    const std::int64_t atBase = scripted_run::writeRoute(
        script, {0.0f, -5.0f}, {{-3, -2, 0}, {7, 12, 0}, {0, 10.5f, 3}, {8.5f, 25, 3}, {7.0f, 28.5f, 0}});
    AppOptions o;
    o.scene = 3;
    // The length hangs on the frame number writeRoute returned, so a changed route moves the end
    // of the run with it.
    o.frames = atBase + 600;  // ten seconds under the dome: the first units have fallen
    o.inputFile = script.string();
    const nlohmann::json report = runWithReport(o);
    EXPECT_EQ(report.at("scene"), 3) << report.dump();
    // Checked for each case, also the one whose economy was saved with negative and extreme
    // numbers.
    EXPECT_GE(report.at("coins").get<int>(), 0);
    EXPECT_GE(report.at("tokens").get<int>(), 0);
    // Asked before playsTheFight, because the case that loses its preferences has that flag set
    // too and would otherwise be held to a kill.
    if (c.losesPreferences) {
        EXPECT_EQ(report.at("tutorial").at("world").at("step"), 1);
        EXPECT_FALSE(report.at("tutorial").at("world").at("finished").get<bool>());
    } else if (c.playsTheFight) {
        EXPECT_TRUE(report.at("hero").at("alive").get<bool>());
        EXPECT_GE(report.at("kills").get<int>(), 1) << "the fight went on";
    }
    if (c.filesRepairable) {
        std::string said;
        // The tool's output is collected in said, so a failure shows which file it complained
        // about.
        EXPECT_EQ(child_run::checkSaves(dataFolder(), folder_, &said), 0) << said;
    }
}

// The end of the range is exclusive and taken from the list, so a new case is run without a change
// here.
INSTANTIATE_TEST_SUITE_P(Folders, HostileSavesTest, ::testing::Range<std::size_t>(0, hostileCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = hostileCases()[info.param].name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "economy cut short" becomes economy_cut_short. Two cases
                             // must not end up with the same result. The cast matters because
                             // isalnum is undefined for negative values.
                             for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
