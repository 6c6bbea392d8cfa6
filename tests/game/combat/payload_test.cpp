// The payload from its template: the barrels' cadence and turn, its targets
// and the attack positions it hands out, damage, the caution marker,
// healing after a quiet spell, the fall (no fire, one lost screen, the bar
// put away) and the revive with the same bar.
#include <algorithm>
#include <vector>

#include "engine/path_component.h"
#include "engine/rotation.h"
#include "game/combat/level_loss.h"
#include "game/combat/player_base.h"
#include "game/core/combat_events.h"
#include "game/core/links/level_flow_link.h"
#include "hero_test_support.h"

namespace herotest {
namespace {

// A unit that can be sent to an attack position (it remembers where).
class TestAttacker : public engine::ComponentOf<TestAttacker>, public IAttackPositionTaker {
public:
    bool takes = true;
    std::vector<glm::vec3> sentTo;
    bool TakesAttackPosition() const override { return takes; }
    void GoToAttackPosition(const glm::vec3& p) override { sentTo.push_back(p); }
};

// The scene's screen flow: counts the lost screens and payload warnings asked for.
class TestLevelFlow : public engine::ComponentOf<TestLevelFlow>, public LevelFlowLink {
public:
    int lost = 0, attacked = 0, attackEnded = 0;
    void awake() override { engine().links().add<LevelFlowLink>(*this); }
    void onDestroy() override { engine().links().remove<LevelFlowLink>(*this); }
    void OnLost() override { ++lost; }
    void OnVictory() override {}
    void OnPlayerBaseAttack() override { ++attacked; }
    void OnPlayerBaseAttackEnd() override { ++attackEnded; }
};

class PayloadTest : public HeroTest {
protected:
    PlayerBase& spawnPayload(glm::vec3 at = glm::vec3(0.0f)) {
        payloadObject = &eng->instantiate(engine::templates().templateObject("Payload"), at, glm::quat(1, 0, 0, 0));
        eng->step();
        return *payloadObject->getComponent<PlayerBase>();
    }
    // A unit on the enemies' layer that walks into the payload's range.
    TestEnemy& unitAt(glm::vec3 at, bool attacker = false) {
        TestEnemy& e = spawnEnemy(at);
        if (attacker) e.gameObject().addComponent<TestAttacker>();
        return e;
    }
    int barrelInRecoil(PlayerBase& p) const {
        for (std::size_t i = 0; i < p.animators.size(); ++i)
            if (p.animators[i]->isInState(0, PlayerBase::kRecoil)) return static_cast<int>(i);
        return -1;
    }
    engine::GameObject* payloadObject = nullptr;
};

TEST_F(PayloadTest, BarrelsFireInTurnOneCycleEveryFireIntervalAndTurnToTheTarget) {
    PlayerBase& p = spawnPayload();
    ASSERT_EQ(p.guns.size(), 4u);
    ASSERT_EQ(p.animators.size(), 4u);
    runSeconds(2.0f);
    EXPECT_EQ(p.shotsFired, 0) << "nothing to fire at";
    unitAt({6.0f, 0.0f, 0.0f});
    eng->step();
    ASSERT_NE(p.nearestTarget.get(), nullptr);
    struct Shot {
        double at;
        int barrel;
    };
    std::vector<Shot> shots;
    int seen = p.shotsFired;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        eng->step();
        if (p.shotsFired == seen) continue;
        seen = p.shotsFired;
        shots.push_back({eng->time().time(), barrelInRecoil(p)});
    }
    // 1.5 s per cycle through four barrels: one shot every 0.375 s.
    ASSERT_GE(shots.size(), 7u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i].at - shots[i - 1].at, 0.375, 1.0 / 60.0 + 1e-6) << i;
        EXPECT_EQ(shots[i].barrel, (shots[i - 1].barrel + 1) % 4) << "barrels 0, 1, 2, 3, 0, ...";
    }
    // Each barrel now points along the level line to the unit (+x).
    for (const engine::ObjectHandle& g : p.guns) {
        const glm::vec3 f = g->transform().forward();
        EXPECT_GT(f.x, 0.95f);
        EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    }
}

