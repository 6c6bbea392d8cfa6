/*
 * Builds a self-running shooting scene and holds the two components that drive it. After
 * buildAnimationDemo has created the objects and wired their handles, the hero component moves its
 * parent object, picks the nearest living unit and starts the shoot state on a timer. The damage
 * does not come from that timer: an animation event on the shoot state calls back into the hero,
 * which shows the beam and hits the target. The unit then flashes, loses health and, at zero,
 * plays its death, dissolves and schedules its own respawn. Units are built before the hero
 * because the hero copies the list of their handles.
 */
#include "demo_scene.h"

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/hash.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/damage_numbers.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/scene_render/waypoint_indicator.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {

// The scale is applied first and the move second, so the position is not multiplied by the size.
glm::mat4 box(glm::vec3 at, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), at), size); }

// The walking states sit on layer 0 and the shot on layer 1, so a shot can be started without
// replacing the walk. DemoHero finds states by the hash of their names, so a name changed here has
// to change in its crossFadeInFixedTime calls as well.
std::shared_ptr<AnimatorController> heroController() {
    auto c = std::make_shared<AnimatorController>("hero");
    c->addState(0, "idle", 1.6f, true);
    c->addState(0, "walk", 0.7f, true);
    c->addState(0, "death", 1.0f, false);
    c->addState(1, "empty", 1.0f, true, ProceduralMotion::None);
    auto& shoot = c->addState(1, "shoot", 0.3f, false);
    // This event is what makes a shot do damage. Its name and the parameter 1 must match the test
    // in DemoHero::onAnimationEvent, otherwise the animation plays but no unit is hit.
    c->addEvent(shoot, AnimationEvent{0.05f, "FireAnimationTrigger", 1, 0.0f, {}});
    c->addFloat("Blend", 1.0f);
    return c;
}

// The state names differ from the hero's even in case ("Idle" against "idle"), and DemoUnit hashes
// exactly these spellings. Each call returns a new controller, so the units do not share one.
std::shared_ptr<AnimatorController> unitController() {
    auto c = std::make_shared<AnimatorController>("unit");
    c->addState(0, "Idle", 1.6f, true);
    c->addState(0, "Walk Aggressive", 0.8f, true);
    c->addState(0, "Die", 1.0f, false);
    c->addFloat("Blend", 0.6f);
    return c;
}

// A person-like model under `parent`: body, head and (optionally) a gun.
MeshRenderer& addFigure(Engine& e, GameObject& parent, glm::vec4 color, bool gun) {
    auto& body = e.createObject("body", &parent).addComponent<MeshRenderer>(Shape::Capsule, makeColorMaterial(color));
    body.clearParts();
    body.addPart(Shape::Capsule, box({0, 0.75f, 0}, {1.3f, 1.5f, 1.3f}));
    body.addPart(Shape::Sphere, box({0, 1.75f, 0}, {0.55f, 0.55f, 0.55f}), glm::vec4(1.1f, 1.0f, 0.9f, 1.0f));
    if (gun) body.addPart(Shape::Cube, box({0.35f, 1.05f, 0.45f}, {0.14f, 0.14f, 0.7f}), glm::vec4(0.3f, 0.3f, 0.3f, 1));
    return body;
}

// A target that wanders, takes three hits and comes back. Zero health marks it as dead, which
// stops its movement, hides it from DemoHero::nearest and makes further hits return early until
// respawn restores the health.
class DemoUnit : public ComponentOf<DemoUnit> {
public:
    Handle<Animator> animator;
    Handle<MeshRenderer> body;
    // The figure's usual material, kept here so it can be put back after a flash. The dissolve
    // value is animated on this one, not on the flash material.
    std::shared_ptr<Material> normal;
    std::shared_ptr<Material> flash = std::make_shared<Material>(makeEmissiveMaterial({1, 1, 1, 1}, {1, 1, 1, 1}));
    glm::vec3 home{0.0f};
    int health = 3;

