// The start-up scene as a player meets it: the stick driven by a mouse drag,
// the keys or a gamepad walks the hero the way the screen shows; the
// ambient loop plays; a picked-up coin sounds and rumbles.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "engine/audio/recording_audio_output.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/haptics/recording_haptics.h"
#include "engine/scene_render/camera_component.h"
#include "engine/static_reset.h"
#include "app/demo/start_up_showcase.h"
#include "game/composition/game_scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "app/demo/test_scene_components.h"
#include "game/services/audio_services_setup.h"
#include "game/services/feedback_devices.h"

namespace {

class StartScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        input.drawableSize = {1280, 720};
        input.windowSize = {1280, 720};
        audio = &FeedbackDevices::installRecordingAudio();
        haptics = &FeedbackDevices::installRecordingHaptics();
        registerGameScenes(engine, defaultAssetFolder(), addStartUpShowcase);
        AudioManagerSetup sounds;
        sounds.fightTrack = clip("FightTest", 0.5);
        sounds.ambientTrack = clip("AmbientTest", 0.5);
        sounds.pairs = {{Sound::CoinOrTokenCollect, clip("CoinTest", 0.05), 0.6f}};
        createAudioManager(engine, sounds);
        createVibrationManager(engine);
        engine.scenes().loadScene(0);
        // Only root objects are searched, so the hero must have no parent; the assert below stops
        // the test if none is found.
        for (engine::GameObject* root : engine.rootObjects()) {
            if (root->name() == "Hero") hero = root;
        }
        ASSERT_NE(hero, nullptr);
        idle();
        idle();
    }
    void TearDown() override {
        engine::resetStatics();
        // With an error code passed in, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static engine::ClipRef clip(const std::string& name, double seconds) {
        // At 1000 samples a second the length is seconds times 1000: 0.5 s gives 500 samples, 0.05
        // s gives 50, all at the constant level 0.1.
        return engine::AudioClip::fromFloat(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0), 0.1f));
    }

    // One frame with the input `set` leaves (edge flags cleared first, as the window does).
    template <class Set> void frame(Set set) {
        input.beginFrame();
        set(input);
        // The input goes in before the step, so the step works on this frame's state and not the
        // last one's.
        engine::feedInput(engine, input);
        engine.step();
    }
    void idle() {
        frame([](engine::InputState& in) {
            in = engine::InputState{};
            // The reset above wipes the screen size along with keys, pointer and gamepad, so it is
            // put back.
            in.drawableSize = {1280, 720};
        });
    }
    // The stick's rest centre in window pixels.
    glm::vec2 stickCentrePixels() const {
        const engine::JoystickComponent* stick = engine.findFirstActive<engine::JoystickComponent>();
        const engine::Canvas* canvas = engine.findFirstActive<engine::Canvas>();
        // The rest centre is in canvas units, while pointer positions are given in pixels.
        return canvas->canvasToScreen(stick->stick.settings().restCentre);
    }
    // Where the hero stands on the screen of a camera fixed now.
    glm::vec2 heroOnScreen(const engine::Camera& camera) const {
        const glm::vec3 p = camera.worldToScreen(hero->transform().position());
        return {p.x, p.y};
    }
    engine::Camera currentCamera() const { return engine::CameraComponent::main()->camera(); }

    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ps-start-" + std::to_string(::getpid()));
    // Every step is exactly 1/60 s whatever the machine's speed, so 60 frames are one second.
    engine::Engine engine{std::make_unique<engine::FixedFrameClock>(1.0 / 60.0)};
    engine::RecordingAudioOutput* audio = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
    engine::InputState input;
    engine::GameObject* hero = nullptr;
};

