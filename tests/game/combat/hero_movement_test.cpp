// The hero walks where the stick points, turned 45 degrees into the world,
// at its data's speed; a held touch sets the pace; locks and death stop it.
#include "engine/ui/input.h"
#include "hero_test_support.h"

namespace herotest {
namespace {

class HeroMovementTest : public HeroTest {};

TEST_F(HeroMovementTest, StickToWorldTravelTable) {
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* name;
        glm::vec2 axes;
        glm::vec3 perSecond;  // distance walked in one second
        PlayerState state;
    };
    const Case cases[] = {
        {"below 0.01 on both axes is no input", {0.009f, -0.009f}, glm::vec3(0.0f), PlayerState::idle},
        {"up walks along +x+z", {0.0f, 1.0f}, glm::vec3(d, 0.0f, d) * 3.0f, PlayerState::walk},
        {"right walks along +x-z", {1.0f, 0.0f}, glm::vec3(d, 0.0f, -d) * 3.0f, PlayerState::walk},
        {"half a stick walks at half the pace", {0.0f, -0.5f}, glm::vec3(-d, 0.0f, -d) * 1.5f, PlayerState::walk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnHero();
        EXPECT_FLOAT_EQ(movement()->movementSpeed, 3.0f);  // the new hero's speed in the data
        stick->stick.setDirectInput(c.axes);
        eng->step();  // the frame that reads the stick
        const glm::vec3 from = hero->transform().position();
        runSeconds(1.0f);
        const glm::vec3 walked = hero->transform().position() - from;
        EXPECT_NEAR(walked.x, c.perSecond.x, 0.02f);
        EXPECT_NEAR(walked.z, c.perSecond.z, 0.02f);
        EXPECT_EQ(animation()->GetPlayerState(), c.state);
        stick->stick.setDirectInput(glm::vec2(0.0f));
        eng->step();
        const glm::vec3 stopped = hero->transform().position();
        eng->step();
        EXPECT_EQ(hero->transform().position(), stopped) << "letting go stops at once";
        EXPECT_EQ(animation()->GetPlayerState(), PlayerState::idle);
        eng->destroy(*hero);
        eng->step();
    }
}

TEST_F(HeroMovementTest, FullStickStepVelocityIsTheSpeedAtTheFixedStep) {
    spawnHero();
    stick->stick.setDirectInput({0.0f, 1.0f});
    eng->step();
    // 0.02 s x speed x 50 = speed: a full stick moves movementSpeed units a second.
    EXPECT_NEAR(glm::length(movement()->StepVelocity(0.02f)), movement()->movementSpeed, 1e-4f);
}

TEST_F(HeroMovementTest, AHeldTouchWithNoDragWalksAtTheSlowestPace) {
    spawnHero();
    engine::InputState press;
    press.drawableSize = {1280, 720};
    press.pointer.position = {900.0f, 500.0f};
    press.pointer.wentDown = press.pointer.held = true;
    engine::feedInput(*eng, press);
    stick->stick.setDirectInput({0.0f, 1.0f});
    eng->step();
    engine::InputState hold = press;
    hold.pointer.wentDown = false;
    engine::feedInput(*eng, hold);
    eng->step();
    EXPECT_NEAR(movement()->currentMovementSpeed, 3.0f / 2.25f, 1e-4f);
    const glm::vec3 from = hero->transform().position();
    runSeconds(1.0f);
    EXPECT_NEAR(glm::length(hero->transform().position() - from), 3.0f / 2.25f, 0.02f);

    // Dragging 60 % of the threshold or more is full speed.
    hold.pointer.position.x += 0.6f * MovementController::mousePosThreshold;
    engine::feedInput(*eng, hold);
    eng->step();
    EXPECT_FLOAT_EQ(movement()->currentMovementSpeed, 3.0f);
}

TEST_F(HeroMovementTest, ALockHidesTheStickAndNoInputIsRead) {
    spawnHero();
    stick->stick.setDirectInput({0.0f, 1.0f});
    movement()->SetStopMoving(true);
    EXPECT_FALSE(stick->gameObject().activeSelf());
    const glm::vec3 at = hero->transform().position();
    runSeconds(0.5f);
    EXPECT_EQ(hero->transform().position(), at);
    movement()->SetStopMoving(false);
    EXPECT_TRUE(stick->gameObject().activeSelf());
}

}  // namespace
}  // namespace herotest
