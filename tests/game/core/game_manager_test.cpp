// The game manager's life cycle, loading, currencies and display refreshes.
#include <gtest/gtest.h>

#include <ostream>

#include "game/composition/game_scenes.h"
#include "game/services/preference_source.h"
#include "game_manager_test_support.h"

namespace {

using gm_test::GameManagerTest;

// Starts a real GameManager in a test engine and checks what it loads, what it writes and who can
// reach it. On a first start it writes these six files in this order; on a later start it reads
// them back and writes none. Currency tests compare the live counts, the economy file and the
// number of display refreshes, because radiation tokens have a live count that can differ from the
// saved one. The remaining tests cover the single instance across scenes and the link and
// preference paths by which other code finds it.
const std::vector<std::string> kSixFilesInOrder = {"preference.dat", "economy.dat",   "playerdata.dat",
                                                   "skillTree.dat",  "chestData.dat", "gameMetaData.dat"};

// The two authored settings of the manager and the state a first start must produce from them.
// EconomyData lists coins, radiation tokens, player fragments and weapon fragments.
struct FreshInstallCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& out, const FreshInstallCase& c) { return out << c.name; }
    bool isDebug;
    // Takes effect only together with isDebug: the Normal case also passes 3 but starts in world
    // 1.
    int worldForTest;
    EconomyData economy;
    int liveTokens;
    int level;
    int world;
};

class FreshInstall : public GameManagerTest, public ::testing::WithParamInterface<FreshInstallCase> {};

TEST_P(FreshInstall, WritesTheSixDefaultsInOrder) {
    const FreshInstallCase& c = GetParam();
    GameManager& gm = createManager(c.isDebug, c.worldForTest);

    // Comparing the whole list also catches a file written twice or in another order.
    EXPECT_EQ(files.saved, kSixFilesInOrder);
    EXPECT_EQ(gm.GetPreferenceData(), PreferenceData(true, true, true));
    EXPECT_EQ(SaveLoadManager::LoadEconomyData(), c.economy);
    EXPECT_EQ(gm.GetCoinAmount(), c.economy.coinCount);
    EXPECT_EQ(gm.GetRadiationTokenAmount(), c.liveTokens);
    EXPECT_EQ(gm.GetPlayerFragment(), c.economy.playerFragment);
    EXPECT_EQ(gm.GetWeaponFragment(), c.economy.weaponFragment);
    const auto player = SaveLoadManager::LoadPlayerData();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentXpLevel, c.level);
    EXPECT_EQ(player->currentWorldId, c.world);
    EXPECT_EQ(player->currentAreaId, 1);
    // The file and the live record must agree in every compared field, not just in the three
    // checked above.
    EXPECT_EQ(*player, gm.GetPlayerData());
    EXPECT_EQ(gm.GetChestData().GetAllChests().size(), 0);
    EXPECT_EQ(gm.GetGameMetaData(), GameMetaData());
    EXPECT_EQ(gm.GetSkillTreeSavedData(), SkillTreeSavedData());
    EXPECT_EQ(eng->time().targetFrameRate(), 60);
}

