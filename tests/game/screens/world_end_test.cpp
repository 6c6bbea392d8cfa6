// The end of a world as the game plays it: with zones 1-4 won, zone 5's
// bases fall, the payload drives to the end of its track, shoots the mother
// base, which explodes and dissolves, and the last victory screen opens.
// Its CONTINUE moves the player record on to the next world and the game
// back through the loading scene to the main menu; the files on disk say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/preferences.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_screen.h"
#include "game/combat/player_base.h"
#include "game/core/damageable.h"
#include "game/core/game_manager.h"
#include "game/core/overlay_stack.h"
#include "game/core/save/save_store.h"
#include "game/core/world_table.h"
#include "game/screens/game_scene_ui_controller.h"
#include "game/screens/main_menu_controller.h"
#include "game/screens/middle_panel.h"
#include "game/services/toast_message_manager.h"
#include "game/ui/top_hud.h"
#include "game/services/transition_manager.h"
#include "game/world/world1_fixture.h"
#include "support/ui_tap.h"

namespace {

class WorldEnd : public worldtest::World1Scene {
protected:
    void SetUp() override {
        World1Scene::SetUp();
        engine::UiScreen::setSize({1080.0f, 1920.0f});
        // The menu's tutorial (its own tests walk it) would hold PLAY in world 2.
        engine::preferences().setInt("isMainMenuTutorialFinished", 1);
        ASSERT_TRUE(engine::preferences().flush());
    }
    // A save that has won `zones` zones of `world` (played in world 1's scene).
    void saveWonZones(std::int32_t world, std::int32_t zones, std::int32_t coins) {
        engine::preferences().setInt(kLastUnlockedAreaKey, zones);
        ASSERT_TRUE(engine::preferences().flush());
        PlayerData player;
        player.currentWorldId = world;
        player.currentAreaId = zones + 1;
        player.currentXpLevel = 4;
        player.xp = 30;
        SaveLoadManager::SavePlayerData(player);
        EconomyData economy;
        economy.coinCount = coins;
        economy.radiationTokenCount = 40;
        SaveLoadManager::SaveEconomyData(economy);
    }
    void loadWorld() {
        load();
        gm = GameManager::GetInstance();
        ui = eng->findFirstActive<GameSceneUiController>();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ui, nullptr);
        victory = ui->victoryPopup.get();
        ASSERT_NE(victory, nullptr);
    }
    // The fight of the current locked zone starts and its bases fall to
    // damage, as the hero's shots deal it.
    void winNextZone() {
        Area* zone = controller->GetCurrentLockArea();
        ASSERT_NE(zone, nullptr);
        controller->OnAttackStarted();
        for (const auto& b : std::vector(zone->EnemyBases())) {
            auto* base = dynamic_cast<IDamageable*>(b.get());
            ASSERT_NE(base, nullptr);
            base->TakeDamage(base->CurrentHealth());
        }
    }
    // Runs until `done` holds (checked every frame) or `limit` seconds pass.
    template <class F>
    bool runUntil(double limit, F done) {
        for (int frame = 0; frame < static_cast<int>(limit * 60.0); ++frame) {
            if (done()) return true;
            eng->runFrames(1);
        }
        return done();
    }
    // A tap through the window's input path on the centre of a button.
    void tap(engine::Button& button) {
        test_support::tapCentreOf(*eng, *button.gameObject().getComponent<engine::RectTransform>());
    }
    bool buildingFileExists() const { return std::filesystem::exists(folder / "buildingData.dat"); }
    int scene() const { return eng->scenes().activeSceneIndex(); }

    GameManager* gm = nullptr;
    GameSceneUiController* ui = nullptr;
    VictoryPopup* victory = nullptr;
};

