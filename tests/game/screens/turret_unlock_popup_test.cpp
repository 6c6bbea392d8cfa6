// The turret unlock popup in world 1 (scene file, real game manager, pool
// and overlay stack), opened by a paid pad: the deal on the seeded stream,
// the cards' texts, choosing (free, paid, refused, tapped twice, tapped
// while closing), the info side's rows and the slowed clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "game/core/game_time_scale.h"
#include "game/core/links/game_manager_link.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/world/pad_payment.h"
#include "game/world/turret_unlock_controller.h"
#include "../world/world1_fixture.h"

namespace {

using worldtest::World1Scene;

// Drives the unlock offer from payment to built turret. The fixture loads world 1, takes the first
// turret pad of area 0 and finds the popup through its link. Paying the pad opens the popup and
// deals three cards, either from the random stream or from a hand the test fixes beforehand. Tests
// then press cards by direct calls, whose result says whether a turret was built, and compare it
// with the tokens left, the pad's turret and the popup's state.
class TurretPopup : public World1Scene {
protected:
    void SetUp() override {
        World1Scene::SetUp();
        load();
        pad = dynamic_cast<TurretUnlockController*>(controller->GetArea(0)->_turrets.front().get());
        popup = dynamic_cast<TurretUnlockPopup*>(engine::findLink<TurretUnlockPopupLink>());
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(popup, nullptr);
    }
    // The manager takes a change, not a total, so the difference is passed: holding 30 and wanting
    // 100 adds 70.
    void setTokens(std::int32_t amount) const {
        IGameManager* gm = GameManagerLink::Get();
        gm->UpdateRadiationAmountTemp(amount - gm->GetRadiationTokenAmount());
    }
    std::int32_t tokens() const { return GameManagerLink::Get()->GetRadiationTokenAmount(); }
    // The reference points into the loaded world's list, so it must not be kept across a TearDown.
    // A kind missing from the list gives the first entry.
    const TurretSpawnData& kind(TURRET_TYPE type) const {
        for (const TurretSpawnData& d : world->allTurretSpawnData)
            if (d.turretType == type) return d;
        return world->allTurretSpawnData.front();
    }
    // Pays the pad (which opens the popup) and lets the deal finish.
    void openByPaying(std::vector<TurretSpawnData> hand = {}) {
        // Has to be set before the payment, since paying is what deals the cards. An empty hand
        // leaves the deal to the random stream.
        popup->offerOverride = std::move(hand);
        eng->runFrames(40);  // the world's offer is drawn up 0.5 s into the level
        setTokens(pad->GetUnlockAmount());
        PayTurretPadNow(*pad);
        ASSERT_TRUE(popup->isOpen);
        eng->runFrames(60);
        ASSERT_TRUE(popup->AcceptsInput());
    }
    TurretUnlockCard& card(int i) const { return *popup->turretUnlockCards.at(static_cast<std::size_t>(i)); }
    static std::string text(const engine::Handle<engine::Text>& t) { return t.get() ? t->text : ""; }

    TurretUnlockController* pad = nullptr;
    TurretUnlockPopup* popup = nullptr;
};

TEST_F(TurretPopup, TheFirstCardIsFreeTheSecondAboutOneHandInFiveTheThirdNever) {
    openByPaying();
    int secondFree = 0;
    // With a chance of about 0.208, the standard error over 600 hands is about 0.017, so the
    // margin of 0.05 below is three times that. Fewer hands would need a wider margin.
    constexpr int kHands = 600;
    for (int hand = 0; hand < kHands; ++hand) {
        popup->SetTurretCards(pad);
        EXPECT_TRUE(card(0).isFree);
        EXPECT_FALSE(card(2).isFree);
        secondFree += card(1).isFree ? 1 : 0;
    }
    // A roll of 0..100 at 80 or more: 21 in 101.
    EXPECT_NEAR(static_cast<double>(secondFree) / kHands, 21.0 / 101.0, 0.05);
    EXPECT_EQ(text(card(0).unlockAmountText), "Free");
    // Looks at the last hand dealt by the loop; the price depends on which kind that hand put on
    // the third card.
    EXPECT_EQ(card(2).unlockAmount, kind(card(2).turretSpawnData.turretType).GetUnlockAmount(1, 1));
    EXPECT_EQ(text(card(2).unlockAmountText), std::to_string(card(2).unlockAmount));
}

TEST_F(TurretPopup, CardsNameTheKindAndWhatItTargets) {
    // The hand's order is the cards' order, so index i below picks the same kind in both tables.
    openByPaying({kind(TURRET_TYPE::MACHINE_GUN), kind(TURRET_TYPE::AIR_CANNON), kind(TURRET_TYPE::MORTAR)});
    const char* names[] = {"Machine Gun", "Air Cannon", "Mortar"};
    const char* targets[] = {"All", "Air", "Ground"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text(card(i).turretNameText), names[i]);
        EXPECT_EQ(text(card(i).turretTargetText), targets[i]);
    }
}

