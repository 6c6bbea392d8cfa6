// Saving that survives failures and kills, and loading that survives damage.
#include "game/core/save/save_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/static_reset.h"
#include "game/core/save/save_load_manager.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using save::SaveStore;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "ps-saves-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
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
    int failWriteAt = 0, failRenameAt = 0;
    int writes = 0, renames = 0;
    std::vector<std::string> renamedTo;

    bool exists(const std::string& p) override { return real().exists(p); }
    std::optional<std::vector<std::uint8_t>> readFile(const std::string& p, std::size_t max) override { return real().readFile(p, max); }
    bool writeFile(const std::string& p, const std::vector<std::uint8_t>& b, bool flush) override {
        if (++writes == failWriteAt) {
            real().writeFile(p, {b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)}, false);  // a torn write
            return false;
        }
        return real().writeFile(p, b, flush);
    }
    bool rename(const std::string& from, const std::string& to) override {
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
    EXPECT_EQ(files.renamedTo, (std::vector<std::string>{"preference.dat", "economy.dat", "playerdata.dat", "skillTree.dat",
                                                         "chestData.dat", "gameMetaData.dat"}));
    // Loading them again backs each one up and changes nothing else.
    const auto player = store.load<PlayerData>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->playerName.rfind("Player-", 0), 0u);
    EXPECT_TRUE(fs::exists(dir.path() + "/playerdata.dat.bak"));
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
        files.writes = files.renames = 0;
        files.failWriteAt = c.failWrite;
        files.failRenameAt = c.failRename;
        const EconomyData inMemory = coins(2);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.save(inMemory)) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("economy.dat"), std::string::npos) << said;
        EXPECT_EQ(inMemory, coins(2));
        EXPECT_EQ(dir.names(), std::vector<std::string>{"economy.dat"}) << c.what;  // no temporary left behind
        EXPECT_EQ(store.load<EconomyData>(), coins(1)) << c.what;
        EXPECT_TRUE(store.save(inMemory));
        EXPECT_EQ(store.load<EconomyData>(), coins(2));
    }
}

TEST(SaveStore, UnwritableFolderNeverThrows) {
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
        ASSERT_TRUE(store.load<EconomyData>());  // makes the backup
        dir.write("economy.dat", bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.load<EconomyData>(), coins(7));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.check<EconomyData>(), save::FileHealth::Sound);  // the backup was put back
        const auto names = dir.names();
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("economy.dat.corrupt-", 0) == 0; }), 1);
    }
}

TEST(SaveStore, MissingFileWithABackupIsRestored) {
    TempFolder dir;
    SaveStore store(dir.path());
    store.setFlush(false);
    store.save(coins(9));
    ASSERT_TRUE(store.load<EconomyData>());
    fs::remove(dir.path() + "/economy.dat");
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.load<EconomyData>(), coins(9));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("restored"), std::string::npos);
    EXPECT_EQ(store.check<EconomyData>(), save::FileHealth::Sound);
    store.remove<EconomyData>();  // deliberate removal takes the backup too
    EXPECT_FALSE(store.load<EconomyData>());
}

TEST(SaveStore, DamagedWithoutBackupGivesDefaultsAndKeepsThreeCorruptFiles) {
    TempFolder dir;
    SaveStore store(dir.path());
    store.setFlush(false);
    const auto start = *engine::DateTime::fromCivil(2024, 5, 17, 14, 30, 0, engine::DateTimeKind::Local);
    int step = 0;
    engine::DateTime::setClock([&] { return start.addSeconds(step / 2); });  // two damages per second
    testing::internal::CaptureStderr();
    for (step = 0; step < 6; ++step) {
        dir.write("chestData.dat", {0x00, static_cast<std::uint8_t>(step)});
        const ChestData chests = store.loadOrCreate<ChestData>([] { return ChestData(); });
        EXPECT_EQ(chests.GetAllChests().size(), 0);
        fs::remove(dir.path() + "/chestData.dat.bak");
    }
    testing::internal::GetCapturedStderr();
    engine::DateTime::resetClock();
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"chestData.dat", "chestData.dat.corrupt-20240517-143001-2",
                                                     "chestData.dat.corrupt-20240517-143002",
                                                     "chestData.dat.corrupt-20240517-143002-2"}));
    EXPECT_EQ(store.check<ChestData>(), save::FileHealth::Sound);
}

TEST(SaveStore, KilledMidSaveLeavesTheOldOrTheNewRecord) {
    // A child saves records with coin counts 1, 2, 3, ... as fast as it can
    // and is killed at a random moment; the file must hold one of them whole.
    std::uint32_t seed = 2024;
    for (int round = 0; round < 40; ++round) {
        TempFolder dir;
        {
            SaveStore store(dir.path());
            store.setFlush(false);
            ASSERT_TRUE(store.save(coins(0)));
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store(dir.path());
            store.setFlush(round % 4 == 0);  // some rounds with the real flushes
            for (std::int32_t n = 1;; ++n) store.save(coins(n));
        }
        seed = seed * 1664525u + 1013904223u;
        ::usleep(2000 + (seed >> 8) % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        SaveStore store(dir.path());
        const auto bytes = engine::systemFileSystem().readFile(store.pathOf("economy.dat"), SaveStore::kMaxFileBytes);
        ASSERT_TRUE(bytes) << "round " << round;
        const auto record = save::decode<EconomyData>(*bytes);
        ASSERT_TRUE(record) << "round " << round << ": torn file";
        EXPECT_GE(record->coinCount, 0);
        EXPECT_EQ(store.load<EconomyData>(), record);  // a leftover temporary file is ignored
    }
}

TEST(SaveLoadManager, FileServiceRoundTripsAndDeletesTheBuildingFile) {
    TempFolder dir;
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
    EXPECT_TRUE(dir.names().empty());
    SaveLoadManager::SavePreference(PreferenceData(false, true, false));
    EXPECT_EQ(SaveLoadManager::LoadPreferenceData(), PreferenceData(false, true, false));
    SaveLoadManager::Reset();
    EXPECT_FALSE(SaveLoadManager::LoadPreferenceData());
}

TEST(SaveLoadManager, StaticResetForgetsTheFolderAndItsFileSystem) {
    TempFolder dir;
    SaveLoadManager::SetDataFolder(dir.path());
    ASSERT_NE(SaveLoadManager::Store(), nullptr);
    engine::resetStatics();
    EXPECT_EQ(SaveLoadManager::Store(), nullptr);
}

}  // namespace
