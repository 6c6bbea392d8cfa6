/*
 * Moves a camera after a target object and lays shakes and temporary zooms over its base rotation
 * and field of view. Two update methods share one spring and one velocity: fixedUpdate follows in
 * ordinary play, lateUpdate once a glide has landed, and isPermanentFocus decides between them.
 * Glide moves the camera by a tween while both stay idle; the timed focus methods run it from
 * routines that end in ReturnToHero. Callbacks wait in pendingArrival and pendingFocusEnd, so code
 * that cancels a glide or routine has to run them itself.
 */
#include "game/combat/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/rotation.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/scene_links.h"
#include "game/core/links/world_link.h"

namespace {

// A critically damped spring towards `target` (no speed limit), keeping its
// velocity between calls; it never overshoots the target.
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime, float dt) {
    // A step of no time leaves both position and velocity as they are.
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // A positive product means the output lies beyond the target as seen from the start, so it is
    // put on the target and the velocity is dropped.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

void runAndClear(std::function<void()>& callback) {
    // The slot is emptied before the call, so a callback may store a new one there without it
    // being cleared afterwards.
    std::function<void()> taken = std::move(callback);
    callback = nullptr;
    if (taken) taken();
}

}  // namespace

void CameraFollow::visitHandles(engine::HandleVisitor& v) { engine::visitAll(v, player); }

void CameraFollow::describeFields(engine::ComponentFields<CameraFollow>& f) {
    f.field("xOffset", &CameraFollow::xOffset)
        .field("zOffset", &CameraFollow::zOffset)
        .field("xOffsetWorldEnd", &CameraFollow::xOffsetWorldEnd)
        .field("zOffsetWorldEnd", &CameraFollow::zOffsetWorldEnd)
        .field("followSpeedNormal", &CameraFollow::followSpeedNormal)
        .field("followSpeedVariation", &CameraFollow::followSpeedVariation)
        .field("uiCam", &CameraFollow::uiCam)
        .field("newOrthoSize", &CameraFollow::newOrthoSize)
        .field("playerBase", &CameraFollow::playerBase)
        .field("cam", &CameraFollow::cam)
        .field("xRotWorldEnd", &CameraFollow::xRotWorldEnd)
        .field("yRotWorldEnd", &CameraFollow::yRotWorldEnd);
}

void CameraFollow::awake() {
    // The first camera to wake stays the instance; onDestroy clears it only if it is the one being
    // destroyed.
    if (!instance) instance = this;
    engine().links().add<FollowCameraLink>(*this);
    if (!cam) cam = getComponent<engine::CameraComponent>();
    startPosZ = transform().position().z;
    followSpeed = followSpeedNormal;
    baseRotation = transform().rotation();
    // Without a camera component the base keeps its default of 40.
    if (const engine::CameraComponent* lens = cam.get()) baseFieldOfView = lens->fieldOfView;
    previousOrthoSize = baseFieldOfView;
}

void CameraFollow::onDestroy() {
    engine().links().remove<FollowCameraLink>(*this);
    if (instance.get() == this) instance = nullptr;
}

void CameraFollow::start() { startRoutine(FollowHeroAtEndOfFrame()); }

engine::Routine CameraFollow::FollowHeroAtEndOfFrame() {
    // The hero is looked up only at the end of the frame and then replaces a target set earlier in
    // that frame. Without a hero the target is left alone.
    co_await engine::EndOfFrame{};
    if (engine::GameObject* hero = Hero()) SetCurrentTarget(*hero);
}

engine::GameObject* CameraFollow::Hero() const {
    const WorldLink* world = engine::findLink<WorldLink>();
    return world ? world->GetPlayer() : nullptr;
}

glm::vec3 CameraFollow::FollowPosition(const engine::GameObject& target) const {
    const glm::vec3 at = target.transform().position();
    // The height is the camera's own, so following never changes it and does not work against the
    // height tween in SetEndSeqProperty.
    return {at.x + xOffset, transform().position().y, at.z + zOffset};
}