TEST_F(PayloadTest, TargetsAreListedOnceTheNearestKeptUntilItDiesAttackersGetAPlace) {
    PlayerBase& p = spawnPayload();
    TestEnemy& far = unitAt({7.0f, 0.0f, 0.0f}, true);
    eng->step();
    EXPECT_EQ(p.nearestTarget.get(), &far.gameObject());
    TestEnemy& near = unitAt({3.5f, 0.0f, 0.0f});
    TestEnemy& tie = unitAt({-3.5f, 0.0f, 0.0f});
    eng->step();
    EXPECT_EQ(p.nearestTarget.get(), &far.gameObject()) << "a nearer newcomer does not take over";
    // In and out and in again: still one entry.
    far.gameObject().setActive(false);
    eng->step();
    far.gameObject().setActive(true);
    eng->runFrames(2);
    EXPECT_EQ(std::count(p.potentialTargets.begin(), p.potentialTargets.end(), engine::ObjectHandle(far.gameObject())), 1);
    EXPECT_EQ(p.potentialTargets.size(), 3u);
    // The attacker was sent to one of the places around the payload, within 3 units.
    const auto& sent = far.gameObject().getComponent<TestAttacker>()->sentTo;
    ASSERT_FALSE(sent.empty());
    for (const glm::vec3& at : sent) EXPECT_LE(glm::distance(at, payloadObject->transform().position()), 3.0f);
    // The target dies: the nearest of the rest, the earlier of a tie.
    CombatTally::EnemyDied(far.gameObject());
    EXPECT_EQ(p.nearestTarget.get(), &near.gameObject());
    CombatTally::EnemyDied(near.gameObject());
    EXPECT_EQ(p.nearestTarget.get(), &tie.gameObject());
    CombatTally::EnemyDied(tie.gameObject());
    EXPECT_EQ(p.nearestTarget.get(), nullptr);
    EXPECT_FALSE(p.isActive);
}

TEST_F(PayloadTest, HealingStartsAfterAQuietSpellAndEveryHitRestartsTheWait) {
    PlayerBase& p = spawnPayload();
    const float max = p.MaxHealth();
    ASSERT_GT(p.healRate, 0.0f);
    // A hit of 0 or less changes nothing: no marker, no bar, no heal timer.
    EXPECT_TRUE(p.TakeDamage(0.0f));
    EXPECT_TRUE(p.TakeDamage(-5.0f));
    EXPECT_TRUE(p.isCautionHidden);
    EXPECT_FALSE(p.indicator->isShown());
    EXPECT_FALSE(p.healthBar->shown);
    EXPECT_FALSE(p.canHeal);

    EXPECT_TRUE(p.TakeDamage(100.0f));
    EXPECT_TRUE(p.indicator->isShown());
    EXPECT_TRUE(p.healthBar->shown);
    runSeconds(4.9f);
    EXPECT_FLOAT_EQ(p.CurrentHealth(), max - 100.0f) << "no healing during the quiet spell";
    runSeconds(0.2f);
    EXPECT_FLOAT_EQ(p.CurrentHealth(), max - 100.0f + p.healRate) << "the first step comes at once";
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(p.CurrentHealth(), max - 100.0f + 2.0f * p.healRate);
    // A hit stops the healing and the wait starts again.
    p.TakeDamage(10.0f);
    const float afterHit = p.CurrentHealth();
    runSeconds(4.8f);
    EXPECT_FLOAT_EQ(p.CurrentHealth(), afterHit);
    runSeconds(0.4f);
    EXPECT_GT(p.CurrentHealth(), afterHit);
    // Left alone long enough it is whole, its bar hidden again; the marker went 7 s after the last hit.
    runSeconds(60.0f);
    EXPECT_FLOAT_EQ(p.CurrentHealth(), max);
    EXPECT_FALSE(p.healthBar->shown);
    EXPECT_TRUE(p.isCautionHidden);
    EXPECT_FALSE(p.indicator->isShown());
}

