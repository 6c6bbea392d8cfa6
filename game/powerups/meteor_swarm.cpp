/*
 * Runs one strike from launch to clean-up. SpawnMeteors starts one MeteorRoutine per meteor; each
 * waits a random moment, creates its meteor and marker, and moves the meteor to its landing point
 * with a tween. A contact goes from Meteor to the swarm, which deals the damage and tells the
 * meteor to burst, while a meteor that touches nothing bursts through Land. Destroying a meteor
 * reports back to OnMeteorGone, and meteorsFalling reaching zero ends the swarm. A meteor that
 * will not be created therefore has to be reported as well.
 */
#include "game/powerups/meteor_swarm.h"

#include "engine/engine.h"
#include "engine/rotation.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/template_library.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/damageable.h"
#include "game/powerups/drone.h"
#include "game/services/audio_manager.h"

namespace {
constexpr float kExplosionSeconds = 2.0f;
constexpr float kPartsSeconds = 1.0f;
// Longer than kPartsSeconds, so the trail and the marker go before the meteor. The swarm counts a
// meteor as gone when it is destroyed, not when it bursts, so this delay also keeps the swarm
// alive.
constexpr float kMeteorSeconds = 4.0f;

// Returns null for an empty list, which callers take as "leave the default". The index relies on
// the integer range leaving out its upper bound. The pointer goes into the list itself, so it
// holds only while the list is unchanged.
template <class T> const T* PickFrom(const std::vector<T>& list, engine::Random& random) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(list.size())))];
}
}  // namespace

void MeteorSwarmScript::describeFields(engine::ComponentFields<MeteorSwarmScript>& f) {
    f.field("MeteorPrefab", &MeteorSwarmScript::MeteorPrefab)
        .field("MeteorMaterials", &MeteorSwarmScript::MeteorMaterials)
        .field("MeteorMeshes", &MeteorSwarmScript::MeteorMeshes)
        .field("DestinationRadius", &MeteorSwarmScript::DestinationRadius)
        .field("Source", &MeteorSwarmScript::Source)
        .field("SourceRadius", &MeteorSwarmScript::SourceRadius)
        .field("TimeToImpact", &MeteorSwarmScript::TimeToImpact)
        .field("MeteorsPerSecondRange", &MeteorSwarmScript::MeteorsPerSecondRange)
        .field("ScaleRange", &MeteorSwarmScript::ScaleRange)
        .field("EmissionSounds", &MeteorSwarmScript::EmissionSounds)
        .field("ExplosionSounds", &MeteorSwarmScript::ExplosionSounds)
        .field("MeteorExplosionParticleSystem", &MeteorSwarmScript::MeteorExplosionParticleSystem)
        .field("placementCircle", &MeteorSwarmScript::placementCircle);
}

void MeteorSwarmScript::SpawnMeteors(float damage, glm::vec3 targetPos) {
    _damage = damage;
    _targetPos = targetPos;
    const std::int32_t count = MeteorsPerSecondRange.pick(engine::gameplayRandom());
    for (std::int32_t i = 0; i < count; ++i) startRoutine(MeteorRoutine());
    // Counts meteors still waiting in their start delay too, so an early one that ends does not
    // take the swarm away from the others.
    meteorsFalling += count;
    // With no meteors there would be no OnMeteorGone call to remove the swarm.
    if (meteorsFalling <= 0) engine().destroy(gameObject());
}

