#include "game/world/enemy_base_site.h"

#include <vector>

#include "engine/engine.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"
#include "game/core/combat_events.h"
#include "game/world/area.h"

bool EnemyBaseSite::TakeDamage(float damage) {
    const float dealt = ClampedDamage(damage, CurrentHealth());
    if (dealt <= 0.0f) return true;
    health = CurrentHealth() - dealt;
    ShowHealth();
    onTakeDamage_.raise(dealt, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    if (health > 0.0f) return true;
    health = 0.0f;
    const std::int32_t id = GetBuildingId();
    destroyed = true;
    DissolveAway();
    CombatTally::BaseDestroyed(id);
    if (Area* area = gameObject().getComponentInParent<Area>(true)) area->OnEnemyBaseDestroyedBehavior(id);
    onDeath_.raise();
    return false;
}

void EnemyBaseSite::describeFields(engine::ComponentFields<EnemyBaseSite>& f) {
    describeBuildingFields(f);
    f.field("enemyBaseSetup", &EnemyBaseSite::enemyBaseSetup)
        .field("indicator", &EnemyBaseSite::indicator)
        .field("healthBar", &EnemyBaseSite::healthBar);
}

namespace {
constexpr const char* kDissolveAmount = "_DissolveAmount";

std::vector<engine::MeshRenderer*> renderersOf(const engine::GameObject& base) {
    std::vector<engine::MeshRenderer*> out;
    base.getComponentsInChildren<engine::MeshRenderer>(out, true);
    return out;
}
}  // namespace

void EnemyBaseSite::ShowHealth() {
    engine::WorldHealthBar* bar = healthBar.get();
    if (!bar) return;
    bar->shown = !destroyed;
    const float max = MaxHealth();
    bar->fill = max > 0.0f ? CurrentHealth() / max : 0.0f;
}

void EnemyBaseSite::DissolveAway() {
    if (engine::WorldHealthBar* bar = healthBar.get()) bar->shown = false;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    const std::vector<engine::MeshRenderer*> renderers = renderersOf(gameObject());
    if (renderers.empty()) {
        gameObject().setActive(false);
        return;
    }
    for (engine::MeshRenderer* r : renderers) {
        engine::tweenMaterialFloat(tweens, *r, kDissolveAmount, 1.0f, kDissolveSeconds)
            .setEase(engine::Ease::InQuint)
            .onComplete([self = engine::Handle<EnemyBaseSite>(this)] {
                // Still down (not reset meanwhile): the base goes.
                if (EnemyBaseSite* site = self.get(); site && site->destroyed) site->gameObject().setActive(false);
            });
    }
}

void EnemyBaseSite::ResetEnemyBase() {
    destroyed = false;
    health = -1.0f;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    for (engine::MeshRenderer* r : renderersOf(gameObject())) {
        tweens.killTarget(r->gameObject().id());
        r->material().setFloat(kDissolveAmount, 0.0f);
    }
    gameObject().setActive(true);
    ShowHealth();
}
