#pragma once
// Where an enemy base stands in a world, as a building with its data: the
// world saves its state and its area counts it. It stands, can be reset and
// removed, and names its base setup (health, guards, waves); fighting and
// spawning are the enemy base's own and come with it.
#include "engine/authored_fields.h"
#include "engine/event.h"
#include "engine/render/material.h"
#include "engine/game_object.h"
#include "engine/scene_render/world_health_bar.h"
#include "game/core/damageable.h"
#include "game/core/authored/authored_types.h"
#include "game/core/links/enemy_links.h"
#include "game/world/building.h"

// A site takes hits through the damage contract: each hit flashes its first
// renderer white; at 0 health it is destroyed (once): the guide arrow moves
// on, its guards die, its area is told, and it dissolves away (every
// renderer's "_DissolveAmount" to 1 in 1.2 s) before its object is switched
// off. Its health bar shows what is left; the fall puts the bar out of use,
// so a late hit (of 0) on a destroyed base shows nothing, and only a reset
// takes it into use again.
class EnemyBaseSite : public engine::ComponentOf<EnemyBaseSite, Building>,
                      public EnemyBaseLink,
                      public IEnemyBase,
                      public IDamageable {
public:
    engine::AssetRef<EnemyBaseSetup> enemyBaseSetup;
    engine::ObjectHandle indicator;
    engine::Handle<engine::WorldHealthBar> healthBar;
    float flashTime = 0.1f;
    bool destroyed = false;
    float health = -1.0f;  // below 0: full health, read from the setup when first needed
    // The bar in use; empty once the base is destroyed or removed.
    engine::Handle<engine::WorldHealthBar> uiHealthObject;

    // Raised on a base's first frame and when its destruction begins (the
    // drone keeps its list of bases by them).
    static inline engine::Event<EnemyBaseSite&> OnEnemyBaseInit;
    static inline engine::Event<EnemyBaseSite&> OnEnemyBaseDisable;

    float MaxHealth() const override {
        const EnemyBaseSetup* setup = enemyBaseSetup.get();
        return setup ? setup->maxHealthInit : 100.0f;
    }
    float CurrentHealth() const override { return destroyed ? 0.0f : health < 0.0f ? MaxHealth() : health; }
    TakeDamageEvent& OnTakeDamage() override { return onTakeDamage_; }
    DeathEvent& OnDeath() override { return onDeath_; }
    bool TakeDamage(float damage) override;

    static void describeFields(engine::ComponentFields<EnemyBaseSite>& f);
    void awake() override;
    void start() override;
    void update() override;

    std::int32_t GetEnemyBaseBuildingId() const override { return GetBuildingId(); }
    bool IsDestroyed() const override { return destroyed; }
    void ResetEnemyBase() override;
    void DestroyBaseNoEffect() override;
    void SpawnGuards() override;
    void SetIndicatorVisible(bool visible) override {
        if (engine::GameObject* i = indicator.get()) i->setActive(visible);
    }

    static constexpr float kDissolveSeconds = 1.2f;

private:
    void ShowHealth();
    void DestroyBase();
    void DissolveAway();
    void Flash(bool on);
    void KillAllGuards();
    TakeDamageEvent onTakeDamage_;
    DeathEvent onDeath_;
    std::shared_ptr<engine::Material> normalMaterial_;
    std::shared_ptr<engine::Material> flashMaterial_;
    double flashEndsAt_ = -1.0;
};
