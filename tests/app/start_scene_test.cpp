// The start-up scene as a player meets it: the stick driven by a mouse drag,
// the keys or a gamepad walks the hero the way the screen shows; the
// ambient loop plays; a picked-up coin sounds and rumbles.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/front_end.h"
#include "engine/haptics/recording_haptics.h"
#include "engine/scene_render/camera_component.h"
#include "engine/statics.h"
#include "game/core/game_scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "game/core/test_scene_components.h"

namespace {

class StartScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        input.drawableSize = {1280, 720};
        input.windowSize = {1280, 720};
        setTestSceneSounds({engine::AudioClip::fromFloat("AmbientTest", 22050, std::vector<float>(4410, 0.1f)),
                            engine::AudioClip::fromFloat("CoinTest", 22050, std::vector<float>(441, 0.3f))});
        binding = std::make_unique<engine::FrontEndBinding>(audio, haptics);
        registerGameScenes(engine);
        engine.scenes().loadScene(0);
        for (engine::GameObject* root : engine.rootObjects()) {
            if (root->name() == "Hero") hero = root;
        }
        ASSERT_NE(hero, nullptr);
        idle();
        idle();
    }
    void TearDown() override {
        binding.reset();
        engine::resetStatics();
    }

    // One frame with the input `set` leaves (edge flags cleared first, as the window does).
    template <class Set> void frame(Set set) {
        input.beginFrame();
        set(input);
        engine::feedInput(engine, input);
        engine.step();
    }
    void idle() {
        frame([](engine::InputState& in) {
            in = engine::InputState{};
            in.drawableSize = {1280, 720};
        });
    }
    // The stick's rest centre in window pixels.
    glm::vec2 stickCentrePixels() const {
        const engine::JoystickComponent* stick = engine.findFirstActive<engine::JoystickComponent>();
        const engine::Canvas* canvas = engine.findFirstActive<engine::Canvas>();
        return canvas->canvasToScreen(stick->stick.settings().restCentre);
    }
    // Where the hero stands on the screen of a camera fixed now.
    glm::vec2 heroOnScreen(const engine::Camera& camera) const {
        const glm::vec3 p = camera.worldToScreen(hero->transform().position());
        return {p.x, p.y};
    }
    engine::Camera currentCamera() const { return engine::CameraComponent::main()->camera(); }

    engine::Engine engine{std::make_unique<engine::FixedFrameClock>(1.0 / 60.0)};
    engine::RecordingAudioOutput audio{[this] { return engine.time().unscaledTime(); }};
    engine::RecordingHaptics haptics;
    engine::InputState input;
    std::unique_ptr<engine::FrontEndBinding> binding;
    engine::GameObject* hero = nullptr;
};

TEST_F(StartScene, EveryControlWalksTheHeroTheWayTheScreenShows) {
    struct Case {
        const char* name;
        std::function<void(engine::InputState&, int frame)> hold;
        glm::vec2 screenDirection;
    };
    const glm::vec2 centre = stickCentrePixels();
    auto drag = [centre](glm::vec2 by) {
        return [centre, by](engine::InputState& in, int n) {
            in.pointer.position = n == 0 ? centre : centre + by;
            in.pointer.wentDown = n == 0;
            in.pointer.held = true;
        };
    };
    auto key = [](engine::Key k) {
        return [k](engine::InputState& in, int) { in.keysDown[static_cast<std::size_t>(k)] = true; };
    };
    auto pad = [](glm::vec2 stick) {
        return [stick](engine::InputState& in, int) {
            in.gamepad.connected = true;
            in.gamepad.leftStick = stick;
        };
    };
    const std::vector<Case> cases = {
        {"mouse drag right", drag({120.0f, 0.0f}), {1, 0}},
        {"mouse drag up", drag({0.0f, -120.0f}), {0, -1}},
        {"key D", key(engine::Key::D), {1, 0}},
        {"arrow left", key(engine::Key::Left), {-1, 0}},
        {"key W", key(engine::Key::W), {0, -1}},
        {"gamepad stick down", pad({0.0f, -1.0f}), {0, 1}},
    };
    for (const Case& c : cases) {
        const engine::Camera camera = currentCamera();
        const glm::vec2 before = heroOnScreen(camera);
        for (int n = 0; n < 20; ++n) frame([&](engine::InputState& in) { c.hold(in, n); });
        const glm::vec2 moved = heroOnScreen(camera) - before;
        ASSERT_GT(glm::length(moved), 20.0f) << c.name;
        EXPECT_GT(glm::dot(glm::normalize(moved), c.screenDirection), 0.95f) << c.name << ": moved " << moved.x << "," << moved.y;

        // Letting go stops the hero.
        frame([](engine::InputState& in) {
            in = engine::InputState{};
            in.drawableSize = {1280, 720};
            in.pointer.released = true;
        });
        const glm::vec3 stopped = hero->transform().position();
        for (int n = 0; n < 5; ++n) idle();
        EXPECT_LT(glm::length(hero->transform().position() - stopped), 1e-4f) << c.name;
    }
}

TEST_F(StartScene, ADragThatStartsOutsideTheStickAreaSteersNothing) {
    const glm::vec3 start = hero->transform().position();
    for (int n = 0; n < 20; ++n) {
        frame([n](engine::InputState& in) {
            in.pointer.position = n == 0 ? glm::vec2(1100.0f, 200.0f) : glm::vec2(1200.0f, 200.0f);
            in.pointer.wentDown = n == 0;
            in.pointer.held = true;
        });
    }
    EXPECT_LT(glm::length(hero->transform().position() - start), 1e-4f);
}

TEST_F(StartScene, TheAmbientLoopPlaysAndACoinSoundsAndRumbles) {
    bool looped = false, played = false;
    for (const engine::AudioCall& call : audio.calls()) {
        if (call.kind == engine::AudioCallKind::SetLoop && call.clip == "AmbientTest" && call.value == 1.0f) looped = true;
        if (call.kind == engine::AudioCallKind::Play && call.clip == "AmbientTest") played = true;
    }
    EXPECT_TRUE(looped);
    EXPECT_TRUE(played);

    CoinField* coins = engine.findFirstActive<CoinField>();
    ASSERT_NE(coins, nullptr);
    const glm::vec3 coin = coins->coinPositions().front();
    hero->transform().setPosition({coin.x, 0.0f, coin.z});
    idle();
    EXPECT_EQ(coins->collected(), 1);
    const glm::vec3 back = coins->coinPositions().front();
    EXPECT_GT(glm::length(glm::vec2(back.x - coin.x, back.z - coin.z)), 1.3f);  // it came back somewhere else
    ASSERT_EQ(audio.callsOf(engine::AudioCallKind::PlayOnce).size(), 1u);
    EXPECT_EQ(audio.callsOf(engine::AudioCallKind::PlayOnce)[0].clip, "CoinTest");
    ASSERT_EQ(haptics.calls().size(), 1u);
    EXPECT_EQ(haptics.calls()[0].impact, engine::HapticImpact::Light);
}

}  // namespace
