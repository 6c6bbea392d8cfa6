// World 1 as a player meets it, loaded from its file: a body tagged as the
// hero walks (through the character mover and the physics step) onto each
// kind of pad and runs its hooks, ring and label included; a won zone comes
// back conquered after a restart and stays so however the areas are shown;
// and no body leaves the valley or passes a closed gate.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/preferences.h"
#include "engine/spline_track_component.h"
#include "game/core/links/game_manager_link.h"
#include "game/world/building_area.h"
#include "game/world/enemy_base_site.h"
#include "game/core/kdr_utility.h"
#include "game/world/pad_visuals.h"
#include "game/world/toxic_area.h"
#include "world1_fixture.h"

namespace {

using worldtest::World1Scene;

// A body tagged "Player" (a solid capsule) that walks towards a goal each
// physics step through its character mover, and plays the hero's side of
// the pad protocol: on an unlock or attack pad it starts the pad's wait.
class TestHero : public engine::ComponentOf<TestHero> {
public:
    std::optional<glm::vec3> goal;
    float speed = 5.0f;
    std::vector<BUILDING_AREA_TYPE> waitsEnded;

    void fixedUpdate() override {
        if (!goal) return;
        glm::vec3 to = *goal - transform().position();
        to.y = 0.0f;
        const float step = speed * engine().time().fixedDeltaTime();
        if (glm::length(to) <= step) {
            if (auto* mover = gameObject().getComponent<engine::CharacterMover>()) mover->move(to);
            goal.reset();
            return;
        }
        gameObject().getComponent<engine::CharacterMover>()->move(glm::normalize(to) * step);
    }
    void onTriggerEnter(engine::Collider& other) override {
        BuildingArea* pad = other.gameObject().getComponent<BuildingArea>();
        if (!pad || (pad->areaType != BUILDING_AREA_TYPE::UNLOCK_AREA && pad->areaType != BUILDING_AREA_TYPE::ATTACK_AREA))
            return;
        const BUILDING_AREA_TYPE kind = pad->areaType;
        pad->StartWaitTimer([this, kind] { waitsEnded.push_back(kind); });
    }
};

class World1Play : public World1Scene {
protected:
    engine::GameObject& spawnHero(glm::vec3 at) {
        engine::GameObject& hero = eng->createObject("TestHero");
        hero.setTag(kPlayerTag);
        hero.transform().setPosition(at);
        hero.addComponent<engine::CapsuleCollider>(0.5f, 2.0f, 1, glm::vec3(0, 1, 0));
        hero.addComponent<engine::CharacterMover>();
        walker = &hero.addComponent<TestHero>();
        return hero;
    }
    // Walks to the goal, then stays for `extraSeconds`.
    void walkTo(glm::vec3 goal, float extraSeconds = 0.2f) {
        walker->goal = goal;
        for (int frame = 0; frame < 60 * 30 && walker->goal; ++frame) eng->runFrames(1);
        eng->runFrames(static_cast<int>(std::ceil(extraSeconds * 60.0f)));
    }
    glm::vec3 heroAt() const { return walker->transform().position(); }
    BuildingArea& attackPadOf(int area) const { return *controller->GetArea(area)->GetAttackArea(); }
    BuildingArea& unlockPadOf(int area) const { return *generatorOf(area).GetBuildingUnlockArea(); }

