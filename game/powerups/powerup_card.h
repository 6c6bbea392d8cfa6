#pragma once
// One card of the HUD's power-up box: locked until its world and area, then
// recharging for its refresh time (twice that for the drone, which flies for
// one of them), then ready; a press on a ready card launches the power-up
// through the controller and starts the recharge again.
//
// The card's look (the radial recharge overlay, the lock panel, the button,
// the ready pulse) is built when the card is created, unless the scene
// names its own parts.
#include <cstdint>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"
#include "game/core/links/powerup_links.h"

class PowerUpController;

class PowerupCard : public engine::ComponentOf<PowerupCard>, public PowerupTutorialLink {
public:
    // Authored.
    POWERUP_TYPE powerupType = POWERUP_TYPE::DRONE;
    engine::AssetRef<::PowerupData> powerupData;  // none: the database's power-up of powerupType
    engine::Handle<engine::Image> overlayImg;
    engine::ObjectHandle lockPanel;
    engine::Handle<engine::Button> powerupUseButton;
    engine::Handle<PowerUpController> powerUpController;

    // Run time.
    float refreshTime = 0.0f;
    float timeRemaining = 0.0f;
    bool isPowerupReadyToUse = false;
    bool startRefreshTimer = false;
    bool isLocked = true;
    bool powerupTutStarted = false;
    std::int32_t timesUsed = 0;
    engine::ObjectHandle icon;  // pulses while the card is ready
    engine::TweenHandle readyPulse;

    // The power-up tutorial step (the tutorial numbers it 6).
    static constexpr std::int32_t powerupShowTutId = 6;
    static inline engine::Event<POWERUP_TYPE>& OnPowerupUsed = PowerupEvents::OnPowerupUsed;

    static void describeFields(engine::ComponentFields<PowerupCard>& f);
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, icon); }

    const ::PowerupData* PowerupData() const;
    void CheckForAvailability(std::int32_t areaId);
    void PowerupUseButtonPressed();
    // PowerupTutorialLink (only the drone card provides it).
    void OnPowerupTutStarted() override;
    bool IsPowerupTutStarted() const override { return powerupTutStarted; }
    bool IsPowerupLocked() const override { return isLocked; }
    // The refresh time of this card's recharge, from the skill levels.
    float RefreshTime() const;

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void BuildLook();
    void StartRefresh();
    void SetReady(bool ready);
    void ShowFill(float fill);
    engine::UiListenerToken clickToken_ = 0;
    bool refreshTimeKnown_ = false;
};
