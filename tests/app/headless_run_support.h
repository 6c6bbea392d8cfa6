#pragma once
// Headless runs of the whole game in a test: a data folder of the test's
// own (emptied before and after), and a run that returns its report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/quit_signal.h"
#include "app/run_loop.h"
#include "engine/data_folder.h"
#include "support/tutorial_state.h"
#include "engine/static_reset.h"
#include "game/core/save/save_load_manager.h"

namespace apptest {

class HeadlessRunTest : public ::testing::Test {
protected:
    explicit HeadlessRunTest(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("ps-" + name + "-" + std::to_string(::getpid()))) {}
    void SetUp() override {
        std::filesystem::remove_all(folder_);
        engine::setDataFolderOverride(dataFolder());
        freshSaves();
    }
    void TearDown() override {
        engine::clearDataFolderOverride();
        SaveLoadManager::Reset();
        engine::resetStatics();
        clearQuitSignal();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path dataFolder() const { return folder_ / "data"; }
    // The saves of earlier runs gone; scripts and reports beside them stay.
    void freshSaves() {
        std::filesystem::remove_all(dataFolder());
        std::filesystem::create_directories(dataFolder());
        if (tutorialFinished_) testsupport::storeTutorialFinished(dataFolder());
    }
    // Headless over the test's data folder (runGame's part, which runHeadless
    // leaves out, included), with the report read back.
    nlohmann::json runWithReport(AppOptions o) {
        o.headless = true;
        o.dataDir = dataFolder().string();
        o.report = (folder_ / "report.json").string();
        engine::setDataFolderOverride(dataFolder());
        EXPECT_EQ(runHeadless(o).exitCode, 0);
        engine::resetStatics();
        engine::setDataFolderOverride(dataFolder());
        std::ifstream in(*o.report);
        return nlohmann::json::parse(in);
    }
    const std::filesystem::path folder_;
    // Saves start with the world tutorial finished unless a test about the
    // tutorial clears this in its constructor.
    bool tutorialFinished_ = true;
};

}  // namespace apptest
