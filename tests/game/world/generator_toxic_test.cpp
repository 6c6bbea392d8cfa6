// Generators and toxic borders: which side of a border a point is on, the
// safe dome growing until it reaches a hero standing near the generator,
// taking it down, and an open generator restored without its first-opening
// show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/rotation.h"
#include "game/world/generator.h"
#include "game/world/toxic_area.h"
#include "world_test_support.h"

namespace {

using worldtest::WorldTest;

// The border pad at (0, 0, 10); its yaw turns the forward axis (into the area).
struct SideCase {
    const char* name;
    float yaw;
    glm::vec3 point;
    ToxicBorderSide side;
};

class ToxicBorder : public WorldTest {};

TEST_F(ToxicBorder, SideFollowsTheForwardAxisOfThePad) {
    // The side is the sign of the point's offset from the pad, measured along the forward axis. A
    // yaw of 90 turns that axis from +z to +x, so (0, 0, 40) is 30 away in z but 0 along the axis
    // and lies on the border. At 45 degrees the offset (1, 0, 1) gives about 1.41 and is inside,
    // while (1, 0, -1) cancels to 0. The border is therefore an endless line, not limited to the
    // pad's own width.
    const SideCase cases[] = {
        {"ahead of an unturned pad", 0.0f, {0, 0, 12}, ToxicBorderSide::Inside},
        {"behind an unturned pad", 0.0f, {0, 0, 8}, ToxicBorderSide::Outside},
        {"along the border line", 0.0f, {25, 3, 10}, ToxicBorderSide::OnBorder},
        {"pad turned to +x, point at +x", 90.0f, {1, 0, 10}, ToxicBorderSide::Inside},
        {"pad turned to +x, point at -x", 90.0f, {-1, 0, 10}, ToxicBorderSide::Outside},
        {"pad turned to +x, point far along z", 90.0f, {0, 0, 40}, ToxicBorderSide::OnBorder},
        {"pad turned round, point beyond it", 180.0f, {0, 0, 12}, ToxicBorderSide::Outside},
        {"pad turned round, point before it", 180.0f, {0, 0, 8}, ToxicBorderSide::Inside},
        {"diagonal pad", 45.0f, {1, 0, 11}, ToxicBorderSide::Inside},
        {"diagonal pad, across the line", 45.0f, {1, 0, 9}, ToxicBorderSide::OnBorder},
    };
    engine::GameObject& areaObject = eng->createObject("area");
    Area& area = areaObject.addComponent<Area>();
    engine::GameObject& padObject = eng->createObject("toxic-border", &areaObject);
    ToxicArea& border = padObject.addComponent<ToxicArea>();
    // The border keeps no toxic flag of its own in this test: switching the flag on the area
    // changes its answers.
    border.parentArea = &area;
    padObject.transform().setPosition({0, 0, 10});
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        padObject.transform().setRotation(engine::eulerDegrees(0.0f, c.yaw, 0.0f));
        EXPECT_EQ(border.SideOf(c.point), c.side);
        // Leaving the pad counts as entering the area only on the inside. A point exactly on the
        // line does not count.
        EXPECT_EQ(border.EntersAreaOnExitAt(c.point), c.side == ToxicBorderSide::Inside);
        area.SetIsAreaToxic(true);
        // Both conditions are needed, a toxic area and a point on its inside, so a point on the
        // line is not toxic even while the area is.
        EXPECT_EQ(border.IsToxicAt(c.point), c.side == ToxicBorderSide::Inside);
        area.SetIsAreaToxic(false);
        EXPECT_FALSE(border.IsToxicAt(c.point)) << "a cleared area is never toxic";
    }
    EXPECT_EQ(border.GetParentArea(), &area);
    EXPECT_EQ(border.GetBuildingAreaType(), BUILDING_AREA_TYPE::TOXIC_AREA);
}

