#pragma once
// What the two turret pads share: the unlock pad where a turret is bought
// and the upgrade pad every placed turret carries. Both are paid in
// radiation tokens, run the wait timer the hero starts, show the price still
// owed and pulse their outline as the hero comes and goes and as each
// payment lands.
//
// A pad is not a building: its state lives in the building table under a
// key of its own (see turret_pad_save.h), so a restart finds the turret it
// placed, its level and the tokens paid so far.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/core/enums.h"
#include "game/world/building_area.h"
#include "game/world/pad_visuals.h"

namespace engine {
class Collider;
}

class TurretPad : public engine::Component {
public:
    // Authored.
    engine::ObjectHandle areaBorder;
    engine::Handle<WaitRing> waitTimeSlider;
    float waitTime = 1.0f;
    std::vector<AreaTextsByItem> areaTextsByItems;
    // Run time.
    bool canStartTimer = false;
    float currentWaitTime = 0.0f;
    std::function<void()> OnWaitTimerEnded;

    template <class T> static void describePadFields(engine::ComponentFields<T>& f);

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // The hero's callback runs when the timer is full. The upgrade pad
    // refuses while a paid upgrade is being applied.
    virtual void StartWaitTimer(std::function<void()> onWaitingEnd);
    void StopWaitTimerCall();
    void StopWaitTimer() { StopWaitTimerCall(); }
    void PauseWaitTimer() { canStartTimer = false; }
    // Pulses the outline and shows max(amount, 0) on the item's label.
    void UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE itemType, std::int32_t amount);
    virtual void DoItemDropEffect() = 0;

    // The payment side, as the hero's routine sees it: tokens still owed,
    // and one landed payment.
    virtual std::int32_t PendingTokens() const = 0;
    virtual void OnTokensPaid(std::int32_t amount) = 0;
    // Whether stepping on the pad starts its wait (false while upgrading).
    virtual bool AcceptsHero() const { return true; }
    bool IsPlayerOnPad() const;

protected:
    // The outline's pulse as the hero comes on and goes off.
    virtual void OnPlayerEnter() = 0;
    virtual void OnPlayerExit() = 0;
    // Folds the outline away in real time, then runs `done`.
    void FoldOutline(glm::vec3 to, float seconds, std::function<void()> done);

private:
    PadPresence presence_;
};
