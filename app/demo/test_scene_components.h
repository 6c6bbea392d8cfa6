#pragma once
// The few behaviours of the start-up scene that the engine's own components
// do not cover: a following three-quarter camera, health bars and labels over
// the world, a hero stand-in that walks where the stick points, coins to pick
// up, raiders that roam, spinning props, the coin counter and the ambient
// track. Everything seen is drawn by the engine's rendering and UI
// components; these only move things and say what to show.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/joystick_component.h"
#include "engine/render/render_frame.h"
#include "engine/scene_render/world_ui_source.h"

namespace engine {
class CameraComponent;
class Engine;
class Text;
}  // namespace engine

// The sky colour and the ground of the frame the gather system builds.
class SkyAndGround : public engine::ComponentOf<SkyAndGround> {
public:
    glm::vec4 skyColor{0.59f, 0.71f, 0.81f, 1.0f};
    engine::Ground ground;
    void onEnable() override;
};

// Places the main camera in the top-down three-quarter view, easing after
// its target. On a portrait screen the field of view widens so the view is
// never narrower than it is tall.
class FollowCamera : public engine::ComponentOf<FollowCamera> {
public:
    engine::ObjectHandle target;
    float height = 25.0f;
    float zOffset = -18.0f;
    float fieldOfView = 37.0f;  // vertical, on a landscape screen
    float catchUpRate = 5.0f;   // per second; higher follows tighter

    void visitHandles(engine::HandleVisitor& v) override { target.accept(v); }
    void start() override;
    void lateUpdate() override;
    glm::vec3 focus() const { return focus_; }

private:
    void place();
    glm::vec3 focus_{0.0f};
};

// A health bar or a label over the world at its object (drawn through the
// engine's world interface system, like damage numbers and waypoints).
class WorldBadge : public engine::ComponentOf<WorldBadge, engine::WorldUiSource> {
public:
    engine::WorldUiItem item;
    glm::vec3 offset{0.0f, 3.0f, 0.0f};
    void appendWorldUi(std::vector<engine::WorldUiItem>& out) const override;
};

// The hero stand-in: walks where the stick points, as the screen shows it.
class HeroWalker : public engine::ComponentOf<HeroWalker> {
public:
    engine::Handle<engine::JoystickComponent> stick;
    engine::ObjectHandle body;  // bobs while walking
    float speed = 7.0f;
    float arenaRadius = 15.0f;

    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, stick, body); }
    void update() override;
    bool isWalking() const { return walking_; }

private:
    bool walking_ = false;
    float stride_ = 0.0f;
};

// The coins are this object's children; the hero picks them up (with the
// pick-up sound and a light rumble), and each one comes back somewhere
// else, drawn from the gameplay random stream.
class CoinField : public engine::ComponentOf<CoinField> {
public:
    engine::ObjectHandle hero;
    float radius = 12.0f;

    void visitHandles(engine::HandleVisitor& v) override { hero.accept(v); }
    void awake() override;
    void update() override;

    int collected() const { return collected_; }
    std::vector<glm::vec3> coinPositions() const;

private:
    glm::vec3 randomSpot() const;
    int collected_ = 0;
};

// Shows the coins picked up on the Text of its object.
class CoinCounter : public engine::ComponentOf<CoinCounter> {
public:
    engine::Handle<CoinField> coins;
    void visitHandles(engine::HandleVisitor& v) override { coins.accept(v); }
    void update() override;

private:
    int shown_ = -1;
};

// A raider that roams the field, choosing each next goal at random.
class Wanderer : public engine::ComponentOf<Wanderer> {
public:
    float speed = 2.2f;
    float range = 14.0f;
    void start() override;
    void update() override;
    glm::vec3 goal() const { return goal_; }

private:
    glm::vec3 goal_{0.0f};
};

// Spins its object about the vertical axis.
class Spinner : public engine::ComponentOf<Spinner> {
public:
    float degreesPerSecond = 30.0f;
    void update() override;
};

// Asks the audio service for the calmer, looping ambient track when the
// scene starts (the service itself opens with the fight track).
class AmbientMusic : public engine::ComponentOf<AmbientMusic> {
public:
    void start() override;
};