void CameraFollow::FollowAndSnap(engine::GameObject& target) {
    SetCurrentTarget(target);
    InstantFocusToPlayer();
}

void CameraFollow::InstantFocusToPlayer() {
    if (const engine::GameObject* target = player.get()) transform().setPosition(FollowPosition(*target));
    // Speed left from before the jump would otherwise carry the camera away from its new place.
    cameraVelocity = glm::vec3(0.0f);
}

void CameraFollow::fixedUpdate() {
    // The spring must not write the position while a glide tween does, nor during a timed focus; a
    // permanent focus is followed in lateUpdate instead.
    if (isFocusingOnObject || stopCameraFollow || isPermanentFocus || GlideRunning()) return;
    const engine::GameObject* target = player.get();
    if (!target) return;
    const float step = engine().time().fixedDeltaTime();
    transform().setPosition(smoothDamp(transform().position(), FollowPosition(*target), cameraVelocity,
                                       followSpeed * step, step));
}

void CameraFollow::lateUpdate() {
    // During a timed focus the camera rests where its glide landed, even if the object moves on.
    if (!isPermanentFocus || isFocusingOnObject) return;
    const engine::GameObject* target = player.get();
    if (!target) return;
    const float dt = engine().time().deltaTime();
    // The smooth time is still counted in fixed steps, as in fixedUpdate, but the spring advances
    // by the frame's time because this runs once per frame.
    transform().setPosition(smoothDamp(transform().position(), FollowPosition(*target), cameraVelocity,
                                       followSpeed * engine().time().fixedDeltaTime(), dt));
}

// --- focus ---------------------------------------------------------------

bool CameraFollow::GlideRunning() const { return engine::TweenSystem::of(engine()).isActive(glideTween); }

void CameraFollow::Glide(engine::GameObject& target, std::function<void()> onArrive) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The caller of the replaced glide still gets its callback, before the new one takes over the
    // slot.
    if (GlideRunning()) {
        tweens.kill(glideTween);
        glideTween = {};
        runAndClear(pendingArrival);
    }
    // Keeps lateUpdate from following the new target while the tween is moving the camera there.
    isPermanentFocus = false;
    player = target;
    followSpeed = followSpeedVariation;
    pendingArrival = std::move(onArrive);
    // The tween may outlast this component, so its callback goes through a handle instead of this.
    engine::Handle<CameraFollow> self(this);
    // The destination is fixed when the glide starts. A target that moves during the 0.75 seconds
    // is caught up with by lateUpdate after landing, unless a timed focus is on.
    glideTween = engine::tweenPosition(tweens, transform(), FollowPosition(target), kGlideSeconds)
                     .setUnscaled()
                     .onComplete([self] {
                         CameraFollow* camera = self.get();
                         if (!camera) return;
                         // The glide is marked as over and the focus as permanent before the
                         // callback runs, so a new focus requested from there finds no running
                         // glide and its settings are not overwritten afterwards.
                         camera->glideTween = {};
                         camera->isPermanentFocus = true;
                         camera->cameraVelocity = glm::vec3(0.0f);
                         runAndClear(camera->pendingArrival);
                     });
}

void CameraFollow::ReplaceRunningFocus() {
    // A stopped routine never reaches its own end, which is why its end callback is run below.
    // This also stops FollowHeroAtEndOfFrame if it is still waiting.
    stopAllRoutines();
    if (GlideRunning()) {
        engine::TweenSystem::of(engine()).kill(glideTween);
        glideTween = {};
    }
    // Taken out before they run: a callback may itself ask for a focus.
    std::function<void()> arrival = std::move(pendingArrival);
    std::function<void()> end = std::move(pendingFocusEnd);
    pendingArrival = nullptr;
    pendingFocusEnd = nullptr;
    if (arrival) arrival();
    if (end) end();
}

void CameraFollow::ReturnToHero() {
    engine::GameObject* hero = Hero();
    // When the hero is already the target, nothing below runs, so the follow speed and both flags
    // stay as they are.
    if (player.get() == hero) return;
    followSpeed = followSpeedNormal;
    if (hero) player = *hero;
    else player = nullptr;
    isFocusingOnObject = false;
    isPermanentFocus = false;
}

