#pragma once
// Where an enemy base stands in a world, as a building with its data: the
// world saves its state and its area counts it. It stands, can be reset and
// removed, and names its base setup (health, guards, waves); fighting and
// spawning are the enemy base's own and come with it.
#include "engine/authored_fields.h"
#include "engine/game_object.h"
#include "game/core/authored/authored_types.h"
#include "game/enemies/world_enemy_links.h"
#include "game/world/building.h"

class EnemyBaseSite : public engine::ComponentOf<EnemyBaseSite, Building>, public EnemyBaseLink {
public:
    engine::AssetRef<EnemyBaseSetup> enemyBaseSetup;
    engine::ObjectHandle indicator;
    bool destroyed = false;

    void visitHandles(engine::HandleVisitor& v) override {
        Building::visitHandles(v);
        indicator.accept(v);
    }

    std::int32_t GetEnemyBaseBuildingId() const override { return GetBuildingId(); }
    bool IsDestroyed() const override { return destroyed; }
    void ResetEnemyBase() override {
        destroyed = false;
        gameObject().setActive(true);
    }
    void DestroyBaseNoEffect() override {
        destroyed = true;
        gameObject().setActive(false);
    }
    void SpawnGuards() override {}
    void SetIndicatorVisible(bool visible) override {
        if (engine::GameObject* i = indicator.get()) i->setActive(visible);
    }
};
