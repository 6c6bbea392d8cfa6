// The hero on pads: which pads start their wait at which tutorial step,
// payments that land one flight at a time, and the ways a payment ends.
#include <filesystem>

#include "engine/data_folder.h"
#include "engine/physics/collider.h"
#include "game/core/save/save_load_manager.h"
#include "game/world/world_controller.h"
#include "game/world/building.h"
#include "game/world/building_area.h"
#include "game/world/pad_visuals.h"
#include "hero_test_support.h"

namespace herotest {
namespace {

class PadBuilding : public engine::ComponentOf<PadBuilding, Building> {};

class HeroPadsTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("ps-hero-pads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Whatever an earlier run left under the same test name is removed, so a test starts
        // without saved progress.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder.string());
    }
    void TearDown() override {
        HeroTest::TearDown();
        SaveLoadManager::Reset();
        // Removed last, after the base teardown and the save reset, so the folder still exists
        // while those run.
        std::filesystem::remove_all(folder);
    }
    // A locked building with its unlock pad (a 3 x 3 trigger) at `at`.
    BuildingArea& makePad(glm::vec3 at, std::vector<RequiredItem> cost,
                          BUILDING_AREA_TYPE type = BUILDING_AREA_TYPE::UNLOCK_AREA) {
        // Everything up to endBatch is wired before the single step below, so the first frame sees
        // the pad with its building, wait time and trigger already set.
        eng->beginBatch();
        engine::GameObject& object = eng->createObject("building");
        // The building stands 3 units to the side, so the given position is the pad's own centre.
        object.transform().setPosition(at + glm::vec3(3.0f, 0.0f, 0.0f));
        PadBuilding& b = object.addComponent<PadBuilding>();
        // Counts up within a test, so two pads never share a building id.
        b.buildingData.buildingId = ++ids;
        b.buildingData.currentState = BUILDING_UNLOCK_STATE::LOCKED;
        b.buildingData.unlockItemsAmount = std::move(cost);
        b.isBuildingUnlockable = true;
        engine::GameObject& padObject = eng->createObject("pad");
        padObject.transform().setPosition(at);
        BuildingArea& pad = padObject.addComponent<BuildingArea>();
        pad.areaType = type;
        pad.parentBuilding = &b;
        // The tests' runs of 1.05 s are chosen to end just after this wait.
        pad.waitTime = 1.0f;
        pad.waitTimeSlider = &eng->createObject("ring", &padObject).addComponent<WaitRing>();
        padObject.addComponent<engine::BoxCollider>(glm::vec3(3.0f, 2.0f, 3.0f)).setTrigger(true);
        b.allBuildingArea.emplace_back(&pad);
        // The world keeps the building's state (and so its pending price).
        WorldController& world = eng->createObject("world").addComponent<WorldController>();
        world.allBuildings.emplace_back(&b);
        eng->endBatch();
        eng->step();
        return pad;
    }
    engine::Collider& colliderOf(BuildingArea& pad) { return *pad.gameObject().getComponent<engine::Collider>(); }
    std::int32_t owed(BuildingArea& pad, ITEM_TYPE item) {
        // An item with no entry counts as nothing owed, so 0 can mean either paid off or never
        // asked for.
        const std::int32_t* v = pad.GetParentBuilding()->GetPendingUnlockAmount().find(item);
        return v ? *v : 0;
    }
    int ids = 0;
    std::filesystem::path folder;
};

TEST_F(HeroPadsTest, AttackPadsWaitOnlyFromTutorialStepThree) {
    spawnHero();
    TestTutorial& tutorial = eng->createObject("Tutorial").addComponent<TestTutorial>();
    // Far from the hero, so the pad is entered and left through the direct calls below and not
    // through physics.
    BuildingArea& attack = makePad({20.0f, 0.0f, 0.0f}, {}, BUILDING_AREA_TYPE::ATTACK_AREA);
    struct Case {
        bool finished;
        std::int32_t step;
        bool waits;
    };
    // The last case shows that a finished tutorial overrides the step: step 1 alone would not
    // start the wait.
    for (const Case c : {Case{false, 1, false}, Case{false, 2, false}, Case{false, 3, true}, Case{false, 6, true},
                         Case{true, 1, true}}) {
        SCOPED_TRACE(c.step);
        tutorial.finished = c.finished;
        tutorial.step = c.step;
        // Clears what the previous case left behind, so canStartTimer reflects this entry only.
        attack.StopWaitTimerCall();
        player()->OnPlayerEnteredInteractableTrigger(colliderOf(attack));
        EXPECT_EQ(attack.canStartTimer, c.waits);
        player()->OnPlayerExitedInteractableTrigger(colliderOf(attack));
    }
}

TEST_F(HeroPadsTest, PaymentsLandOneFlightAtATimeCoinsSavedTokensLive) {
    spawnHero();
    gm->coins = 23;
    gm->tokens = 9;
    BuildingArea& pad = makePad(glm::vec3(0.0f), {{ITEM_TYPE::COIN, 23}, {ITEM_TYPE::RADIATION_TOKEN, 9}});
    eng->runFrames(2);  // the hero stands on the pad: the physics reports it
    ASSERT_EQ(player()->buildingTriggerCollider.get(), &colliderOf(pad));
    // After the pad's wait: flights of 4 (five of them) and a last one of 3,
    // each credited as it lands.
    std::vector<std::int32_t> coinSteps;
    // The frame limit ends the loop if a payment stalls, and the comparison below then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 240 && owed(pad, ITEM_TYPE::COIN) > 0; ++frame) {
        const std::int32_t before = gm->coins;
        eng->step();
        // Only frames in which the coins changed are recorded, so each entry is one landing: 5 x 4
        // + 3 = 23.
        if (gm->coins != before) coinSteps.push_back(before - gm->coins);
    }
    EXPECT_EQ(coinSteps, (std::vector<std::int32_t>{4, 4, 4, 4, 4, 3}));
    EXPECT_EQ(gm->coinSaves, 6) << "each coin flight is saved when it lands";
    // The loop ended once the coins were paid, so this gives the nine tokens time to land.
    runSeconds(2.0f);
    EXPECT_EQ(gm->tokens, 0);
    EXPECT_EQ(pad.GetParentBuilding()->GetBuildingUnlockState(), BUILDING_UNLOCK_STATE::OPEN);
    EXPECT_EQ(player()->paymentFlights, 6 + 9);  // 9 tokens: nine flights of 1
}