    TestHero* walker = nullptr;
};

TEST_F(World1Play, AHeroBodyOnEachKindOfPadRunsItsHooksRingAndLabel) {
    load();
    spawnHero(controller->GetArea(0)->SpawnPosition());

    // The attack pad: on it, the ring fills for its wait; then the fight
    // starts, the pad is spent and the gate in front of zone 1 opens.
    BuildingArea& attack = attackPadOf(1);
    walkTo(attack.transform().position(), 0.0f);
    EXPECT_TRUE(attack.IsPlayerOnPad());
    ASSERT_NE(attack.waitTimeSlider.get(), nullptr);
    const float filled = attack.waitTimeSlider->fillAmount;
    EXPECT_GT(filled, 0.0f);
    EXPECT_LT(filled, 1.0f);
    eng->runFrames(6);
    EXPECT_NEAR(attack.waitTimeSlider->fillAmount, filled + 0.1f / attack.waitTime, 1e-3f) << "filling with the clock";
    eng->runFrames(90);
    EXPECT_EQ(walker->waitsEnded, std::vector<BUILDING_AREA_TYPE>{BUILDING_AREA_TYPE::ATTACK_AREA});
    EXPECT_EQ(attack.waitTimeSlider->fillAmount, 0.0f);
    EXPECT_FALSE(attack.IsSwitchedOn());
    EXPECT_FALSE(attack.gameObject().activeSelf()) << "shrunk away";
    eng->runFrames(60);  // its three beams go off one by one
    EXPECT_FALSE(controller->GetArea(0)->laserBlocker.get()->activeSelf()) << "the gate opened for the fight";

    // The toxic border: on it while crossing, off once through.
    BuildingArea& border = *controller->GetArea(1)->GetToxicArea();
    walkTo(border.transform().position(), 0.0f);
    EXPECT_TRUE(border.IsPlayerOnPad()) << "the open gate let the hero through to the border";
    walkTo(controller->GetArea(1)->SpawnPosition());
    EXPECT_FALSE(border.IsPlayerOnPad());

    // The generator's unlock pad: its label shows the price still to pay,
    // its ring fills and the wait ends once.
    BuildingArea& unlock = unlockPadOf(1);
    ASSERT_FALSE(unlock.areaTextsByItems.empty());
    const AreaTextsByItem& label = unlock.areaTextsByItems.front();
    ASSERT_NE(label.amountText.get(), nullptr);
    const auto pending = generatorOf(1).GetPendingUnlockAmount();
    EXPECT_EQ(label.amountText->text, KDRUtility::FormatNumber(*pending.find(label.itemType)));
    walkTo(unlock.transform().position(), 0.0f);
    EXPECT_TRUE(unlock.IsPlayerOnPad());
    eng->runFrames(10);
    EXPECT_GT(unlock.waitTimeSlider->fillAmount, 0.0f);
    eng->runFrames(static_cast<int>(unlock.waitTime * 60.0f));
    EXPECT_EQ(walker->waitsEnded.back(), BUILDING_AREA_TYPE::UNLOCK_AREA);
    walkTo(controller->GetArea(1)->SpawnPosition());
    EXPECT_FALSE(unlock.IsPlayerOnPad());
}

TEST_F(World1Play, AClosedGateHoldsTheHeroUntilItsFightOpensIt) {
    load();
    engine::GameObject& hero = spawnHero(controller->GetArea(0)->SpawnPosition());
    const engine::GameObject& gate = *controller->GetArea(0)->laserBlocker.get();
    const float gateNear = gate.transform().position().z - 0.5f;
    // Beyond it, well clear of zone 1's attack pad (which would open it).
    const glm::vec3 beyond = gate.transform().position() + glm::vec3(-8, 0, 6);
    walkTo(beyond);
    EXPECT_LT(hero.transform().position().z, gateNear) << "held in front of the beams";
    controller->OnAttackStarted();
    walker->goal = beyond;
    eng->runFrames(36);  // two of its three beams off, pressing on: still closed
    EXPECT_LT(hero.transform().position().z, gateNear);
    walkTo(beyond);
    EXPECT_GT(hero.transform().position().z, gateNear + 5.0f) << "through once the last beam is off";
}

// Every building state of a restarted world, however the areas are shown.
TEST_F(World1Play, AWonZoneComesBackConqueredAndShowingAreasNeverRevivesWhatIsDown) {
    load();
    Generator& opened = generatorOf(1);
    for (const RequiredItem& item : opened.GetBuildingData().unlockItemsAmount)
        opened.OnBuildingUnlockAmountPay(item.itemType, item.itemAmount);
    generatorOf(2).OnBuildingUnlockAmountPay(ITEM_TYPE::COIN, 10);
    // Zone 1 is fought and won: its gate opens, its base falls.
    controller->OnAttackStarted();
    Area& zone1 = *controller->GetArea(1);
    for (const auto& b : std::vector(zone1.EnemyBases())) {
        auto* base = dynamic_cast<EnemyBaseSite*>(b.get());
        base->destroyed = true;
        zone1.OnEnemyBaseDestroyedBehavior(base->GetBuildingId());
    }
    eng->runFrames(60);
    ASSERT_EQ(controller->lastUnlockedAreaId, 1);

    stopProcess();
    startProcess();
    load();
    eng->runFrames(60);  // the restored gates finish opening
    ASSERT_NE(GameManagerLink::Get(), nullptr);
    EXPECT_EQ(GameManagerLink::Get()->GetPlayerData().currentAreaId, 2) << "the player record came back";
    Area& won = *controller->GetArea(1);
    EXPECT_TRUE(won.IsUnlocked());
    EXPECT_FALSE(won.IsAreaToxic());
    EXPECT_EQ(controller->GetCurrentLockArea(), controller->GetArea(2));

    std::vector<engine::GameObject*> fallenBases;
    for (const auto& b : won.removedEnemyBases)
        fallenBases.push_back(&dynamic_cast<engine::Component*>(b.get())->gameObject());
    ASSERT_FALSE(fallenBases.empty());
    const auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        for (const engine::GameObject* base : fallenBases) {
            EXPECT_FALSE(base->activeSelf()) << base->name() << " stays down";
            for (const engine::GameObject* dressing : base->children())
                EXPECT_FALSE(dressing->activeInHierarchy()) << "toxic dressing " << dressing->name() << " gone";
        }
        EXPECT_FALSE(controller->GetArea(0)->laserBlocker.get()->activeSelf()) << "the opened gate stays open";
        EXPECT_FALSE(attackPadOf(1).gameObject().activeSelf()) << "the spent attack pad stays hidden";
        EXPECT_TRUE(attackPadOf(2).gameObject().activeSelf()) << "the next fight's pad is there";
        if (controller->GetArea(1)->gameObject().child(0)->activeSelf()) {
            EXPECT_TRUE(controller->GetArea(1)->laserBlocker.get()->activeSelf())
                << "the won zone's own gate waits for the next fight";
        }
        for (int a = 3; a <= 5; ++a) EXPECT_FALSE(attackPadOf(a).gameObject().activeSelf()) << "attack pad " << a;
        for (int a = 2; a <= 5; ++a) {
            const bool shown = controller->GetArea(a)->gameObject().child(0)->activeSelf();
            for (const auto& b : controller->GetArea(a)->EnemyBases())
                EXPECT_EQ(dynamic_cast<engine::Component*>(b.get())->gameObject().activeSelf(), shown)
                    << "a standing base of zone " << a << " is there whenever its zone is";
        }
        EXPECT_TRUE(generatorOf(1).IsBuildingOpen());
        EXPECT_FALSE(generatorOf(1).GetBuildingUnlockArea()->gameObject().activeInHierarchy());
        EXPECT_EQ(generatorOf(2).GetBuildingUnlockState(), BUILDING_UNLOCK_STATE::LOCKED);
        EXPECT_EQ(generatorOf(2).paidUnlockAmount, 10);
        EXPECT_EQ(generatorOf(3).paidUnlockAmount, 0);
    };
    check("after the restart");
    // The payload waits at the won zone's stop: normalised time = position / duration.
    const auto* payload = eng->findFirstActive<engine::SplineTrackComponent>();
    ASSERT_NE(payload, nullptr);
    EXPECT_NEAR(payload->animation.normalizedTime(), won.SplineValue() / payload->animation.duration(), 1e-5f);
    const glm::vec3 stop = payload->transform().position();
    EXPECT_LT(std::abs(stop.z - won.transform().position().z), 14.0f) << "standing in zone 1";
    // Walking across the borders back and forth, and the start area shown again.
    for (const int c : {2, 1, 0, 1, 3, 2, 1, 0}) {
        controller->UpdateVisibility(c);
        eng->runFrames(2);
        check("showing around area " + std::to_string(c));
    }
}

