// The loading and main-menu scenes from their files, over the game's own
// scene registration: the bar's pace and the activation at 0.9, the menu's
// first look, view switching (locks and a running tutorial), and the UI
// manager's look-ups and its controller reference across scene changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/static_reset.h"
#include "engine/ui/scroll_rect.h"
#include "game/composition/game_scenes.h"
#include "game/core/save/save_load_manager.h"
#include "game/screens/bottom_hud.h"
#include "game/screens/loading_scene_controller.h"
#include "game/screens/main_menu_controller.h"
#include "game/screens/middle_panel.h"
#include "game/services/ui_manager.h"
#include "game/tutorials/tutorial_manager.h"
#include "support/unique_temp_folder.h"

namespace {

// Runs the shell scenes in a bare engine and reads the widgets' fields directly to check what the
// player would see. Each test gets its own temp folder for saves, so it starts as a new player,
// and the statics are reset on both sides of it. Scene 1 is the loading scene and scene 2 the main
// menu; menu() loads the latter and hands back its controller. After a section is pressed, frames
// must run before positions are compared, because the views slide into place.
class ShellScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        folder = test_support::makeUniqueTempFolder("ps-shell-scenes");
        // Both folders are redirected before the engine and its scenes exist, so nothing can read
        // or write saves elsewhere first.
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder);
        eng = std::make_unique<engine::Engine>();
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
    }
    void TearDown() override {
        // The engine goes first, while the save manager and the statics that its objects may use
        // on destruction are still there. The folder is removed last, when nothing is left to
        // write to it.
        eng.reset();
        SaveLoadManager::Reset();
        engine::clearDataFolderOverride();
        engine::resetStatics();
        std::filesystem::remove_all(folder);
    }
    MainmenuUiController& menu() {
        eng->scenes().loadScene(2);
        eng->runFrames(2);
        auto* m = eng->findFirstActive<MainmenuUiController>();
        // ASSERT_NE needs a function returning void, so here the failure can only be recorded.
        EXPECT_NE(m, nullptr);
        return *m;
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(ShellScenesTest, TheBarRisesAtMostOneASecondAndTheMenuComesInAtNinetyPercent) {
    eng->scenes().setLoadFrames(1);  // the load itself is instant
    eng->scenes().loadScene(1);
    const LoadingSceneController* loading = eng->findFirstActive<LoadingSceneController>();
    ASSERT_NE(loading, nullptr);
    const engine::Slider* bar = loading->progressSlider.get();
    ASSERT_NE(bar, nullptr);
    eng->runFrames(60);  // the first second only waits
    EXPECT_EQ(eng->scenes().activeSceneIndex(), 1);
    float last = bar->value(), lastBeforeSwap = 0.0f;
    int risingFrames = 0;
    // The limit of 200 frames ends the loop if the menu never arrives; the scene check after it
    // then fails.
    while (eng->scenes().activeSceneIndex() == 1 && risingFrames < 200) {
        // Stored before each frame because the frame may swap the scene, and the bar cannot be
        // read after that.
        lastBeforeSwap = bar->value();
        eng->runFrames(1);
        // Leaves before the bar is touched again: it belonged to the loading scene, which is gone
        // now.
        if (eng->scenes().activeSceneIndex() != 1) break;
        // No jumps ahead, but the last step: at 0.9 (loaded) the bar shows 1.
        if (bar->value() < 1.0f) {
            // One frame at one unit a second is 1/60, about 0.0167. The extra 1e-4 only absorbs
            // float rounding.
            EXPECT_LE(bar->value() - last, 1.0f / 60.0f + 1e-4f) << "no jumps ahead";
        }
        last = bar->value();
        ++risingFrames;
    }
    EXPECT_EQ(eng->scenes().activeSceneIndex(), 2);
    // 0.9 s at 60 frames a second is 54 frames; one fewer is accepted.
    EXPECT_GE(risingFrames, 53) << "0.9 takes at least 0.9 s of frames";
    EXPECT_FLOAT_EQ(lastBeforeSwap, 1.0f) << "the bar shows full as the menu comes in";
}

TEST_F(ShellScenesTest, TheMenuOpensOnTheBattleViewWithThePlanetAndZone) {
    MainmenuUiController& m = menu();
    MiddlePanelController* middle = m.middlePanelController.get();
    BottomHudController* bottom = m.bottomHudController.get();
    ASSERT_TRUE(middle && bottom);
    EXPECT_EQ(middle->currentView.get(), middle->battleView.get());
    EXPECT_EQ(middle->worldText->text, "Planet 1: Xylox");
    EXPECT_EQ(middle->areaText->text, "Zone: 1/5");
    // The strip of views scrolls from 0 to 1 and the battle view sits in its middle. The weapon
    // view, one step to the right, is at 0.75 in the next test.
    EXPECT_NEAR(middle->scrollRect->horizontalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(bottom->battleSection->iconRect->anchoredPosition.y, 70.0f);
    // A section that is not selected has its name scaled to nothing, while the selected one has
    // its icon raised.
    EXPECT_FLOAT_EQ(bottom->shopSection->nameRect->transform().localScale().x, 0.0f);
    // The list is indexed from 0, so entry 1 is the second world's planet.
    EXPECT_FALSE(m.middlePanelController->worldEnvironments[1].get()->activeSelf()) << "only world 1's planet";
}

TEST_F(ShellScenesTest, SectionsSwitchViewsExceptWhenLockedOrRefusedByTheTutorial) {
    MainmenuUiController& m = menu();
    BottomHudController& bottom = *m.bottomHudController.get();
    MiddlePanelController& middle = *m.middlePanelController.get();

    bottom.weaponSection->SelectView();
    // Half a second, enough for the marker and the strip to finish sliding.
    eng->runFrames(30);
    EXPECT_EQ(bottom.currentSelectedView, UI_VIEW::WEAPON);
    EXPECT_FLOAT_EQ(bottom.sectionSelectImgRect->anchoredPosition.x, 216.0f);
    EXPECT_NEAR(middle.scrollRect->horizontalNormalizedPosition(), 0.75f, 1e-3f);

    bottom.shopSection->SelectView();  // SHOP opens with world 2
    eng->runFrames(30);
    EXPECT_EQ(bottom.currentSelectedView, UI_VIEW::WEAPON);

    // The menu's own tutorial manager, told a step is on screen.
    TutorialManager& tutorial = *TutorialManager::GetInstance();
    tutorial.SetMainMenuTutorialRunning(true);
    struct Case {
        int id;
        UI_VIEW view;
        bool opens;
    };
    // Each step lets its own view through and refuses others. The first WEAPON case asks for the
    // view that is already open and must still get true, so the answer means allowed, not changed.
    const Case cases[] = {{1, UI_VIEW::BATTLE, false}, {1, UI_VIEW::WEAPON, true}, {2, UI_VIEW::PLAYER, true},
                          {2, UI_VIEW::SKILL, false},  {3, UI_VIEW::BATTLE, true}, {4, UI_VIEW::SKILL, true},
                          {4, UI_VIEW::SHOP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.id << ", view " << static_cast<int>(c.view));
        tutorial.SetCurrentMainMenuTutorialId(c.id);
        EXPECT_EQ(m.OnViewSelect(c.view), c.opens);
        if (c.opens) {
            EXPECT_EQ(bottom.currentSelectedView, c.view);
        }
    }
}

TEST_F(ShellScenesTest, TheControllerReferenceGoesWithItsScene) {
    menu();
    UiManager* ui = UiManager::GetInstance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->GetUiController(), nullptr);
    EXPECT_TRUE(ui->GetUiController()->IsMainMenu());
    // No frame runs after this, so the reference must be cleared as the old scene is unloaded and
    // not on a later update. Otherwise callers would hold a destroyed controller.
    eng->scenes().loadScene(1);  // the loading scene has no UI controller
    EXPECT_EQ(ui->GetUiController(), nullptr);
    EXPECT_EQ(UiManager::GetInstance(), ui) << "the manager itself stays";
}

TEST_F(ShellScenesTest, IconLookUpsFollowTheirTables) {
    menu();
    const UiManager& ui = *UiManager::GetInstance();
    EXPECT_EQ(ui.GetRewardSprite(REWARD_TYPE::COIN, CHEST_TYPE::NONE).icon, ui.coinSprite.icon);
    EXPECT_EQ(ui.GetRewardSprite(REWARD_TYPE::RADIATION_TOKEN, CHEST_TYPE::NONE).icon, ui.radiationTokenSprite.icon);
    // The set flag tells a missing icon from a real one. GetChestSprite treats the same NONE
    // differently and falls back to the small chest.
    EXPECT_FALSE(ui.GetRewardSprite(REWARD_TYPE::CHEST, CHEST_TYPE::NONE).set) << "a chest of no kind has no icon";
    EXPECT_EQ(ui.GetRewardSprite(REWARD_TYPE::CHEST, CHEST_TYPE::LARGE).color, ui.chestSprites[2].color);
    EXPECT_EQ(ui.GetChestSprite(CHEST_TYPE::NONE).color, ui.chestSprites[0].color) << "any other kind: the small chest";
    // Weapon ids count from 1, so 6 is the last valid one, and 0 and 7 test just outside both
    // ends.
    EXPECT_TRUE(ui.GetWeaponSprites(6).set);
    EXPECT_FALSE(ui.GetWeaponSprites(7).set);
    EXPECT_FALSE(ui.GetWeaponSprites(0).set);
    EXPECT_TRUE(ui.GetTurretSprite(TURRET_TYPE::MORTAR).set);
    EXPECT_FALSE(ui.GetTurretSprite(TURRET_TYPE::NONE).set);
    EXPECT_TRUE(ui.GetPowerupSprite(POWERUP_TYPE::FRENZY_GRANADE).set);
}

}  // namespace
