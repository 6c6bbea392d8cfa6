/*
 * Moves the start-up scene's objects and feeds its sky, camera, badges and coin count, mostly by
 * small steps taken each frame from the engine clock. The camera follows in lateUpdate, after the
 * update calls that move its target. Coins and roaming objects draw their places from one shared
 * gameplay random stream, so adding or reordering a draw changes the later ones. Handles are
 * looked up on each use and may come back null, in which case the behaviour falls back or does
 * nothing.
 */
#include "app/demo/test_scene_components.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "game/services/audio_manager.h"
#include "game/services/vibration_manager.h"

namespace {

constexpr float kTau = 6.2831853f;

// Unit direction along the ground. A vector with almost no horizontal length gives zero instead of
// a division by zero.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

// The values are copied into the frame here only, so changing skyColor or ground later has no
// effect until the next onEnable.
void SkyAndGround::onEnable() {
    engine::RenderFrame& frame = engine::RenderGatherSystem::of(engine()).frame();
    frame.clearColor = skyColor;
    frame.ground = ground;
}

void FollowCamera::start() {
    // Starting on the target keeps the camera from gliding in from the origin.
    if (const engine::GameObject* t = target.get()) focus_ = t->transform().position();
    place();
}

void FollowCamera::lateUpdate() {
    if (const engine::GameObject* t = target.get()) {
        // Exponential easing closes the same share of the gap over a given time at any frame rate:
        // at rate 5, 0.1 s closes about 39%, in one step or two.
        const float k = 1.0f - std::exp(-catchUpRate * engine::time().deltaTime());
        focus_ += (t->transform().position() - focus_) * k;
    }
    place();
}

void FollowCamera::place() {
    transform().setPosition(focus_ + glm::vec3(0.0f, height, zOffset));
    transform().lookAt(focus_);
    if (auto* camera = getComponent<engine::CameraComponent>()) {
        const float aspect = engine::Screen::aspect();
        // The field of view is vertical, so in portrait it is widened until the horizontal one
        // equals fieldOfView: 37 degrees at aspect 0.5 becomes about 68.
        camera->fieldOfView = aspect < 1.0f
                                  ? glm::degrees(2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) / aspect))
                                  : fieldOfView;
    }
}

void WorldBadge::appendWorldUi(std::vector<engine::WorldUiItem>& out) const {
    engine::WorldUiItem shown = item;
    shown.worldPosition = transform().position() + offset;
    out.push_back(std::move(shown));
}

void HeroWalker::update() {
    const engine::JoystickComponent* js = stick.get();
    const glm::vec2 axes = js ? js->stick.axes() : glm::vec2(0.0f);
    glm::vec3 right(1.0f, 0.0f, 0.0f), ahead(0.0f, 0.0f, 1.0f);
    if (const engine::CameraComponent* cam = engine::CameraComponent::main()) {
        // Screen right and screen up, laid on the ground: what the player means by the stick.
        const glm::vec2 middle = engine::Screen::size() * 0.5f;
        const auto centre = cam->screenToPlane(middle);
        const auto east = cam->screenToPlane(middle + glm::vec2(100.0f, 0.0f));
        const auto north = cam->screenToPlane(middle - glm::vec2(0.0f, 100.0f));
        // If any of the three points misses the plane, the world axes set above stay in use.
        if (centre && east && north) {
            right = flat(*east - *centre);
            ahead = flat(*north - *centre);
        }
    }
    const glm::vec3 move = right * axes.x + ahead * axes.y;
    const float length = glm::length(move);
    // Capped so a diagonal push is no faster than a straight one, while a partial push still walks
    // slower.
    const float amount = std::min(1.0f, length);
    walking_ = amount > 0.05f;
    const float dt = engine::time().deltaTime();
    engine::Transform& t = transform();
    if (walking_) {
        glm::vec3 next = t.position() + move / length * amount * speed * dt;
        const float fromCentre = glm::length(glm::vec2(next.x, next.z));
        // Pulls the step back onto a circle around the world origin, so the hero slides along the
        // edge: 16 units out with radius 15 scales x and z by 0.9375.
        if (fromCentre > arenaRadius) {
            next.x *= arenaRadius / fromCentre;
            next.z *= arenaRadius / fromCentre;
        }
        t.setPosition(next);
        t.setForward(move);
        stride_ += dt * 11.0f * amount;
    } else {
        stride_ = 0.0f;
    }
    if (engine::GameObject* b = body.get()) {
        // The absolute sine makes hops that never sink below the ground; a stride of zero puts the
        // body back down.
        b->transform().setLocalPosition({0.0f, std::abs(std::sin(stride_)) * 0.16f, 0.0f});
    }
}

