#pragma once
// Where an enemy base stands in a world, as a building with its data: the
// world saves its state and its area counts it. It stands, can be reset and
// removed, and names its base setup (health, guards, waves); fighting and
// spawning are the enemy base's own and come with it.
#include "engine/authored_fields.h"
#include "engine/game_object.h"
#include "engine/scene_render/world_health_bar.h"
#include "game/core/damageable.h"
#include "game/core/authored/authored_types.h"
#include "game/core/links/enemy_links.h"
#include "game/world/building.h"

// Until the enemy bases' own fight comes, a site takes hits through the
// damage contract: at 0 health it is destroyed and its area told, and it
// dissolves away (every renderer's "_DissolveAmount" to 1 in 1.2 s) before
// its object is switched off. Its health bar shows what is left.
class EnemyBaseSite : public engine::ComponentOf<EnemyBaseSite, Building>,
                      public EnemyBaseLink,
                      public IEnemyBase,
                      public IDamageable {
public:
    engine::AssetRef<EnemyBaseSetup> enemyBaseSetup;
    engine::ObjectHandle indicator;
    engine::Handle<engine::WorldHealthBar> healthBar;
    bool destroyed = false;
    float health = -1.0f;  // below 0: full health, read from the setup when first needed

    float MaxHealth() const override {
        const EnemyBaseSetup* setup = enemyBaseSetup.get();
        return setup ? setup->maxHealthInit : 100.0f;
    }
    float CurrentHealth() const override { return destroyed ? 0.0f : health < 0.0f ? MaxHealth() : health; }
    TakeDamageEvent& OnTakeDamage() override { return onTakeDamage_; }
    DeathEvent& OnDeath() override { return onDeath_; }
    bool TakeDamage(float damage) override;

    static void describeFields(engine::ComponentFields<EnemyBaseSite>& f);

    std::int32_t GetEnemyBaseBuildingId() const override { return GetBuildingId(); }
    bool IsDestroyed() const override { return destroyed; }
    void ResetEnemyBase() override;
    void DestroyBaseNoEffect() override {
        destroyed = true;
        gameObject().setActive(false);
    }
    // The ring of guards beside the base, when it has one.
    void SpawnGuards() override {
        if (GuardRingLink* ring = gameObject().getComponent<GuardRingLink>()) ring->SpawnGuards(0);
    }
    void SetIndicatorVisible(bool visible) override {
        if (engine::GameObject* i = indicator.get()) i->setActive(visible);
    }

    static constexpr float kDissolveSeconds = 1.2f;

private:
    void ShowHealth();
    void DissolveAway();
    TakeDamageEvent onTakeDamage_;
    DeathEvent onDeath_;
};
