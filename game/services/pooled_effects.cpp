/*
 * Times the return of pooled effects from the moment they are enabled, one through its own
 * routine, the other through the pool's delayed return.
 */
#include "game/services/pooled_effects.h"

#include "engine/game_object.h"
#include "engine/routine.h"
#include "game/services/object_pool.h"

namespace {
engine::Routine StoreAfter(engine::ObjectHandle self, float seconds) {
    co_await engine::WaitSeconds{seconds};
    engine::GameObject* o = self.get();
    // The object may be destroyed during the wait, which is why the routine keeps a handle, not a
    // pointer.
    if (!o) co_return;
    o->detach(true);
    if (ObjectPool* pool = ObjectPool::instance.get()) pool->ReturnToPool(o);
}
}  // namespace

void DisposableParticles::onEnable() {
    if (!particle) particle = gameObject().getComponent<IParticleSystem>();
    IParticleSystem* system = particle.get();
    if (!system) return;
    system->Play();
    startRoutine(StoreAfter(gameObject().handle(), system->Duration()));
}

void DisposableParticles::onDisable() {
    if (IParticleSystem* system = particle.get()) system->Stop();
}

void AutoDestoryPS::onEnable() {
    IParticleSystem* system = gameObject().getComponent<IParticleSystem>();
    if (!system) return;
    // A lifetime of 1 plus a duration of 1 gives 2 seconds, so the last particles can fade.
    timeLeft = system->StartLifetimeMultiplier() + system->Duration();
    if (ObjectPool* pool = ObjectPool::instance.get()) pool->ReturnToPool(&gameObject(), timeLeft);
}