void CoinField::awake() {
    for (engine::GameObject* coin : gameObject().children()) coin->transform().setPosition(randomSpot());
}

glm::vec3 CoinField::randomSpot() const {
    engine::Random& rng = engine::gameplayRandom();
    const float angle = rng.range(0.0f, kTau);
    // The lower bound keeps coins at least 4 units from the field's centre, so radius should stay
    // above that.
    const float distance = rng.range(4.0f, radius);
    return transform().position() + glm::vec3(std::cos(angle) * distance, 0.75f, std::sin(angle) * distance);
}

std::vector<glm::vec3> CoinField::coinPositions() const {
    std::vector<glm::vec3> out;
    for (const engine::GameObject* coin : gameObject().children()) out.push_back(coin->transform().position());
    return out;
}

void CoinField::update() {
    const engine::GameObject* h = hero.get();
    const auto t = static_cast<float>(engine::time().time());
    // Without a hero, a point far away keeps every coin out of reach.
    const glm::vec3 at = h ? h->transform().position() : glm::vec3(1e9f);
    int index = 0;
    for (engine::GameObject* coin : gameObject().children()) {
        engine::Transform& ct = coin->transform();
        glm::vec3 p = ct.position();
        // Measured on the ground only, so neither the hover nor the hero's height affects the
        // pick-up.
        if (glm::length(glm::vec2(p.x - at.x, p.z - at.z)) <= 1.3f) {
            ++collected_;
            p = randomSpot();
            if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayCollectionSfx(Sound::CoinOrTokenCollect);
            if (VibrationManager* rumble = VibrationManager::GetInstance()) rumble->PlayHapticLight();
        }
        // Height is set afresh from the clock, so it cannot drift; the index shifts each coin's
        // phase.
        p.y = 0.75f + 0.15f * std::sin(t * 2.5f + static_cast<float>(index++) * 0.9f);  // a gentle hover
        ct.setPosition(p);
    }
}

void CoinCounter::update() {
    const CoinField* field = coins.get();
    const int count = field ? field->collected() : 0;
    // shown_ begins at -1, so the first update writes the text even for a count of 0.
    if (count == shown_) return;
    if (auto* text = getComponent<engine::Text>()) text->text = std::to_string(count);
    shown_ = count;
}

// Starting at its own goal makes the first update pick a real one.
void Wanderer::start() { goal_ = transform().position(); }

void Wanderer::update() {
    engine::Transform& t = transform();
    glm::vec3 to = goal_ - t.position();
    to.y = 0.0f;
    const float distance = glm::length(to);
    // Returning here also keeps a near-zero distance out of the division below.
    if (distance < 0.3f) {
        engine::Random& rng = engine::gameplayRandom();
        goal_ = glm::vec3(rng.range(-range, range), 0.0f, rng.range(-range, range));
        return;
    }
    // Limited to the remaining distance so a long frame cannot overshoot the goal.
    const float step = std::min(distance, speed * engine::time().deltaTime());
    t.setPosition(t.position() + to / distance * step);
    t.setForward(to);
}

void Spinner::update() {
    const float angle = glm::radians(degreesPerSecond * engine::time().deltaTime());
    transform().rotateWorld(glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void AmbientMusic::start() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayBGMAmbient();
}
