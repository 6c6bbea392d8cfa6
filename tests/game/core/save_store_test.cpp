// Saving that survives failures and kills, and loading that survives damage.
#include "support/unique_temp_folder.h"
#include "game/core/save/save_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/static_reset.h"
#include "game/core/save/save_load_manager.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using save::SaveStore;

// Owns a fresh folder for one test and deletes it with its contents at the end. Declare it before
// the store, so that the store is destroyed first.
class TempFolder {
public:
    TempFolder() {
        path_ = test_support::makeUniqueTempFolder("ps-saves").string();
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }
    // Directory order is unspecified, so the names are sorted; tests compare the whole list or
    // pick entries by index.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Writes straight to disk, past the store and any injected failure, to plant file contents the
    // store did not produce. An existing file is replaced.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string path_;
};

// The real file system, except that the Nth write or rename (counted from 1) fails.
class FaultyFileSystem final : public engine::FileSystem {
public:
    // Zero means no failure: the counters are raised before the comparison, so they are at least 1
    // when tested.
    int failWriteAt = 0, failRenameAt = 0;
    int writes = 0, renames = 0;
    // Final path components of the renames passed on to the real file system, in call order; an
    // injected failure is not recorded.
    std::vector<std::string> renamedTo;

    bool exists(const std::string& p) override { return real().exists(p); }
    std::optional<std::vector<std::uint8_t>> readFile(const std::string& p, std::size_t max) override { return real().readFile(p, max); }
    bool writeFile(const std::string& p, const std::vector<std::uint8_t>& b, bool flush) override {
        // Half of the bytes reach the disk before failure is reported, so 100 bytes leave a
        // 50-byte file. The store has to clean up a partial file, not merely notice that nothing
        // was written.
        if (++writes == failWriteAt) {
            real().writeFile(p, {b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)}, false);  // a torn write
            return false;
        }
        return real().writeFile(p, b, flush);
    }
    bool rename(const std::string& from, const std::string& to) override {
        // A failing rename leaves both paths untouched.
        if (++renames == failRenameAt) return false;
        renamedTo.push_back(fs::path(to).filename().string());
        return real().rename(from, to);
    }
    bool remove(const std::string& p) override { return real().remove(p); }
    bool flushFolder(const std::string& f) override { return real().flushFolder(f); }
    std::vector<std::string> list(const std::string& f) override { return real().list(f); }

private:
    static engine::FileSystem& real() { return engine::systemFileSystem(); }
};

// Only the coin count varies, so one number tells which save a loaded record came from.
EconomyData coins(std::int32_t n) { return EconomyData(n, 0, 0, 0); }

TEST(SaveStore, FreshFolderGetsTheSixDefaultsInOrder) {
    TempFolder dir;
    FaultyFileSystem files;
    SaveStore store(dir.path(), files);
    store.setFlush(false);
    store.loadOrCreate<PreferenceData>([] { return PreferenceData(); });
    store.loadOrCreate<EconomyData>([] { return EconomyData(); });
    store.loadOrCreate<PlayerData>([] { return PlayerData(); });
    store.loadOrCreate<SkillTreeSavedData>([] { return SkillTreeSavedData(); });
    store.loadOrCreate<ChestData>([] { return ChestData(); });
    store.loadOrCreate<GameMetaData>([] { return GameMetaData(); });
    // A record's file appears under its final name through a rename, so the rename log shows both
    // which files were created and in what order.
    EXPECT_EQ(files.renamedTo, (std::vector<std::string>{"preference.dat", "economy.dat", "playerdata.dat", "skillTree.dat",
                                                         "chestData.dat", "gameMetaData.dat"}));
    // Loading them again backs each one up and changes nothing else.
    const auto player = store.load<PlayerData>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->playerName.str().rfind("Player-", 0), 0u);
    EXPECT_TRUE(fs::exists(dir.path() + "/playerdata.dat.bak"));
    // No default was created for the building record, so its file is the one expected to be
    // missing.
    for (const auto name : save::allFileNames()) {
        if (name == "buildingData.dat") EXPECT_EQ(save::checkFile(store, name), save::FileHealth::Missing);
        else EXPECT_EQ(save::checkFile(store, name), save::FileHealth::Sound) << name;
    }
}