    bool alive() const { return health > 0; }
    void update() override {
        if (!alive()) return;
        // Wander towards the middle and back.
        const float t = static_cast<float>(engine().time().time());
        // The factor swings between 0.4 and 1.0, so a unit with its home 6.5 from the middle walks
        // between 2.6 and 6.5. Adding home.x to the phase keeps units with different homes out of
        // step.
        const glm::vec3 target = home * (0.7f + 0.3f * std::sin(t * 0.6f + home.x));
        const glm::vec3 to = target - transform().position();
        // Close to the target the unit stands still, which also avoids normalising a vector of
        // almost zero length. A 60 Hz step covers about 0.013 units, less than this limit, so the
        // unit does not jump past its target.
        if (glm::length(to) > 0.05f) {
            transform().setPosition(transform().position() + glm::normalize(to) * engine().time().deltaTime() * 0.8f);
            transform().setForward(glm::normalize(glm::vec3(to.x, 0, to.z)));
        }
    }
    // Called from the hero's animation event. A dead unit returns at once, so a second death and a
    // second respawn cannot be scheduled while the first is pending.
    void hit() {
        if (!alive() || !body) return;
        body->setMaterial(flash);
        // The flash ends after 0.08 s, well before the dissolve begins at 0.6 s, so the material
        // being dissolved is back on the body by then.
        invoke("unflash", 0.08f, [this] {
            if (body) body->setMaterial(normal);
        });
        // Health is read before it is lowered: the hits at 3 and 2 show 7, and the killing hit at
        // 1 shows 12.
        if (auto* numbers = getComponent<DamageNumberSpawner>()) numbers->spawn(health == 1 ? 12.0f : 7.0f, transform().position() + glm::vec3(0, 2.2f, 0));
        if (--health > 0) return;
        animator->crossFadeInFixedTime(animatorHash("Die"), 0.1f, 0);
        // The dissolve waits 0.6 s for the fall and lasts 1 s, so it is done at 1.6 s, ahead of
        // the respawn at 2.5 s. Lengthening it past that point would make it overlap the tween
        // that respawn starts.
        tweenMaterialFloat(tweens(), normal, "_DissolveAmount", 1.0f, 1.0f, gameObject().id())
            .setDelay(0.6f)
            .setEase(Ease::InQuint);
        after(2.5f, [this] { respawn(); });
    }
    // Health comes back first, so the unit can be targeted again while it is still fading in. The
    // material is set to fully dissolved and then tweened to 0; with the quintic ease it is still
    // about 97 percent dissolved halfway through.
    void respawn() {
        health = 3;
        transform().setPosition(home);
        animator->crossFadeInFixedTime(animatorHash("Walk Aggressive"), 0.0f, 0);
        normal->setFloat("_DissolveAmount", 1.0f);
        tweenMaterialFloat(tweens(), normal, "_DissolveAmount", 0.0f, 1.0f, gameObject().id()).setEase(Ease::InQuint);
    }
    void visitHandles(HandleVisitor& v) override { visitAll(v, animator, body); }
};

// Sits on the model object and steers the parent, so it must be added to an object that has a
// parent: update dereferences it without a test.
class DemoHero : public ComponentOf<DemoHero>, public AnimationEventReceiver {
public:
    Handle<Animator> animator;
    Handle<ParticleSystem> muzzle;
    Handle<LineRenderer> beam;
    std::vector<Handle<DemoUnit>> units;
    // Engine time in seconds before which no shot starts. The first can come at 1.0, later ones
    // 0.45 s after the previous start.
    double nextShot = 1.0;

    void update() override {
        const float t = static_cast<float>(engine().time().time());
        GameObject& root = *gameObject().parent();
        // Walk a circle for four seconds, stand for two.
        const float cycle = std::fmod(t, 6.0f);
        const bool walking = cycle < 4.0f;
        animator->crossFadeInFixedTime(animatorHash(walking ? "walk" : "idle"), walking ? 0.1f : 0.35f, 0);
        if (walking) {
            // Half a radian per second on a radius of 3 gives a walking speed of 1.5 units per
            // second. The forward vector below is the tangent of the circle at the same angle.
            const float angle = t * 0.5f;
            const glm::vec3 p(3.0f * std::cos(angle), 0.0f, 3.0f * std::sin(angle));
            root.transform().setPosition(p);
            root.transform().setForward(glm::vec3(-std::sin(angle), 0.0f, std::cos(angle)));
        }
        // The shooter aims: while it has a target it faces it, walking or not.
        if (DemoUnit* target = nearest()) {
            // This runs after the walking code so that aiming replaces the direction of travel.
            // The height is dropped to keep the hero upright.
            const glm::vec3 to = target->transform().position() - root.transform().position();
            root.transform().setForward(glm::normalize(glm::vec3(to.x, 0, to.z)));
        }
        if (engine().time().time() >= nextShot && nearest() != nullptr) {
            animator->crossFadeInFixedTime(animatorHash("shoot"), 0.1f, 1);
            nextShot = engine().time().time() + 0.45;
        }
    }
    void onAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName != "FireAnimationTrigger" || e.intParameter != 1) return;
        // The target is chosen again here, since the event arrives later than the decision to
        // shoot and the nearest unit may have changed or died meanwhile.
        DemoUnit* target = nearest();
        if (!target) return;
        if (muzzle) muzzle->play();
        if (beam) {
            beam->setPositionCount(2);
            beam->setPosition(0, muzzle->transform().position());
            beam->setPosition(1, target->transform().position() + glm::vec3(0, 1.0f, 0));
            beam->setShown(true);
            invoke("beam", 0.06f, [this] { if (beam) beam->setShown(false); });
        }
        target->hit();
    }
    // Returns null when no unit is alive. Handles that no longer resolve are skipped, and on equal
    // distances the earlier unit in the list wins.
    DemoUnit* nearest() const {
        DemoUnit* best = nullptr;
        float bestDistance = 1e9f;
        for (const auto& h : units) {
            DemoUnit* u = h.get();
            if (!u || !u->alive()) continue;
            const float d = glm::distance(u->transform().position(), gameObject().transform().position());
            if (d < bestDistance) {
                bestDistance = d;
                best = u;
            }
        }
        return best;
    }
};

}  // namespace

