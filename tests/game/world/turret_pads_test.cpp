// World 1's turret pads, loaded from the scene file with the real game
// manager, popup and templates: paying a pad in tokens (what is held, what
// is owed), the fold and the offer it opens, what the area's switching
// shows, and a turret's levels kept in the building table across restarts.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_render/world_text.h"
#include "game/combat/turret.h"
#include "game/core/links/game_manager_link.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/world/pad_payment.h"
#include "game/world/turret_pad_save.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/turret_upgrade_controller.h"
#include "world1_fixture.h"

namespace {

using worldtest::World1Scene;

// Drives turret pads through the public calls a game session would make, and reads the outcome
// from the pads, the popup, the token balance and the saved state. A payment lowers what a pad
// owes; at zero the pad opens the offer and folds away, and SpawnTurret then fills it. Objects
// belong to one run, so the tests look up pads and turrets again after restart(), and only the
// data folder carries state across. Animations advance only through runFrames, so frame counts
// decide whether a check falls during or after a fold.
class TurretPads : public World1Scene {
protected:
    TurretUnlockController& pad(int area, int index) const {
        auto* p = dynamic_cast<TurretUnlockController*>(controller->GetArea(area)->_turrets.at(static_cast<std::size_t>(index)).get());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Sets the balance rather than adding to it, by passing the difference: holding 40 and asking
    // for 15 sends -25.
    void giveTokens(std::int32_t amount) const {
        IGameManager* gm = GameManagerLink::Get();
        gm->UpdateRadiationAmountTemp(amount - gm->GetRadiationTokenAmount());
    }
    std::int32_t tokens() const { return GameManagerLink::Get()->GetRadiationTokenAmount(); }
    static std::string label(const TurretPad& p) {
        const engine::WorldText* text = p.areaTextsByItems.front().amountText.get();
        return text ? text->text : "";
    }
    TurretUnlockPopup* popup() const { return dynamic_cast<TurretUnlockPopup*>(engine::findLink<TurretUnlockPopupLink>()); }
    const TurretSpawnData& kind(TURRET_TYPE type) const {
        for (const TurretSpawnData& d : world->allTurretSpawnData)
            if (d.turretType == type) return d;
        // ADD_FAILURE does not end the function, so the first entry is returned to keep the
        // reference valid.
        ADD_FAILURE() << "no such kind";
        return world->allTurretSpawnData.front();
    }
    // The data folder is left alone, so the new run finds what the old one saved; load() also
    // points controller and world at the new run's objects.
    void restart() {
        stopProcess();
        startProcess();
        load();
    }
};

TEST_F(TurretPads, TokensPaidFlightByFlightUntilTheFoldOpensTheOffer) {
    struct Case {
        std::int32_t held;
        std::int32_t paid;
        const char* label;
        bool offered;
    };
    // Area 0's pads cost 15.
    const Case cases[] = {{0, 0, "15", false}, {9, 9, "6", false}, {15, 15, "0", true}, {40, 15, "0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        load();
        TurretUnlockController& p = pad(0, 0);
        ASSERT_EQ(p.GetUnlockAmount(), 15);
        giveTokens(c.held);
        EXPECT_EQ(PayTurretPadNow(p), c.paid);
        EXPECT_EQ(tokens(), c.held - c.paid);
        EXPECT_EQ(p.GetUnlockAmount(), 15 - c.paid);
        EXPECT_EQ(label(p), c.label);
        EXPECT_EQ(popup()->isOpen, c.offered);
        // Where nothing was paid there may be no saved record, so a default state stands in and
        // must also read 0.
        EXPECT_EQ(turret_pad_save::Load(p.turretUnlockAreaData.id).value_or(TurretPadState{}).paidUnlock, c.paid);
        eng->runFrames(40);  // the fold runs on real time: 0.5 s
        EXPECT_EQ(p.gameObject().activeSelf(), !c.offered) << "a paid pad folds away";
        restart();
        EXPECT_EQ(pad(0, 0).GetUnlockAmount(), 15 - c.paid) << "what was paid is kept";
        // The folder is swapped between two runs, so the process that starts next finds no earlier
        // payment.
        stopProcess();
        std::filesystem::remove_all(folder);  // the next case is a new game
        std::filesystem::create_directories(folder);
        startProcess();
    }
}

TEST_F(TurretPads, ATurretChosenDuringTheFoldStaysAndTheAreaShowsItNotThePad) {
    load();
    TurretUnlockController& p = pad(0, 0);
    giveTokens(15);
    PayTurretPadNow(p);
    // 5 frames are about 0.08 s of the 0.5 s fold; the 40 after the choice carry it past its end.
    eng->runFrames(5);  // still folding
    ASSERT_TRUE(p.SpawnTurret(kind(TURRET_TYPE::CANNON)));
    EXPECT_FALSE(p.SpawnTurret(kind(TURRET_TYPE::MORTAR))) << "one turret per pad";
    eng->runFrames(40);
    engine::GameObject* turret = p.SpawnedTurretObject();
    ASSERT_NE(turret, nullptr);
    // activeInHierarchy needs the parents active too, so this also shows that switching off the
    // pad's own object does not take the turret with it.
    EXPECT_TRUE(turret->activeInHierarchy()) << "the fold that started before the choice hides no turret";
    EXPECT_FALSE(p.gameObject().activeSelf());

    Area& camp = *controller->GetArea(0);
    camp.HideTurrets();
    eng->runFrames(40);
    EXPECT_FALSE(turret->activeSelf());
    camp.ShowTurrets();
    eng->runFrames(40);
    EXPECT_TRUE(turret->activeSelf());
    EXPECT_FALSE(p.gameObject().activeSelf()) << "the paid pad does not come back";
    // No frames run between these calls and the checks, so the right objects must be switched at
    // once, without waiting for an animation.
    camp.SetChildrenActive(false);
    camp.SetChildrenActive(true);
    EXPECT_TRUE(turret->activeSelf());
    EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(TurretPads, AnOfferLeftOpenAtTheEndOfARunIsMadeAgain) {
    load();
    giveTokens(15);
    PayTurretPadNow(pad(0, 0));
    ASSERT_TRUE(popup()->isOpen);
    // The run ends with the pad paid but no turret chosen, the state in which the offer must be
    // made again.
    restart();
    TurretUnlockController& p = pad(0, 0);
    EXPECT_EQ(p.GetUnlockAmount(), 0);
    EXPECT_TRUE(p.gameObject().activeSelf()) << "the paid pad is there to be waited on";
    EXPECT_FALSE(popup()->isOpen);
    p.ReopenOffer();
    EXPECT_TRUE(popup()->isOpen);
    EXPECT_EQ(tokens(), 0) << "nothing paid twice";
}

TEST_F(TurretPads, LevelsArePaidOneByOneAndARestartKeepsEachStep) {
    load();
    giveTokens(15);
    // Uses pad 1 so that pad 0 stays untouched and can show that saved turrets do not leak between
    // pads.
    PayTurretPadNow(pad(0, 1));
    ASSERT_TRUE(pad(0, 1).SpawnTurret(kind(TURRET_TYPE::CANNON)));
    eng->runFrames(90);  // landed and active

    // Cannon upgrades: 60 to level 2, 120 to level 3. Each row pays, then restarts.
    struct Step {
        std::int32_t pay;
        std::int32_t level;
        std::int32_t owed;  // on the upgrade pad after the restart; -1: the pad is gone
    };
    // Traced: 60 - 30 owes 30; 30 more reaches level 2, which owes 120; 119 leaves 1; the last
    // token reaches level 3, where nothing is left to buy.
    const Step steps[] = {{30, 1, 30}, {30, 2, 120}, {119, 2, 1}, {1, 3, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pay);
        auto* turret = dynamic_cast<Turret*>(pad(0, 1).SpawnedTurret());
        ASSERT_NE(turret, nullptr);
        TurretUpgradeController& upgrade = *turret->turretUpgradeController;
        giveTokens(s.pay);
        EXPECT_EQ(PayTurretPadNow(upgrade), s.pay);
        // Checked before any frame runs: the level rises with the payment itself, not once the
        // upgrade has played out.
        EXPECT_EQ(turret->CurrentLevel(), s.level);
        if (upgrade.isUpgrading) {
            upgrade.StartWaitTimer([] {});
            EXPECT_FALSE(upgrade.canStartTimer) << "no wait while an upgrade is applied";
        }
        eng->runFrames(60);
        restart();
        auto* again = dynamic_cast<Turret*>(pad(0, 1).SpawnedTurret());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Kind(), TURRET_TYPE::CANNON);
        EXPECT_EQ(again->CurrentLevel(), s.level);
        // A restored turret is active straight after loading, without the 90 frames a newly chosen
        // one was given to land.
        EXPECT_TRUE(again->isActive);
        TurretUpgradeController& pad2 = *again->turretUpgradeController;
        if (s.owed < 0) {
            EXPECT_FALSE(pad2.gameObject().activeSelf()) << "no upgrade pad at the last level";
        } else {
            EXPECT_EQ(pad2.GetUpgradeAmount(), s.owed);
            EXPECT_EQ(label(pad2), std::to_string(s.owed));
        }
        EXPECT_EQ(pad(0, 0).SpawnedTurret(), nullptr) << "the other pad still has none";
    }
}

TEST_F(TurretPads, AnUnknownKindInTheTableBringsBackNoTurret) {
    load();
    turret_pad_save::Store(1, TurretPadState{true, TURRET_TYPE::CANNON, 2, 15, 0});
    // Overwrites only the kind in an otherwise valid record, so the 15 paid must survive and the
    // pad owes 0. The order matters: Store would write the kind again if it came second.
    engine::preferences().setInt(TurretKindKey(world->worldId, 1), 42);  // a damaged preference
    engine::preferences().flush();
    restart();
    EXPECT_EQ(pad(0, 0).SpawnedTurret(), nullptr);
    EXPECT_EQ(pad(0, 0).GetUnlockAmount(), 0) << "the payment is kept; the pad offers again";
}

}  // namespace