TEST(SaveStore, FailedWritesKeepTheOldFileAndTheNextSaveRetries) {
    const struct { const char* what; int failWrite, failRename; } cases[] = {
        {"temporary file write", 1, 0},
        {"rename over the old file", 0, 1},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        FaultyFileSystem files;
        SaveStore store(dir.path(), files);
        store.setFlush(false);
        ASSERT_TRUE(store.save(coins(1)));
        // The first save already used up write 1 and rename 1. Zeroing the counters makes index 1
        // mean the first call of the save under test.
        files.writes = files.renames = 0;
        files.failWriteAt = c.failWrite;
        files.failRenameAt = c.failRename;
        const EconomyData inMemory = coins(2);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.save(inMemory)) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        // One failed save says exactly one line, and the next check wants the file's name in it.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("economy.dat"), std::string::npos) << said;
        EXPECT_EQ(inMemory, coins(2));
        // No backup is listed either: saving alone does not make one, loading does.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"economy.dat"}) << c.what;  // no temporary left behind
        EXPECT_EQ(store.load<EconomyData>(), coins(1)) << c.what;
        // The counters are already past the failing index, so the same store succeeds without any
        // reset.
        EXPECT_TRUE(store.save(inMemory));
        EXPECT_EQ(store.load<EconomyData>(), coins(2));
    }
}

TEST(SaveStore, UnwritableFolderNeverThrows) {
    // The folder does not exist. Constructing the store is still fine; saving returns false with a
    // message, and loading returns nothing.
    SaveStore store("/nonexistent-folder/for-saves");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save(coins(3)));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_FALSE(store.load<EconomyData>());
}

TEST(SaveStore, DamagedFileIsMovedAsideAndTheBackupTakesOver) {
    const std::vector<std::vector<std::uint8_t>> damage = {
        {},                                              // empty
        {0x00, 0x01, 0x00},                              // truncated header
        save::encode(PreferenceData()),                  // another record's file
        std::vector<std::uint8_t>(5000, 0xFF),           // noise
    };
    for (const auto& bytes : damage) {
        TempFolder dir;
        SaveStore store(dir.path());
        store.setFlush(false);
        store.save(coins(7));
        // Loading a sound file is what creates the backup. Without this step the damaged file
        // below would have nothing to fall back on.
        ASSERT_TRUE(store.load<EconomyData>());  // makes the backup
        dir.write("economy.dat", bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.load<EconomyData>(), coins(7));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.check<EconomyData>(), save::FileHealth::Sound);  // the backup was put back
        const auto names = dir.names();
        // Matches by prefix because the rest of the copy's name varies; the count of 1 shows the
        // damaged bytes were kept once, not deleted.
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("economy.dat.corrupt-", 0) == 0; }), 1);
    }
}

TEST(SaveStore, MissingFileMeansDefaultsEvenWithABackupLeft) {
    // Deleting the files to start over must not bring the old progress back.
    TempFolder dir;
    SaveStore store(dir.path());
    store.setFlush(false);
    store.save(coins(9));
    ASSERT_TRUE(store.load<EconomyData>());
    // Only the main file goes; the backup holding 9 coins stays. A missing file therefore has to
    // be treated differently from a damaged one, which would be restored from that backup.
    fs::remove(dir.path() + "/economy.dat");
    EXPECT_FALSE(store.load<EconomyData>());
    EXPECT_EQ(store.loadOrCreate<EconomyData>([] { return coins(0); }), coins(0));
    // Shows that loadOrCreate wrote the default to disk and did not just return it.
    EXPECT_EQ(store.load<EconomyData>(), coins(0));
    store.remove<EconomyData>();  // deliberate removal takes the backup too
    EXPECT_TRUE(dir.names().empty());
}

std::vector<std::uint8_t> readFile(const std::string& path) { return save_test::readBytes(path); }

// A one-bit change in the last letter of the first occurrence of `text`.
std::vector<std::uint8_t> flipIn(std::vector<std::uint8_t> bytes, std::string_view text) {
    // The copy passed by value is changed, so the caller's bytes stay as they were. Flipping the
    // lowest bit keeps the length: "coinCount" becomes "coinCounu", so only the name is wrong and
    // all later offsets still fit.
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    EXPECT_NE(at, bytes.end()) << text;
    // A failed EXPECT does not stop the function, so the end iterator must be kept from being
    // dereferenced.
    if (at != bytes.end()) *(at + static_cast<std::ptrdiff_t>(text.size()) - 1) ^= 1;
    return bytes;
}