TEST_F(WorldEnd, TheLastZoneEndsAtTheMotherBaseAndItsClaimMovesThePlayerToTheNextWorld) {
    saveWonZones(1, 4, 500);
    loadWorld();
    ASSERT_EQ(controller->lastUnlockedAreaId, 4);
    eng->runFrames(30);
    ASSERT_TRUE(buildingFileExists()) << "the world's buildings are kept while it is played";
    const std::int32_t level = gm->GetPlayerData().currentXpLevel;
    const glm::vec3 payloadBefore = PlayerBase::Instance()->transform().position();

    winNextZone();
    ASSERT_TRUE(runUntil(3.0, [&] { return controller->isWorldComplete; }));
    EXPECT_EQ(engine::preferences().getInt(kLastUnlockedAreaKey, -1), 0) << "the next world starts at its first area";
    EXPECT_FALSE(victory->IsShown()) << "no victory screen before the mother base has fallen";
    EXPECT_EQ(ui->topHud->getComponent<TopHud>()->areaText->text, "Zone: 5/5") << "the strip never counts past the last zone";

    // The final drive, the shot, the blasts, the dissolve and the end screen.
    engine::GameObject* motherBase = controller->motherBase.get();
    ASSERT_NE(motherBase, nullptr);
    std::size_t blastsPlayed = 0;
    ASSERT_TRUE(runUntil(60.0, [&] {
        std::size_t alive = 0;
        for (const auto& b : controller->blastParticles)
            if (const auto* p = b.get() ? b->getComponent<engine::ParticleSystem>() : nullptr; p && p->isAlive()) ++alive;
        blastsPlayed = std::max(blastsPlayed, alive);
        return victory->IsShown();
    }));
    EXPECT_EQ(blastsPlayed, controller->blastParticles.size()) << "every blast bursts, one after the other";
    EXPECT_GE(blastsPlayed, 3u);
    EXPECT_TRUE(controller->motherBaseSequenceDone);
    EXPECT_FALSE(motherBase->activeSelf()) << "the mother base is gone";
    EXPECT_FALSE(buildingFileExists()) << "the next world starts with its own buildings";
    const glm::vec3 payloadAfter = PlayerBase::Instance()->transform().position();
    EXPECT_GT(payloadAfter.z, payloadBefore.z + 10.0f) << "the payload drove on through the last zone";
    EXPECT_LT(glm::distance(payloadAfter, motherBase->transform().position()),
              glm::distance(payloadBefore, motherBase->transform().position()));

    ASSERT_TRUE(runUntil(15.0, [&] { return victory->rewardsDealt; }));
    EXPECT_EQ(victory->areaText->text, "Area 5 Completed");
    EXPECT_FALSE(victory->weaponUpgradeButton->gameObject().activeSelf()) << "no weapon exit after the final zone";
    ASSERT_NE(victory->worldEndCard.get(), nullptr);
    EXPECT_EQ(victory->worldEndCard->nameText->text, "Zyrran") << "the card says where the player goes next";
    ASSERT_NE(victory->rewardData, nullptr);
    std::int32_t coinReward = 0;
    for (const RewardTypeAndAmount& r : victory->rewardData->allRewards)
        if (r.rewardType == REWARD_TYPE::COIN) coinReward += r.amount;
    const std::int32_t coinsBeforeClaim = gm->GetCoinAmount();

    tap(*victory->continueButton.get());
    tap(*victory->continueButton.get());  // a second tap during the close grants nothing
    EXPECT_EQ(gm->GetCoinAmount(), coinsBeforeClaim + coinReward);
    ASSERT_TRUE(runUntil(12.0, [&] { return scene() == worlds::kMainMenuScene && !TransitionManager::GetInstance()->IsChanging(); }))
        << "through the loading scene to the main menu; now in scene " << scene();
    EXPECT_FALSE(OverlayStack::IsOverlayUiActive());

    // What a new run of the game reads from the files.
    const PlayerData player = SaveLoadManager::LoadPlayerData().value();
    EXPECT_EQ(player.currentWorldId, 2);
    EXPECT_EQ(player.currentAreaId, 1);
    EXPECT_GE(player.currentXpLevel, level) << "experience is kept";
    EXPECT_EQ(SaveLoadManager::LoadEconomyData().value().coinCount, coinsBeforeClaim + coinReward);
    EXPECT_FALSE(buildingFileExists());
    save::SaveStore store(folder.string());
    for (const auto name : save::allFileNames()) {
        std::string why;
        EXPECT_NE(save::checkFile(store, name, &why), save::FileHealth::Damaged) << name << ": " << why;
    }
    // PLAY leads into the next world, or says that it is not there yet.
    auto* menu = eng->findFirstActive<MiddlePanelController>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(runUntil(3.0, [&] { return menu->playButton->isInteractable() && !TransitionManager::GetInstance()->IsChanging(); }));
    tap(*menu->playButton.get());
    if (eng->scenes().hasScene(worlds::sceneOf(2))) {
        ASSERT_TRUE(runUntil(5.0, [&] { return scene() == worlds::sceneOf(2); }));
        ASSERT_NE(AreaController::GetInstance(), nullptr);
        EXPECT_EQ(AreaController::GetInstance()->lastUnlockedAreaId, 0) << "world 2 starts at its first area";
    } else {
        eng->runFrames(60);
        EXPECT_EQ(scene(), worlds::kMainMenuScene);
        ASSERT_NE(ToastMessageManager::GetInstance(), nullptr);
        EXPECT_EQ(ToastMessageManager::GetInstance()->CurrentMessage(), "World 2 is coming soon!");
    }
    stopProcess();
    startProcess();
    EXPECT_EQ(engine::preferences().getInt(kLastUnlockedAreaKey, -1), 0);
}