// World 3 is used as given, while 9 is brought down to 4, the last world.
INSTANTIATE_TEST_SUITE_P(
    GameManager, FreshInstall,
    ::testing::Values(FreshInstallCase{"Normal", false, 3, EconomyData(0, 0, 0, 0), 0, 1, 1},
                      FreshInstallCase{"Testing", true, 3, EconomyData(1000000, 1000, 1000, 1000), 1000, 5, 3},
                      // An authored world outside 1..4 would pick no scene.
                      FreshInstallCase{"TestingWorldOutOfRange", true, 9, EconomyData(1000000, 1000, 1000, 1000),
                                       1000, 5, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, SavesGoToTheDataFolderInUse) {
    const std::string other = folder + "/profile";
    // The override is set before the manager exists, so its very first writes, the defaults,
    // already go to the other folder. The fixture's own folder must stay without an economy file.
    engine::setDataFolderOverride(other);  // e.g. the app's --data-dir

    GameManager& gm = createManager();
    gm.UpdateCoinAmount(3);

    EXPECT_TRUE(std::filesystem::exists(other + "/economy.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/economy.dat"));
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->coinCount, 3);
}

// Changes something in all six records, restarts, and compares the second manager with what the
// first one held.
TEST_F(GameManagerTest, SavedRecordsLoadBackInAFreshEngineWithoutRewriting) {
    GameManager& first = createManager();
    first.UpdateCoinAmount(250);
    first.SaveRadiationToken(12);
    first.UpdatePlayerFragment(7);
    first.UpdateWeaponFragment(9);
    // Level 1 costs 200 experience, so 230 reaches level 2 with 30 left over.
    first.GrantXp(230);
    first.UpdatePreferenceData(PreferenceData(false, true, false));
    SkillTreeSavedData tree = first.GetSkillTreeSavedData();
    tree.UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE{});
    first.UpdateSkillTreeSavedData(tree);
    first.AddNewChest(Chest("chest-a", 1, CHEST_TYPE::MEDIUM, false));
    first.StartChestOpening("chest-a");
    GameMetaData meta = first.GetGameMetaData();
    meta.freeCoinCollectionTime = now;
    first.UpdateGameMetadata(meta);
    // These are copies, since the first manager is not to be used once restart() has set up a
    // fresh engine.
    const PlayerData player = first.GetPlayerData();
    const ChestData chests = first.GetChestData();
    const GameMetaData savedMeta = first.GetGameMetaData();

    GameManager& second = restart();

    EXPECT_TRUE(files.saved.empty()) << "a start with every file present writes none of them";
    EXPECT_EQ(second.GetCoinAmount(), 250);
    EXPECT_EQ(second.GetRadiationTokenAmount(), 12) << "the live count starts at the saved count";
    EXPECT_EQ(second.GetPlayerFragment(), 7);
    EXPECT_EQ(second.GetWeaponFragment(), 9);
    EXPECT_EQ(second.GetPlayerData(), player);
    EXPECT_EQ(second.GetPlayerData().currentXpLevel, 2);
    EXPECT_EQ(second.GetPreferenceData(), PreferenceData(false, true, false));
    EXPECT_EQ(second.GetSkillTreeSavedData(), tree);
    EXPECT_EQ(second.GetChestData(), chests);
    EXPECT_TRUE(second.GetChestData().GetAllChests()[0].HasChestStartedOpenning());
    EXPECT_EQ(second.GetGameMetaData(), savedMeta);
}

// One action on the token counters and the result expected in the live count, the saved count and
// the number of token refreshes.
struct TokenStep {
    const char* name;
    friend std::ostream& operator<<(std::ostream& out, const TokenStep& c) { return out << c.name; }
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*act)(GameManager&);
    int live;
    int saved;
    int tokenRefreshes;
};

class TokenCounters : public GameManagerTest, public ::testing::WithParamInterface<TokenStep> {};

// Each case starts from 4 saved tokens and 4 live ones.
TEST_P(TokenCounters, LiveAndSavedCountsMoveAsTheyShould) {
    const TokenStep& step = GetParam();
    GameManager& gm = createManager();
    // Saving sets the live count as well as the saved one. It also refreshes the token display, so
    // the counting UI is installed only afterwards and sees nothing but the step under test.
    gm.SaveRadiationToken(4);
    gm_test::CountingUi& ui = installUi();

    step.act(gm);

    EXPECT_EQ(gm.GetRadiationTokenAmount(), step.live);
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->radiationTokenCount, step.saved);
    EXPECT_EQ(ui.tokens, step.tokenRefreshes);
}

