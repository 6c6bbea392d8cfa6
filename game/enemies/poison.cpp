/*
 * Flies poison along an arc and leaves a fading splash where it lands. A bomb and a drop both hand
 * their flight to BezierComponent and, on arrival, call CreateSplash with their own place and
 * scale. The bomb also hurts what it touches on the way, then hides its body, plays a burst and
 * goes back to the pool on a timer. The splash is pooled as well and returns itself after its
 * fade, so each Init has to undo what the last use left behind.
 */
#include "game/enemies/poison.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "game/combat/combat_pool.h"
#include "game/combat/game_layers.h"
#include "game/combat/health_manager.h"
#include "game/combat/player.h"
#include "game/core/damageable.h"
#include "game/core/links/hero_links.h"
#include "game/services/bezier_component.h"

namespace {
// Every thrown thing flies the same arc: 3 time units a second, the control
// point a quarter of the way along, 4 to 8 units high.
constexpr int kBulletSpeed = 3;
constexpr int kControlPointSubdivision = 4;
constexpr int kYPosMin = 4;
constexpr int kYPosMax = 8;
// Raises the splash slightly above the point where the thrown thing landed.
constexpr float kSplashLift = 0.1f;
}  // namespace

void PoisonProjectile::describeFields(engine::ComponentFields<PoisonProjectile>& f) {
    f.field("poisonObject", &PoisonProjectile::poisonObject)
        .field("blastParticle", &PoisonProjectile::blastParticle)
        .field("_poisonDropSplash", &PoisonProjectile::_poisonDropSplash);
}

void PoisonDropObject::describeFields(engine::ComponentFields<PoisonDropObject>& f) {
    f.field("_poisonDropSplash", &PoisonDropObject::_poisonDropSplash);
}

void PoisonDropSplash::describeFields(engine::ComponentFields<PoisonDropSplash>& f) {
    f.field("_particleSystem", &PoisonDropSplash::_particleSystem).field("puddle", &PoisonDropSplash::puddle);
}

void poison::CreateSplash(const std::string& templateId, glm::vec3 at, glm::vec3 scale) {
    // Thrown things without a splash template land without leaving one.
    if (templateId.empty()) return;
    engine::GameObject* o = combat_pool::Take(templateId);
    if (!o) return;
    o->transform().setPosition(at + glm::vec3(0.0f, kSplashLift, 0.0f));
    o->setActive(true);
    const auto yaw = static_cast<float>(engine::gameplayRandom().range(0, 360));
    o->transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    // Init comes last, when the splash is placed, turned and switched on, because it starts the
    // particles and the fade.
    if (PoisonDropSplash* splash = o->getComponent<PoisonDropSplash>()) splash->Init(scale);
}

void PoisonProjectile::InitPoisonBomb(glm::vec3 spawnPos, glm::vec3 playerPos, engine::GameObject& poisonProjectile,
                                      std::int32_t poisonFallDuration) {
    _canDamageNow = true;
    startRoutine(ShowBody());
    // A timer left from an earlier throw would send the bomb back to the pool in the middle of
    // this flight, so it is replaced. The old flight is stopped below for a like reason: two would
    // pull the bomb along different arcs.
    stopRoutine(resetRoutine_);
    resetRoutine_ = startRoutine(ResetAfter(kLifeSeconds));
    // The flight's callback holds a handle, not this, and asks it again on arrival, as the bomb
    // may be gone by then.
    const engine::Handle<PoisonProjectile> self(this);
    stopRoutine(flightRoutine_);
    flightRoutine_ = startRoutine(BezierComponent{}.Attack(
        spawnPos, playerPos, kBulletSpeed, poisonProjectile, kControlPointSubdivision, kYPosMin, kYPosMax,
        poisonFallDuration, true, [self](bool arrived) {
            PoisonProjectile* bomb = self.get();
            if (!arrived || !bomb) return;
            poison::CreateSplash(bomb->_poisonDropSplash, bomb->transform().position(), bomb->transform().localScale());
        }));
}

engine::Routine PoisonProjectile::ShowBody() {
    // The body comes back one frame after the throw; Explode hid it on the last use.
    co_await engine::NextFrame{};
    if (engine::GameObject* body = poisonObject.get()) body->setActive(true);
}

