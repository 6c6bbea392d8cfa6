#pragma once
// A fresh Engine on a temporary data folder, a pinned local clock, a
// file-system layer that records which save files get written, and a UI
// stand-in that counts refreshes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/unique_temp_folder.h"
#include "engine/data_folder.h"
#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/file_system.h"
#include "engine/static_reset.h"
#include "game/core/game_manager.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/ui_refresh.h"

namespace gm_test {

// The real file system; remembers the name of every file a save completed
// (the rename that puts it in place).
class RecordingFileSystem final : public engine::FileSystem {
public:
    std::vector<std::string> saved;

    bool exists(const std::string& p) override { return real().exists(p); }
    std::optional<std::vector<std::uint8_t>> readFile(const std::string& p, std::size_t max) override {
        return real().readFile(p, max);
    }
    bool writeFile(const std::string& p, const std::vector<std::uint8_t>& b, bool flush) override {
        return real().writeFile(p, b, flush);
    }
    bool rename(const std::string& from, const std::string& to) override {
        const std::string name = std::filesystem::path(to).filename().string();
        if (name.find(".bak") == std::string::npos) saved.push_back(name);
        return real().rename(from, to);
    }
    bool remove(const std::string& p) override { return real().remove(p); }
    bool flushFolder(const std::string& f) override { return real().flushFolder(f); }
    std::vector<std::string> list(const std::string& f) override { return real().list(f); }

private:
    static engine::FileSystem& real() { return engine::systemFileSystem(); }
};

class CountingUi : public engine::ComponentOf<CountingUi>, public UiRefreshTarget {
public:
    int coins = 0, tokens = 0, xp = 0;
    void UpdateCoinInUI() override { ++coins; }
    void UpdateRadiationTokenInUI() override { ++tokens; }
    void UpdateXpLevelInUI() override { ++xp; }
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        folder = test_support::makeUniqueTempFolder("ps-gm");
        engine::setDataFolderOverride(folder);
        bindStore();
        engine::DateTime::setClock([this] { return now; });
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        SaveLoadManager::Reset();
        engine::resetStatics();
        engine::DateTime::resetClock();
        std::filesystem::remove_all(folder);
    }

    // The save service on the test folder, through the recording layer, unflushed.
    void bindStore() {
        SaveLoadManager::SetDataFolder(folder, files);
        SaveLoadManager::Store()->setFlush(false);
    }
    // A game manager created the way a scene creates one: authored fields
    // are set before its creation call.
    GameManager& createManager(bool isDebug = false, int worldForTest = 1) {
        eng->beginBatch();
        GameManager& gm = eng->createObject("GameManager").addComponent<GameManager>();
        gm.isDebug = isDebug;
        gm.currentWorldIdForTest = worldForTest;
        eng->endBatch();
        return gm;
    }
    // Ends this run and starts the game again on the same data folder.
    GameManager& restart() {
        eng.reset();
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        bindStore();
        files.saved.clear();
        eng = std::make_unique<engine::Engine>();
        return createManager();
    }
    CountingUi& installUi() {
        CountingUi& ui = eng->createObject("UiManager").addComponent<CountingUi>();
        UiRefreshTarget::current = static_cast<UiRefreshTarget*>(&ui);
        return ui;
    }

    std::string folder;
    RecordingFileSystem files;
    // 17 May 2024, 14:30:00 local.
    engine::DateTime now = *engine::DateTime::fromCivil(2024, 5, 17, 14, 30, 0, engine::DateTimeKind::Local);
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace gm_test