void buildAnimationDemo(Engine& e) {
    auto& cameraObject = e.createObject("Main Camera");
    cameraObject.transform().setPosition({0.0f, 13.0f, -11.0f});
    cameraObject.transform().lookAt({0.0f, 0.0f, 0.5f});
    cameraObject.addComponent<CameraComponent>().fieldOfView = 45.0f;
    auto& sun = e.createObject("Sun");
    sun.transform().setEulerAngles({55.0f, 30.0f, 0.0f});
    sun.addComponent<Light>();

    // Units standing around the hero's circle.
    std::vector<Handle<DemoUnit>> units;
    for (int i = 0; i < 4; ++i) {
        // Quarter turns of 1.5708 radians, shifted by 0.6, spread the four units evenly around the
        // middle.
        const float a = static_cast<float>(i) * 1.5708f + 0.6f;
        auto& root = e.createObject("unit");
        const glm::vec3 home(6.5f * std::cos(a), 0.0f, 6.5f * std::sin(a));
        root.transform().setPosition(home);
        auto& unit = root.addComponent<DemoUnit>();
        unit.home = home;
        unit.animator = root.addComponent<Animator>(unitController());
        root.addComponent<DamageNumberSpawner>();
        unit.animator->play("Walk Aggressive");
        unit.body = addFigure(e, root, glm::vec4(0.80f, 0.25f, 0.20f, 1.0f), false);
        // Read after addFigure has made the body and before a hit can swap in the flash material.
        // Each figure gets its own colour material, so one unit's dissolve does not show on the
        // others.
        unit.normal = unit.body->sharedMaterial();
        units.emplace_back(unit);
    }

    auto& heroRoot = e.createObject("hero");
    auto& model = e.createObject("model", &heroRoot);
    auto& hero = model.addComponent<DemoHero>();
    hero.animator = model.addComponent<Animator>(heroController());
    hero.units = units;
    addFigure(e, model, glm::vec4(0.25f, 0.45f, 0.85f, 1.0f), true);

    auto& muzzleObject = e.createObject("muzzle", &model);
    // Same x and y as the gun part and 0.4 ahead of its centre, so sparks and beam start at the
    // barrel's front.
    muzzleObject.transform().setLocalPosition({0.35f, 1.05f, 0.85f});
    ParticleSettings sparks;
    // With no play on awake and a rate of 0, particles come from the burst of 10 that DemoHero
    // triggers with play. The 0.1 s duration ends before the next shot, 0.45 s later.
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.1f;
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {ParticleBurst{0.0f, 10}};
    sparks.startLifetime = {0.1f, 0.25f};
    sparks.startSpeed = {3.0f, 6.0f};
    sparks.startSize = {0.12f, 0.22f};
    sparks.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    sparks.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0.4f, 0.1f, 0}}};
    sparks.coneAngle = 20.0f;
    sparks.additive = true;
    hero.muzzle = muzzleObject.addComponent<ParticleSystem>(sparks);

    auto& beam = e.createObject("beam").addComponent<LineRenderer>();
    beam.width = 0.06f;
    beam.material().color = {1.0f, 0.9f, 0.5f, 1.0f};
    beam.setShown(false);
    hero.beam = beam;

    // A smoking wreck to the side.
    auto& wreck = e.createObject("wreck");
    wreck.transform().setPosition({-5.0f, 0.0f, 4.0f});
    wreck.addComponent<MeshRenderer>(Shape::Cube, makeColorMaterial({0.35f, 0.33f, 0.3f, 1.0f}))
        .gameObject()
        .transform()
        .setLocalScale({1.6f, 0.8f, 1.2f});
    auto& smokeObject = e.createObject("smoke", &wreck);
    smokeObject.transform().setLocalPosition({0.0f, 0.6f, 0.0f});
    smokeObject.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});  // forward points up
    ParticleSettings smoke;
    // Twelve puffs per second living about 2 s on average keep roughly 24 in the air.
    smoke.rateOverTime = 12.0f;
    smoke.startLifetime = {1.5f, 2.5f};
    smoke.startSpeed = {0.6f, 1.2f};
    smoke.startSize = {0.4f, 0.7f};
    smoke.endSizeMultiplier = 2.5f;
    smoke.startColor = {0.3f, 0.3f, 0.32f, 0.7f};
    smoke.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    smoke.coneAngle = 15.0f;
    smoke.shapeRadius = 0.3f;
    smokeObject.addComponent<ParticleSystem>(smoke);

    // A goal far off to the right: its waypoint waits on the screen edge, pulsing.
    auto& goal = e.createObject("goal").addComponent<WaypointIndicator>();
    goal.setTargetPosition({40.0f, 0.0f, 10.0f});
    goal.startPulse();
}
