// The main menu's tutorial in the real menu scene, from saves on disk:
// driven by taps on what its hand points at (through the UI's pointer
// path, so a hole in the wrong place or a dim that swallows the target
// shows up), the goals already met in the save, and a table of every
// stored step in every world, with and without a restart part-way, that
// shows no state holds the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/static_reset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "game/composition/game_scenes.h"
#include "game/core/meta/weapon_shop.h"
#include "game/core/save/save_load_manager.h"
#include "game/screens/bottom_hud.h"
#include "game/screens/main_menu_controller.h"
#include "game/tutorials/menu_tutorials.h"
#include "game/tutorials/tutorial_manager.h"
#include "support/ui_tap.h"
#include "support/unique_temp_folder.h"

namespace {

using TM = TutorialManager;

struct SaveSetup {
    std::int32_t world = 2;
    std::int32_t equippedWeapon = 1;
    std::int32_t weapon2Level = 1;
    std::int32_t heroLevel = 1;
    std::int32_t payloadSkillProgress = 1;
    std::optional<std::int32_t> storedStep;  // "TUTORIAL_ID_MAIN_MENU"; none = a first start
};

// One tap along the tutorial: the step, its phase and the tapped object's name.
struct Tapped {
    std::int32_t step = 0;
    int phase = -1;
    std::string target;
};

class MenuTutorialTest : public ::testing::Test {
protected:
    void SetUp() override { folder = test_support::makeUniqueTempFolder("ps-menu-tutorial"); }
    void TearDown() override {
        stop();
        std::filesystem::remove_all(folder);
    }

    void writeSave(const SaveSetup& s) {
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder);
        PlayerData player;
        player.currentWorldId = s.world;
        player.currentWeaponId = s.equippedWeapon;
        player.upgradeLevel = s.heroLevel;
        player.GetUnlockedWeaponData().set(WeaponShop::kTutorialWeaponId, WeaponSaveData(WEAPON_RANK::COMMON, s.weapon2Level));
        SaveLoadManager::SavePlayerData(player);
        SkillTreeSavedData skills;
        for (std::int32_t k = 1; k < s.payloadSkillProgress; ++k) skills.UpdateSkillTreeLevel(SKILL_TREE_TYPE::PAYLOAD);
        SaveLoadManager::SaveSkillTreeData(skills);
        if (s.storedStep) {
            engine::preferences().setInt(TM::kMainMenuTutorialIdKey, *s.storedStep);
            engine::preferences().flush();
        }
        SaveLoadManager::Reset();
        engine::resetStatics();
    }

