// World 1 from its scene file on a fresh install: the six tutorial steps as
// a new player meets them, with the real hero put on the pads (the physics
// runs their triggers), the real turret offer, base and message; the gating
// of pads by step; and the states a quit can leave behind, each played on
// after a restart to the end of its step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/preferences.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "game/combat/camera_follow.h"
#include "game/combat/item.h"
#include "game/combat/player.h"
#include "game/core/combat_events.h"
#include "game/core/game_time_scale.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/links/powerup_links.h"
#include "game/core/overlay_stack.h"
#include "game/powerups/powerup_card.h"
#include "game/screens/turret_cards.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/tutorials/fight_tutorials.h"
#include "game/tutorials/powerup_show_tutorial.h"
#include "game/tutorials/token_taking_tutorial.h"
#include "game/tutorials/turret_unlock_tutorial.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/world/enemy_base_site.h"
#include "game/world/navigation_controller.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/world1_fixture.h"

namespace {

using TM = TutorialManager;

class WorldTutorialTest : public worldtest::World1Scene {
protected:
    WorldTutorialTest() { tutorialFinished = false; }

    void loadWorld() {
        load();
        manager = TM::GetInstance();
        ASSERT_NE(manager, nullptr);
        hero = eng->findFirstActive<Player>();
        ASSERT_NE(hero, nullptr);
    }
    // A new run of the game on the same files (the scene loaded after).
    void restartProcess() {
        stopProcess();
        startProcess();
    }
    void runSeconds(float s) { eng->runFrames(static_cast<int>(s * 60.0f) + 1); }
    std::int32_t step() const { return engine::preferences().getInt(TM::kTutorialIdKey, -1); }
    void put(const glm::vec3& at) {
        hero->transform().setPosition(at);
        runSeconds(0.1f);
    }
    void awayFromPads() { put(glm::vec3(-2.0f, 0.0f, -8.0f)); }
    TurretUnlockController& campPad(std::int32_t padId) {
        std::vector<TurretUnlockController*> pads;
        controller->GetArea(0)->gameObject().getComponentsInChildren<TurretUnlockController>(pads, true);
        for (TurretUnlockController* p : pads)
            if (p->turretUnlockAreaData.id == padId) return *p;
        throw std::logic_error("no such camp pad");
    }
    TurretUnlockPopup& offer() { return *eng->findFirstActive<TurretUnlockPopup>(); }
    std::vector<Item*> tutorialTokens() {
        std::vector<Item*> items, out;
        eng->findAllActive<Item>(items);
        for (Item* i : items)
            if (i->itemType == ITEM_TYPE::RADIATION_TOKEN && i->perItemValue == TokenTakingTutorial::kTokenValue) out.push_back(i);
        return out;
    }
    // Hands `n` of the tutorial's tokens to the hero the way touching them
    // does (they jump into it and count when they land).
    void collectTokens(std::size_t n) {
        std::vector<Item*> tokens = tutorialTokens();
        for (std::size_t i = 0; i < n && i < tokens.size(); ++i) {
            tokens[i]->canCollect = false;
            hero->DropItemCollect(*tokens[i], tokens[i]->perItemValue);
        }
        runSeconds(1.5f);
    }
    std::int32_t tokensLeft() {
        const TokenTakingTutorial& t = *eng->findFirstActive<TokenTakingTutorial>();
        return t.placedTokenCount - t.collectedItemCount;
    }
    glm::vec3 arrowTarget() const {
        return eng->findFirstActive<NavigationController>() ? eng->findFirstActive<NavigationController>()->currentTargetPos
                                                           : glm::vec3(-999.0f);
    }
    bool arrowShown() const { return eng->findFirstActive<NavigationController>() != nullptr; }
    static float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    // Walks the first two steps: the token field, then the camp pad's free turret.
    void playTokensAndTurret() {
        runSeconds(1.0f);
        ASSERT_EQ(step(), 1);
        collectTokens(tutorialTokens().size());
        ASSERT_EQ(step(), 2);
        put(campPad(Player::unlockableTurretDuringTut).transform().position());
        runSeconds(2.5f);
        ASSERT_TRUE(offer().isOpen);
        ASSERT_TRUE(offer().turretUnlockCards.front()->OnCardPressed());
        awayFromPads();
        runSeconds(2.0f);
        ASSERT_EQ(step(), 3);
    }
    EnemyBaseSite& zoneOneBase() {
        std::vector<EnemyBaseSite*> bases;
        controller->GetArea(1)->gameObject().getComponentsInChildren<EnemyBaseSite>(bases, true);
        return *bases.front();
    }

