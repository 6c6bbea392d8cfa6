/*
 * Runs what the two turret pads share: the wait timer, the price label, the outline's fold and the
 * hero's presence. StartWaitTimer stores a callback, update fills the ring frame by frame, and a
 * full wait runs the callback and resets the timer. The derived pads supply the pulses, which the
 * trigger handlers and the label update call.
 */
#include "game/world/turret_pad.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/kdr_utility.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/turret_upgrade_controller.h"

template <class T> void TurretPad::describePadFields(engine::ComponentFields<T>& f) {
    f.field("areaBorder", &TurretPad::areaBorder)
        .field("waitTimeSlider", &TurretPad::waitTimeSlider)
        .field("waitTime", &TurretPad::waitTime)
        .field("areaTextsByItems", &TurretPad::areaTextsByItems);
    // Turrets are paid in tokens only: "tokenLabel": "#label" is the short form.
    f.template property<engine::Handle<WorldLabel>>(
        "tokenLabel",
        [](const T& pad) {
            for (const AreaTextsByItem& e : pad.areaTextsByItems)
                if (e.itemType == ITEM_TYPE::RADIATION_TOKEN) return e.amountText;
            return engine::Handle<WorldLabel>();
        },
        [](T& pad, engine::Handle<WorldLabel> label) {
            for (AreaTextsByItem& e : pad.areaTextsByItems) {
                if (e.itemType != ITEM_TYPE::RADIATION_TOKEN) continue;
                e.amountText = label;
                return;
            }
            // A new entry is added only for a label that names something; an existing token entry
            // above takes even an empty one.
            if (label.ref().id) pad.areaTextsByItems.push_back({ITEM_TYPE::RADIATION_TOKEN, label});
        });
}
// The template's body lives in this file, so each pad class that uses it needs a line here, or the
// program will not link.
template void TurretPad::describePadFields<TurretUnlockController>(engine::ComponentFields<TurretUnlockController>&);
template void TurretPad::describePadFields<TurretUpgradeController>(engine::ComponentFields<TurretUpgradeController>&);

void TurretPad::update() {
    if (!canStartTimer) return;
    if (AdvancePadWait(waitTimeSlider.get(), currentWaitTime, waitTime, engine().time().deltaTime(), OnWaitTimerEnded))
        StopWaitTimerCall();
}

void TurretPad::StartWaitTimer(std::function<void()> onWaitingEnd) {
    OnWaitTimerEnded = std::move(onWaitingEnd);
    canStartTimer = true;
}

// Drops the callback and the time already waited, where PauseWaitTimer keeps both.
void TurretPad::StopWaitTimerCall() {
    OnWaitTimerEnded = nullptr;
    canStartTimer = false;
    currentWaitTime = 0.0f;
    if (WaitRing* ring = waitTimeSlider.get()) ring->fillAmount = 0.0f;
}

// The pulse plays even when no label matches the item. Only the first entry of that item is
// written.
void TurretPad::UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE itemType, std::int32_t amount) {
    DoItemDropEffect();
    for (const AreaTextsByItem& label : areaTextsByItems) {
        if (label.itemType != itemType) continue;
        if (WorldLabel* text = label.amountText.get()) text->SetText(KDRUtility::FormatNumber(std::max(amount, 0)));
        return;
    }
}

void TurretPad::FoldOutline(glm::vec3 to, float seconds, std::function<void()> done) {
    engine::GameObject* border = areaBorder.get();
    // Without an outline there is nothing to wait for, so `done` runs before this call returns.
    if (!border) {
        if (done) done();
        return;
    }
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // Ends tweens already running on the outline, so that a pulse does not pull against the fold.
    tweens.killTarget(border->id());
    engine::tweenScale(tweens, border->transform(), to, seconds)
        .setEase(engine::Ease::InBack)
        .setUnscaled()
        .onComplete(std::move(done));
}

bool TurretPad::IsPlayerOnPad() const { return presence_.Any(); }

void TurretPad::onTriggerEnter(engine::Collider& other) {
    if (presence_.Enter(other)) OnPlayerEnter();
}

void TurretPad::onTriggerExit(engine::Collider& other) {
    if (presence_.Exit(other)) OnPlayerExit();
}