    // A new run of the game straight into the main menu, from the files.
    void start() {
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder);
        eng = std::make_unique<engine::Engine>();
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        engine::UiScreen::setSize({1080.0f, 1920.0f});
        eng->scenes().loadScene(2);
        eng->runFrames(3);
    }
    void stop() {
        eng.reset();
        SaveLoadManager::Reset();
        engine::clearDataFolderOverride();
        engine::resetStatics();
    }
    void restart() {
        stop();
        start();
    }

    void runSeconds(float s) { eng->runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    TM& manager() { return *TM::GetInstance(); }
    MainmenuUiController& menu() { return *eng->findFirstActive<MainmenuUiController>(); }
    static std::int32_t stored(const char* key) { return engine::preferences().getInt(key, -99); }

    // The step on screen, if any.
    MenuTutorialStep* shown() {
        auto* step = dynamic_cast<MenuTutorialStep*>(manager().RunningMainMenuStep());
        return step && step->IsShowing() ? step : nullptr;
    }

    void tap(const engine::RectTransform& rect) {
        test_support::tapCentreOf(*eng, rect);
        eng->runFrames(1);
    }

    // Waits (up to 3.5 s: the longest end delay and the next panel's) for a hand on a target, then taps the target's
    // centre like a player. Nothing when no step comes on screen.
    std::optional<Tapped> tapWhatThePointerShows() {
        for (int frame = 0; frame < 210; ++frame) {
            if (MenuTutorialStep* step = shown()) {
                if (TutorialPointer* hand = step->ShownHand()) {
                    if (engine::GameObject* target = hand->Target()) {
                        Tapped t{step->id, step->CurrentPhase(), target->name()};
                        tap(*target->getComponent<engine::RectTransform>());
                        return t;
                    }
                }
            }
            eng->runFrames(1);
        }
        return std::nullopt;
    }

    // Taps along until nothing more comes on screen or the play press leaves the menu.
    std::vector<Tapped> followTheTutorial(int maxTaps = 16) {
        std::vector<Tapped> taps;
        while (static_cast<int>(taps.size()) < maxTaps) {
            const std::optional<Tapped> t = tapWhatThePointerShows();
            if (!t) break;
            taps.push_back(*t);
            if (t->target == "Play") break;
        }
        return taps;
    }

    // No state holds the menu: nothing on screen, every view opens.
    void expectMenuFree() {
        EXPECT_EQ(shown(), nullptr);
        EXPECT_FALSE(manager().IsMainMenuTutorialRunning());
        for (UI_VIEW v : {UI_VIEW::WEAPON, UI_VIEW::PLAYER, UI_VIEW::SKILL, UI_VIEW::SHOP, UI_VIEW::BATTLE}) {
            EXPECT_TRUE(menu().OnViewSelect(v)) << "view " << static_cast<int>(v);
        }
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> eng;
};

std::string describe(const std::vector<Tapped>& taps) {
    std::string out;
    for (const auto& t : taps) out += std::to_string(t.step) + "." + std::to_string(t.phase) + ":" + t.target + " ";
    return out;
}

TEST_F(MenuTutorialTest, ReachingWorldTwoLeadsThroughWeaponHeroAndBattleByTapsOnThePointedButtons) {
    writeSave({});  // world 2, no coins: both upgrades are refused
    start();
    ASSERT_NE(shown(), nullptr) << "the first step is on screen as the menu opens";
    EXPECT_EQ(shown()->id, 1);
    EXPECT_TRUE(manager().IsMainMenuTutorialRunning());

    // A tap outside the hole goes nowhere: the dim takes it.
    runSeconds(1.0f);
    const auto* bottom = menu().bottomHudController.get();
    tap(*bottom->playerSection->gameObject().getComponent<engine::RectTransform>());
    EXPECT_EQ(bottom->currentSelectedView, UI_VIEW::BATTLE);
    EXPECT_EQ(shown()->CurrentPhase(), 0);

    const std::vector<Tapped> taps = followTheTutorial();
    EXPECT_EQ(describe(taps),
              "1.0:WeaponSection 1.1:Card2 1.1:Equip 1.2:Upgrade 2.0:PlayerSection 2.1:Upgrade 3.0:BattleSection "
              "3.1:Play ");
    EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), 4);
    EXPECT_EQ(stored(TM::WorldTutorialKey(2, 1).c_str()), 1);
    EXPECT_EQ(stored(TM::WorldTutorialKey(2, 2).c_str()), 1);
    EXPECT_EQ(stored(TM::WorldTutorialKey(2, 3).c_str()), 1);
    EXPECT_FALSE(manager().IsMainMenuTutorialRunning());

    // The next start in world 2 shows nothing (the skill step waits for world 3).
    restart();
    runSeconds(1.0f);
    expectMenuFree();
    SaveLoadManager::SetDataFolder(folder);
    EXPECT_EQ(SaveLoadManager::LoadPlayerData()->currentWeaponId, WeaponShop::kTutorialWeaponId);
}

TEST_F(MenuTutorialTest, ReachingWorldThreeTeachesTheSkillTreeAndFinishesTheSequence) {
    writeSave({.world = 3, .storedStep = 4});
    start();
    const std::vector<Tapped> taps = followTheTutorial();
    EXPECT_EQ(describe(taps), "4.0:SkillSection 4.1:Cell1 4.2:Upgrade ");
    runSeconds(1.0f);
    EXPECT_TRUE(manager().IsMainMenuTutorialFinished());
    EXPECT_EQ(stored(TM::kMainMenuTutorialFinishedKey), 1);
    EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), 5);
    expectMenuFree();
}

