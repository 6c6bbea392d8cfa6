#pragma once
// The screen after a won zone: "Area n Completed", one card per reward of
// the zone, the run's radiation tokens counted up against the zone's cap,
// the tokens over the cap turned into coins (4 per started 100, flown onto
// the coin card and credited as each lands), the weapons, turrets and
// power-ups the next zone brings, and "Continue", which grants the rewards
// and sends the payload on (or, after the final zone, leaves the world).
//
// Guards:
//  - the rewards are granted once per showing, and only once the popup has
//    opened (a double tap on continue grants once);
//  - a converted coin is credited to the player first; the card only shows
//    it if the card still exists (the popup may have been closed meanwhile);
//  - the weapon-shop detour stops the popup's input at once, skips opening
//    the weapon screen when the victory was claimed meanwhile, and its back
//    button shows the popup again only while it is still open.
#include <cstdint>
#include <vector>

#include "game/core/damageable.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/core/data/data_records.h"
#include "game/core/links/victory_popup_link.h"
#include "game/screens/reward_card.h"
#include "game/screens/victory_rules.h"
#include "game/services/popup_base.h"

class VictoryPopup : public engine::ComponentOf<VictoryPopup, PopupBase>, public VictoryPopupLink {
public:
    static constexpr float kOpenDelay = 1.35f;
    static constexpr float kStepSeconds = 0.3f;
    static constexpr glm::vec4 kOverCapColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    // Authored (built in code when not given).
    engine::Handle<engine::RectTransform> victoryRect;
    engine::Handle<engine::RectTransform> areaTextRect;
    engine::Handle<engine::RectTransform> victoryContentsHolder;
    engine::Handle<engine::RectTransform> continueContentsHolder;
    engine::Handle<engine::Text> areaText;
    engine::Handle<engine::Text> radiationTokenAmount;
    engine::Handle<engine::CanvasGroup> areaTextCanvasGroup;
    engine::Handle<engine::CanvasGroup> rewardTextCanvasGroup;
    engine::Handle<engine::RectTransform> rewardHolder;
    engine::Handle<engine::RectTransform> rewardHolderWeapons;
    UiSprite specialRewardBgSprite;
    UiSprite normalRewardBgSprite;
    engine::Handle<engine::Button> weaponUpgradeButton;
    engine::Handle<engine::Button> continueButton;
    engine::ObjectHandle notifiyIcon;
    engine::Handle<engine::Text> currentRadiationToken;
    engine::Handle<engine::Text> maxRadiationToken;
    engine::Handle<engine::Slider> radiationTokenSlider;

    // Run time.
    const RewardData* rewardData = nullptr;
    std::int32_t maxRadiationTokenAmount = 0;
    std::int32_t currentRadiationTokenAmount = 0;
    std::int32_t savableRadiationTokenAmount = 0;
    CHEST_TYPE chestTypeIfGiven = CHEST_TYPE::NONE;
    engine::Handle<RewardCard> coinRewardCard;
    // After a world's final zone: the card saying where the player goes next.
    engine::Handle<RewardCard> worldEndCard;
    // Per popup (a copy starts with no listeners).
    LocalEvent<> OnSetViewClosed;
    bool isEnabled = false;
    bool isCollected = false;
    std::int32_t countDownRate = victory_rules::kCountDownRate;
    // What this showing announced, and whether the reward routine is done.
    std::vector<victory_rules::Announcement> announced;
    bool rewardsDealt = false;
    // Times the over-cap pop played this showing.
    int overCapPops = 0;

    static void describeFields(engine::ComponentFields<VictoryPopup>& f);

    void awake() override;
    void onDestroy() override;

    // VictoryPopupLink.
    const RewardData* GetRewardData(std::int32_t areaId) const override;
    void SetRadiationTokens(std::int32_t current, std::int32_t savable, std::int32_t max) override {
        SetRadiationTokenAmount(current, savable, max);
    }
    void ShowVictory() override;
    void ShowAfterWeaponShop() override;

    void SetRadiationTokenAmount(std::int32_t current, std::int32_t savable, std::int32_t max);
    void SetPopup(bool flag, float darkBgTransitionTime, float bgScaleTime, float darkBgOpacity);
    void ShowRewards(std::int32_t areaId);
    void ContinueButtonPressed();
    void WeaponShopButtonPressed();
    void HideTemporarily();
    bool IsHiddenForWeaponShop() const { return hiddenForWeaponShop_; }

    void OnPopupEnabled() override;
    void OnPopupDisabled() override;

    struct WorldEndCard {
        std::string indicator, name;
    };
    // Won world `world`: the next world's name, or after the last world
    // that every one is won and it stays to be played again.
    static WorldEndCard WorldEndCardFor(std::int32_t world);

private:
    void Build();
    engine::Routine SpawnRewards(std::int32_t areaId);
    void ApplyOverCap(std::int32_t shown);
    void ResetView();
    // n: the id of the area just conquered; W: the current world.
    std::int32_t ConqueredArea() const;
    std::int32_t CurrentWorld() const;
    bool ConqueredFinalZone() const;

    engine::RoutineHandle rewardRoutine_;
    glm::vec4 tokenTextColour_{1.0f};
    bool hiddenForWeaponShop_ = false;
};