void CameraFollow::PermanentFocusOnObject(engine::GameObject& newTarget, std::function<void()> OnFocussing) {
    Glide(newTarget, std::move(OnFocussing));
}

void CameraFollow::RemovePermanentFocusOnObject() {
    // A glide still under way would otherwise land later and hold the
    // camera on the object it was called away from.
    std::function<void()> arrival;
    if (GlideRunning()) {
        engine::TweenSystem::of(engine()).kill(glideTween);
        glideTween = {};
        arrival = std::move(pendingArrival);
        pendingArrival = nullptr;
    }
    ReturnToHero();
    // After the return: a caller that asks for its next focus from here keeps it.
    if (arrival) arrival();
}

void CameraFollow::FocusOnObject(engine::GameObject& focusTransform, float focusDelay,
                                 std::function<void()> OnFocusStart, std::function<void()> OnFocusEnd, bool, bool) {
    // Taken before the waiting callbacks run, since one of them may destroy the object and leave
    // the reference dangling.
    engine::ObjectHandle target(focusTransform);
    ReplaceRunningFocus();
    isFocusingOnObject = true;
    pendingFocusEnd = std::move(OnFocusEnd);
    if (target) startRoutine(Focus(target, focusDelay, std::move(OnFocusStart)));
}

void CameraFollow::FocusOnMultipleObjects(const std::vector<engine::Transform*>& focusTransforms, float focusDelay,
                                          std::function<void()> OnFocusStart, std::function<void()> OnFocusEnd, bool) {
    std::vector<engine::ObjectHandle> targets;
    // Null entries are dropped, while an object listed twice is visited twice. Handles are needed
    // because the visits are spread over many frames.
    for (engine::Transform* t : focusTransforms)
        if (t) targets.emplace_back(t->gameObject());
    ReplaceRunningFocus();
    isFocusingOnObject = true;
    pendingFocusEnd = std::move(OnFocusEnd);
    startRoutine(FocusMultiple(std::move(targets), focusDelay, std::move(OnFocusStart)));
}

engine::Routine CameraFollow::Focus(engine::ObjectHandle target, float focusDelay, std::function<void()> onStart) {
    isFocusingOnObject = true;
    if (engine::GameObject* t = target.get()) Glide(*t, std::move(onStart));
    // The wait begins together with the glide, not on arrival: at normal time scale a delay of 2
    // seconds leaves 1.25 seconds at the object.
    co_await engine::WaitSeconds{focusDelay};
    ReturnToHero();
    // Cleared here as well because ReturnToHero returns early when the hero is already the target.
    isFocusingOnObject = false;
    runAndClear(pendingFocusEnd);
}

engine::Routine CameraFollow::FocusMultiple(std::vector<engine::ObjectHandle> targets, float focusDelay,
                                            std::function<void()> onStart) {
    isFocusingOnObject = true;
    // The delay is divided among the targets: 6 seconds over 3 objects gives 2 seconds each. An
    // empty list avoids the division and goes straight to the end callback. The share of a
    // destroyed object is not passed on to the others.
    const float share = targets.empty() ? 0.0f : focusDelay / static_cast<float>(targets.size());
    for (const engine::ObjectHandle& target : targets) {
        engine::GameObject* t = target.get();
        if (!t) continue;  // destroyed while the camera visited the others
        // Copied rather than moved, because each visited target needs the callback again.
        Glide(*t, onStart);
        co_await engine::WaitSeconds{share};
    }
    ReturnToHero();
    isFocusingOnObject = false;
    runAndClear(pendingFocusEnd);
}

// --- zoom ----------------------------------------------------------------

void CameraFollow::ApplyFieldOfView() {
    // Base and temporary offset are added here, so either one can be animated without knowing
    // about the other.
    if (engine::CameraComponent* lens = cam.get()) lens->fieldOfView = CurrentFieldOfView();
}

