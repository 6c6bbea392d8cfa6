// The menus' 3D models as the main menu scene file places them, headless
// (nothing is drawn, the state is the same): the weapon on the weapon
// screen shows the selected weapon and turns on the real-time clock, the
// hero holds the equipped weapon and turns when dragged across, through the
// same pointer path as a finger, without sliding the menu's views.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "game/composition/game_scenes.h"
#include "game/core/game_manager.h"
#include "game/core/save/save_load_manager.h"
#include "game/screens/chest_screens.h"
#include "game/screens/middle_panel.h"
#include "game/screens/model_showcase.h"
#include "game/screens/player_upgrade_popup.h"
#include "game/screens/weapon_popup.h"
#include "support/unique_temp_folder.h"

namespace {

TEST(ShowcaseDrag, OnlyAMoveBeyondTheDeadZoneTurnsTheModel) {
    struct Case {
        float from, to, turn;
    } cases[] = {
        {100.0F, 110.0F, 5.0F},   // right: 50 degrees a second for 0.1 s
        {100.0F, 90.0F, -5.0F},   // left
        {100.0F, 100.0F, 0.0F},   // held still (a vertical drag)
        {100.0F, 100.1F, 0.0F},   // inside the dead zone either way
        {100.0F, 99.9F, 0.0F},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(showcase_rules::DragTurn(c.from, c.to, 50.0F, 0.1F), c.turn) << c.from << " -> " << c.to;
    }
}

class MenuModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        folder = test_support::makeUniqueTempFolder("ps-menu-models");
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder);
        PlayerData player;
        player.currentWorldId = 2;  // the assault rifle is open
        SaveLoadManager::SavePlayerData(player);
        SaveLoadManager::Reset();
        // Done with the menu's tutorial, whose dim would take the drags.
        engine::preferences().setInt("isMainMenuTutorialFinished", 1);
        engine::preferences().flush();
        eng = std::make_unique<engine::Engine>();
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        eng->scenes().loadScene(2);
        eng->runFrames(2);
        panel = eng->findFirstActive<MiddlePanelController>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        eng.reset();
        SaveLoadManager::Reset();
        engine::clearDataFolderOverride();
        engine::resetStatics();
        std::filesystem::remove_all(folder);
    }
    void seconds(float s) { eng->runFrames(static_cast<int>(s * 60.0F)); }
    static bool shown(const WeaponShowcaseData& v) { return v.weaponModel && v.weaponModel->activeInHierarchy(); }
    // A finger down at the middle of `element`, moved `dx` pixels a frame for `frames` frames, then up.
    void drag(const engine::GameObject& element, float dx, int frames) {
        const auto* rect = element.getComponent<engine::RectTransform>();
        glm::vec2 at = rect->canvas()->canvasToScreen(rect->canvasRect().center());
        for (int f = 0; f <= frames + 1; ++f) {
            engine::InputState s;
            s.pointer.position = at;
            s.pointer.wentDown = f == 0;
            s.pointer.held = f <= frames;
            s.pointer.released = f == frames + 1;
            s.pointer.isTouch = true;
            s.drawableSize = glm::ivec2(engine::UiScreen::size());
            engine::feedInput(*eng, s);
            eng->runFrames(1);
            at.x += dx;
        }
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> eng;
    MiddlePanelController* panel = nullptr;
};

TEST_F(MenuModelsTest, TheWeaponScreenShowsTheSelectedWeaponTurningOnItsOwn) {
    panel->SetView(UI_VIEW::WEAPON);
    eng->runFrames(1);
    WeaponPopup* screen = eng->findFirstActive<WeaponPopup>();
    ASSERT_NE(screen, nullptr);
    WeaponShowcase* showcase = screen->weaponShowcase.get();
    ASSERT_NE(showcase, nullptr) << "main_menu.json places the weapon stage";
    ASSERT_EQ(showcase->weaponVisuals.size(), 6u);
    EXPECT_TRUE(shown(showcase->weaponVisuals[0]));
    for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(shown(showcase->weaponVisuals[i])) << "weapon " << i + 1;

    const float before = showcase->Heading();
    seconds(2.0F);
    EXPECT_NEAR(showcase->Heading() - before, 20.0F, 0.5F) << "10 degrees a second";

    screen->WeaponSelectButtonPressed(2);
    EXPECT_FALSE(shown(showcase->weaponVisuals[0]));
    EXPECT_TRUE(shown(showcase->weaponVisuals[1]));
    seconds(0.3F);
    EXPECT_FLOAT_EQ(showcase->weaponVisuals[1].weaponModel->transform().localScale().x, 1.0F) << "grown in";

    // A drag stops the turning; it comes back 0.2 s after the finger lifts.
    ASSERT_TRUE(screen->weaponModelPicture);
    drag(screen->weaponModelPicture->gameObject(), -4.0F, 10);
    EXPECT_FALSE(showcase->canStartRotation);
    seconds(0.25F);
    EXPECT_TRUE(showcase->canStartRotation);

    panel->SetView(UI_VIEW::BATTLE);
    eng->runFrames(1);
    EXPECT_FALSE(showcase->gunCameraHolder->activeSelf()) << "the stage is put away with the screen";
}

