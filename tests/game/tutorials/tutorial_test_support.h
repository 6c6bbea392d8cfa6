#pragma once
// A scene with a tutorial manager and recording steps, on its own data
// folder, restartable like a new run of the game (statics, Engine and the
// preference store start again from the files).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/static_reset.h"
#include "game/tutorials/tutorial_manager.h"
#include "../world/world_test_support.h"

namespace tutorialtest {

// A step that records what the manager asks of it.
class RecordingStep : public engine::ComponentOf<RecordingStep, Tutorial> {
public:
    int starts = 0;
    int ends = 0;
    std::vector<std::string>* log = nullptr;
    void OnTutorialStart() override {
        ++starts;
        if (log) log->push_back("start " + std::to_string(id));
    }
    void OnTutorialEnd() override {
        ++ends;
        if (log) log->push_back("end " + std::to_string(id));
    }
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("ps-tutorial-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        startProcess();
    }
    void TearDown() override {
        stopProcess();
        std::filesystem::remove_all(folder);
    }
    void startProcess() {
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        eng = std::make_unique<engine::Engine>();
    }
    void stopProcess() {
        steps.clear();
        manager = nullptr;
        eng.reset();
        engine::resetStatics();
    }
    // A scene: game manager in `world`, a manager of `stepCount` steps.
    void build(std::int32_t world, int stepCount, bool mainMenu = false, bool testing = false) {
        steps.clear();
        eng->beginBatch();
        engine::GameObject& gmObject = eng->createObject("game-manager");
        gm = &gmObject.addComponent<worldtest::FakeGameManager>();
        gm->playerData.currentWorldId = world;
        engine::GameObject& m = eng->createObject("tutorial-manager");
        manager = &m.addComponent<TutorialManager>();
        manager->isMainMenuTutorial = mainMenu;
        manager->isBalanceTesting = testing;
        for (int i = 1; i <= stepCount; ++i) {
            RecordingStep& s = eng->createObject("step" + std::to_string(i)).addComponent<RecordingStep>();
            s.id = i;
            s.log = &log;
            steps.push_back(&s);
            manager->allTutorials.emplace_back(&s);
        }
        eng->endBatch();
        eng->runFrames(1);
    }
    // A new run of the game on the same files.
    void restart(std::int32_t world, int stepCount, bool mainMenu = false) {
        stopProcess();
        startProcess();
        build(world, stepCount, mainMenu);
    }
    void runSeconds(float seconds) { eng->runFrames(static_cast<int>(seconds * 60.0f) + 1); }
    static std::int32_t stored(const std::string& key, std::int32_t fallback = -99) {
        return engine::preferences().getInt(key, fallback);
    }
    static void store(const std::string& key, std::int32_t value) {
        engine::preferences().setInt(key, value);
        engine::preferences().flush();
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> eng;
    worldtest::FakeGameManager* gm = nullptr;
    TutorialManager* manager = nullptr;
    std::vector<RecordingStep*> steps;
    std::vector<std::string> log;
};

}  // namespace tutorialtest
