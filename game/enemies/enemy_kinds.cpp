/*
 * Lists the authored fields of the unit kinds and holds what sets each kind apart from BaseEnemy:
 * the zombie's choice of attack clip and its blast on death, the crawler's brighter body and the
 * boss's hit on the payload. These are overrides that the shared unit logic calls into, so they
 * rely on its state, such as playerBase and normalMaterials_.
 */
#include "game/enemies/enemy_kinds.h"

#include <glm/geometric.hpp>

#include "engine/authored_fields.h"
#include "game/core/live_progress.h"
#include "engine/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/combat_pool.h"
#include "game/enemies/enemy_fields.h"

namespace {
template <class T> void describeEnemyFields(engine::ComponentFields<T>& f) { enemy_fields::describeUnitFields(f); }
}  // namespace

void BaseEnemy::describeFields(engine::ComponentFields<BaseEnemy>& f) { describeEnemyFields(f); }

void Zombie::describeFields(engine::ComponentFields<Zombie>& f) {
    describeEnemyFields(f);
    f.field("walkStyle", &Zombie::walkStyle)
        .field("shouldBlastEnemy", &Zombie::shouldBlastEnemy)
        .field("blastParticle", &Zombie::blastParticle);
}
void CaveCrawler::describeFields(engine::ComponentFields<CaveCrawler>& f) { describeEnemyFields(f); }
void BossEnemy::describeFields(engine::ComponentFields<BossEnemy>& f) { describeEnemyFields(f); }

void Zombie::PlayAttack() {
    const EnemyData* d = GetEnemyData();
    CrossFade(d && d->enemyType == EnemyType::Guard ? AttackHeavy : AttackLight);
}

void Zombie::EnemyDeadCallback() {
    if (!shouldBlastEnemy) return;
    if (engine::GameObject* blast = blastParticle.empty() ? nullptr : combat_pool::Take(blastParticle)) {
        // Placed before it is activated, since EnemyBlast starts its burst and opens its collider
        // in onEnable.
        blast->transform().setPosition(transform().position());
        blast->transform().setRotation(glm::quat(1, 0, 0, 0));
        blast->setActive(true);
    }
    // The hero is hurt by distance alone, whether or not a blast object was available.
    engine::GameObject* hero = Hero();
    if (hero && glm::distance(hero->transform().position(), transform().position()) < kBlastReach)
        DamageHero(kBlastHeroDamage);
}

void CaveCrawler::Setup(engine::GameObject* target) {
    BaseEnemy::Setup(target);
    startRoutine(WhiteAfterDissolve());
}

// Waits out the 1 s dissolve in that BeginDissolveIn describes, then brightens the normal
// materials in place.
engine::Routine CaveCrawler::WhiteAfterDissolve() {
    co_await engine::WaitSeconds{1.0f};
    // The crawler's lit body: its flash material becomes its normal look.
    for (auto& m : normalMaterials_) m->setColor("_EmissionColor", glm::vec4(0.35f, 0.35f, 0.35f, 1.0f));
}

void BossEnemy::DealDamage() {
    if (IsDead() || IsDying() || !gameObject().activeInHierarchy()) return;
    engine::GameObject* base = playerBase.get();
    const EnemyData* d = GetEnemyData();
    // Without a payload or a tuning record there is neither damage nor shake; this override does
    // not fall back to the hero.
    if (!base || !d) return;
    if (IDamageable* victim = base->getComponentInParent<IDamageable>()) victim->TakeDamage(d->GetDamage(LiveProgress::Get()));
    engine::ShakeParams shake;
    shake.duration = 0.5f;
    shake.strength = glm::vec3(0.1f);
    shake.vibrato = 5;
    shake.randomness = 15.0f;
    shake.fadeOut = false;
    engine::shakeScale(engine::tweens(), base->transform(), shake);
}
