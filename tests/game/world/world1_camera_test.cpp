// World 1's camera and the hero's stick agree: the stick is turned 45 degrees
// into the world, so the camera looks along that turn, and pushing the stick
// up walks the hero up the screen (right walks right), as a player expects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/joystick_component.h"
#include "engine/scene_render/camera_component.h"
#include "game/combat/animation_controller.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "world1_fixture.h"

namespace {

using worldtest::World1Scene;

class World1Camera : public World1Scene {};

TEST_F(World1Camera, StickDirectionsWalkTheSameWayOnScreen) {
    load();
    engine::GameObject* hero = world->GetPlayer();
    ASSERT_NE(hero, nullptr);
    MovementController* movement = hero->getComponent<MovementController>();
    ASSERT_NE(movement, nullptr);
    engine::JoystickComponent* stick = movement->Joystick();
    ASSERT_NE(stick, nullptr);
    const engine::CameraComponent* camera = engine::CameraComponent::main();
    ASSERT_NE(camera, nullptr);

    struct Case {
        const char* name;
        glm::vec2 axes;
        glm::vec2 onScreen;  // the way the hero should go on screen (in pixels: y grows downwards)
    };
    const Case cases[] = {
        {"up", {0.0f, 1.0f}, {0.0f, -1.0f}},
        {"right", {1.0f, 0.0f}, {1.0f, 0.0f}},
        {"down", {0.0f, -1.0f}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen positions before and after a short walk, through the same
        // camera (it follows the hero, so both are read before it moves on).
        const glm::vec3 from = hero->transform().position();
        stick->stick.setDirectInput(c.axes);
        eng->runFrames(20);
        stick->stick.setDirectInput(glm::vec2(0.0f));
        eng->runFrames(1);
        const glm::vec3 to = hero->transform().position();
        ASSERT_GT(glm::length(to - from), 0.3f) << "the hero did not walk";
        const glm::vec3 a = camera->worldToScreenPoint(from), b = camera->worldToScreenPoint(to);
        glm::vec2 moved(b.x - a.x, b.y - a.y);
        moved = glm::normalize(moved);
        // Within about 15 degrees of the expected way.
        EXPECT_GT(glm::dot(moved, c.onScreen), 0.96f) << "moved " << moved.x << "," << moved.y;
    }
}

}  // namespace