// Goals the save has already met: the button the step would point at is
// hidden, so the phase (or the step) is passed instead of waiting for ever.
TEST_F(MenuTutorialTest, GoalsAlreadyMetInTheSaveArePassedNotWaitedFor) {
    struct Case {
        const char* what;
        SaveSetup save;
        const char* taps;      // what the player is asked to tap
        std::int32_t endStep;  // the stored step once the taps are done
    };
    const Case cases[] = {
        {"weapon 2 already equipped: no equip phase", {.equippedWeapon = 2, .storedStep = 1},
         "1.0:WeaponSection 1.2:Upgrade 2.0:PlayerSection 2.1:Upgrade 3.0:BattleSection 3.1:Play ", 4},
        {"weapon 2 equipped at its top level: the step ends after the section",
         {.equippedWeapon = 2, .weapon2Level = 5, .storedStep = 1},
         "1.0:WeaponSection 2.0:PlayerSection 2.1:Upgrade 3.0:BattleSection 3.1:Play ", 4},
        {"hero at the top level: the hero step finishes at once", {.heroLevel = 10, .storedStep = 2},
         "3.1:Play ", 4},  // the battle view is already the open one
        {"the payload's first skill already bought", {.world = 3, .payloadSkillProgress = 2, .storedStep = 4}, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSave(c.save);
        start();
        EXPECT_EQ(describe(followTheTutorial()), c.taps);
        runSeconds(3.0f);
        EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), c.endStep);
        stop();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

TEST_F(MenuTutorialTest, AStepDoneInItsWorldOrMeantForAnotherWorldNeverShows) {
    // The weapon step was done in world 2, then the stored number went back.
    writeSave({.storedStep = 1});
    engine::setDataFolderOverride(folder);
    engine::preferences().setInt(TM::WorldTutorialKey(2, 1), 1);
    engine::preferences().flush();
    engine::resetStatics();
    start();
    runSeconds(1.0f);
    EXPECT_EQ(shown(), nullptr);
    MainMenuEvents::OnWeaponSectionSelected.raise();
    runSeconds(1.0f);
    EXPECT_EQ(shown(), nullptr);
    expectMenuFree();

    // The skill step (world 3) at its number in world 2.
    restart();
    manager().SetCurrentMainMenuTutorialId(4);
    manager().StartMainMenuTutorial();
    EXPECT_EQ(shown(), nullptr);
    expectMenuFree();
}

// Every stored step in every world, started as the game starts it, then
// led along by taps, straight through or with a restart after the first
// tap of every step: nothing ever holds the menu, and the sequence ends
// where that world's steps end. One test per world and way, so they run
// side by side.
struct RestartTableParam {
    std::int32_t world;
    bool restartInEveryStep;
};

class MenuTutorialRestartTable : public MenuTutorialTest,
                                 public ::testing::WithParamInterface<RestartTableParam> {};

TEST_P(MenuTutorialRestartTable, EveryStoredStepEndsWithTheMenuFree) {
    struct Case {
        std::optional<std::int32_t> step;
        std::int32_t world;
        std::int32_t endStep;  // stored afterwards (-99: never written)
        bool finished;         // the sequence is marked finished
    };
    const std::optional<std::int32_t> none;
    const Case cases[] = {
        // World 1 teaches nothing in the menu; world 4 has no step of its own.
        {none, 1, -99, false}, {2, 1, 2, false}, {none, 4, 1, false}, {2, 4, 2, false}, {4, 4, 4, false},
        // World 2: weapon, hero and battle, from wherever the store stands.
        // (A missing key reads as 1; a damaged one below 1 starts again from 1.)
        {none, 2, 4, false}, {2, 2, 4, false}, {3, 2, 4, false}, {4, 2, 4, false},
        {-3, 2, 4, false}, {5, 2, 5, false}, {99, 2, 99, false},
        // World 3: the skill step, then the sequence is done.
        {none, 3, 5, true}, {1, 3, 5, true}, {3, 3, 5, true}, {4, 3, 5, true}, {0, 3, 5, true},
        {5, 3, 5, false},
    };
    const RestartTableParam param = GetParam();
    for (const Case& c : cases) {
        if (c.world != param.world) continue;
        SCOPED_TRACE(testing::Message() << "stored step " << (c.step ? std::to_string(*c.step) : "none"));
        writeSave({.world = c.world, .storedStep = c.step});
        start();
        std::vector<Tapped> taps;
        std::vector<std::int32_t> restartedIn;
        while (taps.size() < 16) {
            const std::optional<Tapped> t = tapWhatThePointerShows();
            if (!t) break;
            taps.push_back(*t);
            if (t->target == "Play") break;  // the menu is left
            if (param.restartInEveryStep && std::find(restartedIn.begin(), restartedIn.end(), t->step) == restartedIn.end()) {
                restartedIn.push_back(t->step);
                restart();
            }
        }
        // The next start comes back to the menu.
        restart();
        runSeconds(0.5f);
        EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), c.endStep) << describe(taps);
        EXPECT_EQ(manager().IsMainMenuTutorialFinished(), c.finished) << describe(taps);
        expectMenuFree();
        stop();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, MenuTutorialRestartTable,
                         ::testing::Values(RestartTableParam{1, false}, RestartTableParam{2, false},
                                           RestartTableParam{2, true}, RestartTableParam{3, false},
                                           RestartTableParam{3, true}, RestartTableParam{4, false}),
                         [](const ::testing::TestParamInfo<RestartTableParam>& info) {
                             return "World" + std::to_string(info.param.world) +
                                    (info.param.restartInEveryStep ? "RestartInEveryStep" : "Straight");
                         });

}  // namespace
