/*
 * Shows, turns and animates the weapon and hero models of the menu screens. ShowcaseTouchArea
 * passes pointer positions to the showcase component on its target object, where DragTurn() makes
 * them into an angle and turn() applies it to the camera holder and to heading_. WeaponShowcase
 * also turns by itself: its update() counts down timers that resume this turning after a drag and
 * run the rank-up sequence. canStartRotation is the switch the timers, drags and popup calls
 * share. PlayerShowcaseUI has no timers and moves only when dragged.
 */
#include "game/screens/model_showcase.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rotation.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/screens/meta_feedback.h"

namespace {

constexpr float kResumeAfterDrag = 0.2F;      // real seconds
constexpr float kModelGrowSeconds = 0.25F;
constexpr float kRankupDelay = 0.35F;
// Equal to the shake's duration in Shake() and to kParticleShownAfter, so the spin, the shake and
// the wait for the callback end at about the same time.
constexpr float kRankupSpinSeconds = 1.5F;
constexpr float kParticleShownAfter = 1.5F;

// An empty handle is skipped, so a showcase may leave some of its objects unset.
void setShown(const engine::ObjectHandle& o, bool shown) {
    if (engine::GameObject* object = o.get()) object->setActive(shown);
}

// Turns `holder` about the world's up axis by `degrees`, keeping count in `heading`.
void turn(const engine::ObjectHandle& holder, float degrees, float& heading) {
    if (engine::GameObject* o = holder.get(); o && degrees != 0.0F) {
        // Multiplying on the left turns about the world's axis; on the right it would turn about
        // the holder's own, perhaps tilted, axis.
        o->transform().setRotation(engine::eulerDegrees(0.0F, degrees, 0.0F) * o->transform().rotation());
        // fmod keeps the sign of its input, so 360 is added first: from 10, a turn of -30 gives
        // 340, and from 350, a turn of 20 gives 10.
        heading = std::fmod(heading + degrees + 360.0F, 360.0F);
    }
}

// Rotation and heading are reset together, so the heading counts from the front.
void faceFront(const engine::ObjectHandle& holder, float& heading) {
    if (engine::GameObject* o = holder.get()) {
        o->setActive(true);
        o->transform().setLocalRotation(engine::eulerDegrees(0.0F, 0.0F, 0.0F));
    }
    heading = 0.0F;
}

// An id that matches no entry hides all the models.
void showOnly(const std::vector<WeaponShowcaseData>& visuals, std::int32_t weaponId) {
    for (const WeaponShowcaseData& v : visuals) setShown(v.weaponModel, v.weaponId == weaponId);
}

void useRealTime(const engine::Handle<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* p = effect.get()) p->setUsesUnscaledTime(true);
}

}  // namespace

// Only the direction of the move counts, not its length: at speed 50 and a 0.02 s frame, 1 pixel
// right and 40 pixels right both give 1 degree.
float showcase_rules::DragTurn(float previousX, float newX, float speed, float unscaledDt) {
    const float moved = newX - previousX;
    if (moved > kDeadZone) return speed * unscaledDt;
    if (moved < -kDeadZone) return -speed * unscaledDt;
    return 0.0F;
}

// ---- weapon ----------------------------------------------------------------

void WeaponShowcase::describeFields(engine::ComponentFields<WeaponShowcase>& f) {
    f.field("gunModelsHolder", &WeaponShowcase::gunModelsHolder)
        .field("gunCameraHolder", &WeaponShowcase::gunCameraHolder)
        .field("gunShowcaseBg", &WeaponShowcase::gunShowcaseBg)
        .field("autoRotationSpeed", &WeaponShowcase::autoRotationSpeed)
        .field("dragRotationSpeed", &WeaponShowcase::dragRotationSpeed)
        .field("weaponVisuals", &WeaponShowcase::weaponVisuals)
        .field("upgradeEffect", &WeaponShowcase::upgradeEffect)
        .field("rankupEffect", &WeaponShowcase::rankupEffect);
}

