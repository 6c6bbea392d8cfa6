#pragma once
// Step 6, the last: started 2.5 seconds after a fight starts from area 2
// on. The screen dims around the drone's card, the joystick goes away and a
// hand points at the card; launching the drone (not another power-up) ends
// the step and with it the world tutorial.
//
// The drone card is held back until the step starts and freed for good
// when it does (PowerupTutorialLink). A card still locked when the fight
// starts would leave the player under the dim with no stick: the step then
// waits for the next fight instead.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "game/core/enums.h"
#include "game/core/links/powerup_links.h"
#include "game/tutorials/tutorial.h"

class PowerupShowTutorial : public engine::ComponentOf<PowerupShowTutorial, Tutorial> {
public:
    static constexpr float kDimOpacity = 0.75f;
    static constexpr float kDimSeconds = 0.15f;

    // Authored.
    engine::ObjectHandle canvas;
    engine::Handle<engine::Image> darkBg;
    engine::Handle<engine::Image> handSprite;
    engine::Handle<PowerupTutorialLink> powerupCard;
    engine::ObjectHandle inputCanvas;

    static void describeFields(engine::ComponentFields<PowerupShowTutorial>& f);
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void OnTutorialStart() override;

    bool IsShowing() const { return showing_; }

private:
    void OnPowerupUsed(POWERUP_TYPE type);
    void Finish();
    bool showing_ = false;
};