TEST_F(PayloadTest, AFallenPayloadHoldsFireReportsTheLossOnceAndComesBackWithItsOwnBar) {
    TestLevelFlow& flow = eng->createObject("WorldUi").addComponent<TestLevelFlow>();
    spawnHero({20.0f, 0.0f, 0.0f});
    PlayerBase& p = spawnPayload();
    unitAt({5.0f, 0.0f, 0.0f});
    int failed = 0, revived = 0;
    PlayerBase::OnLevelFailedAction.add([&] { ++failed; });
    PlayerBase::OnPlayerBaseRevive.add([&] { ++revived; });
    runSeconds(1.0f);
    ASSERT_GT(p.shotsFired, 0);

    // The hero falls first: the lost screen is reported by its death.
    health()->TakeDamage(1e6f);
    EXPECT_TRUE(LevelLoss::IsReported());
    EXPECT_TRUE(LevelLoss::IsFightStopped());
    // Then the payload, while the hero lies dead.
    EXPECT_FALSE(p.TakeDamage(1e6f));
    EXPECT_TRUE(p.TakeDamage(5.0f)) << "a hit at 0 deals nothing";
    const int shots = p.shotsFired;
    runSeconds(6.0f);  // the camera's 3 s focus, the dissolve, the lost screen
    EXPECT_EQ(p.shotsFired, shots) << "no fire while down";
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(flow.lost, 1) << "one lost screen for the two falls";
    EXPECT_EQ(flow.attacked, 1);
    EXPECT_EQ(flow.attackEnded, 1) << "the warning goes with the payload";
    EXPECT_FALSE(LevelLoss::Report()) << "this fall has been reported";
    EXPECT_EQ(p.uiHealthObject.get(), nullptr) << "its bar is put away";
    EXPECT_FALSE(p.healthBar->shown);
    p.TakeDamage(0.0f);
    EXPECT_FALSE(p.healthBar->shown) << "a late hit shows no bar";

    // Continue: both come back, the fight goes on, the same bar serves.
    player()->ResetHealth();
    player()->OnRespawned();
    EXPECT_TRUE(LevelLoss::IsFightStopped()) << "the payload is still down";
    p.Revive();
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(LevelLoss::IsFightStopped());
    EXPECT_FALSE(LevelLoss::IsReported());
    EXPECT_FLOAT_EQ(p.CurrentHealth(), p.MaxHealth());
    EXPECT_EQ(p.uiHealthObject.get(), p.healthBar.get());
    std::vector<engine::WorldHealthBar*> bars;
    payloadObject->getComponentsInChildren<engine::WorldHealthBar>(bars, true);
    EXPECT_EQ(bars.size(), 1u) << "no second bar after a continue";
    p.TakeDamage(1.0f);
    EXPECT_TRUE(p.healthBar->shown);
    runSeconds(1.0f);
    EXPECT_GT(p.shotsFired, shots) << "firing again";

    // A second fall with the hero standing reports again, once.
    EXPECT_FALSE(p.TakeDamage(1e6f));
    runSeconds(6.0f);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(flow.lost, 2);
    EXPECT_TRUE(LevelLoss::IsReported());
}

// Sent on to the next stop: whole again, colliders off, guns level and
// idle, smoke while it drives (once the camera is on it), and on arrival
// the colliders back and the smoke off, at the stop's place on the track.
TEST_F(PayloadTest, DrivingOnItIsWholeUntouchableAndSmokingUntilItArrives) {
    engine::GameObject& trackObject = eng->createObject("Track");
    engine::PathComponent& track = trackObject.addComponent<engine::PathComponent>(
        std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 30}, {0, 0, 60}}, false);
    PlayerBase& p = spawnPayload();
    p.splineAnimate->track = &track;
    unitAt({4.0f, 0.0f, 2.0f});
    eng->step();
    p.TakeDamage(120.0f);
    ASSERT_NE(p.nearestTarget.get(), nullptr);
    p.MoveToSplineValue(30.0f);  // half the track's 60 s
    eng->step();
    EXPECT_TRUE(p.isTravelling);
    EXPECT_FLOAT_EQ(p.CurrentHealth(), p.MaxHealth());
    EXPECT_FALSE(p.healthBar->shown);
    EXPECT_EQ(p.nearestTarget.get(), nullptr);
    for (const auto& c : p.pbColliders) EXPECT_FALSE(c->enabled());
    for (const engine::ObjectHandle& g : p.guns)
        EXPECT_LT(engine::angleBetween(g->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    const int shots = p.shotsFired;
    runSeconds(4.0f);
    EXPECT_TRUE(p.IsDriving());
    EXPECT_TRUE(p.smokeParticle->isPlaying());
    EXPECT_EQ(p.shotsFired, shots) << "no fire on the road";
    runSeconds(6.0f);
    EXPECT_FALSE(p.IsDriving());
    EXPECT_FALSE(p.isTravelling);
    EXPECT_FALSE(p.smokeParticle->isPlaying());
    for (const auto& c : p.pbColliders) EXPECT_TRUE(c->enabled());
    EXPECT_NEAR(payloadObject->transform().position().z, 30.0f, 0.5f);
}

}  // namespace
}  // namespace herotest
