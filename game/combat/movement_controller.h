#pragma once
// Turns the joystick into the hero's velocity: joystick space is turned 45
// degrees about the vertical axis into world space (the camera looks along
// that diagonal), the hero turns towards where it walks, and the walk and
// idle animations follow. A held touch sets the walk blend and the speed
// (from a third of full speed up to full speed at about half the drag
// threshold); keys and gamepads move at the speed last set.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/joystick_component.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/rigidbody.h"

class AnimationController;
class Player;

class MovementController : public engine::ComponentOf<MovementController> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<MovementController>& f);
    static constexpr float kInputThreshold = 0.01f;
    static constexpr float mousePosThreshold = 195.0f;
    static constexpr float kSlowestShare = 2.25f;  // full speed / this while a touch is held

    // Authored.
    float frenzyFactor = 1.25f;
    engine::Handle<engine::Rigidbody> rb;
    // Walks the hero along the level's walls; without one the body's velocity moves it.
    engine::Handle<engine::CharacterMover> mover;
    float multiplier = 50.0f;
    float rotationSpeed = 360.0f;
    engine::ObjectHandle frenzyParticle;
    // Run time.
    engine::Handle<engine::JoystickComponent> joyStick;
    float movementSpeed = 5.0f;
    float currentMovementSpeed = 5.0f;
    engine::Handle<Player> player;
    engine::Handle<AnimationController> animationController;
    glm::vec3 moveVector{0.0f};
    glm::mat4 matrix{1.0f};
    glm::vec3 skewedInput{0.0f};
    bool isRunning = false;
    bool isFrenzy = false;
    bool isPressing = false;
    glm::vec3 mousePosInit{0.0f};
    // The hero's velocity this step (walking, or a knock-back).
    glm::vec3 bodyVelocity{0.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void visitHandles(engine::HandleVisitor& v) override {
        engine::visitAll(v, rb, mover, frenzyParticle, joyStick, player, animationController);
    }

    void SetJoystick(engine::JoystickComponent* stick) { joyStick = stick; }
    engine::JoystickComponent* Joystick() const { return joyStick.get(); }
    bool StopMoving() const { return stopMoving; }
    // Locks or unlocks movement; locking hides the joystick, zeroes the
    // velocity and the direction of travel.
    void SetStopMoving(bool flag);
    void SetMovementVectorZero() { skewedInput = glm::vec3(0.0f); }
    void SetBodyVelocity(glm::vec3 velocity);
    glm::vec3 BodyVelocity() const { return bodyVelocity; }
    void StopFrenzyParticle();
    void ResetInput();
    void ToogleFrenzy(bool status);
    // The velocity one physics step gives for this input (the test of the
    // 0.01 threshold included): what fixedUpdate writes.
    glm::vec3 StepVelocity(float stepSeconds) const;

private:
    bool HasInput() const;
    bool IsDead() const;
    void StartMoving();
    void StopMovingNow();
    void SetPlaybackSpeed();
    bool stopMoving = false;
};
