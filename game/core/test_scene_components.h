#pragma once
// The components of the start-up scene: plain shapes, a sun, a following
// camera, world badges, the HUD and the on-screen stick, a hero stand-in and
// a few things to look at. Each one that is seen adds itself to the frame
// (FrameContributor); gatherRenderFrame walks them. They are kept small so
// the scene can later be authored as data with the engine's own rendering
// components in their place.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/joystick_component.h"
#include "engine/render/render_frame.h"

namespace engine { class Engine; }

// The framebuffer the frame is gathered for.
struct FrameTarget {
    glm::vec2 size{1280.0f, 720.0f};
    float uiScale = 1.0f;
};

// Anything that adds itself to the frame being drawn.
class FrameContributor {
public:
    virtual ~FrameContributor() = default;
    virtual void contribute(engine::RenderFrame& frame, const FrameTarget& target) const = 0;
};

// Clears `frame`, then lets every active contributor add to it, in creation
// order of the objects (so later objects paint over earlier ones on the canvas).
void gatherRenderFrame(const engine::Engine& engine, engine::RenderFrame& frame, const FrameTarget& target);

// Clips the scene plays. The app hands them over once its sound bank is
// synthesised; an empty clip plays nothing.
struct TestSceneSounds {
    engine::ClipRef ambient;
    engine::ClipRef coin;
};
void setTestSceneSounds(TestSceneSounds sounds);
const TestSceneSounds& testSceneSounds();

// One primitive at an offset from its object.
class ShapeRenderer : public engine::ComponentOf<ShapeRenderer>, public FrameContributor {
public:
    ShapeRenderer() = default;
    ShapeRenderer(engine::Shape shape, engine::Material material, glm::vec3 offset = glm::vec3(0.0f),
                  glm::vec3 scale = glm::vec3(1.0f), glm::vec3 eulerDegrees = glm::vec3(0.0f))
        : shape(shape), material(std::move(material)), offset(offset), scale(scale), eulerDegrees(eulerDegrees) {}

    engine::Shape shape = engine::Shape::Cube;
    engine::Material material;
    glm::vec3 offset{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 eulerDegrees{0.0f};

    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;
};

// The sun, the sky and the ground.
class SunLight : public engine::ComponentOf<SunLight>, public FrameContributor {
public:
    engine::DirectionalLight light;
    engine::Ground ground;
    glm::vec4 skyColor{0.59f, 0.71f, 0.81f, 1.0f};

    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;
};

// The top-down three-quarter view, easing after its target.
class FollowCamera : public engine::ComponentOf<FollowCamera>, public FrameContributor {
public:
    engine::ObjectHandle target;
    float height = 25.0f;
    float zOffset = -18.0f;
    float fieldOfView = 37.0f;
    float catchUpRate = 5.0f;  // per second; higher follows tighter

    void visitHandles(engine::HandleVisitor& v) override { target.accept(v); }
    void start() override;
    void lateUpdate() override;
    engine::Camera view(glm::vec2 viewport) const;
    glm::vec3 focus() const { return focus_; }

    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;

private:
    glm::vec3 focus_{0.0f};
};

// Interface drawn over the world at a point of it: a health bar, a label.
class WorldBadge : public engine::ComponentOf<WorldBadge>, public FrameContributor {
public:
    engine::WorldUiItem item;
    glm::vec3 offset{0.0f, 3.0f, 0.0f};

    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;
};

// Feeds the pointer, the keys and the gamepad stick into the JoystickComponent
// on the same object, and draws the stick. Its area is the lower left of the
// screen; a drag must start there.
class StickControl : public engine::ComponentOf<StickControl>, public FrameContributor {
public:
    void update() override;
    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;

    // The stick's settings for a screen of this size (canvas units: pixels, y up).
    static engine::Joystick::Settings settingsFor(glm::vec2 screen, float uiScale);

private:
    engine::JoystickComponent* stick() const { return getComponent<engine::JoystickComponent>(); }
    glm::vec2 screen_{0.0f};
    float uiScale_ = 0.0f;
};

// The hero stand-in: walks where the stick points, relative to the camera.
class HeroWalker : public engine::ComponentOf<HeroWalker> {
public:
    engine::Handle<engine::JoystickComponent> stick;
    engine::Handle<FollowCamera> camera;
    engine::ObjectHandle body;  // bobs while walking
    float speed = 7.0f;
    float arenaRadius = 15.0f;

    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, stick, camera, body); }
    void update() override;
    bool isWalking() const { return walking_; }

private:
    bool walking_ = false;
    float stride_ = 0.0f;
};

// Coins lying about; the hero picks them up, and each one comes back
// somewhere else (drawn from the gameplay random stream).
class CoinField : public engine::ComponentOf<CoinField>, public FrameContributor {
public:
    CoinField() = default;
    CoinField(const CoinField& other) : ComponentOf(other), hero(other.hero), count(other.count), radius(other.radius) {}

    engine::ObjectHandle hero;
    int count = 6;
    float radius = 12.0f;

    void visitHandles(engine::HandleVisitor& v) override { hero.accept(v); }
    void awake() override;
    void update() override;
    void onDestroy() override { pickupSound_.reset(); }
    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;

    int collected() const { return collected_; }
    const std::vector<glm::vec3>& coins() const { return coins_; }

private:
    glm::vec3 randomSpot() const;
    std::vector<glm::vec3> coins_;
    int collected_ = 0;
    std::unique_ptr<engine::AudioSource> pickupSound_;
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

// Sparks rising from a beacon (cosmetic; follows scaled time).
class SparkFountain : public engine::ComponentOf<SparkFountain>, public FrameContributor {
public:
    int sparks = 36;
    glm::vec4 color{1.0f, 0.72f, 0.25f, 1.0f};
    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;
};

// A route marked on the ground (the payload's way), in world points.
class RouteLine : public engine::ComponentOf<RouteLine>, public FrameContributor {
public:
    std::vector<glm::vec3> points;
    float width = 0.4f;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};
    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;
};

// Spins its object about the vertical axis.
class Spinner : public engine::ComponentOf<Spinner> {
public:
    float degreesPerSecond = 30.0f;
    void update() override;
};

// The scene's looping ambient track on a source of its own.
class AmbientMusic : public engine::ComponentOf<AmbientMusic> {
public:
    AmbientMusic() = default;
    AmbientMusic(const AmbientMusic& other) : ComponentOf(other), volume(other.volume) {}

    float volume = 0.5f;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { source_.reset(); }
    bool isPlaying() const { return source_ && source_->isPlaying(); }

private:
    std::unique_ptr<engine::AudioSource> source_;
};

// Title, coin count and the controls hint.
class TitleHud : public engine::ComponentOf<TitleHud>, public FrameContributor {
public:
    engine::Handle<CoinField> coins;
    std::string title = "Payload Siege";
    std::string hint;

    void visitHandles(engine::HandleVisitor& v) override { coins.accept(v); }
    void contribute(engine::RenderFrame& frame, const FrameTarget& target) const override;
};
