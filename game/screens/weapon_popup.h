#pragma once
// The weapon screen: the six weapons as cards, the selected weapon's rank,
// name and three attribute bars, and the equip, upgrade and rank-up buttons.
// It is the WEAPON view of the main menu and, with isGameScenePopup, a popup
// of the world scene opened from the victory popup that stops the game
// clock while open. The rules are WeaponShop's; this only shows and forwards.
// Built in code under its own rectangle when it is created.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/core/data/data_records.h"
#include "game/core/links/victory_popup_link.h"
#include "game/core/overlay_stack.h"
#include "game/screens/meta_widgets.h"
#include "game/screens/model_showcase.h"
#include "game/services/popup_base.h"

class WeaponPopup;

// The rank-up popup over the weapon screen: present and next maximum level,
// damage, range and fire rate, and the fragment price.
class RankupPopup : public engine::ComponentOf<RankupPopup, PopupBase> {
public:
    static void describeFields(engine::ComponentFields<RankupPopup>& f) { describePopupFields(f); }
    void awake() override;

    void EnableView(const ShooterData& data, WeaponPopup& parentRef);
    void RankupButtonPressed();
    void CloseButtonPressed();

    // Shown texts (tests read them).
    std::vector<engine::Handle<engine::Text>> currentValues, nextValues;
    engine::Handle<engine::Text> rankUpCostText, titleText;

private:
    const ShooterData* data_ = nullptr;
    engine::Handle<WeaponPopup> owner_;
};

struct WeaponCardView {
    std::int32_t weaponId = 0;
    engine::Handle<engine::Image> cardBg;
    engine::Handle<engine::Text> nameText, levelText, unlockLvlText, rankText;
};

// The world scene's instance provides WeaponPopupLink, through which the
// victory popup opens it; its back button shows the victory popup again.
class WeaponPopup : public engine::ComponentOf<WeaponPopup>, public IOverlayUI, public WeaponPopupLink {
public:
    // Authored.
    bool isGameScenePopup = true;
    float maxDamage = 40.0F, maxFirerate = 15.0F, maxDistance = 15.0F;
    // The 3D model viewer (a model stage in the scene); without one the
    // selected weapon is shown as a rank-coloured star.
    engine::Handle<WeaponShowcase> weaponShowcase;
    static void describeFields(engine::ComponentFields<WeaponPopup>& f) {
        f.field("isGameScenePopup", &WeaponPopup::isGameScenePopup)
            .field("weaponShowcase", &WeaponPopup::weaponShowcase)
            .field("maxDamage", &WeaponPopup::maxDamage)
            .field("maxFirerate", &WeaponPopup::maxFirerate)
            .field("maxDistance", &WeaponPopup::maxDistance);
    }

    static inline engine::Event<> OnWeaponPopupOpened;

    void awake() override;
    void onDestroy() override;

    void SetView(bool flag) override;
    bool IsShown() const { return shown_; }
    // After a rank-up the showcase's model keeps its place until its effect is over.
    void UpdateWeaponCards(bool isRankUp = false);
    std::int32_t GetSelectedWeaponID() const { return selectedWeaponId; }

    // Presses, as the buttons call them.
    void WeaponSelectButtonPressed(std::int32_t weaponId);
    void EquipButtonPressed();
    void UpgradeButtonPressed();
    void RankupButtonPressed();
    void OnBackButtonPressed();
    void OnWeaponRankup();

    void OnUIEnabled() override;
    void OnUIDisabled() override;
    bool OnBackRequested() override;

    std::int32_t selectedWeaponId = 1;
    std::int32_t currentSelectedWeapon = 1;
    std::vector<WeaponCardView> cards;
    engine::Handle<engine::Text> weaponNameText, weaponRankText, upgradeCostText, maxText, radiationTokenCount;
    engine::Handle<engine::Text> fireValue, damageValue, distanceValue;
    engine::Handle<engine::Image> fireBar, damageBar, distanceBar, weaponPicture;
    engine::Handle<engine::ModelImage> weaponModelPicture;
    engine::ObjectHandle equipButton, equippedMarker, upgradeButton, rankupButton, lockedMarker;
    engine::Handle<RankupPopup> rankupPopup;
    engine::Handle<engine::Button> backButton;  // the world popup's
    engine::Handle<engine::CanvasGroup> canvasGroup;

private:
    const ShooterData* Selected() const;
    void Build();
    bool shown_ = false;
};