void WeaponShowcase::update() {
    const float dt = engine().time().unscaledDeltaTime();
    // A negative timer is off. The first test keeps an idle one from counting, and the second is
    // true only on the frame that crosses zero: 0.2 at 0.06 s a frame goes 0.14, 0.08, 0.02, -0.04
    // and fires on the fourth. The timers below work the same way.
    if (resumeIn_ >= 0.0F && (resumeIn_ -= dt) < 0.0F) canStartRotation = true;
    if (rankupIn_ >= 0.0F && (rankupIn_ -= dt) < 0.0F) {
        meta_feedback::Sfx(Sound::GunRankup);
        if (engine::ParticleSystem* p = rankupEffect.get()) p->play();
        canStartRotation = false;
        // Drops a resume still waiting from a drag, which would otherwise add the automatic turn
        // to the spin.
        resumeIn_ = -1.0F;
        if (engine::GameObject* holder = gunCameraHolder.get()) {
            // A whole turn ends where it began, so heading_ needs no change. The callback holds a
            // handle because the showcase may be gone before the spin ends.
            engine::tweenSpin(engine::tweens(), holder->transform(), 360.0F, kRankupSpinSeconds)
                .setUnscaled()
                .onComplete([self = engine::Handle<WeaponShowcase>(*this)] {
                    if (WeaponShowcase* s = self.get()) s->canStartRotation = true;
                });
        }
        Shake();
        rankupDoneIn_ = kParticleShownAfter;
    }
    if (rankupDoneIn_ >= 0.0F && (rankupDoneIn_ -= dt) < 0.0F && onParticleShown_) {
        // The callback is moved out and the member cleared before the call, so the callback may
        // start another rank-up without its new function being wiped afterwards.
        auto done = std::move(onParticleShown_);
        onParticleShown_ = nullptr;
        done();
    }
    // Comes last so that a change made to the flag above counts in this same frame. At 10 degrees
    // per second a full circle takes 36 s.
    if (canStartRotation) turn(gunCameraHolder, autoRotationSpeed * dt, heading_);
}

// Starts facing front and turning at once. The weapon is not chosen here; SetWeaponModel() does
// that.
void WeaponShowcase::OnPopupShowed() {
    faceFront(gunCameraHolder, heading_);
    setShown(gunModelsHolder, true);
    setShown(gunShowcaseBg, true);
    gameObject().setActive(true);
    useRealTime(upgradeEffect);
    useRealTime(rankupEffect);
    canStartRotation = true;
}

void WeaponShowcase::OnPopupClosed() {
    setShown(gunCameraHolder, false);
    setShown(gunModelsHolder, false);
    setShown(gunShowcaseBg, false);
    canStartRotation = false;
    // A resume left waiting would switch the automatic turn back on after closing.
    resumeIn_ = -1.0F;
}

// Hides the other models first, so an unknown id leaves none visible. The first entry with the id
// and a live model is the one shown.
void WeaponShowcase::SetWeaponModel(std::int32_t weaponId) {
    for (const WeaponShowcaseData& v : weaponVisuals) {
        if (v.weaponId != weaponId) setShown(v.weaponModel, false);
    }
    for (const WeaponShowcaseData& v : weaponVisuals) {
        engine::GameObject* model = v.weaponModel.get();
        if (v.weaponId != weaponId || model == nullptr) continue;
        // The model is already up, so the grow animation is not played again.
        if (model->activeSelf() && currentWeaponVisual == v.weaponModel) return;
        // Shrunk before it is activated, so it does not appear at full size before growing.
        // OutBack goes a little past full size and then settles.
        model->transform().setLocalScale(glm::vec3(0.0F));
        model->setActive(true);
        currentWeaponVisual = v.weaponModel;
        engine::tweenScale(engine::tweens(), model->transform(), 1.0F, kModelGrowSeconds)
            .setEase(engine::Ease::OutBack)
            .setUnscaled();
        return;
    }
}

// Moves the model, not the camera holder, so it does not disturb the turning. Without a current
// model it does nothing.
void WeaponShowcase::Shake() {
    if (engine::GameObject* model = currentWeaponVisual.get()) {
        engine::ShakeParams shake;
        shake.duration = 1.5F;
        shake.strength = glm::vec3(0.015F);
        shake.vibrato = 20;
        shake.randomness = 90.0F;
        // Keeps the shake at full strength to its end.
        shake.fadeOut = false;
        engine::shakePosition(engine::tweens(), model->transform(), shake).setUnscaled();
    }
}

void WeaponShowcase::OnUpgradePressed() {
    if (engine::ParticleSystem* p = upgradeEffect.get()) p->play();
    Shake();
}

