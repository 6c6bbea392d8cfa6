#pragma once
// The power-ups as world 1 places them, next to the real hero: the
// controller on its own object, the HUD box with the three cards, the drone
// rig, the real grenade and meteor templates, a ground plane; stand-in
// units and bases with the damage contract.
#include <map>
#include <string>

#include "engine/physics/ground_plane.h"
#include "engine/tween/tween_system.h"
#include "game/combat/hero_test_support.h"
#include "game/core/overlay_stack.h"
#include "game/powerups/drone.h"
#include "game/powerups/frenzy_bomb.h"
#include "game/powerups/frenzy_ui.h"
#include "game/powerups/meteor_swarm.h"
#include "game/powerups/powerup_card.h"
#include "game/powerups/powerup_controller.h"

namespace poweruptest {

class SkilledGameManager : public engine::ComponentOf<SkilledGameManager, herotest::TestGameManager> {
public:
    std::map<SKILL_TREE_ATTRIBUTE_TYPE, std::int32_t> levels;
    std::int32_t GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE a) const override {
        const auto it = levels.find(a);
        return it == levels.end() ? 1 : it->second;
    }
};

// An enemy base: the damage contract on the bases' layer.
class TestSite : public engine::ComponentOf<TestSite>, public IEnemyBase, public IDamageable {
public:
    float health = 500.0f;
    int hits = 0;
    float CurrentHealth() const override { return health; }
    float MaxHealth() const override { return 500.0f; }
    TakeDamageEvent& OnTakeDamage() override { return onTake; }
    DeathEvent& OnDeath() override { return onDeath; }
    bool TakeDamage(float damage) override {
        const float dealt = ClampedDamage(damage, health);
        if (dealt <= 0.0f) return true;
        health -= dealt;
        ++hits;
        return health > 0.0f;
    }
    TakeDamageEvent onTake;
    DeathEvent onDeath;
};

// A popup that stops the game clock while open, as the settings do.
class PausingPopup : public engine::ComponentOf<PausingPopup>, public IOverlayUI {
public:
    void OnUIEnabled() override { OverlayStack::Open(*this, OverlayOptions{0.0f, 0.0f}); }
    void OnUIDisabled() override { OverlayStack::Close(*this); }
};

// The world's overlay canvases: here, the power-up box (hidden while a popup is open).
class HudCanvases : public engine::ComponentOf<HudCanvases>, public OverlayCanvasLink {
public:
    engine::ObjectHandle hud;
    void awake() override { engine().links().add<OverlayCanvasLink>(*this); }
    void onDestroy() override { engine().links().remove<OverlayCanvasLink>(*this); }
    void SetOverlayCanvasVisible(bool visible) override {
        if (engine::GameObject* h = hud.get()) h->setActive(visible);
    }
};

class PowerUpsTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        eng->destroyImmediate(gm->gameObject());
        skills = &eng->createObject("GameManager").addComponent<SkilledGameManager>();
        gm = skills;
        gm->playerData.currentWorldId = 1;
        eng->createObject("Ground").addComponent<engine::GroundPlane>();
    }

    // The controller, the box of three cards and the drone rig, wired as
    // the world scene wires them. Their first frames run with the next step.
    void buildPowerUps() {
        hud = &eng->createObject("PowerUpHud");
        box = &eng->createObject("PowerUpBox", hud);
        engine::GameObject& holder = eng->createObject("PowerUps");
        rig = &eng->createObject("DroneRig");
        rig->transform().setLocalScale(glm::vec3(0.0f));
        rig->addComponent<DroneFollower>();
        engine::GameObject& body = eng->createObject("Drone", rig);
        body.transform().setLocalPosition({1.0f, 2.4f, 0.0f});
        gun = &body.addComponent<DroneShooter>();
        gun->projectilePrefab.id = "drone-bullet";
        gun->bulletHit.id = "bullet-impact";
        body.addComponent<DroneController>()._shootController = gun;
        rig->setActive(false);
        controller = &holder.addComponent<PowerUpController>();
        controller->powerUpBox = *box;
        controller->droneController = *rig;
        controller->droneShooter = gun;
        controller->frenzyObject.id = "FrenzyGrenade";
        controller->missileSwarm.id = "MeteorSwarm";
        for (POWERUP_TYPE type : {POWERUP_TYPE::DRONE, POWERUP_TYPE::ARTILLERY, POWERUP_TYPE::FRENZY_GRANADE}) {
            engine::GameObject& o = eng->createObject(std::string(enumName(type)), box);
            // Fields are set before awake, as a scene file sets them.
            o.setActive(false);
            PowerupCard& card = o.addComponent<PowerupCard>();
            card.powerupType = type;
            card.powerUpController = controller;
            o.setActive(true);
            cards[type] = &card;
            controller->powerupCards.push_back(&card);
        }
    }
    PowerupCard& card(POWERUP_TYPE type) { return *cards.at(type); }
    // A unit of the stand-in kind with a trigger capsule, as units carry.
    herotest::TestEnemy& unitAt(glm::vec3 at) {
        engine::GameObject& o = eng->createObject("Unit");
        o.setLayer("Enemy");
        o.transform().setPosition(at);
        o.addComponent<engine::CapsuleCollider>(0.5f, 2.0f, 1, glm::vec3(0, 1, 0)).setTrigger(true);
        return o.addComponent<herotest::TestEnemy>();
    }
    TestSite& baseAt(glm::vec3 at) {
        engine::GameObject& o = eng->createObject("Base");
        o.setLayer("EnemyBase");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>(glm::vec3(2, 3, 2), glm::vec3(0, 1.5f, 0));
        return o.addComponent<TestSite>();
    }

    SkilledGameManager* skills = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* box = nullptr;
    engine::GameObject* rig = nullptr;
    DroneShooter* gun = nullptr;
    PowerUpController* controller = nullptr;
    std::map<POWERUP_TYPE, PowerupCard*> cards;
};

}  // namespace poweruptest