    TutorialManager* manager = nullptr;
    Player* hero = nullptr;
};

TEST(TokenField, PlacesEveryTokenApartOnTheGroundAndAlwaysEnds) {
    struct Case {
        std::int32_t count;
        float radius;
        float objectRadius;
        std::size_t atLeast;
    };
    const Case cases[] = {
        {50, 5.0f, 0.5f, 50},     // the tutorial's own field
        {400, 1.0f, 0.5f, 400},   // far more than the radius holds: it widens
        {0, 5.0f, 0.5f, 0},
        {10, 5.0f, 0.0f, 0},      // no size to keep apart: nothing placed, no endless loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        engine::Random random(7);
        const glm::vec3 centre(4.0f, 2.0f, -1.0f);
        const std::vector<glm::vec3> spots =
            TokenTakingTutorial::PlaceTokens(centre, c.count, c.objectRadius, c.radius, c.objectRadius, random);
        EXPECT_GE(spots.size(), c.atLeast);
        EXPECT_LE(spots.size(), static_cast<std::size_t>(std::max(c.count, 0)));
        for (std::size_t i = 0; i < spots.size(); ++i) {
            EXPECT_EQ(spots[i].y, 0.0f);
            for (std::size_t j = i + 1; j < spots.size(); ++j)
                ASSERT_GE(glm::distance(spots[i], spots[j]), 2.0f * c.objectRadius - 1e-4f);
        }
    }
}

TEST_F(WorldTutorialTest, ANewPlayerIsLedFromTheTokensToTheFirstTurretAndTheAttackPad) {
    loadWorld();
    TurretUnlockController& tutorialPad = campPad(Player::unlockableTurretDuringTut);
    TurretUnlockController& otherPad = campPad(1);
    const BuildingArea& attackPad = *controller->GetArea(1)->GetAttackArea();

    // Before the token step ends no pad takes the hero.
    runSeconds(1.0f);
    EXPECT_EQ(step(), 1);
    put(tutorialPad.transform().position());
    runSeconds(2.0f);
    EXPECT_FALSE(offer().isOpen) << "no turret pad during the token step";
    put(attackPad.transform().position());
    runSeconds(4.0f);
    EXPECT_EQ(controller->GetCurrentLockArea()->ID(), 1);
    EXPECT_TRUE(attackPad.gameObject().activeSelf()) << "no fight during the token step";
    awayFromPads();

    const std::vector<Item*> tokens = tutorialTokens();
    EXPECT_EQ(eng->findFirstActive<TokenTakingTutorial>()->placedTokenCount, 50);
    EXPECT_EQ(tokensLeft(), static_cast<std::int32_t>(tokens.size())) << "those lying and those picked up on the way";
    for (Item* t : tokens) EXPECT_TRUE(t->isCollected) << "tutorial tokens never expire";
    EXPECT_TRUE(eng->findFirstActive<TokenTakingTutorial>()->arrow->activeSelf());
    runSeconds(3.0f);
    EXPECT_LT(flatDistance(arrowTarget(), glm::vec3(4.5f, 0.0f, 0.5f)), 0.01f) << "the guide arrow shows the field";

    for (int i = 0; i < 5; ++i) Player::OnItemCollected.raise(ITEM_TYPE::COIN);
    collectTokens(static_cast<std::size_t>(tokensLeft() - 1));
    EXPECT_EQ(step(), 1) << "coins do not count, 49 tokens are not all";
    EXPECT_EQ(tokensLeft(), 1);
    collectTokens(1);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(GameManagerLink::Get()->GetRadiationTokenAmount(), 50 * TokenTakingTutorial::kTokenValue);
    EXPECT_FALSE(eng->findFirstActive<TokenTakingTutorial>()->arrow->activeSelf());

    // The turret step: only the tutorial's pad takes the hero.
    runSeconds(3.0f);
    EXPECT_LT(flatDistance(arrowTarget(), tutorialPad.transform().position()), 0.01f);
    put(otherPad.transform().position());
    runSeconds(2.5f);
    EXPECT_FALSE(offer().isOpen) << "another pad stays shut during the turret step";
    put(tutorialPad.transform().position());
    runSeconds(2.5f);
    ASSERT_TRUE(offer().isOpen);
    const TurretUnlockTutorial& turretStep = *eng->findFirstActive<TurretUnlockTutorial>();
    EXPECT_TRUE(turretStep.canvas->activeSelf()) << "the finger shows over the offer";
    ASSERT_TRUE(offer().turretUnlockCards.front()->OnCardPressed());
    EXPECT_FALSE(turretStep.canvas->activeSelf());
    awayFromPads();
    EXPECT_EQ(step(), 3);
    runSeconds(3.5f);
    EXPECT_LT(flatDistance(arrowTarget(), attackPad.transform().position()), 0.01f) << "the arrow shows the attack pad";

    // The attack step ends when the hero's wait on the pad starts the fight.
    put(attackPad.transform().position());
    runSeconds(4.0f);
    EXPECT_EQ(step(), 4);
    TurretUnlockCard::OnTurretSpawned.raise();  // a later turret ends nothing
    EXPECT_EQ(step(), 4);
}

TEST_F(WorldTutorialTest, TheFirstFightShowsTheBaseThenTheGeneratorMessageWhoseTapEndsIt) {
    loadWorld();
    playTokensAndTurret();
    put(controller->GetArea(1)->GetAttackArea()->transform().position());
    runSeconds(4.0f);
    ASSERT_EQ(step(), 4);
    awayFromPads();

    EnemyBaseShowTutorial& baseStep = *eng->findFirstActive<EnemyBaseShowTutorial>();
    CombatEvents::WaveDeathCount.raise(9);
    EXPECT_FALSE(baseStep.isAlreadyStarted);
    CombatEvents::WaveDeathCount.raise(10);
    EXPECT_TRUE(baseStep.isAlreadyStarted);
    EnemyBaseSite& base = zoneOneBase();
    EXPECT_LT(flatDistance(arrowTarget(), base.transform().position()), 0.01f);
    EXPECT_TRUE(CameraFollow::GetInstance()->IsCameraFocusingOnObject());
    runSeconds(6.0f);

    // The base falls: the generator step follows, the camera goes to the
    // generator and the message opens over a slowed clock.
    base.TakeDamage(1.0e9f);
    runSeconds(0.2f);
    EXPECT_EQ(step(), 5);
    TutorialMessage& message = *eng->findFirstActive<GeneratorShowTutorial>()->generatorMessage;
    runSeconds(3.0f);
    ASSERT_TRUE(message.IsShown());
    EXPECT_TRUE(OverlayStack::IsOpen(message));
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), TutorialMessage::kSlowTimeScale);
    eng->runFrames(60 * 3);
    ASSERT_TRUE(message.AcceptsTap());
    message.button->onPointerClick(engine::PointerEvent{});
    EXPECT_EQ(step(), 6);
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), 1.0f);
    const Generator& generator = generatorOf(2);
    EXPECT_LT(flatDistance(arrowTarget(), generator.transform().position()), 0.01f);
}

