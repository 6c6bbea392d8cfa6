// Pads (wait rings, display by state, paying through them), the laser gate,
// and the guide arrow's targets.
#include "game/world/pad_payment.h"
#include "game/core/links/tutorial_link.h"
#include "game/world/drop_area_trigger.h"
#include "world_test_support.h"

namespace worldtest {
namespace {

using enum ITEM_TYPE;
using State = BUILDING_UNLOCK_STATE;

// Builds small worlds with the shared test fixture and checks how pads, buildings, areas and the
// guide arrow react to each other. Most tests call a pad, building or area directly, run simulated
// time past a delay or animation, and then read object state. The payment and arrow tests rebuild
// the world for each case, the first to prove that payments survive a restart. Fakes stand in for
// the arrow, the tutorial and the item droppers, and they only record calls or return preset
// values.
class FakeArrow : public engine::ComponentOf<FakeArrow>, public NavigationControllerLink {
public:
    std::optional<glm::vec3> target;
    bool visible = false;
    void SetTarget(const glm::vec3& p) override { target = p; }
    void SetVisible(bool v) override { visible = v; }
};

// Registers itself as the tutorial link when it wakes and removes itself when destroyed, so world
// code can look it up without the real manager. The finished flag and the step are set by the test
// before the world asks for them.
class FakeTutorial : public engine::ComponentOf<FakeTutorial>, public TutorialManagerLink {
public:
    bool finished = false;
    std::int32_t step = 0;
    void awake() override { engine().links().add<TutorialManagerLink>(*this); }
    void onDestroy() override { engine().links().remove<TutorialManagerLink>(*this); }
    bool IsTutorialFinished() const override { return finished; }
    std::int32_t GetCurrentTutorialId() const override { return step; }
    void StartCurrentStepDelayed(float) override {}
};

class PadsAndAreasTest : public WorldTest {
protected:
    // Returns the first pad of the given type. A missing pad throws, so the test fails with a
    // clear message and does not go on with a bad reference.
    BuildingArea& padOf(Building& b, BUILDING_AREA_TYPE type) {
        for (auto& pad : b.allBuildingArea)
            if (pad->areaType == type) return *pad;
        throw std::logic_error("no such pad");
    }
};

TEST_F(PadsAndAreasTest, WaitRingCallsBackOnceOnlyWhenTheHeroStays) {
    BuildingSetup setup;
    setup.unlockCost = {{COIN, 10}};
    build(buildingsOnly({setup}));
    BuildingArea& pad = padOf(*buildings[0], BUILDING_AREA_TYPE::UNLOCK_AREA);
    pad.waitTime = 1.5f;
    int calls = 0;
    pad.StartWaitTimer([&] { ++calls; });
    runSeconds(1.0f);
    // One second of a 1.5 s wait fills about 0.67 of the ring.
    EXPECT_GT(pad.waitTimeSlider->fillAmount, 0.6f);
    pad.StopWaitTimer();  // the hero left
    EXPECT_EQ(pad.waitTimeSlider->fillAmount, 0.0f);
    // Brings the total to 2 s, past the 1.5 s wait, so a timer that had survived the stop would
    // have called back by now.
    runSeconds(1.0f);
    EXPECT_EQ(calls, 0);

    pad.StartWaitTimer([&] { ++calls; });
    // Runs half a second beyond the wait to show that the callback does not repeat.
    runSeconds(2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pad.waitTimeSlider->fillAmount, 0.0f);
    EXPECT_FALSE(pad.canStartTimer);
}

TEST_F(PadsAndAreasTest, AttackPadStartsTheFightOnlyAfterAFullWait) {
    build({{}, 3, {}, 0});
    Area& home = *areas[0];
    // The gate belongs to the area before the one being attacked: the pad is taken from area 1,
    // but the blocker that must open is on area 0.
    home.laserBlocker = eng->createObject("gate");
    BuildingArea& pad = *areas[1]->GetAttackArea();
    pad.waitTimeSlider = &eng->createObject("ring").addComponent<WaitRing>();
    pad.waitTime = 1.0f;
    int heroCalls = 0;
    pad.StartWaitTimer([&] { ++heroCalls; });
    runSeconds(0.5f);
    pad.StopWaitTimerCall();  // the hero stepped off the attack pad
    // Half a second before the stop and one after it make 1.5 s, longer than the 1 s wait, yet
    // neither the callback nor the fight may start.
    runSeconds(1.0f);
    EXPECT_EQ(heroCalls, 0);
    EXPECT_TRUE(pad.gameObject().activeSelf());
    EXPECT_TRUE(home.laserBlocker->activeSelf());

    pad.StartWaitTimer([&] { ++heroCalls; });
    runSeconds(1.1f);
    EXPECT_EQ(heroCalls, 1);
    // The callback has already run; this extra time lets the pad finish shrinking before it is
    // switched off.
    runSeconds(0.5f);
    EXPECT_FALSE(pad.gameObject().activeSelf());      // shrunk away
    EXPECT_FALSE(home.laserBlocker->activeSelf());   // the gate in front of the fight opened
}

TEST_F(PadsAndAreasTest, LabelsShowWhatIsLeftNeverBelowZero) {
    BuildingSetup setup;
    setup.unlockCost = {{COIN, 10}};
    build(buildingsOnly({setup}));
    BuildingArea& pad = *buildings[0]->allBuildingArea[0];
    // Covers an overpaid amount, which is shown as 0, and both sides of the switch from full
    // digits to the short form at 10,000.
    for (auto [amount, text] : {std::pair{-3, "0"}, {9999, "9,999"}, {10000, "10k"}}) {
        pad.UpdateUnlockOrUpgradeAreaAmountText(COIN, amount);
        EXPECT_EQ(label(*buildings[0], BUILDING_AREA_TYPE::UNLOCK_AREA, COIN), text);
    }
    EXPECT_EQ(label(*buildings[0], BUILDING_AREA_TYPE::UNLOCK_AREA, RADIATION_TOKEN), "");
}

TEST_F(PadsAndAreasTest, PadsFollowTheirBuildingsState) {
    BuildingSetup setup;
    setup.unlockCost = {{COIN, 10}};
    setup.upgradable = true;
    setup.upgradeCosts = {RequiredItemList({{COIN, 5}})};
    build(buildingsOnly({setup}));
    BuildingArea& unlock = padOf(*buildings[0], BUILDING_AREA_TYPE::UNLOCK_AREA);
    BuildingArea& upgrade = padOf(*buildings[0], BUILDING_AREA_TYPE::UPGRADE_AREA);
    runSeconds(0.6f);
    EXPECT_TRUE(unlock.gameObject().activeSelf());
    EXPECT_FALSE(upgrade.gameObject().activeSelf());  // locked: only the unlock pad

    // Starts the hidden pad at scale zero, so the final scale of 1 can only come from the pad
    // growing back when it is shown.
    upgrade.transform().setLocalScale(glm::vec3(0.0f));
    // Pays the whole price of 10 in one go, which opens the building and swaps the unlock pad for
    // the upgrade pad.
    buildings[0]->OnBuildingUnlockAmountPay(COIN, 10);
    runSeconds(0.6f);
    EXPECT_FALSE(unlock.gameObject().activeSelf());
    EXPECT_EQ(unlock.transform().localScale(), glm::vec3(0.0f));
    EXPECT_TRUE(upgrade.gameObject().activeSelf());
    EXPECT_EQ(upgrade.transform().localScale(), glm::vec3(1.0f));  // grown back

    buildings[0]->UpdateState();
    // The state is written directly, so the pads learn of it only through the UpdateState call
    // that follows. The upgrade pad must be off right after it, with no frames run.
    buildings[0]->unlockState = State::DEPENDENT_LOCKED;
    buildings[0]->UpdateState();
    EXPECT_FALSE(upgrade.gameObject().activeSelf());
}

TEST_F(PadsAndAreasTest, PayingThroughAPadTakesFromTheCountsAndCreditsTheBuilding) {
    struct Case {
        const char* name;
        std::vector<RequiredItem> cost;
        std::int32_t coins, tokens;
        // The total over both kinds of item. In the last case 10 coins and 5 tokens make 15, which
        // leaves 50 - 10 = 40 coins and 9 - 5 = 4 tokens.
        std::int32_t paid;
        std::int32_t coinsLeft, tokensLeft;
        State state;
    };
    const std::vector<Case> cases = {
        {"exact coins open it", {{COIN, 23}}, 23, 0, 23, 0, 0, State::OPEN},
        {"part of the price", {{COIN, 29}}, 12, 0, 12, 0, 0, State::LOCKED},
        {"no coins: tokens after them are not paid", {{COIN, 10}, {RADIATION_TOKEN, 5}}, 0, 9, 0, 0, 9, State::LOCKED},
        {"both kinds", {{COIN, 10}, {RADIATION_TOKEN, 5}}, 50, 9, 15, 40, 4, State::OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the save and its backup must go, or the payment made in the previous case would be
        // loaded into this one.
        std::filesystem::remove(folder / "buildingData.dat");
        std::filesystem::remove(folder / "buildingData.dat.bak");
        BuildingSetup setup;
        setup.unlockCost = c.cost;
        restartWith(buildingsOnly({setup}));
        gm->coins = c.coins;
        gm->liveTokens = c.tokens;
        EXPECT_EQ(PayPadNow(padOf(*buildings[0], BUILDING_AREA_TYPE::UNLOCK_AREA)), c.paid);
        EXPECT_EQ(gm->coins, c.coinsLeft);
        EXPECT_EQ(gm->liveTokens, c.tokensLeft);
        EXPECT_EQ(buildings[0]->GetBuildingUnlockState(), c.state);
        // Read before the restart and compared after it, so a payment that was credited in memory
        // but not saved would show up as a difference.
        const std::int32_t pendingBefore = buildings[0]->GetTotalPendingUnlockAmount();
        restart();
        EXPECT_EQ(buildings[0]->GetTotalPendingUnlockAmount(), pendingBefore);
        EXPECT_EQ(buildings[0]->GetBuildingUnlockState(), c.state);
    }
}

TEST_F(PadsAndAreasTest, LaserGateStepsAQuarterSecondPerBeam) {
    build({{}, 3, {}, 0});
    Area& area = *areas[2];
    area.laserBlocker = eng->createObject("gate");
    for (int i = 0; i < 3; ++i) area.lasers.push_back(eng->createObject("beam"));
    // Everything starts switched off, so each beam seen later was lit by the guard itself.
    for (auto& beam : area.lasers) beam->setActive(false);
    area.laserBlocker->setActive(false);
    const auto beamsOn = [&] {
        int n = 0;
        for (auto& beam : area.lasers) n += beam->activeSelf() ? 1 : 0;
        return n;
    };
    area.EnableLaserGuard();
    EXPECT_TRUE(area.laserBlocker->activeSelf());
    EXPECT_EQ(beamsOn(), 1);
    // Just over one step of 0.25 s. The first beam lights with the call, the second after 0.25 s
    // and the third after 0.5 s.
    runSeconds(0.26f);
    EXPECT_EQ(beamsOn(), 2);
    runSeconds(0.26f);
    EXPECT_EQ(beamsOn(), 3);

    // Closing down mirrors this: one beam goes out with the call, the other two at 0.25 s and 0.5
    // s, and the gate itself one step later at 0.75 s.
    area.DisableLaserGuard();
    EXPECT_EQ(beamsOn(), 2);
    runSeconds(0.52f);
    EXPECT_EQ(beamsOn(), 0);
    EXPECT_TRUE(area.laserBlocker->activeSelf());  // only after the last beam's step
    runSeconds(0.26f);
    EXPECT_FALSE(area.laserBlocker->activeSelf());

    // An area with no gate must accept both calls and still have none afterwards.
    Area& noGate = *areas[1];
    noGate.EnableLaserGuard();
    noGate.DisableLaserGuard();
    EXPECT_FALSE(noGate.laserBlocker);
}

TEST_F(PadsAndAreasTest, AreasOnlyUnlockFromTheCurrentFight) {
    // Must be set before the build, which restores areas from it: area 1 comes back conquered, and
    // area 2 is then the one to fight for.
    engine::preferences().setInt("LastUnlockedAreaID", 1);
    build({{}, 4, {}, 0});
    EXPECT_TRUE(areas[1]->EnemyBases().empty());  // a restored conquered area lets its bases go
    EXPECT_EQ(areas[1]->GetNonDestroyedEnemyBase(), nullptr);
    EXPECT_TRUE(areas[0]->_upperGroundRend->enabled());  // area 0 keeps its authored ground
    EXPECT_FALSE(areas[1]->_upperGroundRend->enabled());
    EXPECT_TRUE(areas[2]->_upperGroundRend->enabled());

    // The destroyed base is still counted in area 3, but that area stays locked and the last
    // unlocked id stays at 1.
    areas[3]->OnEnemyBaseDestroyedBehavior(103);  // not the current locked area
    runSeconds(0.6f);
    EXPECT_EQ(controller->lastUnlockedAreaId, 1);
    EXPECT_EQ(areas[3]->destroyedEnemyBaseCount, 1);
    EXPECT_FALSE(areas[3]->IsUnlocked());
    EXPECT_FALSE(controller->IsAllBasesDestroyed());
}

TEST_F(PadsAndAreasTest, GuideArrowPointsAtTheNextGoal) {
    struct Case {
        std::int32_t world;
        bool tutorialFinished;
        std::int32_t step;
        bool pointsAtAttackPad;
    };
    FakeArrow* arrow = nullptr;
    // The tutorial holds the arrow back only in the first case. In world 1 the arrow has a target
    // at step 5 or once the tutorial is finished; in world 2 it has one at step 3 even with the
    // tutorial unfinished.
    for (const Case& c : {Case{1, false, 3, false}, Case{1, false, 5, true}, Case{1, true, 0, true}, Case{2, false, 3, true}}) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " step " << c.step);
        // Runs while restartWith builds the world, so the fakes and the world id are in place
        // before the first goal is chosen. Each rebuild makes a new arrow, so the pointer is set
        // again here.
        inBatch = [&] {
            arrow = &eng->createObject("arrow").addComponent<FakeArrow>();
            world->navigationController = arrow;
            auto& tutorial = eng->createObject("tutorial").addComponent<FakeTutorial>();
            tutorial.finished = c.tutorialFinished;
            tutorial.step = c.step;
            gm->playerData.currentWorldId = c.world;
        };
        restartWith({{}, 3, {}, 0});
        EXPECT_EQ(arrow->target.has_value(), c.pointsAtAttackPad);
        if (c.pointsAtAttackPad) {
            EXPECT_EQ(*arrow->target, areas[1]->GetAttackArea()->transform().position());
        }
    }
    // Every base of the current locked area destroyed: the arrow hides.
    arrow->visible = true;
    for (auto& base : areas[1]->enemyBases) dynamic_cast<FakeEnemyBase*>(base.get())->destroyed = true;
    world->ShowEnemyBase();
    EXPECT_FALSE(arrow->visible);
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// A plain object and not a component, because this test hands it to the trigger directly and needs
// no physics.
class FakeDropper : public ItemDropperLink {
public:
    ITEM_TYPE holds = ITEM_TYPE::COIN;
    int entered = 0, left = 0;
    bool HoldsItemOf(ITEM_TYPE t) const override { return t == holds; }
    void OnDropAreaEntered(DropZoneLink&) override { ++entered; }
    void OnDropAreaExit(DropZoneLink&) override { ++left; }
};

TEST_F(PadsAndAreasTest, DropTriggerTakesOnlyItsKindAndNothingWhileLocked) {
    BuildingSetup setup;
    setup.unlockCost = {{COIN, 10}};
    build(buildingsOnly({setup}));
    BuildingArea& pad = *buildings[0]->allBuildingArea[0];
    auto& trigger = eng->createObject("drop-trigger").addComponent<DropAreaTrigger>();
    trigger.buildingArea = &pad;
    trigger.requiredSource = RADIATION_TOKEN;
    FakeDropper dropper;
    dropper.holds = RADIATION_TOKEN;
    trigger.OnDropperEnter(dropper);  // building locked
    EXPECT_EQ(dropper.entered, 0);

    buildings[0]->OnBuildingUnlockAmountPay(COIN, 10);
    FakeDropper coinsOnly;
    trigger.OnDropperEnter(coinsOnly);
    EXPECT_EQ(coinsOnly.entered, 0);
    // This dropper was refused on entry, so its exit must not be passed on either.
    trigger.OnDropperExit(coinsOnly);
    EXPECT_EQ(coinsOnly.left, 0);

    trigger.OnDropperEnter(dropper);
    trigger.OnDropperExit(dropper);
    // The second exit has no matching entry left, so the count stays at 1.
    trigger.OnDropperExit(dropper);
    EXPECT_EQ(dropper.entered, 1);
    EXPECT_EQ(dropper.left, 1);
}

}  // namespace
}  // namespace worldtest
