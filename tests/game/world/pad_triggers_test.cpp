// The physics step tells the pads of the hero: a pad sees one hero however
// many colliders it carries (and forgets one that stopped taking part
// without an exit), and a drop trigger hands droppers holding its kind of
// item on to them, on the body they ride on too.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/static_reset.h"
#include "game/core/links/hero_links.h"
#include "game/world/building_area.h"
#include "game/world/drop_area_trigger.h"

namespace {

// Moves objects on and off trigger boxes and lets real physics steps raise the contacts, instead
// of calling the pads directly. The box under test stays at x = 0, and a visitor is off it at x =
// 10. One test reads the pad's own state and its border's scale; the other counts the calls that
// reach this fake dropper, whose held item can be changed between visits.
class FakeDropper : public engine::ComponentOf<FakeDropper>, public ItemDropperLink {
public:
    ITEM_TYPE holds = ITEM_TYPE::COIN;
    int entered = 0, left = 0;
    bool HoldsItemOf(ITEM_TYPE t) const override { return t == holds; }
    void OnDropAreaEntered(DropZoneLink&) override { ++entered; }
    void OnDropAreaExit(DropZoneLink&) override { ++left; }
};

class PadTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
        eng->addSystem(std::make_unique<engine::PhysicsSystem>());
    }
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
    }
    // Jumps straight to x, with y and z at zero. Contacts are found only when physics steps, so
    // the frames must run before a test reads the result.
    void place(engine::GameObject& o, float x) {
        o.transform().setPosition({x, 0, 0});
        eng->runFrames(3);  // at least one physics step
    }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(PadTriggers, APadSeesOneHeroWhateverItCarries) {
    engine::GameObject& padObject = eng->createObject("Pad");
    padObject.addComponent<engine::BoxCollider>(glm::vec3(4, 2, 4)).setTrigger(true);
    BuildingArea& pad = padObject.addComponent<BuildingArea>();
    engine::GameObject& border = eng->createObject("Border", &padObject);
    pad.areaBorder = border;

    engine::GameObject& hero = eng->createObject("Hero");
    hero.setTag(kPlayerTag);
    auto& body = hero.addComponent<engine::CapsuleCollider>(0.5f, 2.0f);
    // Gives the hero a second tagged collider on a child object, so a single arrival touches the
    // pad twice.
    engine::GameObject& reach = eng->createObject("Interaction", &hero);
    auto& trigger = reach.addComponent<engine::SphereCollider>(1.0f);
    trigger.setTrigger(true);
    // Without gravity the body stays level with the pad during the long frame runs.
    reach.addComponent<engine::Rigidbody>().setUseGravity(false);
    reach.setTag(kPlayerTag);
    engine::GameObject& stranger = eng->createObject("Stranger");
    stranger.addComponent<engine::SphereCollider>(0.5f);
    place(hero, 10);
    place(stranger, 0);
    EXPECT_FALSE(pad.IsPlayerOnPad()) << "an untagged body is nobody";

    place(hero, 0);
    EXPECT_TRUE(pad.IsPlayerOnPad());
    eng->runFrames(30);
    EXPECT_NEAR(border.transform().localScale().x, 1.2f, 1e-3f) << "the border grew once";
    body.setEnabled(false);  // ends its contact silently
    EXPECT_TRUE(pad.IsPlayerOnPad()) << "the interaction trigger is still on";
    // Only the trigger can report leaving now. A bare count of enters and exits would stand at 2 -
    // 1 = 1 here and keep the hero on the pad for good.
    place(hero, 10);
    EXPECT_FALSE(pad.IsPlayerOnPad());
    eng->runFrames(30);
    EXPECT_NEAR(border.transform().localScale().x, 1.0f, 1e-3f);
    // Swapped while the hero is away, so the next visit is made by the capsule alone.
    trigger.setEnabled(false);
    body.setEnabled(true);
    place(hero, 0);
    EXPECT_TRUE(pad.IsPlayerOnPad()) << "a collider dropped silently does not count against the next visit";
}

TEST_F(PadTriggers, ADropTriggerPassesOnDroppersHoldingItsItem) {
    engine::GameObject& zone = eng->createObject("DropZone");
    zone.addComponent<engine::BoxCollider>(glm::vec3(3, 2, 3)).setTrigger(true);
    DropAreaTrigger& drop = zone.addComponent<DropAreaTrigger>();
    drop.requiredSource = ITEM_TYPE::RADIATION_TOKEN;

    engine::GameObject& carrier = eng->createObject("Carrier");
    carrier.addComponent<engine::Rigidbody>().setUseGravity(false);
    FakeDropper& dropper = carrier.addComponent<FakeDropper>();
    // The collider sits on a child while the dropper sits beside the rigidbody on the parent, so
    // the trigger has to find the dropper through the body.
    engine::GameObject& hands = eng->createObject("Hands", &carrier);
    hands.addComponent<engine::SphereCollider>(0.5f).setTrigger(true);
    place(carrier, 10);

    place(carrier, 0);  // holding coins only
    EXPECT_EQ(dropper.entered, 0);
    // The carrier must leave before its item changes, because the trigger looks at the item on
    // arrival and needs a new one.
    place(carrier, 10);
    dropper.holds = ITEM_TYPE::RADIATION_TOKEN;
    place(carrier, 0);
    EXPECT_EQ(dropper.entered, 1);
    EXPECT_TRUE(drop.hasEntered);
    place(carrier, 10);
    EXPECT_EQ(dropper.left, 1);
    EXPECT_FALSE(drop.hasEntered);
}

}  // namespace