TEST_F(WorldTutorialTest, TheDroneStepDimsAroundTheDroneCardAndOnlyTheDroneEndsTheTutorial) {
    // Two zones won at the drone step: the next fight starts it.
    engine::preferences().setInt(TM::kTutorialIdKey, 6);
    engine::preferences().setInt("LastUnlockedAreaID", 2);
    engine::preferences().flush();
    loadWorld();
    PowerupShowTutorial& droneStep = *eng->findFirstActive<PowerupShowTutorial>();
    PowerupCard* drone = nullptr;
    std::vector<PowerupCard*> cards;
    eng->findAllActive<PowerupCard>(cards);
    for (PowerupCard* c : cards)
        if (c->powerupType == POWERUP_TYPE::DRONE) drone = c;
    ASSERT_NE(drone, nullptr);
    runSeconds(2.0f);
    EXPECT_FALSE(drone->powerupUseButton->interactable) << "held back until its step";

    put(controller->GetCurrentLockArea()->GetAttackArea()->transform().position());
    runSeconds(4.5f);  // the pad's wait, then 2.5 s
    ASSERT_TRUE(droneStep.IsShowing());
    EXPECT_FALSE(droneStep.inputCanvas->activeSelf()) << "the stick goes away";
    EXPECT_TRUE(drone->powerupUseButton->interactable);
    EXPECT_NEAR(droneStep.darkBg->alpha(), PowerupShowTutorial::kDimOpacity, 1e-3f);

    PowerupEvents::OnPowerupUsed.raise(POWERUP_TYPE::ARTILLERY);
    PowerupEvents::OnPowerupUsed.raise(POWERUP_TYPE::FRENZY_GRANADE);
    EXPECT_EQ(step(), 6) << "other power-ups do not end it";
    for (int i = 0; i < 60 * 120 && !drone->isPowerupReadyToUse; ++i) eng->runFrames(1);
    ASSERT_TRUE(drone->isPowerupReadyToUse);
    drone->powerupUseButton->onPointerClick(engine::PointerEvent{});
    EXPECT_TRUE(manager->IsTutorialFinished());
    EXPECT_EQ(engine::preferences().getInt(TM::kTutorialFinishedKey, 0), 1);
    EXPECT_TRUE(droneStep.inputCanvas->activeSelf());
    EXPECT_FALSE(droneStep.canvas->activeSelf());
    // Later zone unlocks do not take the drone away again.
    Area::OnAreaUnlocked.raise(3);
    EXPECT_TRUE(drone->powerupUseButton->interactable);
}