// Records the hero's trigger contacts with domes.
class DomeContacts : public engine::ComponentOf<DomeContacts> {
public:
    // One entry for each enter contact, holding the dome's scale at that moment, so the list gives
    // both the number of contacts and how far the dome had grown.
    std::vector<float> enteredAtScale;
    int exits = 0;
    // The callbacks receive only the collider they met, so the scale has to be asked of the
    // generator.
    engine::Handle<Generator> generator;
    void onTriggerEnter(engine::Collider& other) override {
        if (other.gameObject().compareTag(kGeneratorForceFieldTag)) enteredAtScale.push_back(generator->DomeScale());
    }
    void onTriggerExit(engine::Collider& other) override {
        if (other.gameObject().compareTag(kGeneratorForceFieldTag)) ++exits;
    }
};

class GeneratorDome : public WorldTest {
protected:
    static constexpr float kHeroDistance = 6.0f;
    static constexpr float kHeroRadius = 0.5f;

    // Sets generator, contacts and world afresh on every call, so it can run again after a process
    // restart. The building id stays 7, which lets the second scene find the entry saved by the
    // first.
    void buildScene(BUILDING_UNLOCK_STATE authored = BUILDING_UNLOCK_STATE::LOCKED) {
        eng->addSystem(std::make_unique<engine::PhysicsSystem>());
        // The objects point at one another (pad, contacts and world all refer to the generator),
        // so the batch stays open until every link is set.
        eng->beginBatch();
        engine::GameObject& generatorObject = eng->createObject("generator");
        generator = &generatorObject.addComponent<Generator>();
        generator->setStartOrder(-10);
        generator->buildingData.buildingId = 7;
        generator->buildingData.buildingType = BUILDING_TYPE::GENERATOR;
        generator->buildingData.currentState = authored;
        generator->buildingData.unlockItemsAmount = {{ITEM_TYPE::COIN, 50}};
        generator->isBuildingUnlockable = true;
        engine::GameObject& padObject = eng->createObject("unlock-pad", &generatorObject);
        BuildingArea& pad = padObject.addComponent<BuildingArea>();
        pad.areaType = BUILDING_AREA_TYPE::UNLOCK_AREA;
        pad.parentBuilding = generator;
        generator->allBuildingArea.emplace_back(&pad);
        engine::GameObject& dome = eng->createObject("dome", &generatorObject);
        dome.setTag(kGeneratorForceFieldTag);
        // The dome starts at scale 0, so it cannot touch the hero before it has grown.
        dome.transform().setLocalScale(glm::vec3(0.0f));
        // A radius of 0.5 on a scaled object makes the dome's radius in the world half its scale.
        auto& trigger = dome.addComponent<engine::SphereCollider>(0.5f);
        trigger.setTrigger(true);
        generator->forceField = dome;
        generator->forceFieldCollider = &trigger;
        generator->electricity = eng->createObject("sparks", &generatorObject);
        generator->electricity->setActive(false);

        engine::GameObject& heroObject = eng->createObject("hero");
        heroObject.setTag("Player");
        heroObject.transform().setPosition({kHeroDistance, 0.0f, 0.0f});
        heroObject.addComponent<engine::SphereCollider>(kHeroRadius);
        // There is no ground in this scene. Without gravity the hero stays at its height and its
        // distance of 6 holds for the whole test.
        heroObject.addComponent<engine::Rigidbody>().setUseGravity(false);
        contacts = &heroObject.addComponent<DomeContacts>();
        contacts->generator = generator;

        engine::GameObject& worldObject = eng->createObject("world-controller");
        world = &worldObject.addComponent<WorldController>();
        world->allBuildings.emplace_back(generator);
        eng->endBatch();
        eng->runFrames(2);
    }
    glm::vec3 heroPosition() const { return contacts->transform().position(); }

    Generator* generator = nullptr;
    DomeContacts* contacts = nullptr;
};