TEST_F(HeroPadsTest, APaymentEndsWhenTheHeroLeavesDiesOrThePadIsSwitchedOff) {
    enum class End { Leave, Death, PadOff };
    for (End end : {End::Leave, End::Death, End::PadOff}) {
        SCOPED_TRACE(static_cast<int>(end));
        spawnHero();
        gm->coins = 100;
        BuildingArea& pad = makePad(glm::vec3(0.0f), {{ITEM_TYPE::COIN, 100}});
        eng->runFrames(2);
        runSeconds(1.05f);
        ASSERT_TRUE(player()->IsPaying());
        eng->runFrames(12);  // a flight or so has landed
        // Measured rather than fixed, since how many flights have landed by now depends on frame
        // timing; the checks below compare against it.
        const std::int32_t paid = 100 - gm->coins;
        EXPECT_GT(paid, 0);
        switch (end) {
        case End::Leave: player()->OnPlayerExitedInteractableTrigger(colliderOf(pad)); break;
        case End::Death: health()->TakeDamage(1000.0f); break;
        case End::PadOff: pad.TurnAreaOff(); break;
        }
        // Checked before another step, so each way of ending must stop the payment at once.
        EXPECT_FALSE(player()->IsPaying());
        runSeconds(2.0f);
        EXPECT_EQ(100 - gm->coins, paid) << "nothing more is taken";
        // With the check above, this shows that a flight cut short neither takes coins nor credits
        // the price.
        EXPECT_EQ(owed(pad, ITEM_TYPE::COIN), 100 - paid) << "credit matches what was taken";
        eng->destroy(*hero);
        eng->destroy(pad.gameObject());
        // The step lets the destruction take effect before the next case puts a new hero and pad
        // at the same spot.
        eng->step();
    }
}

TEST_F(HeroPadsTest, AWaitEndingForAnotherPadOrAfterThePriceIsPaidPaysNothing) {
    spawnHero();
    gm->coins = 50;
    BuildingArea& far = makePad({30.0f, 0.0f, 0.0f}, {{ITEM_TYPE::COIN, 10}});
    BuildingArea& here = makePad(glm::vec3(0.0f), {{ITEM_TYPE::COIN, 10}});
    eng->runFrames(2);
    // The far pad's timer runs out while the hero stands on the other one.
    player()->OnWaitedForUnlockOrUpgrade(far);
    EXPECT_FALSE(player()->IsPaying());
    EXPECT_EQ(owed(far, ITEM_TYPE::COIN), 10);
    // Covers the one second wait and the flights for 10 coins; the coins then stand at 50 - 10 =
    // 40, so the far pad took none.
    runSeconds(3.0f);  // this pad is paid
    EXPECT_EQ(owed(here, ITEM_TYPE::COIN), 0);
    EXPECT_EQ(gm->coins, 40);
    // Coins taken away during a payment are not paid with.
    gm->coins = 50;
    // Pads are 3 deep, so this one reaches from z 4.5 to 7.5 and does not overlap the pad at the
    // origin.
    BuildingArea& third = makePad({0.0f, 0.0f, 6.0f}, {{ITEM_TYPE::COIN, 50}});
    hero->transform().setPosition({0.0f, 0.0f, 6.0f});
    eng->runFrames(2);
    runSeconds(1.05f);
    ASSERT_TRUE(player()->IsPaying());
    // No flight has landed yet at this point. Had one of 4 landed, the debt would end at 50 - 4 -
    // 5 = 41 instead of 45.
    gm->coins = 5;  // spent elsewhere mid-payment
    runSeconds(2.0f);
    EXPECT_EQ(gm->coins, 0);
    EXPECT_EQ(owed(third, ITEM_TYPE::COIN), 45) << "only what was still held was paid";
}

}  // namespace
}  // namespace herotest