void CameraFollow::OnUpgradeEndRemoveFocus() {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    for (const engine::Handle<engine::CameraComponent>& c : {cam, uiCam}) {
        if (!c) continue;
        // The lambdas hold the camera by handle and the tween is targeted at that camera's object,
        // so it is tied to the lens and not to this component.
        tweens.to<float>([c] { return c ? c->orthographicSize : 0.0f; },
                         [c](const float& s) { if (c) c->orthographicSize = s; }, currentZoomVal, 0.7f)
            .setTarget(c->gameObject().id());
    }
    // Lets the follow methods move the camera again, as far as their other conditions allow.
    isFocusingOnObject = false;
}

void CameraFollow::UpdateCameraZoom(std::int32_t currentUnlocked, bool isInit, bool IsExternalZoomApplied) {
    if (IsExternalZoomApplied) return;
    // Steps by count: 4 gives 20, 5 to 8 give 24, and 9 or more give 28.
    currentZoomVal = currentUnlocked < 5 ? 20.0f : currentUnlocked < 9 ? 24.0f : 28.0f;
    const engine::CameraComponent* main = cam.get();
    // Only the main camera is compared. If it already has the size, the UI camera is not touched
    // and listeners are not told.
    if (main && main->orthographicSize == currentZoomVal) return;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    for (const engine::Handle<engine::CameraComponent>& c : {cam, uiCam}) {
        engine::CameraComponent* lens = c.get();
        if (!lens) continue;
        if (isInit) {
            lens->orthographicSize = currentZoomVal;
        } else {
            tweens.to<float>([c] { return c ? c->orthographicSize : 0.0f; },
                             [c](const float& s) { if (c) c->orthographicSize = s; }, currentZoomVal, 1.0f)
                .setTarget(lens->gameObject().id());
        }
    }
    // Listeners get the final size at once, while the tweens may still be on their way to it.
    OnCameraZoomOut.raise(currentZoomVal);
}

void CameraFollow::SetZoomInOut(float zoomValue, float duration) {
    engine::Handle<CameraFollow> self(this);
    // Animates the base value, not the lens, so a temporary zoom running at the same time stays
    // laid over it.
    engine::TweenSystem::of(engine())
        .to<float>([self] { return self ? self->baseFieldOfView : 0.0f; },
                   [self](const float& f) {
                       if (!self) return;
                       self->baseFieldOfView = f;
                       self->ApplyFieldOfView();
                   },
                   zoomValue, duration)
        .setEase(engine::Ease::OutQuint)
        .setTarget(gameObject().id());
}

void CameraFollow::SetZOomInOutTemp(float zoomValue, float duration) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // One temporary zoom at a time, as an offset: a new one starts from
    // wherever the last one had got to, and every one ends at the base.
    tweens.killById(kTempZoomId);
    tweens.killById(kTempZoomPrevId);
    previousOrthoSize = baseFieldOfView;
    engine::Handle<CameraFollow> self(this);
    const auto get = [self] { return self ? self->tempZoomOffset : 0.0f; };
    const auto set = [self](const float& offset) {
        if (!self) return;
        self->tempZoomOffset = offset;
        self->ApplyFieldOfView();
    };
    // The goal is an offset from the current base: with a base of 40 and a zoom value of 30 it is
    // -10, so the view goes from 40 to 30 and back. Each way takes the full duration, twice the
    // duration in all.
    const engine::TweenHandle in =
        tweens.to<float>(get, set, zoomValue - baseFieldOfView, duration).setEase(engine::Ease::OutQuint);
    const engine::TweenHandle out = tweens.to<float>(get, set, 0.0f, duration).setEase(engine::Ease::OutQuint);
    tweens.sequence().append(in).append(out).setId(kTempZoomId).setTarget(gameObject().id());
}

void CameraFollow::KillZoomEffectAndReset() {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // Both ids are killed so that no older tween writes the offset while the one below eases it to
    // zero. That one carries the second id, which lets SetZOomInOutTemp stop it in turn.
    tweens.killById(kTempZoomId);
    tweens.killById(kTempZoomPrevId);
    engine::Handle<CameraFollow> self(this);
    tweens
        .to<float>([self] { return self ? self->tempZoomOffset : 0.0f; },
                   [self](const float& offset) {
                       if (!self) return;
                       self->tempZoomOffset = offset;
                       self->ApplyFieldOfView();
                   },
                   0.0f, 0.75f)
        .setEase(engine::Ease::OutQuint)
        .setId(kTempZoomPrevId)
        .setTarget(gameObject().id());
}