TEST_F(WorldEnd, EveryWorldsEndMovesOnToTheNextAndTheLastWorldStaysToBePlayedAgain) {
    struct Case { std::int32_t world, nextWorld; };
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 4}}) {
        SCOPED_TRACE("world " + std::to_string(c.world));
        stopProcess();
        startProcess();
        saveWonZones(c.world, 4, 0);
        loadWorld();
        winNextZone();
        ASSERT_TRUE(runUntil(90.0, [&] { return victory->rewardsDealt; }));
        ASSERT_NE(victory->worldEndCard.get(), nullptr);
        EXPECT_EQ(victory->worldEndCard->nameText->text, c.world == 4 ? "Replay Thyxar" : MiddlePanelController::WorldName(c.nextWorld));
        tap(*victory->continueButton.get());
        const PlayerData player = SaveLoadManager::LoadPlayerData().value();
        EXPECT_EQ(player.currentWorldId, c.nextWorld);
        EXPECT_EQ(player.currentAreaId, 1);
        EXPECT_FALSE(buildingFileExists());
        EXPECT_EQ(engine::preferences().getInt(kLastUnlockedAreaKey, -1), 0);
    }
}

// Back to the main menu (the settings' button) before the mother base fell:
// the world is won all the same and the player moves on.
TEST_F(WorldEnd, LeavingForTheMenuDuringTheFinalDriveMovesOnToTheNextWorld) {
    saveWonZones(1, 4, 0);
    loadWorld();
    winNextZone();
    ASSERT_TRUE(runUntil(3.0, [&] { return controller->isWorldComplete; }));
    ASSERT_TRUE(TransitionManager::GetInstance()->ChangeLevel(worlds::kMainMenuScene));
    ASSERT_TRUE(runUntil(5.0, [&] { return scene() == worlds::kMainMenuScene; }));
    const PlayerData left = SaveLoadManager::LoadPlayerData().value();
    EXPECT_EQ(left.currentWorldId, 2);
    EXPECT_EQ(left.currentAreaId, 1);
    EXPECT_FALSE(buildingFileExists());
}

// Killed outright (or closed) during the final drive: the next run still
// finds every zone won, never a world back at its first zone, and the
// world's end plays again.

TEST_F(WorldEnd, AKillDuringTheFinalDrivePlaysTheWorldsEndAgainAtTheNextStart) {
    saveWonZones(1, 4, 0);
    loadWorld();
    winNextZone();
    ASSERT_TRUE(runUntil(3.0, [&] { return controller->isWorldComplete; }));
    // Killed: no scene teardown, only what was written so far is on disk.
    const std::filesystem::path files = folder.string() + "-at-the-kill";
    std::filesystem::remove_all(files);
    std::filesystem::copy(folder, files, std::filesystem::copy_options::recursive);
    stopProcess();
    std::filesystem::remove_all(folder);
    std::filesystem::rename(files, folder);
    ASSERT_EQ(SaveLoadManager::LoadPlayerData().value_or(PlayerData{}).currentWorldId, 1);

    startProcess();
    loadWorld();
    EXPECT_EQ(controller->lastUnlockedAreaId, 5) << "every zone stays won";
    EXPECT_TRUE(controller->isWorldComplete);
    ASSERT_TRUE(runUntil(90.0, [&] { return victory->rewardsDealt; })) << "the payload drives on and the end plays";
    EXPECT_EQ(victory->areaText->text, "Area 5 Completed");
    tap(*victory->continueButton.get());
    EXPECT_EQ(SaveLoadManager::LoadPlayerData().value().currentWorldId, 2);
}

}  // namespace
