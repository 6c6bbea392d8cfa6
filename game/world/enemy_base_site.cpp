/*
 * Takes hits for an enemy base, shows them as a flash and a health bar, and brings the base down
 * once its health is used up. A hit enters through TakeDamage, which lowers the health and hands
 * the last one to DestroyBase; that tells the rest of the game and starts the dissolve. The
 * destroyed flag is shared by all of this: it forces the health to read 0, hides the bar and lets
 * a finished dissolve switch the object off. ResetEnemyBase undoes both ways down.
 */
#include "game/world/enemy_base_site.h"

#include <vector>

#include "engine/engine.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"
#include "game/core/combat_events.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/world_controller.h"

// Returns false only for the hit that brings the base down; a hit that deals nothing returns true,
// even on a destroyed base. The first real hit also replaces the negative "full" mark: with a
// maximum of 100 and 30 dealt, health goes from -1 to 70.
bool EnemyBaseSite::TakeDamage(float damage) {
    const float dealt = ClampedDamage(damage, CurrentHealth());
    if (!destroyed) health = CurrentHealth() - dealt;
    // Only a bar in use is shown: a destroyed base has put its bar away.
    if (engine::WorldHealthBar* bar = uiHealthObject.get(); bar && !bar->shown) ShowHealth();
    if (dealt <= 0.0f) return true;
    ShowHealth();
    onTakeDamage_.raise(dealt, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    Flash(true);
    flashEndsAt_ = engine().time().time() + flashTime;
    if (health > 0.0f) return true;
    health = 0.0f;
    DestroyBase();
    onDeath_.raise();
    return false;
}

// The flag is set before the event is raised, so listeners already read a health of 0 and a second
// call ends at the guard.
void EnemyBaseSite::DestroyBase() {
    if (destroyed) return;
    destroyed = true;
    OnEnemyBaseDisable.raise(*this);
    const std::int32_t id = GetBuildingId();
    // The guide arrow: on to the next standing base, or back to the attack pad.
    if (WorldController* world = WorldController::GetInstance()) {
        const AreaController* areas = AreaController::GetInstance();
        if (areas && areas->IsAllBasesDestroyed()) world->ShowAttackArea();
        else world->ShowEnemyBase();
    }
    CombatTally::BaseDestroyed(id);
    if (engine::WorldHealthBar* bar = uiHealthObject.get()) bar->shown = false;
    // The bar is hidden before its handle is dropped, because ShowHealth and TakeDamage reach it
    // only through this handle.
    uiHealthObject = engine::Handle<engine::WorldHealthBar>();
    if (Area* area = gameObject().getComponentInParent<Area>(true)) area->OnEnemyBaseDestroyedBehavior(id);
    SetIndicatorVisible(false);
    // The flash from the final hit is ended here, so the normal material is back before the
    // dissolve begins.
    Flash(false);
    flashEndsAt_ = -1.0;
    DissolveAway();
    KillAllGuards();
}

void EnemyBaseSite::describeFields(engine::ComponentFields<EnemyBaseSite>& f) {
    describeBuildingFields(f);
    f.field("enemyBaseSetup", &EnemyBaseSite::enemyBaseSetup)
        .field("indicator", &EnemyBaseSite::indicator)
        .field("healthBar", &EnemyBaseSite::healthBar)
        .field("flashTime", &EnemyBaseSite::flashTime);
}

void EnemyBaseSite::awake() {
    flashMaterial_ = std::make_shared<engine::Material>(
        engine::makeEmissiveMaterial(glm::vec4(1.0f), glm::vec4(0.9f, 0.9f, 0.9f, 1.0f)));
}

void EnemyBaseSite::start() {
    Building::start();
    if (!destroyed) uiHealthObject = healthBar;
    // Flash does nothing until this material is known, since it would have nothing to go back to.
    if (engine::MeshRenderer* first = gameObject().getComponentInChildren<engine::MeshRenderer>(true))
        normalMaterial_ = first->sharedMaterial();
    OnEnemyBaseInit.raise(*this);
}

void EnemyBaseSite::update() {
    // A negative end time means no flash is running. Each new hit moves the end: with 0.1 s, hits
    // at 5.00 and 5.06 flash until 5.16.
    if (flashEndsAt_ >= 0.0 && engine().time().time() >= flashEndsAt_) {
        flashEndsAt_ = -1.0;
        Flash(false);
    }
}

void EnemyBaseSite::Flash(bool on) {
    engine::MeshRenderer* first = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    if (!first || !normalMaterial_) return;
    first->setMaterial(on ? flashMaterial_ : normalMaterial_);
}

void EnemyBaseSite::KillAllGuards() {
    if (GuardRingLink* ring = gameObject().getComponent<GuardRingLink>()) ring->KillAllGuards();
}

void EnemyBaseSite::SpawnGuards() {
    if (destroyed) return;
    if (GuardRingLink* ring = gameObject().getComponent<GuardRingLink>()) ring->SpawnGuards(0);
}

// The quiet way down: no events, tally, area call or dissolve, and the object is off at once.
void EnemyBaseSite::DestroyBaseNoEffect() {
    if (engine::WorldHealthBar* bar = uiHealthObject.get()) bar->shown = false;
    uiHealthObject = engine::Handle<engine::WorldHealthBar>();
    destroyed = true;
    SetIndicatorVisible(false);
    KillAllGuards();
    gameObject().setActive(false);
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
    engine::WorldHealthBar* bar = uiHealthObject.get();
    if (!bar) return;
    bar->shown = !destroyed;
    const float max = MaxHealth();
    bar->fill = max > 0.0f ? CurrentHealth() / max : 0.0f;
}

// The ease starts slowly: halfway through, the amount is only about 0.03 (0.5 to the fifth power).
// Without renderers no tween would ever finish, so the object is switched off directly.
void EnemyBaseSite::DissolveAway() {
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

// The order matters: the flag is cleared first, as ShowHealth hides the bar of a destroyed base,
// and running dissolves are killed before the amount is set to 0, or they would write over it. The
// bar must be back in its handle before ShowHealth is called.
void EnemyBaseSite::ResetEnemyBase() {
    destroyed = false;
    health = -1.0f;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    for (engine::MeshRenderer* r : renderersOf(gameObject())) {
        tweens.killTarget(r->gameObject().id());
        r->material().setFloat(kDissolveAmount, 0.0f);
    }
    gameObject().setActive(true);
    uiHealthObject = healthBar;
    ShowHealth();
}