TEST_F(MenuModelsTest, TheHeroHoldsTheEquippedWeaponAndTurnsWhenDraggedAcross) {
    GameManager* gm = GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    PlayerData data = gm->GetPlayerData();
    data.currentWeaponId = 2;
    gm->UpdatePlayerData(data);

    panel->SetView(UI_VIEW::PLAYER);
    eng->runFrames(1);
    PlayerUpgradePopup* screen = eng->findFirstActive<PlayerUpgradePopup>();
    ASSERT_NE(screen, nullptr);
    PlayerShowcaseUI* hero = screen->playerShowcaseUI.get();
    ASSERT_NE(hero, nullptr) << "main_menu.json places the hero stage";
    EXPECT_FALSE(shown(hero->weaponVisuals[0]));
    EXPECT_TRUE(shown(hero->weaponVisuals[1])) << "the equipped assault rifle";
    EXPECT_EQ(hero->Heading(), 0.0F);
    seconds(1.0F);
    EXPECT_EQ(hero->Heading(), 0.0F) << "the hero does not turn on its own";

    // Across to the right turns it one way, back to the left the other; the
    // menu's views stay where they are.
    ASSERT_TRUE(screen->heroModelPicture);
    const engine::GameObject& picture = screen->heroModelPicture->gameObject();
    drag(picture, 6.0F, 30);
    const float right = hero->Heading();
    EXPECT_NEAR(right, 30.0F * 50.0F / 60.0F, 1.0F) << "50 degrees a second of dragging";
    drag(picture, -6.0F, 60);
    EXPECT_NEAR(hero->Heading(), std::fmod(right - 60.0F * 50.0F / 60.0F + 360.0F, 360.0F), 1.0F);
    drag(picture, 0.0F, 30);
    EXPECT_NEAR(hero->Heading(), std::fmod(right - 50.0F + 360.0F, 360.0F), 1.0F) << "a finger held still turns nothing";
    EXPECT_EQ(panel->currentView.get(), panel->View(UI_VIEW::PLAYER));
}

// The chest reveal's effects come from the scene file too: a glow behind the
// closed chest, then smoke and sparkles when a tap bursts it open.
TEST_F(MenuModelsTest, TheChestRevealGlowsThenBurstsIntoSmoke) {
    ChestSlotsPanel* chests = ChestSlotsPanel::GetInstance();
    ASSERT_NE(chests, nullptr);
    ChestRewardPopup* popup = chests->RewardPopup();
    ASSERT_NE(popup, nullptr);
    ChestRevealEffects* fx = popup->effects.get();
    ASSERT_NE(fx, nullptr) << "main_menu.json places the effects' stage";
    ChestReward reward;
    reward.rewardCoin = 100;
    popup->SetInfo(CHEST_TYPE::SMALL, reward);
    seconds(1.5F);  // open, then ready for taps
    EXPECT_TRUE(fx->bgGlowParticle->isPlaying());
    EXPECT_FALSE(fx->smokeParticle->isPlaying());
    popup->OnContinuePressed();
    EXPECT_FALSE(fx->bgGlowParticle->isPlaying());
    EXPECT_TRUE(fx->smokeParticle->isPlaying());
    EXPECT_TRUE(fx->chestOpenGlowParticle->isPlaying());
    seconds(1.0F);
    popup->OnContinuePressed();  // the list of everything
    EXPECT_FALSE(fx->chestOpenGlowParticle->isPlaying()) << "the glows stop once every reward is out";
}

}  // namespace