// Saves and loads `good` to create the backup, swaps in `damaged`, then checks the whole recovery:
// the good record is returned, the main file is restored, the backup is unchanged and the damaged
// bytes are kept aside. R selects the file name. It returns void because gtest's ASSERT macros
// need that.
template <class R>
void expectBackupTakesOver(const std::string& what, const R& good, std::vector<std::uint8_t> damaged) {
    // Adds the case's label to failures reported below, since many cases share these lines.
    SCOPED_TRACE(what);
    TempFolder dir;
    SaveStore store(dir.path());
    store.setFlush(false);
    ASSERT_TRUE(store.save(good));
    ASSERT_TRUE(store.load<R>());  // sound: it becomes the backup
    const std::string name(save::fileNameOf<R>());
    const auto goodBytes = readFile(dir.path() + "/" + name);
    // If the damage changed nothing, the rest would be testing a sound file.
    ASSERT_NE(damaged, goodBytes);
    dir.write(name, damaged);
    // check must see the damage before load runs, because load repairs the file.
    EXPECT_EQ(store.check<R>(), save::FileHealth::Damaged);
    testing::internal::CaptureStderr();
    const auto loaded = store.load<R>();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == good);
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_NE(said.find("restored from its backup"), std::string::npos) << said;
    // Loading normally refreshes the backup, so the file has to be validated first; copying it
    // blindly would overwrite the last good record.
    EXPECT_EQ(readFile(dir.path() + "/" + name + ".bak"), goodBytes);  // never replaced by the damaged file
    EXPECT_EQ(readFile(dir.path() + "/" + name), goodBytes);
    const auto names = dir.names();
    // Sorted, the three names are the file itself, then ".bak", then ".corrupt-", so index 2 is
    // the damaged copy.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2].rfind(name + ".corrupt-", 0), 0u) << names[2];
    EXPECT_EQ(readFile(dir.path() + "/" + names[2]), damaged);
}

TEST(SaveStore, DamageInOnePlaceUsesTheBackupAndNeverReplacesIt) {
    // The records below are given entries and non-zero values, so a member that was lost and read
    // as zero or empty would differ from what was saved.
    PlayerData player;
    player.playerName = "Ada";
    player.GetUnlockedWeaponData().set(3, WeaponSaveData(WEAPON_RANK::EPIC, 9));
    SkillTreeSavedData skills;
    skills.UpdateSkillTreeLevel(SKILL_TREE_TYPE::PAYLOAD);
    ChestData chests;
    chests.AddNewChest(Chest("a", 0, CHEST_TYPE::LARGE, false));
    // Started so that the flag is true in the file; a lost name would otherwise give the same
    // false.
    chests.GetAllChests()[0].StartChestUnlocking();
    GameMetaData meta;
    meta.NotificationIdDict.set(NotificationType::GAME_SIX_HOUR, 12);
    BuildingStateData::PaidAmounts paid;
    paid.set(ITEM_TYPE::COIN, 150);
    BuildingDictionary buildings;
    buildings.add(1, BuildingStateData(2, BUILDING_UNLOCK_STATE::OPEN, paid, paid, VisualStyle::Regular));
    const BuildingSavedData building(buildings);
    const EconomyData economy(1234, 5, 6, 7);

    // A flipped bit in a member name once loaded as "sound" with that value 0.
    expectBackupTakesOver("coin count's name", economy, flipIn(save::encode(economy), "coinCount"));
    expectBackupTakesOver("a switch's name", PreferenceData(false, true, false),
                          flipIn(save::encode(PreferenceData(false, true, false)), "isSfxOn"));
    expectBackupTakesOver("weapon dictionary's name", player, flipIn(save::encode(player), "unlockedWeaponData"));
    expectBackupTakesOver("weapon level's name", player, flipIn(save::encode(player), "weaponLevel"));
    // No pair array but a non-zero bucket count: the entries are gone, not empty.
    expectBackupTakesOver("skill pairs' name", skills, flipIn(save::encode(skills), "KeyValuePairs"));
    expectBackupTakesOver("chest's started flag", chests, flipIn(save::encode(chests), "hasChestStartedOpenning"));
    expectBackupTakesOver("list count's name", chests, flipIn(save::encode(chests), "_size"));
    expectBackupTakesOver("notification time's name", meta, flipIn(save::encode(meta), "SixHourNotificationTime"));
    expectBackupTakesOver("paid upgrade's name", building, flipIn(save::encode(building), "paidUpgradeAmount"));
    // Every name and value is still there, yet a file missing only its final byte must count as
    // damaged.
    auto truncated = save::encode(economy);
    truncated.pop_back();
    expectBackupTakesOver("last byte cut", economy, truncated);
}

TEST(SaveStore, OddButUnambiguousValuesLoadAsSound) {
    TempFolder dir;
    SaveStore store(dir.path());
    store.setFlush(false);
    auto bytes = save::encode(PreferenceData(false, true, false));
    // The flag is fourth from the end. It was saved as false, so loading it as true shows that 2
    // is accepted and normalised.
    bytes[bytes.size() - 4] = 0x02;  // isBgmOn: any non-zero byte is true
    dir.write("preference.dat", bytes);
    EXPECT_EQ(store.load<PreferenceData>(), PreferenceData(true, true, false));
    // No ".corrupt-" copy appears, and a backup was made: the store took the file as sound.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"preference.dat", "preference.dat.bak"}));
}