// In TempThenReset the live count goes 4, 9, 4 with one refresh, so the reset itself refreshes
// nothing. In Save it goes 4, 34, 12: SaveRadiationToken replaces the count instead of adding to
// it, and both calls refresh.
INSTANTIATE_TEST_SUITE_P(
    GameManager, TokenCounters,
    ::testing::Values(
        TokenStep{"TempThenReset", [](GameManager& gm) { gm.UpdateRadiationAmountTemp(5); gm.ResetRadiationTokens(); },
                  4, 4, 1},
        TokenStep{"Temp", [](GameManager& gm) { gm.UpdateRadiationAmountTemp(5); }, 9, 4, 1},
        TokenStep{"WithoutUiThenShow",
                  [](GameManager& gm) {
                      // 4 + 3 + 2 = 9 live tokens, and the single refresh comes from
                      // ShowRadiationAmountInUI.
                      gm.UpdateRadiationAmountWithoutUI(3);
                      gm.UpdateRadiationAmountWithoutUI(2);
                      gm.ShowRadiationAmountInUI();
                  },
                  9, 4, 1},
        TokenStep{"Save", [](GameManager& gm) { gm.UpdateRadiationAmountTemp(30); gm.SaveRadiationToken(12); }, 12, 12,
                  2},
        // The economy file written for coins must carry the saved count, not the live one.
        TokenStep{"CoinsWhileTokensUnsaved",
                  [](GameManager& gm) {
                      gm.UpdateRadiationAmountWithoutUI(6);
                      gm.UpdateCoinAmount(10);
                  },
                  10, 4, 0},
        TokenStep{"ChestRewardWhileTokensUnsaved",
                  [](GameManager& gm) {
                      gm.UpdateRadiationAmountWithoutUI(6);
                      // The three numbers are coins, player fragments and weapon fragments. None
                      // is a token, so the live count stays at 4 + 6 = 10 and the file keeps 4.
                      gm.GrantChestReward({100, 5, 6});
                  },
                  10, 4, 0},
        TokenStep{"SpendMoreThanHeld", [](GameManager& gm) { gm.UpdateRadiationAmountTemp(-10); }, -6, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Coins go 300, -200, 1300; player fragments 8 - 3 + 20 = 25; weapon fragments 11 + 25 = 36.
TEST_F(GameManagerTest, CurrenciesAreSavedAndNeverRefuse) {
    GameManager& gm = createManager();
    gm_test::CountingUi& ui = installUi();

    gm.UpdateCoinAmount(300);
    gm.UpdateCoinAmount(-500);  // callers check prices; the count is not clamped at 0
    gm.UpdatePlayerFragment(8);
    gm.UpdatePlayerFragment(-3);
    gm.UpdateWeaponFragment(11);
    gm.GrantChestReward({1500, 20, 25});

    EXPECT_EQ(SaveLoadManager::LoadEconomyData(), EconomyData(1300, 0, 25, 36));
    EXPECT_EQ(gm.GetCoinAmount(), 1300);
    EXPECT_EQ(ui.coins, 3) << "two coin updates and the chest reward; fragments refresh nothing";

    // Past the 32-bit range the sum stops at its end instead of wrapping.
    gm.UpdateCoinAmount(2147483647);
    // The first addition already stops at 2147483647, and adding 100 more must leave it there.
    gm.UpdateCoinAmount(100);
    EXPECT_EQ(gm.GetCoinAmount(), 2147483647);
}

TEST_F(GameManagerTest, RefreshesAreSkippedWithoutUiAndWhenItIsGone) {
    GameManager& gm = createManager();
    gm.UpdateCoinAmount(5);  // no UI manager: nothing to call, nothing breaks
    gm.GrantXp(10);
    gm.UpdateRadiationAmountTemp(1);

    gm_test::CountingUi& ui = installUi();
    gm.UpdatePlayerData(gm.GetPlayerData());
    gm.SavePlayerData(gm.GetPlayerData());
    EXPECT_EQ(ui.xp, 1) << "UpdatePlayerData refreshes the experience display, SavePlayerData does not";

    // From here on ui refers to a destroyed object and must not be read. The manager has to notice
    // that the UI is gone before it tries to refresh it.
    eng->destroyImmediate(ui.gameObject());
    gm.UpdateCoinAmount(5);
    gm.GrantXp(10);
    EXPECT_EQ(gm.GetCoinAmount(), 10);
}

// The scene loaded second brings its own GameManager, as happens when a scene containing one is
// entered again. The copy must give way without touching the instance pointer or the files.
TEST_F(GameManagerTest, SecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    eng->scenes().registerScene(2, "Menu", [](engine::Engine& e) {
        GameManager& copy = e.createObject("GameManager").addComponent<GameManager>();
        copy.isDebug = true;  // would write rich defaults if it ever loaded
    });
    GameManager& first = createManager();
    first.UpdateCoinAmount(42);
    // Counted after the coin update, so a later difference can only come from the scene change.
    const auto savesBefore = files.saved.size();

    eng->scenes().loadScene(2);
    // Runs a frame after the load, so the copy is gone by the time the managers are counted.
    eng->step();

    EXPECT_EQ(GameManager::GetInstance(), &first);
    EXPECT_EQ(files.saved.size(), savesBefore) << "the copy wrote no file";
    EXPECT_EQ(first.GetCoinAmount(), 42);
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->coinCount, 42);
    std::vector<GameManager*> managers;
    eng->findAllActive(managers);
    EXPECT_EQ(managers.size(), 1u);
}

// Uses the game's real scene registration instead of the fixture's createManager, so it checks
// that scene 0 wires the manager to its notification controller.
TEST_F(GameManagerTest, BootstrapSceneStartsTheGameManagerWithItsNotificationService) {
    registerGameScenes(*eng);
    eng->scenes().loadScene(0);

    GameManager* gm = GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(files.saved, kSixFilesInOrder);
    ASSERT_NE(gm->mobileNotificationController.get(), nullptr);
    // Both outlive the next scene: the world scenes reach them too.
    eng->scenes().registerScene(2, "Menu", [](engine::Engine& e) { e.createObject("Menu"); });
    eng->scenes().loadScene(2);
    EXPECT_EQ(GameManager::GetInstance(), gm);
    EXPECT_NE(gm->mobileNotificationController.get(), nullptr);
}

TEST_F(GameManagerTest, InstanceIsClearedOnDestroyAndByTheStaticReset) {
    GameManager& gm = createManager();
    EXPECT_EQ(GameManager::GetInstance(), &gm);
    // Destroying the object must clear the static pointer, or GetInstance would return freed
    // memory and the next manager would take itself for a copy.
    eng->destroyImmediate(gm.gameObject());
    EXPECT_EQ(GameManager::GetInstance(), nullptr);

    GameManager& next = createManager();
    EXPECT_EQ(GameManager::GetInstance(), &next) << "a later manager may take over once the first is gone";
    // The static reset clears the pointer although the second manager has not been destroyed.
    engine::resetStatics();
    EXPECT_EQ(GameManager::GetInstance(), nullptr);
}

}  // namespace

// The world reaches the game manager through its link interface; the real
// manager must be the one it finds, or every payment and token save in a
// world would silently do nothing.
TEST_F(GameManagerTest, WorldFindsTheRealManagerThroughItsLink) {
    EXPECT_EQ(GameManagerLink::Get(), nullptr);
    GameManager& gm = createManager();
    IGameManager* link = GameManagerLink::Get();
    // The cast gives the address of the interface part of the same object, which may differ from
    // the address of the GameManager itself.
    ASSERT_EQ(link, static_cast<IGameManager*>(&gm));
    link->UpdateCoinAmount(25);
    EXPECT_EQ(gm.GetCoinAmount(), 25);
    // The interface has a setter for the flag that the manager exposes as a plain member; both
    // must reach the same value.
    link->SetIsWorldComplete(true);
    EXPECT_TRUE(gm.isWorldComplete);
}

// Sound and vibration read the player's switches from the live manager.
TEST_F(GameManagerTest, AudioAndVibrationReadTheSavedSwitches) {
    EXPECT_TRUE(PreferenceSource::read().isSfxOn);  // no manager: everything on
    GameManager& gm = createManager();
    // Works on a copy, so the switches take effect only when UpdatePreferenceData hands them back.
    // Music is left on to show that the three switches are read separately.
    PreferenceData prefs = gm.GetPreferenceData();
    prefs.isSfxOn = false;
    prefs.isVibrationOn = false;
    gm.UpdatePreferenceData(prefs);
    const PreferenceData read = PreferenceSource::read();
    EXPECT_TRUE(read.isBgmOn);
    EXPECT_FALSE(read.isSfxOn);
    EXPECT_FALSE(read.isVibrationOn);
}