// States a quit can leave: each is played on after a restart until its step
// ends, so none leaves the world waiting for what cannot come.
TEST_F(WorldTutorialTest, TurretStepResumedWithItsTurretAlreadyBuiltEndsAtOnce) {
    loadWorld();
    playTokensAndTurret();
    restartProcess();
    loadWorld();
    runSeconds(1.0f);
    EXPECT_EQ(step(), 1) << "the steps before the fight start again from the tokens";
    collectTokens(tutorialTokens().size());
    EXPECT_EQ(step(), 3) << "the pad already has its turret: the turret step does not wait";
}

TEST_F(WorldTutorialTest, GeneratorStepResumedAfterItsBaseFellStillShowsTheMessage) {
    loadWorld();
    playTokensAndTurret();
    put(controller->GetArea(1)->GetAttackArea()->transform().position());
    runSeconds(4.0f);
    awayFromPads();
    zoneOneBase().TakeDamage(1.0e9f);
    runSeconds(0.5f);
    ASSERT_EQ(step(), 5);
    runSeconds(8.0f);  // the zone is won and kept
    ASSERT_GE(engine::preferences().getInt("LastUnlockedAreaID", 0), 1);
    restartProcess();
    loadWorld();
    runSeconds(4.0f);
    TutorialMessage& message = *eng->findFirstActive<GeneratorShowTutorial>()->generatorMessage;
    EXPECT_TRUE(message.IsShown()) << "the fall that starts the step will not come again";
    // The restart below destroys the message with its world.
    const auto messageId = message.messageId;

    // Dismissed once but the step not ended (a quit between the two): the
    // message is not shown again and the step ends.
    restartProcess();
    engine::preferences().setInt(TM::MessageKey(messageId), 1);
    engine::preferences().flush();
    loadWorld();
    runSeconds(4.0f);
    EXPECT_EQ(step(), 6);
}

}  // namespace
