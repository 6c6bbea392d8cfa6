#pragma once
// The main menu's bottom bar: five sections (SHOP, PLAYER, BATTLE, WEAPON,
// SKILL) and a highlight that slides under the selected one. A section
// unlocks with the world (`unlockLevel`); a locked one ignores presses and
// never shows its notification dot.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/core/enums.h"
#include "game/core/in_game_notification.h"
#include "game/core/links/main_menu_events.h"

class MainmenuUiController;

class BottomHudSection : public engine::ComponentOf<BottomHudSection, InGameNotificationReceiver> {
public:
    std::int32_t unlockLevel = 1;
    UI_VIEW sectionType = UI_VIEW::BATTLE;
    engine::Handle<engine::RectTransform> iconRect, nameRect, lockIconRect;
    engine::ObjectHandle upgradeNotificationDot;
    engine::Handle<engine::Image> iconImg;
    glm::vec4 lockIconColor{0.45f, 0.45f, 0.5f, 1.0f};
    bool isCurrentlySelected = false;
    float selectedPosY = 70.0f;
    float selectedScale = 1.2f;
    // The section's button; pressing it selects the section.
    engine::Handle<engine::Button> button;
    engine::Handle<MainmenuUiController> mainmenuUiController;

    static void describeFields(engine::ComponentFields<BottomHudSection>& f);
    void awake() override;

    void InitView(bool isSelected);
    void SetView(bool isSelected);
    void SelectView();
    UI_VIEW GetSectionType() const { return sectionType; }
    bool IsUnlocked() const;
    void UpdateLockView();
    // The badge: the section's dot, while one of its triggerers is ready.
    void OnNotificationUpdate(bool isAvaiable) override;
};

class BottomHudController : public engine::ComponentOf<BottomHudController>, public MainMenuViewLink {
public:
    static constexpr float kSectionWidth = 216.0f;
    engine::Handle<engine::RectTransform> sectionSelectImgRect;
    engine::Handle<BottomHudSection> shopSection, playerSection, battleSection, weaponSection, skillSection;
    UI_VIEW currentSelectedView = UI_VIEW::BATTLE;

    static inline engine::Event<>& OnWeaponSectionSelected = MainMenuEvents::OnWeaponSectionSelected;
    static inline engine::Event<>& OnSkillSectionSelected = MainMenuEvents::OnSkillSectionSelected;
    static inline engine::Event<>& OnPlayerSectionSelected = MainMenuEvents::OnPlayerSectionSelected;
    static inline engine::Event<>& OnBattleSectionSelected = MainMenuEvents::OnBattleSectionSelected;

    static void describeFields(engine::ComponentFields<BottomHudController>& f);
    void awake() override;
    void onDestroy() override;
    void start() override;
    void SetView(UI_VIEW sectionType);
    UI_VIEW CurrentMenuView() const override { return currentSelectedView; }
    BottomHudSection* Section(UI_VIEW view) const;
};
