#include "game/enemies/enemy_blast.h"

#include "game/combat/combat_pool.h"
#include "game/enemies/base_enemy.h"

void EnemyBlast::describeFields(engine::ComponentFields<EnemyBlast>& f) {
    f.field("blastParticle", &EnemyBlast::blastParticle).field("blastCollider", &EnemyBlast::blastCollider);
}

void EnemyBlast::onEnable() {
    if (engine::ParticleSystem* p = blastParticle.get()) p->play(false);
    if (engine::Collider* c = blastCollider.get()) c->setEnabled(true);
    // Routines, not delayed calls: these stop when the blast goes back to
    // the pool, so a reused copy is never switched off by its last life.
    closing_ = {};
    life_ = startRoutine(ReturnAfter(kLifeSeconds));
}

void EnemyBlast::onTriggerEnter(engine::Collider& other) {
    BaseEnemy* unit = other.gameObject().getComponentInParent<BaseEnemy>();
    if (!unit) return;
    unit->TakeDamage(unit->IsBossEnemy() ? kBossDamage : unit->MaxHealth());
    if (!closing_.running()) closing_ = startRoutine(DisableCollider());
}

engine::Routine EnemyBlast::ReturnAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    combat_pool::Return(&gameObject());
}

engine::Routine EnemyBlast::DisableCollider() {
    co_await engine::WaitSeconds{kColliderSeconds};
    if (engine::Collider* c = blastCollider.get()) c->setEnabled(false);
    co_await engine::WaitSeconds{kColliderSeconds};
    combat_pool::Return(&gameObject());
}
