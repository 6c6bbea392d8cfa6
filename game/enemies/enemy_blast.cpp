/*
 * Plays a burst, hurts the units that enter its trigger and then hands its object back to the
 * pool. onEnable resets both timers for each showing, and the first unit caught sets the moment
 * from which update closes the collider.
 */
#include "game/enemies/enemy_blast.h"

#include "engine/engine.h"
#include "game/combat/combat_pool.h"
#include "game/enemies/base_enemy.h"

void EnemyBlast::describeFields(engine::ComponentFields<EnemyBlast>& f) {
    f.field("blastParticle", &EnemyBlast::blastParticle).field("blastCollider", &EnemyBlast::blastCollider);
}

void EnemyBlast::onEnable() {
    if (engine::ParticleSystem* p = blastParticle.get()) p->play(false);
    if (engine::Collider* c = blastCollider.get()) c->setEnabled(true);
    age_ = 0.0f;
    closingAt_ = -1.0f;
}

void EnemyBlast::onTriggerEnter(engine::Collider& other) {
    BaseEnemy* unit = other.gameObject().getComponentInParent<BaseEnemy>();
    if (!unit) return;
    unit->TakeDamage(unit->IsBossEnemy() ? kBossDamage : unit->MaxHealth());
    if (closingAt_ < 0.0f) closingAt_ = age_;
}

void EnemyBlast::update() {
    age_ += engine().time().deltaTime();
    // A first catch at 0.2 s shuts the collider at 0.7 s and returns the object at 1.2 s; with no
    // catch it goes back at 1.5 s.
    if (closingAt_ >= 0.0f && age_ >= closingAt_ + kColliderSeconds)
        if (engine::Collider* c = blastCollider.get()) c->setEnabled(false);
    const bool closed = closingAt_ >= 0.0f && age_ >= closingAt_ + 2.0f * kColliderSeconds;
    if (closed || age_ >= kLifeSeconds) combat_pool::Return(&gameObject());
}