TEST_F(TurretPopup, ChoosingBuildsOnceAndSpendsOnlyForWhatWasBuilt) {
    struct Case {
        const char* what;
        int card;
        std::int32_t held;
        bool built;
        std::int32_t left;
    };
    // The hand: cannon (free), cannon, mortar; the paid cards cost their
    // area-1 price (cannon 40, mortar 60... as the data says).
    const std::int32_t price = kind(TURRET_TYPE::MORTAR).GetUnlockAmount(1, 1);
    // The paid cases sit on either side of the price: one token short must leave the tokens
    // untouched, and five over must leave exactly 5.
    const Case cases[] = {
        {"free card, nothing held", 0, 0, true, 0},
        {"paid card, too few tokens", 2, price - 1, false, price - 1},
        {"paid card, enough", 2, price + 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A built turret stays on its pad, so each case reloads the world. This also renews pad
        // and popup, which is why the cards are fetched again after it.
        TearDown();
        SetUp();
        openByPaying({kind(TURRET_TYPE::CANNON), kind(TURRET_TYPE::CANNON), kind(TURRET_TYPE::MORTAR)});
        // The deal rolls whether the second card is free, so the flags are set by hand to make the
        // cases certain.
        for (TurretUnlockCard* each : {&card(0), &card(1), &card(2)}) each->isFree = each == &card(0);
        // Comes after the opening, which sets and spends tokens of its own.
        setTokens(c.held);
        EXPECT_EQ(card(c.card).OnCardPressed(), c.built);
        EXPECT_EQ(tokens(), c.left);
        EXPECT_EQ(pad->SpawnedTurret() != nullptr, c.built);
        EXPECT_EQ(popup->isOpen, !c.built) << "a refusal leaves the popup open";
        // A refused card has built nothing, so the checks on the pad's turret below do not apply
        // to it.
        if (!c.built) continue;
        EXPECT_FALSE(card(c.card).OnCardPressed()) << "a second tap while it closes builds nothing";
        EXPECT_EQ(tokens(), c.left);
        eng->runFrames(60);
        EXPECT_EQ(pad->SpawnedTurret()->Kind(), card(c.card).turretSpawnData.turretType);
    }
}

TEST_F(TurretPopup, ASecondOfferForAPadThatHasItsTurretBuildsAndSpendsNothing) {
    openByPaying({kind(TURRET_TYPE::CANNON), kind(TURRET_TYPE::MORTAR), kind(TURRET_TYPE::CANNON)});
    ASSERT_TRUE(card(0).OnCardPressed());
    eng->runFrames(60);
    // The same pad offered again (a popup dealt twice): the paid card fails.
    popup->ShowTurretUnlockPopup(true, pad);
    eng->runFrames(60);
    setTokens(500);
    // Made a paid card, so a charge without a turret would show as a drop from 500.
    card(1).isFree = false;
    EXPECT_FALSE(card(1).OnCardPressed());
    EXPECT_EQ(tokens(), 500);
    EXPECT_EQ(pad->SpawnedTurret()->Kind(), TURRET_TYPE::CANNON);
}

TEST_F(TurretPopup, TheInfoSideTakesItsRowsFromThePoolAndGivesThemBack) {
    openByPaying({kind(TURRET_TYPE::CANNON), kind(TURRET_TYPE::MORTAR), kind(TURRET_TYPE::CANNON)});
    TurretInfoCard& back = *card(1).turretInfoCard;
    card(1).ShowTurretInfoCard();
    eng->runFrames(40);
    ASSERT_TRUE(back.IsShowing());
    ASSERT_EQ(back.stats.size(), 3u);
    // The rows are compared with the first level's figures of the kind on the card.
    const TurretAttribs first = kind(TURRET_TYPE::MORTAR).LevelWiseTurretStats.front();
    const auto row = [&](std::size_t i) { return back.stats[i]->getComponent<TurretStats>(); };
    EXPECT_EQ(text(row(0)->attributeName), "Fire Rate");
    // The damage is shown as a whole number with the fraction cut off: 12.7 would read 12.
    EXPECT_EQ(text(row(1)->attributeValue), std::to_string(static_cast<int>(first.damage)));
    EXPECT_EQ(text(row(2)->attributeName), "Attack Range");
    // A copy of the handles, because turning the card back empties the list itself.
    const std::vector<engine::ObjectHandle> rows = back.stats;

    back.ShowTurretUnlockCard();
    EXPECT_TRUE(back.stats.empty()) << "the list is emptied as the rows go back";
    // The returned rows are switched off, not destroyed, so their handles can still be followed.
    for (const engine::ObjectHandle& r : rows) EXPECT_FALSE(r->activeSelf());
    eng->runFrames(40);
    EXPECT_FALSE(back.IsShowing());

    // Flipped again, then refreshed: the same rows come back, and the
    // refresh turns the card to its front with its rows returned.
    card(1).ShowTurretInfoCard();
    eng->runFrames(40);
    for (const engine::ObjectHandle& r : back.stats)
        EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end()) << "reused, not made anew";
    popup->OnRefreshButtonPressed();
    // No frame runs after the refresh, so the card must be back on its front at once, without the
    // turning time allowed above.
    EXPECT_FALSE(back.IsShowing());
    EXPECT_TRUE(back.stats.empty());
    // The payment dealt the first hand and the refresh the second.
    EXPECT_EQ(popup->hands, 2);
}

TEST_F(TurretPopup, TheGameRunsAtATenthWhileTheOfferIsUp) {
    openByPaying();
    EXPECT_NEAR(GameTimeScale::Current(), 0.1f, 1e-4f);
    ASSERT_TRUE(card(0).OnCardPressed());
    // Checked before any frame runs, so the press itself must shut off input.
    EXPECT_FALSE(popup->AcceptsInput()) << "taps stop as the close starts";
    // Gives the closing time to finish and hand the clock back its normal speed.
    eng->runFrames(40);
    EXPECT_NEAR(GameTimeScale::Current(), 1.0f, 1e-4f);
}

}  // namespace