TEST(SaveStore, DamagedWithoutBackupGivesDefaultsAndKeepsTheThreeNewestCopies) {
    TempFolder dir;
    SaveStore store(dir.path());
    store.setFlush(false);
    const auto start = *engine::DateTime::fromCivil(2024, 5, 17, 14, 30, 0, engine::DateTimeKind::Local);
    engine::DateTime now = start;
    // The clock reads `now` by reference, so assigning to it inside the loop changes the time the
    // store sees.
    engine::DateTime::setClock([&now] { return now; });
    testing::internal::CaptureStderr();
    // Five damaged files within one second, then one after the clock went back an hour.
    for (int step = 0; step < 6; ++step) {
        // Moves the clock from 14:30:00 to 13:30:00 for the last file only.
        if (step == 5) now = start.addSeconds(-3600);
        // Too short to be a valid record; the second byte holds the step, so each kept copy shows
        // which round it came from.
        dir.write("chestData.dat", {0x00, static_cast<std::uint8_t>(step)});
        const ChestData chests = store.loadOrCreate<ChestData>([] { return ChestData(); });
        EXPECT_EQ(chests.GetAllChests().size(), 0);
        // Each round must start without a backup, or the store would restore that one and not fall
        // back to defaults.
        fs::remove(dir.path() + "/chestData.dat.bak");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    engine::DateTime::resetClock();
    EXPECT_NE(said.find("defaults are used"), std::string::npos) << said;
    // Steps 3, 4 and 5 remain, as 004, 005 and 006. The last copy keeps the 143000 stamp although
    // the clock said 13:30: names must keep rising, since a lower one would sort as the oldest and
    // the newest copy would be pruned.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"chestData.dat", "chestData.dat.corrupt-20240517-143000-004",
                                                     "chestData.dat.corrupt-20240517-143000-005",
                                                     "chestData.dat.corrupt-20240517-143000-006"}));
    // Byte 5 proves that the highest name belongs to the last damaged file, not to the one with
    // the latest clock time.
    EXPECT_EQ(readFile(dir.path() + "/chestData.dat.corrupt-20240517-143000-006"), (std::vector<std::uint8_t>{0x00, 5}));
    EXPECT_EQ(store.check<ChestData>(), save::FileHealth::Sound);
}

TEST(SaveStore, ReadOnlyFolderOrFullDiskIsSaidAndTheNextSaveTriesAgain) {
    // While a damaged file is being loaded, the first rename is the move aside and the first write
    // is the restoring of the backup, so index 1 hits exactly the step named in each case.
    const struct { const char* what; int failWrite, failRename; const char* says; } cases[] = {
        {"read-only folder: cannot move aside", 0, 1, "could not be moved aside"},
        {"full disk: cannot put the backup back", 1, 0, "could not be restored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        FaultyFileSystem files;
        SaveStore store(dir.path(), files);
        store.setFlush(false);
        ASSERT_TRUE(store.save(coins(5)));
        ASSERT_TRUE(store.load<EconomyData>());
        const std::vector<std::uint8_t> damaged = {0x00, 0x01};
        dir.write("economy.dat", damaged);
        // Done after the setup save and load, so that their writes and renames are not counted
        // against the failing index.
        files.writes = files.renames = 0;
        files.failWriteAt = c.failWrite;
        files.failRenameAt = c.failRename;
        testing::internal::CaptureStderr();
        // The repair on disk fails, but the caller still gets the backup's record.
        EXPECT_EQ(store.load<EconomyData>(), coins(5));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("next save tries again"), std::string::npos) << said;
        // Nothing lost: the damaged file is still in place and a restart still finds the backup.
        EXPECT_EQ(readFile(dir.path() + "/economy.dat"), damaged);
        {
            // A second store on the same folder, with the real file system and nothing remembered
            // from the first, stands in for a restarted program. Using check and not load leaves
            // the files as they are for the save below.
            SaveStore restarted(dir.path());
            restarted.setFlush(false);
            testing::internal::CaptureStderr();
            EXPECT_EQ(restarted.check<EconomyData>(), save::FileHealth::Damaged);
            testing::internal::GetCapturedStderr();
        }
        // Zero switches the failures off, as if the folder had become writable or the disk had
        // space again.
        files.failWriteAt = files.failRenameAt = 0;
        testing::internal::CaptureStderr();
        // This save first has to finish the postponed move: writing straight over the damaged file
        // would lose those bytes, and the count of 3 names below would fail.
        EXPECT_TRUE(store.save(coins(6)));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("moved aside"), std::string::npos);
        const auto names = dir.names();
        EXPECT_EQ(names.size(), 3u);  // the file, its backup and the damaged copy
        EXPECT_EQ(store.load<EconomyData>(), coins(6));
    }
}

