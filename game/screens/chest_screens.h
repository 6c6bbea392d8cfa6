#pragma once
// The chests of the main menu: three slots (empty, locked, counting down,
// ready) whose countdowns are worked out every frame from the saved start
// time, the info popup that starts a chest, and the reward popup that
// reveals what an opened chest (or the shop's free chest) paid: one tap per
// reward, then the list, then close. The reward is already in the player's
// counters when the popup opens (ChestOpening / FreeRewards grant it), so
// leaving the reveal early loses nothing.
#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/scene_render/particle_system.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/static_handle.h"
#include "game/core/chest_reward.h"
#include "game/core/enums.h"
#include "game/services/popup_base.h"

class ChestInfoPopup;
class ChestRewardPopup;

// The reveal's effects, on the root of a model stage placed in the scene
// (template ChestRevealEffects): a glow behind the closed chest, a glow and
// a puff of smoke when it bursts open. They run on the real-time clock.
class ChestRevealEffects : public engine::ComponentOf<ChestRevealEffects> {
public:
    engine::Handle<engine::ParticleSystem> bgGlowParticle, chestOpenGlowParticle, smokeParticle;
    static void describeFields(engine::ComponentFields<ChestRevealEffects>& f) {
        f.field("bgGlowParticle", &ChestRevealEffects::bgGlowParticle)
            .field("chestOpenGlowParticle", &ChestRevealEffects::chestOpenGlowParticle)
            .field("smokeParticle", &ChestRevealEffects::smokeParticle);
    }
    void awake() override;
    void StopAll();
};

class ChestRewardPopup : public engine::ComponentOf<ChestRewardPopup, PopupBase> {
public:
    static void describeFields(engine::ComponentFields<ChestRewardPopup>& f) {
        describePopupFields(f);
        f.field("delay", &ChestRewardPopup::delay);
    }
    float delay = 0.75F;  // seconds between accepted taps

    void awake() override;
    void update() override;
    // Shows what was granted; the grant itself has happened already.
    void SetInfo(CHEST_TYPE chestType, const ChestReward& reward);
    void OnContinuePressed();
    void OnPopupEnabled() override;
    // Shows `effects`' stage in the popup, over the chest.
    void UseEffects(ChestRevealEffects& effects);

    ChestPopupState currentState = ChestPopupState::ChestClosed;
    std::int32_t currentRewardPointer = 0;
    std::array<engine::ObjectHandle, 3> rewardCards;
    std::array<engine::Handle<engine::Text>, 3> rewardTexts;
    engine::Handle<engine::Text> titleText, tapText;
    engine::Handle<engine::Image> chestImg;
    engine::Handle<ChestRevealEffects> effects;

private:
    ChestReward reward_;
    CHEST_TYPE chestType_ = CHEST_TYPE::SMALL;
    bool ready_ = false;
    float readyAt_ = 0;
    float lastTapTime_ = -1000;
};

class ChestInfoPopup : public engine::ComponentOf<ChestInfoPopup, PopupBase> {
public:
    static void describeFields(engine::ComponentFields<ChestInfoPopup>& f) { describePopupFields(f); }
    void awake() override;
    void update() override;
    void SetInfo(const std::string& chestId);
    void OpenButtonPressed();
    void CloseButtonPressed();

    engine::Handle<engine::Text> chestNameText, chestTimerText, openButtonText;
    engine::ObjectHandle openButtonRect;

private:
    std::string chestId_;
};

class ChestSlotsPanel : public engine::ComponentOf<ChestSlotsPanel> {
public:
    // The reveal's effects (a model stage in the scene); none: a reveal without effects.
    engine::Handle<ChestRevealEffects> revealEffects;
    static void describeFields(engine::ComponentFields<ChestSlotsPanel>& f) {
        f.field("revealEffects", &ChestSlotsPanel::revealEffects);
    }
    // The chest manager's instance: none once destroyed, so a world scene
    // granting a chest never talks to a manager that has gone.
    static ChestSlotsPanel* GetInstance() { return instance.get(); }

    void awake() override;
    void onDestroy() override;
    // Every frame, from the saved times: right after a restart and after
    // any time in the background.
    void update() override;
    void ChestSlotButtonPressed(std::int32_t slotId);
    // Opens the ready chest of the slot: granted, deleted, then revealed.
    void OpenChest(const std::string& chestId);
    ChestRewardPopup* RewardPopup() const { return rewardPopup.get(); }

    struct SlotView {
        engine::Handle<engine::Image> bg, chest;
        engine::Handle<engine::Text> title, timer;
    };
    std::array<SlotView, 3> slots;
    engine::Handle<ChestInfoPopup> infoPopup;
    engine::Handle<ChestRewardPopup> rewardPopup;

private:
    static inline engine::StaticHandle<ChestSlotsPanel> instance;
};