TEST_F(GeneratorDome, GrowsIntoTheHeroAfterTheFirstOpeningAndComesDownAgain) {
    buildScene();
    EXPECT_EQ(generator->emissionColor, generator->emissionColorLocked);
    // Pays the whole cost of 50 at once, so this single call opens the generator and starts the
    // show that the waits below follow.
    generator->OnBuildingUnlockAmountPay(ITEM_TYPE::COIN, 50);
    ASSERT_EQ(generator->GetBuildingUnlockState(), BUILDING_UNLOCK_STATE::OPEN);
    EXPECT_FALSE(generator->GetBuildingUnlockArea()->gameObject().activeSelf());

    runSeconds(1.0f);  // the emission has faded to the open colour; the dome waits for 1.1 s
    EXPECT_EQ(generator->emissionColor, generator->emissionColorOpen);
    EXPECT_TRUE(generator->electricity->activeSelf()) << "sparks start when the emission has faded in";
    EXPECT_EQ(generator->DomeScale(), 0.0f);
    EXPECT_TRUE(contacts->enteredAtScale.empty());

    // Together with the 1.0 s above this makes 3.3 s, which leaves 0.2 s to spare over the 3.1 s
    // of wait and rise.
    runSeconds(2.3f);  // 1.1 s wait + 2 s rise
    EXPECT_FLOAT_EQ(generator->DomeScale(), generator->forceFieldMaxScale);
    ASSERT_EQ(contacts->enteredAtScale.size(), 1u) << "one enter, while the dome grew";
    // The dome's radius is half its scale: it met the hero's sphere on the way up.
    const float reachAtEnter = 0.5f * contacts->enteredAtScale[0] + kHeroRadius;
    // The spheres can only touch from scale 11 on: half of it is 5.5, and the hero's radius of 0.5
    // closes the distance of 6. The next check asks for a scale below the maximum, which rules out
    // a dome that appeared at full size in one step.
    EXPECT_GE(reachAtEnter, kHeroDistance);
    EXPECT_LT(contacts->enteredAtScale[0], generator->forceFieldMaxScale);
    EXPECT_TRUE(generator->IsInsideSafeDome(heroPosition()));
    EXPECT_FALSE(generator->IsInsideSafeDome({40.0f, 0.0f, 0.0f}));

    generator->HideForceField();
    EXPECT_FALSE(generator->IsInsideSafeDome(heroPosition())) << "the trigger goes off at once";
    // The check above ran before any frame did, so protection ends before the shrinking. This time
    // is for the visible part, which ends with the object switched off and the scale at 0.
    runSeconds(0.6f);
    EXPECT_FALSE(generator->forceField->activeSelf());
    EXPECT_EQ(generator->DomeScale(), 0.0f);
}

TEST_F(GeneratorDome, RestoredOpenShowsTheOpenLookAtOnceAndRaisesTheDomeOnlyInALockedArea) {
    buildScene();
    generator->OnBuildingUnlockAmountPay(ITEM_TYPE::COIN, 50);
    // Longer than the 3.1 s of the first show, so the process stops with the dome already up.
    runSeconds(4.0f);
    stopProcess();
    startProcess();
    // The generator is authored LOCKED again here, so the OPEN state below can only come from the
    // saved table.
    buildScene();  // the same scene on the saved building file
    EXPECT_EQ(generator->GetBuildingUnlockState(), BUILDING_UNLOCK_STATE::OPEN);
    EXPECT_EQ(generator->emissionColor, generator->emissionColorOpen) << "no fade when restored";
    // Longer than the wait and rise of a first opening, so a show started by mistake would be
    // visible by now.
    runSeconds(3.5f);
    EXPECT_EQ(generator->DomeScale(), 0.0f) << "no first rise on a restore";

    generator->OnInsideLockedArea();  // what a still-locked area tells its generators
    // This rise takes no more than 0.55 s and has no 1.1 s wait before it, unlike the one after a
    // first opening.
    runSeconds(0.55f);
    EXPECT_FLOAT_EQ(generator->DomeScale(), generator->forceFieldMaxScale);
    EXPECT_TRUE(generator->IsInsideSafeDome(heroPosition()));
}

TEST_F(GeneratorDome, LockedGeneratorInALockedAreaKeepsItsDomeDown) {
    buildScene();
    generator->OnInsideLockedArea();
    // Nearly twice the time in which an open generator raises its dome after the same call, so a
    // scale of 0 means that the call was ignored and not that the dome is late.
    runSeconds(1.0f);
    EXPECT_EQ(generator->DomeScale(), 0.0f);
    EXPECT_FALSE(generator->IsInsideSafeDome(heroPosition()));
}

}  // namespace