engine::Routine PoisonProjectile::ResetAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // Serves both the limit on the bomb's whole life and the short wait after a burst, so the bomb
    // is armed again before the pool takes it.
    _canDamageNow = true;
    combat_pool::Return(&gameObject());
}

void PoisonProjectile::onCollisionEnter(engine::Collider& other) {
    // Explode clears this flag, so one throw does damage once, even when the bomb touches several
    // colliders.
    if (!_canDamageNow) return;
    engine::GameObject& hit = other.gameObject();
    if (Player* hero = hit.getComponentInParent<Player>()) {
        // A force field takes the penalty in place of the damage, but the bomb bursts either way.
        if (hero->IsForceFieldActive()) {
            hero->ApplyForceFieldPenalty();
        } else if (HealthManager* health = hero->GetHealthManager()) {
            health->TakeDamage(kHeroDamage);
        }
        Explode();
        return;
    }
    // The payload is tried only when no hero was hit, and the bomb bursts on it even if nothing
    // there can take damage.
    if (hit.getComponentInParent<PlayerBaseLink>()) {
        if (IDamageable* payload = hit.getComponentInParent<IDamageable>()) payload->TakeDamage(kPayloadDamage);
        Explode();
        return;
    }
    // Anything on another layer is ignored and the bomb flies on.
    if (hit.layer() == engine::Layers::nameToLayer(game_layers::kGroundHole)) Explode();
}

void PoisonProjectile::Explode() {
    _canDamageNow = false;
    // Only the body is hidden. The object itself stays active so the burst can be seen and the
    // timer can run.
    if (engine::GameObject* body = poisonObject.get()) body->setActive(false);
    if (engine::ParticleSystem* burst = blastParticle.get()) burst->play(false);
    stopRoutine(resetRoutine_);
    // Replaces the life timer, so the bomb returns after the burst and not at the end of its full
    // life.
    resetRoutine_ = startRoutine(ResetAfter(kBurstSeconds));
}

void PoisonDropObject::InitPoisonDrop(glm::vec3 spawnPos, glm::vec3 playerPos, engine::GameObject& poisonDrop,
                                      std::int32_t poisonFallDuration) {
    const engine::Handle<PoisonDropObject> self(this);
    // Flies with the same speed and arc settings as the bomb. The splash takes the drop's own
    // scale, so a smaller drop leaves a smaller splash.
    startRoutine(BezierComponent{}.Attack(spawnPos, playerPos, kBulletSpeed, poisonDrop, kControlPointSubdivision,
                                          kYPosMin, kYPosMax, poisonFallDuration, true, [self](bool arrived) {
                                              PoisonDropObject* drop = self.get();
                                              if (!arrived || !drop) return;
                                              poison::CreateSplash(drop->_poisonDropSplash, drop->transform().position(),
                                                                   drop->transform().localScale());
                                          }));
}

void PoisonDropSplash::SetAlpha(float alpha) {
    if (engine::ParticleSystem* p = _particleSystem.get()) p->setStartColor(glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    if (engine::MeshRenderer* r = puddle.get()) r->material().setFloat("_Alpha", alpha);
}

void PoisonDropSplash::Init(glm::vec3 scale) {
    // Set before the particles play, because the last fade left the puddle almost clear.
    SetAlpha(kAlpha);
    if (engine::ParticleSystem* p = _particleSystem.get()) p->play(false);
    transform().setLocalScale(scale);
    // A fade still running from an earlier use would go on dimming this splash and return it too
    // soon.
    stopRoutine(fade_);
    fade_ = startRoutine(FadeAndReturn());
}

engine::Routine PoisonDropSplash::FadeAndReturn() {
    co_await engine::WaitSeconds{kFadeDelay};
    for (float t = 0.0f; t < kFadeSeconds; t += engine().time().deltaTime()) {
        // Falls in a straight line from kAlpha: halfway through kFadeSeconds the splash has half
        // of it left.
        SetAlpha(kAlpha * (1.0f - t / kFadeSeconds));
        co_await engine::NextFrame{};
    }
    // The particles' colour back for the next use; the puddle stays clear
    // until then.
    if (engine::ParticleSystem* p = _particleSystem.get()) p->setStartColor(glm::vec4(1.0f, 1.0f, 1.0f, kAlpha));
    co_await engine::WaitSeconds{kReturnDelay};
    // Left to the very end, since the pool may hand the object out again from here on.
    combat_pool::Return(&gameObject());
}