// Each round forks a child that saves without pause, kills it after a short delay and inspects
// what is left. The file must decode as a whole record, whichever save was interrupted.
TEST(SaveStore, KilledMidSaveLeavesTheOldOrTheNewRecord) {
    // A child saves records with coin counts 1, 2, 3, ... as fast as it can
    // and is killed at a random moment; the file must hold one of them whole.
    std::uint32_t seed = 2024;
    for (int round = 0; round < 40; ++round) {
        TempFolder dir;
        {
            // This first record guarantees that a file exists even if the child is killed before
            // its first save completes. The store is gone before the fork, so the child builds its
            // own.
            SaveStore store(dir.path());
            store.setFlush(false);
            ASSERT_TRUE(store.save(coins(0)));
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store(dir.path());
            // Rounds 0, 4, 8 and so on flush, 10 of the 40; the others save faster, so more saves
            // fit in before the kill.
            store.setFlush(round % 4 == 0);  // some rounds with the real flushes
            // The loop has no exit, so the child never returns into gtest and runs no later tests;
            // only the signal ends it.
            for (std::int32_t n = 1;; ++n) store.save(coins(n));
        }
        // A fixed seed gives the same delays on every run, between 2,000 and 21,999 microseconds;
        // unsigned overflow simply wraps. Where the kill lands still depends on scheduling.
        seed = seed * 1664525u + 1013904223u;
        ::usleep(2000 + (seed >> 8) % 20000);
        ::kill(child, SIGKILL);
        // Waiting for the child reaps it and ensures that it has stopped writing before the file
        // is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        SaveStore store(dir.path());
        // Reads the raw file because store.load repairs damage or falls back, which could hide a
        // torn write.
        const auto bytes = engine::systemFileSystem().readFile(store.pathOf("economy.dat"), SaveStore::kMaxFileBytes);
        ASSERT_TRUE(bytes) << "round " << round;
        const auto record = save::decode<EconomyData>(*bytes);
        ASSERT_TRUE(record) << "round " << round << ": torn file";
        // Zero is valid: it is the record saved before the fork.
        EXPECT_GE(record->coinCount, 0);
        EXPECT_EQ(store.load<EconomyData>(), record);  // a leftover temporary file is ignored
    }
}

TEST(SaveLoadManager, FileServiceRoundTripsAndDeletesTheBuildingFile) {
    TempFolder dir;
    // The manager keeps its folder and store in static state, so the folder must be set before
    // Store() is used.
    SaveLoadManager::SetDataFolder(dir.path());
    SaveLoadManager::Store()->setFlush(false);
    SaveLoadManager::DeleteBuildingSavedData();  // nothing there: nothing happens
    EXPECT_FALSE(SaveLoadManager::LoadBuildingSavedData());
    BuildingDictionary d;
    d.add(4, BuildingStateData(2, BUILDING_UNLOCK_STATE::OPEN, {}, {}, VisualStyle::Premium));
    SaveLoadManager::SaveBuildingData(BuildingSavedData(d));
    ASSERT_TRUE(SaveLoadManager::LoadBuildingSavedData());
    EXPECT_EQ(SaveLoadManager::LoadBuildingSavedData()->buildingStateDataDic.find(4)->visualStyle, VisualStyle::Premium);
    SaveLoadManager::DeleteBuildingSavedData();
    // The loads above also made a backup, so an empty folder shows that deleting removes both
    // files.
    EXPECT_TRUE(dir.names().empty());
    SaveLoadManager::SavePreference(PreferenceData(false, true, false));
    EXPECT_EQ(SaveLoadManager::LoadPreferenceData(), PreferenceData(false, true, false));
    SaveLoadManager::Reset();
    EXPECT_FALSE(SaveLoadManager::LoadPreferenceData());
}

TEST(SaveLoadManager, StaticResetForgetsTheFolderAndItsFileSystem) {
    TempFolder dir;
    SaveLoadManager::SetDataFolder(dir.path());
    // Checked first, so that the null below can only come from the reset.
    ASSERT_NE(SaveLoadManager::Store(), nullptr);
    engine::resetStatics();
    EXPECT_EQ(SaveLoadManager::Store(), nullptr);
}

}  // namespace
