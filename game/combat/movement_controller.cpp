/*
 * Turns joystick and pointer input into the hero's facing, speed and motion. update samples the
 * input each frame and leaves moveVector, skewedInput and currentMovementSpeed for fixedUpdate,
 * which builds the velocity and moves the hero through the mover or, without one, the rigid body.
 * isRunning makes update call StartMoving and StopMovingNow only when movement begins or ends.
 * Death and stopMoving are tested in both steps, because update returns early on them and can
 * leave old input behind.
 */
#include "game/core/links/powerup_links.h"
#include "game/combat/movement_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rotation.h"
#include "engine/ui/input.h"
#include "game/combat/animation_controller.h"
#include "game/combat/health_manager.h"
#include "game/combat/player.h"
#include "game/core/live_progress.h"
#include "game/services/pooled_effects.h"

void MovementController::awake() {
    player = getComponent<Player>();
    if (!rb.get()) rb = getComponent<engine::Rigidbody>();
    if (!mover.get()) mover = getComponent<engine::CharacterMover>();
}

// Frenzy speeds the hero up while it runs (the power-ups' frenzy meter).
void MovementController::onEnable() { PowerupEvents::FrenzyStatus.add(this, &MovementController::ToogleFrenzy); }
void MovementController::onDisable() { PowerupEvents::FrenzyStatus.remove(this, &MovementController::ToogleFrenzy); }

void MovementController::SetBodyVelocity(glm::vec3 velocity) {
    bodyVelocity = velocity;
    // With a mover the body stays put: the mover walks the hero along walls.
    if (engine::Rigidbody* body = rb.get()) body->setVelocity(mover.get() ? glm::vec3(0.0f) : velocity);
}

void MovementController::start() {
    // Without player data the authored movementSpeed stays in use.
    if (const Player* p = player.get(); p && p->PlayerDataSO()) {
        movementSpeed = p->PlayerDataSO()->GetSpeed(LiveProgress::Get());
    }
    currentMovementSpeed = movementSpeed;
    animationController = getComponent<AnimationController>();
    SetBodyVelocity(glm::vec3(0.0f));
    // Turns stick input 45 degrees about the vertical axis without changing its length: (0, 0, 1)
    // becomes about (0.71, 0, 0.71).
    matrix = glm::mat4_cast(engine::eulerDegrees(0.0f, 45.0f, 0.0f));
}

bool MovementController::IsDead() const {
    const Player* p = player.get();
    const HealthManager* health = p ? p->GetHealthManager() : nullptr;
    return health && health->IsDead();
}

bool MovementController::HasInput() const {
    return std::abs(moveVector.x) > kInputThreshold || std::abs(moveVector.z) > kInputThreshold;
}

void MovementController::update() {
    if (stopMoving || IsDead()) return;
    const engine::JoystickComponent* stick = joyStick.get();
    moveVector = stick ? glm::vec3(stick->horizontal(), 0.0f, stick->vertical()) : glm::vec3(0.0f);

    using engine::Input;
    const glm::vec2 pointer = Input::pointerPosition();
    if (Input::pointerWentDown() && !isPressing) {
        isPressing = true;
        mousePosInit = glm::vec3(pointer, 0.0f);
    }
    // Testing for a pointer that is no longer held also ends a press whose release was missed.
    if (Input::pointerReleased() || !Input::pointerHeld()) isPressing = false;
    if (isPressing) {
        const float d = std::min(glm::length(glm::vec2(mousePosInit) - pointer), mousePosThreshold) / mousePosThreshold;
        if (AnimationController* anim = animationController.get()) anim->SetWalkParameter(d);
        const float slowest = movementSpeed / kSlowestShare;
        // With movementSpeed 4 and kSlowestShare 4, half a drag gives 0.5 * 4 + 1 = 3, and a full
        // one 5, cut to 4. std::clamp needs slowest not above movementSpeed, so kSlowestShare must
        // be at least 1.
        currentMovementSpeed = std::clamp(d * movementSpeed + slowest, slowest, movementSpeed);
    }

    if (HasInput()) {
        skewedInput = glm::vec3(matrix * glm::vec4(moveVector, 0.0f));
        AnimationController* anim = animationController.get();
        // While shooting the hero still moves, but the facing is left alone here.
        if (!anim || anim->GetPlayerState() != PlayerState::shoot) {
            const glm::quat target = engine::lookRotation(skewedInput, transform().up());
            const float step = rotationSpeed * engine().time().deltaTime();
            transform().setRotation(engine::rotateTowards(transform().rotation(), target, step));
        }
        if (!isRunning) StartMoving();
    } else if (isRunning) {
        StopMovingNow();
    }
}

