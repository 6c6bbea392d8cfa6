// The personal force field (its rise, countdown, penalty and quick crossings
// in and out) and the items lying in the world.
#include "engine/template_library.h"
#include "game/combat/item.h"
#include "game/combat/ui_force_field_timer.h"
#include "game/ui/hero_hud.h"
#include "game/world/area_controller.h"
#include "game/world/world_controller.h"
#include "hero_test_support.h"

namespace herotest {
namespace {

// Plays the hero's force field and item pick-ups through in engine time, reading results from the
// player, the timers and the game's coin and token counts. The field tests spawn a hero, show or
// hide the field and check that its active state, its visible object, its material value and its
// countdown agree after each wait. The item tests lay items down from templates, either dropped or
// placed, and let contact, time or an event decide what becomes of them. Both fixtures take the
// hero and its helpers from the shared hero test base.
class HeroFieldTest : public HeroTest {
protected:
    float fresnel() { return player()->forceField.get()->material().getFloat("_FresnelPower"); }
    bool shown() { return player()->forceField.get()->isShown(); }
};

// The countdown starts when the field has risen, not when it is asked for: 1.4 s after the first
// call about 4 of the 5 seconds are left.
TEST_F(HeroFieldTest, TheFieldRisesCountsDownAndThenToxicDamageBegins) {
    spawnHero();
    HeroHud& hud = eng->createObject("HUD").addComponent<HeroHud>();
    const float duration = player()->forceFieldDuration;
    EXPECT_FLOAT_EQ(duration, 5.0f);  // a new hero's field in the data
    player()->ShowForceField();
    EXPECT_TRUE(shown());
    runSeconds(0.4f);
    EXPECT_TRUE(player()->IsForceFieldActive());
    EXPECT_FLOAT_EQ(fresnel(), Player::kFresnelUp);
    EXPECT_TRUE(hud.TimerShown());
    // The same countdown over the hero's head, 5 units above it.
    UIForceFieldTimer* head = hero->getComponent<UIForceFieldTimer>();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->IsShown());
    std::vector<engine::WorldUiItem> items;
    head->appendWorldUi(items);
    ASSERT_EQ(items.size(), 2u) << "its bar and its seconds";
    EXPECT_NEAR(items[0].worldPosition.y, hero->transform().position().y + 5.0f, 1e-4f);
    // A little time has already gone from the bar, yet the number still reads 5, so the seconds
    // are not cut down to 4 as soon as counting begins.
    EXPECT_GT(items[0].fill, 0.9f);  // counting since the field stood, a moment ago
    EXPECT_EQ(items[1].text, "5");
    // Had this call started the countdown afresh, more than 4.1 s would be left a second later and
    // the check below would fail.
    player()->ShowForceField();  // again while up: the countdown goes on
    runSeconds(1.0f);
    const float left = player()->CurrentForceFieldTime();
    EXPECT_NEAR(left, duration - 1.0f, 0.1f);
    const float shownBefore = head->Value();
    // A hit costs the field 3 seconds but takes only 2 off the number over the head. From about 4
    // s the field is left with about 1, which the 1.5 s of waiting below outlast.
    player()->ApplyForceFieldPenalty();
    EXPECT_FLOAT_EQ(player()->CurrentForceFieldTime(), left - 3.0f);
    EXPECT_FLOAT_EQ(head->Value(), shownBefore - 2.0f) << "the timer shows a hit as 2 seconds";
    EXPECT_TRUE(head->IsFlashing()) << "a hit flashes the number red";
    runSeconds(0.15f);
    EXPECT_GT(head->TextScale(), 1.25f) << "and pops it to 1.3";
    runSeconds(0.2f);
    EXPECT_FALSE(head->IsFlashing());
    EXPECT_FLOAT_EQ(head->TextScale(), 1.0f);
    runSeconds(1.15f);
    EXPECT_FALSE(player()->IsForceFieldActive());
    EXPECT_FALSE(hud.TimerShown());
    EXPECT_FALSE(head->IsShown()) << "gone with the field";
    // The field stops being active before its fall is played, so the visible object gets time to
    // go before it is checked.
    runSeconds(0.5f);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(health()->damageCoroutine.running()) << "toxic damage once the field is gone";
}

// A rise, a fall and a countdown can each be cut off by the next call. Whatever was cut off must
// not finish later and undo the last order, so the state is read only after things have settled.
TEST_F(HeroFieldTest, QuickCrossingsInAndOutLeaveNoFieldUpAndNoFrozenTimer) {
    struct Case {
        const char* name;
        float showFor;  // seconds between show and hide
        float hideFor;  // seconds between hide and the second show (< 0: none)
        bool upAtEnd;
    };
    // The field is still rising at 0.1 s and up by 0.5 s. The fourth case shows it again 0.1 s
    // into the fall, the fifth after a rise of 0.1 s and a fall of 0.05 s.
    const Case cases[] = {
        {"out in the same frame", 0.0f, -1.0f, false},
        {"out within the rise", 0.1f, -1.0f, false},
        {"out after the rise", 0.5f, -1.0f, false},
        {"out and back in within the fall", 0.5f, 0.1f, true},
        {"in, out and in within the rise", 0.1f, 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnHero();
        player()->ShowForceField();
        // With 0 no frame runs, so show and hide fall into the same one.
        if (c.showFor > 0.0f) runSeconds(c.showFor);
        player()->HideForceField();
        if (c.hideFor >= 0.0f) {
            runSeconds(c.hideFor);
            player()->ShowForceField();
        }
        runSeconds(1.0f);
        EXPECT_EQ(player()->IsForceFieldActive(), c.upAtEnd);
        EXPECT_EQ(shown(), c.upAtEnd);
        EXPECT_FLOAT_EQ(fresnel(), c.upAtEnd ? Player::kFresnelUp : 0.0f);
        if (c.upAtEnd) {
            // A field can look up while its countdown stands still, so the time is read twice, 0.5
            // s apart.
            const float t = player()->CurrentForceFieldTime();
            runSeconds(0.5f);
            EXPECT_NEAR(player()->CurrentForceFieldTime(), t - 0.5f, 0.02f) << "the timer runs";
        }
        // Each case needs a fresh hero; the step lets the engine finish with the old one before
        // the next is spawned.
        eng->destroy(*hero);
        eng->step();
    }
}

TEST_F(HeroFieldTest, HidingAFieldThatIsDownDoesNothing) {
    spawnHero();
    HeroHud& hud = eng->createObject("HUD").addComponent<HeroHud>();
    // Brings the timer up without any field, so a hide that wrongly acted on the HUD would be
    // seen.
    hud.SetForceFieldTimerMaxValue(3.0f);
    player()->HideForceField();
    EXPECT_TRUE(hud.TimerShown()) << "no sound, no change to the timer";
}

// ---- items ----

class ItemTest : public HeroTest {
protected:
    // Puts an item into the world from its template, which must carry an Item component. With
    // stays set it lies there until collected; otherwise it counts as an enemy's drop and goes
    // after its time. The returned reference can still be read after a pick-up, as the tests do,
    // because the object is switched off and not destroyed.
    Item& lying(const char* templateId, glm::vec3 at, bool stays) {
        engine::GameObject& o = engine::templates().instantiate(templateId, nullptr, at, glm::quat(1, 0, 0, 0));
        Item& item = *o.getComponent<Item>();
        if (stays) {
            item.OnSpawnedFromTutorial();
        } else {
            item.OnItemDroppedByEnemy();
        }
        return item;
    }
};

TEST_F(ItemTest, TouchedItemsAreCreditedOnceCoinsAsCoinsTokensWhenTheyLand) {
    spawnHero();
    Item& coin = lying("Coin", {0.5f, 0.0f, 0.0f}, false);
    Item& token = lying("RadiationToken", {-0.5f, 0.0f, 0.0f}, false);
    int landed = 0;
    // Counts notices for both items, so the single one expected at the end also shows that the
    // coin raises none here.
    Player::OnItemCollected.add([&](ITEM_TYPE) { ++landed; });
    eng->runFrames(2);  // both touch the hero (several of its colliders at once)
    EXPECT_EQ(gm->coins, coin.PerItemValue());
    EXPECT_EQ(gm->tokens, token.PerItemValue()) << "carried at the pick-up";
    EXPECT_EQ(landed, 0);
    runSeconds(1.0f);
    EXPECT_EQ(landed, 1) << "the token's notice comes when it lands";
    // Read again a second later: the hero's several colliders must not have credited the same coin
    // twice.
    EXPECT_EQ(gm->coins, coin.PerItemValue());
    EXPECT_FALSE(coin.gameObject().activeSelf());
}

TEST_F(ItemTest, UncollectedItemsGoAfterTwentySecondsPlacedOnesStayAndAnAreaOpeningSweepsThemIn) {
    // The hero stands 50 units off, so neither item can be collected by touch while the time runs.
    spawnHero({50.0f, 0.0f, 0.0f});
    Item& dropped = lying("RadiationToken", {0.0f, 0.0f, 0.0f}, false);
    Item& placed = lying("RadiationToken", {5.0f, 0.0f, 0.0f}, true);
    // The two waits put checks at 19.5 s and 20.5 s, on either side of the 20 s limit.
    runSeconds(19.5f);
    EXPECT_TRUE(dropped.gameObject().activeSelf());
    runSeconds(1.0f);
    EXPECT_FALSE(dropped.gameObject().activeSelf());
    EXPECT_TRUE(placed.gameObject().activeSelf());
    // An item that runs out of time disappears without being credited.
    EXPECT_EQ(gm->tokens, 0);
    // The world's hero is found through the world controller.
    eng->beginBatch();
    WorldController& world = eng->createObject("World").addComponent<WorldController>();
    eng->endBatch();
    world.player = *hero;
    // The placed token lies 45 units from the hero and still reaches it within the second. The
    // count then equals one token's value, so the expired one is not swept in as well.
    AreaController::OnRadiationTokenRemains.raise();
    runSeconds(1.0f);
    EXPECT_EQ(gm->tokens, placed.PerItemValue());
    EXPECT_FALSE(placed.gameObject().activeSelf());
}

}  // namespace
}  // namespace herotest