void WeaponShowcase::OnWeaponRankup(std::function<void()> onParticleShown) {
    onParticleShown_ = std::move(onParticleShown);
    // Only arms the timer; update() does the rest. The effect starts after 0.35 s and the callback
    // follows 1.5 s later, about 1.85 s from this call.
    rankupIn_ = kRankupDelay;
}

void WeaponShowcase::OnPointerDown(float x) {
    canStartRotation = false;
    // A new press within 0.2 s of the last release must cancel the waiting resume, or the model
    // would start turning under the finger.
    resumeIn_ = -1.0F;
    startPos = x;
}

void WeaponShowcase::OnDrag(float x) {
    turn(gunCameraHolder, showcase_rules::DragTurn(startPos, x, dragRotationSpeed, engine().time().unscaledDeltaTime()),
         heading_);
    // Moves along with the pointer, so the next event is measured from this one and not from the
    // press. Holding still at the new place then gives no turn.
    startPos = x;
}

// A tap without a drag also waits this long, since the press stopped the turning.
void WeaponShowcase::OnPointerUp() { resumeIn_ = kResumeAfterDrag; }

float WeaponShowcase::Heading() const { return heading_; }

// ---- hero -------------------------------------------------------------------

void PlayerShowcaseUI::describeFields(engine::ComponentFields<PlayerShowcaseUI>& f) {
    f.field("playerShowcaseModel", &PlayerShowcaseUI::playerShowcaseModel)
        .field("playerCamHolder", &PlayerShowcaseUI::playerCamHolder)
        .field("playerShowcaseBg", &PlayerShowcaseUI::playerShowcaseBg)
        .field("dragRotationSpeed", &PlayerShowcaseUI::dragRotationSpeed)
        .field("weaponVisuals", &PlayerShowcaseUI::weaponVisuals)
        .field("upgradeEffect", &PlayerShowcaseUI::upgradeEffect);
}

// Unlike the weapon showcase, this takes the weapon on opening and shows it at once, with no grow
// animation.
void PlayerShowcaseUI::OnPopupShowed(std::int32_t weaponId) {
    gameObject().setActive(true);
    faceFront(playerCamHolder, heading_);
    setShown(playerShowcaseModel, true);
    setShown(playerShowcaseBg, true);
    useRealTime(upgradeEffect);
    SetWeaponModel(weaponId);
}

void PlayerShowcaseUI::OnPopupClosed() {
    setShown(playerCamHolder, false);
    setShown(playerShowcaseModel, false);
    setShown(playerShowcaseBg, false);
}

void PlayerShowcaseUI::SetWeaponModel(std::int32_t weaponId) { showOnly(weaponVisuals, weaponId); }

void PlayerShowcaseUI::OnUpgradePressed() {
    if (engine::ParticleSystem* p = upgradeEffect.get()) p->play();
}

void PlayerShowcaseUI::OnPointerDown(float x) { startPos = x; }

void PlayerShowcaseUI::OnDrag(float x) {
    turn(playerCamHolder, showcase_rules::DragTurn(startPos, x, dragRotationSpeed, engine().time().unscaledDeltaTime()),
         heading_);
    startPos = x;
}

float PlayerShowcaseUI::Heading() const { return heading_; }

// ---- touch --------------------------------------------------------------------

void ShowcaseTouchArea::onPointerDown(const engine::PointerEvent& e) {
    engine::GameObject* o = showcase.get();
    if (o == nullptr) return;
    if (auto* w = o->getComponent<WeaponShowcase>()) w->OnPointerDown(e.screenPosition.x);
    if (auto* p = o->getComponent<PlayerShowcaseUI>()) p->OnPointerDown(e.screenPosition.x);
}

void ShowcaseTouchArea::onDrag(const engine::PointerEvent& e) {
    engine::GameObject* o = showcase.get();
    if (o == nullptr) return;
    if (auto* w = o->getComponent<WeaponShowcase>()) w->OnDrag(e.screenPosition.x);
    if (auto* p = o->getComponent<PlayerShowcaseUI>()) p->OnDrag(e.screenPosition.x);
}

// Only the weapon showcase needs the release, to start its resume timer; the hero has no automatic
// turn to resume.
void ShowcaseTouchArea::onPointerUp(const engine::PointerEvent&) {
    engine::GameObject* o = showcase.get();
    if (o == nullptr) return;
    if (auto* w = o->getComponent<WeaponShowcase>()) w->OnPointerUp();
}