glm::vec3 MovementController::StepVelocity(float stepSeconds) const {
    if (stopMoving || IsDead() || !HasInput()) return glm::vec3(0.0f);
    const float speed = currentMovementSpeed * (isFrenzy ? frenzyFactor : 1.0f);
    // The step length is part of the velocity: speed 4, multiplier 50 and a 0.02 s step give 4
    // units per second at full input. A changed fixed step changes the pace unless multiplier
    // follows.
    return skewedInput * (stepSeconds * speed * multiplier);
}

void MovementController::fixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();
    if (!stopMoving && !IsDead() && HasInput()) SetBodyVelocity(StepVelocity(dt));
    // Without input the last bodyVelocity stays in force, so a velocity set through
    // SetBodyVelocity is still walked by the mover while movement is locked.
    if (engine::CharacterMover* m = mover.get(); m && bodyVelocity != glm::vec3(0.0f)) m->move(bodyVelocity * dt);
}

void MovementController::StartMoving() {
    AnimationController* anim = animationController.get();
    if (IsDead()) {
        if (anim) anim->SetPlayerState(PlayerState::death);
        return;
    }
    if (anim) anim->SetPlayerState(PlayerState::walk);
    SetPlaybackSpeed();
    isRunning = true;
}

void MovementController::StopMovingNow() {
    SetBodyVelocity(glm::vec3(0.0f));
    skewedInput = glm::vec3(0.0f);
    if (AnimationController* anim = animationController.get())
        anim->SetPlayerState(IsDead() ? PlayerState::death : PlayerState::idle);
    isRunning = false;
}

void MovementController::SetPlaybackSpeed() {
    AnimationController* anim = animationController.get();
    engine::Animator* animator = anim ? anim->Animator() : nullptr;
    const Player* p = player.get();
    if (!animator || !p || !p->PlayerDataSO()) return;
    const float maxSpeed = p->PlayerDataSO()->GetMaxSpeed();
    const float speed = currentMovementSpeed * (isFrenzy ? frenzyFactor : 1.0f);
    // Full speed gives 1.25, half speed gives 0.625, raised to 0.8, and the cap is 1.3. A zero
    // maximum falls back to 1 instead of dividing.
    animator->setSpeed(maxSpeed > 0.0f ? std::clamp(speed / maxSpeed * 1.25f, 0.8f, 1.3f) : 1.0f);
}

void MovementController::SetStopMoving(bool flag) {
    stopMoving = flag;
    if (engine::JoystickComponent* stick = joyStick.get()) stick->gameObject().setActive(!flag);
    if (flag) {
        SetBodyVelocity(glm::vec3(0.0f));
        skewedInput = glm::vec3(0.0f);
        moveVector = glm::vec3(0.0f);
        // Clearing isRunning lets the first input after the lock call StartMoving again.
        isRunning = false;
    }
}

void MovementController::StopFrenzyParticle() {
    if (engine::GameObject* particle = frenzyParticle.get()) particle->setActive(false);
}

void MovementController::ResetInput() {
    if (engine::JoystickComponent* stick = joyStick.get()) stick->reset();
}

void MovementController::ToogleFrenzy(bool status) {
    isFrenzy = status;
    // This reads isFrenzy, so the flag must be set first.
    SetPlaybackSpeed();
    if (engine::GameObject* particle = frenzyParticle.get()) particle->setActive(status);
}
