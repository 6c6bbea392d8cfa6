#pragma once
// The hero as world 1 has it: the real templates and data, a physics
// system, the HUD's stick, and stand-ins for what the fight touches (an
// enemy unit, a boss, a tutorial at a chosen step, a game manager).
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/joystick_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/static_reset.h"
#include "engine/template_library.h"
#include "game/combat/animation_controller.h"
#include "game/core/damageable.h"
#include "game/combat/health_manager.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "game/combat/shoot_controller.h"
#include "game/core/links/game_manager_link.h"
#include "game/composition/game_scenes.h"
#include "game/core/save/save_records.h"
#include "game/core/links/tutorial_link.h"

namespace herotest {

// An enemy unit: health and the damage contract, ground or air.
class TestEnemy : public engine::ComponentOf<TestEnemy>, public IEnemy, public IDamageable {
public:
    float health = 100.0f;
    float maxHealth = 100.0f;
    EnemyActionArea area = EnemyActionArea::GROUND;
    int hits = 0;
    EnemyActionArea GetEnemyActionArea() const override { return area; }
    float CurrentHealth() const override { return health; }
    float MaxHealth() const override { return maxHealth; }
    TakeDamageEvent& OnTakeDamage() override { return onTake; }
    DeathEvent& OnDeath() override { return onDeath; }
    // Returns whether the unit still lives, except that a hit which deals nothing returns true and
    // is not counted, even at 0 health. Neither event is raised here, so a test that wants a death
    // noticed must announce it itself.
    bool TakeDamage(float damage) override {
        const float dealt = ClampedDamage(damage, health);
        health -= dealt;
        if (dealt <= 0.0f) return true;
        ++hits;
        return health > 0.0f;
    }
    TakeDamageEvent onTake;
    DeathEvent onDeath;
};
class TestBoss : public engine::ComponentOf<TestBoss>, public IBoss {};
class TestBase : public engine::ComponentOf<TestBase>, public IEnemyBase {};

class TestTutorial : public engine::ComponentOf<TestTutorial>, public TutorialManagerLink {
public:
    bool finished = false;
    std::int32_t step = 1;
    // Registration lasts from waking to destruction; the matching remove keeps the links from
    // pointing at a destroyed component.
    void awake() override { engine().links().add<TutorialManagerLink>(*this); }
    void onDestroy() override { engine().links().remove<TutorialManagerLink>(*this); }
    bool IsTutorialFinished() const override { return finished; }
    std::int32_t GetCurrentTutorialId() const override { return step; }
    void StartCurrentStepDelayed(float) override {}
};

class TestGameManager : public engine::ComponentOf<TestGameManager>, public IGameManager {
public:
    PlayerData playerData;
    std::int32_t coins = 0;
    std::int32_t tokens = 0;
    int coinSaves = 0;  // UpdateCoinAmount writes the economy file each time
    void awake() override { engine().links().add<IGameManager>(*this); }
    void onDestroy() override { engine().links().remove<IGameManager>(*this); }
    PlayerData& GetPlayerData() override { return playerData; }
    void SavePlayerData(const PlayerData& d) override { playerData = d; }
    std::int32_t GetCoinAmount() const override { return coins; }
    // The amount is a change and not a new total: 200 coins and an amount of -50 leave 150. Every
    // call counts as a save, even one of 0.
    void UpdateCoinAmount(std::int32_t amount) override {
        coins += amount;
        ++coinSaves;
    }
    std::int32_t GetRadiationTokenAmount() const override { return tokens; }
    void UpdateRadiationAmountTemp(std::int32_t amount) override { tokens += amount; }
    // Replaces the total, where the call above adds to it: from 5 tokens, adding 3 gives 8, but
    // saving 3 gives 3.
    void SaveRadiationToken(std::int32_t amount) override { tokens = amount; }
    void OnWorldComplete() override {}
    bool GetIsWorldComplete() const override { return false; }
    void SetIsWorldComplete(bool) override {}
};

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics outlive an engine, so they are cleared before the new one is built.
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
        physics = &eng->addSystem(std::make_unique<engine::PhysicsSystem>());
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        gm = &eng->createObject("GameManager").addComponent<TestGameManager>();
    }
    void TearDown() override {
        // The engine goes first, while the statics its objects may use are still as the test left
        // them.
        eng.reset();
        engine::resetStatics();
    }

    // The hero from its template at `at`, steered by a stick of its own.
    engine::GameObject& spawnHero(glm::vec3 at = glm::vec3(0.0f)) {
        stick = &eng->createObject("Joystick").addComponent<engine::JoystickComponent>();
        hero = &eng->instantiate(engine::templates().templateObject("Hero"), at, glm::quat(1, 0, 0, 0));
        player()->SetJoystick(&stick->gameObject());
        eng->step();  // first frames: health, speed and the gun
        return *hero;
    }
    // These lookups go through the hero pointer, so spawnHero must come first.
    Player* player() const { return hero->getComponent<Player>(); }
    MovementController* movement() const { return hero->getComponent<MovementController>(); }
    HealthManager* health() const { return hero->getComponent<HealthManager>(); }
    ShootController* shooter() const { return hero->getComponent<ShootController>(); }
    AnimationController* animation() const { return hero->getComponent<AnimationController>(); }

    // A unit with a solid sphere on the enemies' layer.
    TestEnemy& spawnEnemy(glm::vec3 at, EnemyActionArea area = EnemyActionArea::GROUND) {
        engine::GameObject& o = eng->createObject("Enemy");
        o.setLayer("Enemy");
        o.transform().setPosition(at);
        o.addComponent<engine::SphereCollider>(0.5f);
        TestEnemy& e = o.addComponent<TestEnemy>();
        e.area = area;
        return e;
    }
    // Rounds to the nearest frame at 60 a second: 1.02 s is 61.2 frames and runs 61.
    void runSeconds(float seconds) { eng->runFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    // Sole owner of the world; the raw pointers below end with it.
    std::unique_ptr<engine::Engine> eng;
    engine::PhysicsSystem* physics = nullptr;
    TestGameManager* gm = nullptr;
    engine::JoystickComponent* stick = nullptr;
    engine::GameObject* hero = nullptr;
};

}  // namespace herotest