// Driven on, the payload rides from its stop to the next one in the drive's
// time, which starts once the camera has glided onto it.
TEST_F(World1Play, ThePayloadRidesFromStopToStopByTheTrackFormula) {
    load();
    auto* payload = eng->findFirstActive<engine::SplineTrackComponent>();
    ASSERT_NE(payload, nullptr);
    EXPECT_NEAR(payload->animation.normalizedTime(), 0.0f, 1e-6f) << "a fresh world: at the start area";
    const float next = controller->GetArea(1)->SplineValue();
    controller->GetPlayerBase()->MoveToSplineValue(next);
    eng->runFrames(45 + 240);
    const float halfway = payload->animation.normalizedTime();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, next / payload->animation.duration());
    eng->runFrames(250);
    EXPECT_NEAR(payload->animation.normalizedTime(), next / payload->animation.duration(), 1e-5f);
    EXPECT_NEAR(payload->transform().position().z, controller->GetArea(1)->transform().position().z, 14.0f);
}

// Walks straight lines in 16 directions from every spawn point with the
// mover alone (the walls stand still): every end stays on the valley floor.
TEST_F(World1Play, NoBodyLeavesTheValley) {
    load();
    engine::PhysicsWorld& physics = engine::PhysicsSystem::current()->world();
    struct Rect {
        float x0, x1, z0, z1;
    };
    std::vector<Rect> floor;  // areas, the steps between them, the mother base's yard
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 c = controller->GetArea(i)->transform().position();
        floor.push_back({c.x - 14, c.x + 14, c.z - 14, c.z + 14});
        if (i < 5) {
            const glm::vec3 n = controller->GetArea(i + 1)->transform().position();
            floor.push_back({std::max(c.x, n.x) - 14, std::min(c.x, n.x) + 14, c.z + 14, n.z - 14});
        }
    }
    floor.push_back({-12, 12, 164, 188});
    const auto onFloor = [&](glm::vec3 p) {
        for (const Rect& r : floor)
            if (p.x >= r.x0 && p.x <= r.x1 && p.z >= r.z0 && p.z <= r.z1) return true;
        return false;
    };
    engine::CharacterShape shape;
    engine::CharacterMotion motion;
    const auto walkAll = [&](const std::string& when, float metres) {
        for (int i = 0; i < 6; ++i) {
            for (int d = 0; d < 16; ++d) {
                const float a = 6.2831853f * static_cast<float>(d) / 16.0f;
                const glm::vec3 step = glm::vec3(std::cos(a), 0, std::sin(a)) * 0.1f;
                glm::vec3 feet = controller->GetArea(i)->SpawnPosition();
                for (int k = 0; k < static_cast<int>(metres * 10.0f); ++k) feet = motion.move(physics, feet, step, shape).position;
                EXPECT_TRUE(onFloor(feet)) << when << ": from spawn " << i << " heading " << d << " ended at " << feet.x
                                           << ", " << feet.z;
            }
        }
    };
    walkAll("gates closed", 40.0f);
    for (const auto& a : controller->allAreas) a->HideWalls();
    eng->runFrames(1);
    walkAll("every gate open", 120.0f);
}

}  // namespace