// --- shakes and turns ----------------------------------------------------

glm::vec3 CameraFollow::ShakeOffsetDegrees() const {
    // With no shakes the sum is zero, so ApplyRotation puts the camera back exactly on its base
    // rotation.
    glm::vec3 sum(0.0f);
    for (const auto& shake : shakes) sum += shake.second;
    return sum;
}

void CameraFollow::ApplyRotation() {
    // The offset is multiplied on the right, so it turns the camera about its own axes and not the
    // world's.
    transform().setRotation(baseRotation * engine::eulerDegrees(ShakeOffsetDegrees()));
}

void CameraFollow::DoCameraShake(float duration, float strength, int vibrato, float randomness) {
    // The id finds this shake's entry later and also serves as its seed, which gives overlapping
    // shakes different seeds.
    const std::uint64_t id = ++shakeCounter;
    shakes.emplace_back(id, glm::vec3(0.0f));
    engine::ShakeParams params;
    params.duration = duration;
    params.strength = glm::vec3(strength);
    params.vibrato = vibrato;
    params.randomness = randomness;
    params.fadeOut = false;
    params.seed = id;
    engine::Handle<CameraFollow> self(this);
    // The entry is searched for on each access instead of keeping a pointer, because adding or
    // erasing other shakes can move the vector's elements. A missing entry gives null and the
    // write is skipped.
    const auto slot = [self, id]() -> glm::vec3* {
        if (!self) return nullptr;
        for (auto& shake : self->shakes)
            if (shake.first == id) return &shake.second;
        return nullptr;
    };
    engine::TweenSystem::of(engine())
        .shake([slot] { glm::vec3* s = slot(); return s ? *s : glm::vec3(0.0f); },
               [self, slot](const glm::vec3& offset) {
                   glm::vec3* s = slot();
                   if (!s) return;
                   *s = offset;
                   self->ApplyRotation();
               },
               params)
        .setId(kCameraShakeId)
        .setTarget(gameObject().id())
        .onComplete([self, id] {
            CameraFollow* camera = self.get();
            if (!camera) return;
            // Removing the entry takes this shake's last offset out of the sum; other running
            // shakes keep theirs.
            std::erase_if(camera->shakes, [id](const auto& shake) { return shake.first == id; });
            camera->ApplyRotation();
        });
}

void CameraFollow::KillCameraShake() {
    engine::TweenSystem::of(engine()).killById(kCameraShakeId);
    // The entries are dropped by hand, since otherwise only a shake's completion callback removes
    // them and a leftover offset would keep the camera tilted.
    shakes.clear();
    ApplyRotation();
}

void CameraFollow::SetEndSeqProperty() {
    // The offsets change at once, and the following spring then carries the camera over to them.
    xOffset = xOffsetWorldEnd;
    zOffset = zOffsetWorldEnd;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    const glm::quat endRotation = engine::eulerDegrees(xRotWorldEnd, yRotWorldEnd, 0.0f);
    engine::Handle<CameraFollow> self(this);
    tweens
        .to<glm::quat>([self] { return self ? self->baseRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f); },
                       [self](const glm::quat& q) {
                           if (!self) return;
                           self->baseRotation = q;
                           self->ApplyRotation();
                       },
                       endRotation, 1.0f)
        .setTarget(gameObject().id());
    // No shake offsets are kept for the UI camera, so its transform can be turned directly.
    if (engine::CameraComponent* ui = uiCam.get())
        engine::tweenRotation(tweens, ui->transform(), glm::vec3(xRotWorldEnd, yRotWorldEnd, 0.0f), 1.0f);
    engine::tweenPositionAxis(tweens, transform(), engine::Axis::Y, kEndViewHeight, 1.0f);
}