TEST_F(StartScene, EveryControlWalksTheHeroTheWayTheScreenShows) {
    struct Case {
        const char* name;
        std::function<void(engine::InputState&, int frame)> hold;
        // A unit vector in screen pixels, where y grows downwards: up is (0, -1).
        glm::vec2 screenDirection;
    };
    const glm::vec2 centre = stickCentrePixels();
    auto drag = [centre](glm::vec2 by) {
        // Frame 0 presses on the stick's centre and later frames hold the pointer at the offset,
        // since a drag has to begin on the stick to steer it. Both values are captured by copy
        // because the returned function outlives this call.
        return [centre, by](engine::InputState& in, int n) {
            in.pointer.position = n == 0 ? centre : centre + by;
            in.pointer.wentDown = n == 0;
            in.pointer.held = true;
        };
    };
    auto key = [](engine::Key k) {
        return [k](engine::InputState& in, int) { in.keysDown[static_cast<std::size_t>(k)] = true; };
    };
    // The gamepad's y points up, against the screen's: (0, -1) on the stick is expected to walk
    // the hero to (0, 1) on the screen.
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
        // Both positions are projected through this one camera, so a camera that moves during the
        // walk cannot hide or fake the hero's own movement.
        const engine::Camera camera = currentCamera();
        const glm::vec2 before = heroOnScreen(camera);
        for (int n = 0; n < 20; ++n) frame([&](engine::InputState& in) { c.hold(in, n); });
        const glm::vec2 moved = heroOnScreen(camera) - before;
        // This has to come before the normalize below, which has no direction to give for a zero
        // vector.
        ASSERT_GT(glm::length(moved), 20.0f) << c.name;
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.95
        // allows about 18 degrees off the expected direction.
        EXPECT_GT(glm::dot(glm::normalize(moved), c.screenDirection), 0.95f) << c.name << ": moved " << moved.x << "," << moved.y;

        // Letting go stops the hero.
        frame([](engine::InputState& in) {
            in = engine::InputState{};
            in.drawableSize = {1280, 720};
            in.pointer.released = true;
        });
        // Taken after the release frame, so only movement during the five idle frames counts.
        const glm::vec3 stopped = hero->transform().position();
        for (int n = 0; n < 5; ++n) idle();
        EXPECT_LT(glm::length(hero->transform().position() - stopped), 1e-4f) << c.name;
    }
}

TEST_F(StartScene, ADragThatStartsOutsideTheStickAreaSteersNothing) {
    const glm::vec3 start = hero->transform().position();
    for (int n = 0; n < 20; ++n) {
        frame([n](engine::InputState& in) {
            // The press lands at (1100, 200) and the pointer then holds 100 pixels to its right, a
            // drag long enough to show if it steered.
            in.pointer.position = n == 0 ? glm::vec2(1100.0f, 200.0f) : glm::vec2(1200.0f, 200.0f);
            in.pointer.wentDown = n == 0;
            in.pointer.held = true;
        });
    }
    EXPECT_LT(glm::length(hero->transform().position() - start), 1e-4f);
}

TEST_F(StartScene, TheAmbientLoopPlaysAndACoinSoundsAndRumbles) {
    // The audio service opens with the fight track; the scene asks for the calmer one.
    const AudioManager* sound = AudioManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    const AudioSource& music = *sound->bgmSource.get();
    ASSERT_TRUE(music.clip());
    EXPECT_EQ(music.clip()->name(), "AmbientTest");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop());
    for (int n = 0; n < 60; ++n) idle();  // a second on: longer than the clip, still playing
    EXPECT_TRUE(music.isPlaying());

    CoinField* coins = engine.findFirstActive<CoinField>();
    ASSERT_NE(coins, nullptr);
    // The coin farthest from the others: the layout is random, and two coins
    // within reach of one spot would both be picked up.
    const std::vector<glm::vec3> spots = coins->coinPositions();
    std::size_t pick = 0;
    // Any gap beats -1, so the first coin is always taken to begin with; a later one replaces it
    // only with a strictly larger gap.
    float bestGap = -1.0f;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        float gap = 1e9f;
        for (std::size_t j = 0; j < spots.size(); ++j) {
            // Distance is measured on the ground, without height. For coins at x = 0, 1 and 5 on
            // one line the gaps are 1, 1 and 4, so the third is picked.
            if (j != i) gap = std::min(gap, glm::length(glm::vec2(spots[i].x - spots[j].x, spots[i].z - spots[j].z)));
        }
        if (gap > bestGap) {
            bestGap = gap;
            pick = i;
        }
    }
    const glm::vec3 coin = spots[pick];
    hero->transform().setPosition({coin.x, 0.0f, coin.z});
    idle();
    EXPECT_EQ(coins->collected(), 1);
    // Read again at the same index: the collected coin keeps its place in the list and only its
    // position changes.
    const glm::vec3 back = coins->coinPositions()[pick];
    EXPECT_GT(glm::length(glm::vec2(back.x - coin.x, back.z - coin.z)), 1.3f);  // it came back somewhere else
    // Exactly one sound is expected, and the assert guards the index on the next line.
    ASSERT_EQ(audio->callsOf(engine::AudioCallKind::PlayOnce).size(), 1u);
    EXPECT_EQ(audio->callsOf(engine::AudioCallKind::PlayOnce)[0].clip, "CoinTest");
    ASSERT_EQ(haptics->calls().size(), 1u);
    EXPECT_EQ(haptics->calls()[0].impact, engine::HapticImpact::Light);
}

}  // namespace