engine::Routine MeteorSwarmScript::MeteorRoutine() {
    engine::Random& random = engine::gameplayRandom();
    // Spreads the launches over about a second instead of dropping the meteors together.
    co_await engine::WaitSeconds{random.range(0.0f, 1.0f)};
    engine::GameObject* hero = FindHeroObject();
    // Read after the delay, so later meteors follow a hero who has moved. The target given to
    // SpawnMeteors serves only when there is no hero.
    const glm::vec3 around = hero ? hero->transform().position() : _targetPos;
    if (MeteorPrefab.id.empty() || !engine::templates().has(MeteorPrefab.id)) {
        // This meteor was already counted in SpawnMeteors; without the report the count would stay
        // above zero.
        OnMeteorGone();
        co_return;
    }
    // With Source at height 14 and a radius of 2, meteors start 12 to 16 units above the centre.
    const glm::vec3 from = around + Source + random.insideUnitSphere() * SourceRadius;
    const float scale = ScaleRange.pick(random);
    // The landing area is a square, not a disc: with a radius of 3 a corner lies about 4.2 units
    // from the centre. The height stays that of the centre.
    const glm::vec3 landing =
        around + glm::vec3(random.range(-DestinationRadius, DestinationRadius), 0.0f,
                           random.range(-DestinationRadius, DestinationRadius));

    engine::GameObject& meteorObject = engine::templates().instantiate(MeteorPrefab.id, &gameObject());
    meteorObject.transform().setPosition(from);
    meteorObject.transform().setLocalScale(glm::vec3(scale));
    // Heads first along its fall.
    meteorObject.transform().setRotation(engine::lookRotation(landing - from));
    Meteor* meteor = meteorObject.getComponent<Meteor>();
    if (!meteor) meteor = &meteorObject.addComponent<Meteor>();
    // Contacts, burst effects and the final report go through this handle; without it the meteor
    // would hurt nothing and stay counted.
    meteor->swarm = this;
    meteor->damage = _damage;
    ++meteorsLaunched;

    // The ground marker: a flat ring where it will land.
    if (!placementCircle.id.empty() && engine::templates().has(placementCircle.id)) {
        engine::GameObject& marker = engine::templates().instantiate(placementCircle.id, &gameObject());
        marker.transform().setPosition(landing + glm::vec3(0.0f, 0.05f, 0.0f));
        meteor->marker = marker;
    }

    // Looks and sounds draw from a generator of their own, so changing those lists does not shift
    // the gameplay draws above.
    engine::Random& looks = engine::cosmeticRandom();
    if (engine::MeshRenderer* body = meteorObject.getComponentInChildren<engine::MeshRenderer>()) {
        if (const glm::vec4* colour = PickFrom(MeteorMaterials, looks)) body->material().setColor("_Color", *colour);
        if (const engine::Shape* shape = PickFrom(MeteorMeshes, looks)) body->setShape(*shape);
    }
    if (const Sound* sound = PickFrom(EmissionSounds, looks)) AudioManager::CallPlaySFX(*sound);

    engine::TweenHandle fall = engine::tweenPosition(engine::tweens(), meteorObject.transform(), landing, TimeToImpact)
                                   .setEase(engine::Ease::InOutSine);
    // A contact can burst the meteor and kill its tween during the wait, and the meteor may be
    // destroyed. A handle is kept across the wait for that reason, and Land does nothing once the
    // meteor has burst.
    const engine::Handle<Meteor> m(meteor);
    co_await engine::waitForTween(fall);
    if (Meteor* landed = m.get()) landed->Land();
}

void MeteorSwarmScript::OnMeteorContact(engine::GameObject& meteorObject, engine::Collider& other) {
    // Units only: a base is not hurt by meteors.
    for (engine::GameObject* at = &other.gameObject(); at; at = at->parent()) {
        // Leaves the whole method, so a meteor that touches a base neither hurts it nor bursts and
        // goes on falling.
        if (at->getComponent<IEnemyBase>()) return;
        if (!at->getComponent<IEnemy>()) continue;
        if (IDamageable* victim = at->getComponent<IDamageable>()) victim->TakeDamage(_damage);
        break;
    }
    // Reached for contacts with things that are not enemies too: they take no damage but still
    // stop the meteor.
    if (Meteor* meteor = meteorObject.getComponent<Meteor>(); meteor && !meteor->burst) meteor->Burst();
}

void MeteorSwarmScript::OnMeteorGone() {
    // The last meteor of the strike takes the swarm with it: strikes leave nothing behind.
    if (--meteorsFalling <= 0) engine().destroy(gameObject());
}

// ---- meteor -------------------------------------------------------------------

void Meteor::describeFields(engine::ComponentFields<Meteor>& f) {
    f.field("body", &Meteor::body).field("trail", &Meteor::trail);
}

void Meteor::onTriggerEnter(engine::Collider& other) {
    if (burst) return;
    if (MeteorSwarmScript* s = swarm.get()) s->OnMeteorContact(gameObject(), other);
}

void Meteor::Land() {
    if (!burst) Burst();
}

void Meteor::Burst() {
    // Set before the rest, so a further contact or the end of the fall does not burst the meteor a
    // second time.
    burst = true;
    // Stops the fall where the contact happened; the blast below is placed at that position.
    engine::tweens().killTarget(gameObject().id());
    if (engine::GameObject* b = body.get()) b->setActive(false);
    if (engine::Collider* c = gameObject().getComponent<engine::Collider>()) c->setEnabled(false);
    const MeteorSwarmScript* s = swarm.get();
    if (s) {
        if (const Sound* sound = PickFrom(s->ExplosionSounds, engine::cosmeticRandom())) AudioManager::CallPlaySFX(*sound);
        const std::string& explosion = s->MeteorExplosionParticleSystem.id;
        if (!explosion.empty() && engine::templates().has(explosion)) {
            // Created without a parent and removed by its own timer, so it does not depend on the
            // swarm. It takes the meteor's scale: a 0.6 meteor makes a 0.6 blast.
            engine::GameObject& blast = engine::templates().instantiate(explosion, nullptr);
            blast.transform().setPosition(transform().position());
            blast.transform().setLocalScale(transform().localScale());
            engine().destroy(blast, kExplosionSeconds);
        }
    }
    if (engine::GameObject* t = trail.get()) engine().destroy(*t, kPartsSeconds);
    if (engine::GameObject* mk = marker.get()) engine().destroy(*mk, kPartsSeconds);
    engine().destroy(gameObject(), kMeteorSeconds);
}

void Meteor::onDestroy() {
    if (MeteorSwarmScript* s = swarm.get()) s->OnMeteorGone();
}
