/*
 * Keeps the look and lock state of the menu's bottom bar and slides its highlight. A press runs
 * from a section's button through SelectView to the main menu controller; it does not restyle the
 * bar itself. The bar changes in BottomHudController::SetView, which stores the view, lets each
 * section animate and then raises that view's event. Start has to run first, because its InitView
 * calls set the selected flags that later SetView calls compare against.
 */
#include "game/screens/bottom_hud.h"

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/game_manager.h"
#include "game/screens/main_menu_controller.h"
#include "game/services/audio_manager.h"
#include "game/services/vibration_manager.h"

// The menu controller and the selected flag are left out: InitView and SelectView look up the
// first, InitView and SetView write the second.
void BottomHudSection::describeFields(engine::ComponentFields<BottomHudSection>& f) {
    f.field("unlockLevel", &BottomHudSection::unlockLevel)
        .field("sectionType", &BottomHudSection::sectionType)
        .field("iconRect", &BottomHudSection::iconRect)
        .field("nameRect", &BottomHudSection::nameRect)
        .field("upgradeNotificationDot", &BottomHudSection::upgradeNotificationDot)
        .field("lockIconRect", &BottomHudSection::lockIconRect)
        .field("iconImg", &BottomHudSection::iconImg)
        .colour("lockIconColor", &BottomHudSection::lockIconColor)
        .field("selectedPosY", &BottomHudSection::selectedPosY)
        .field("selectedScale", &BottomHudSection::selectedScale)
        .field("button", &BottomHudSection::button);
}

void BottomHudSection::awake() {
    if (engine::Button* b = button.get()) {
        // The listener holds a handle and resolves it at press time, so a press that finds the
        // section gone does nothing.
        engine::Handle<BottomHudSection> self(this);
        b->onClick.addListener([self] {
            if (BottomHudSection* s = self.get()) s->SelectView();
        });
    }
}

// The unlock level itself counts as reached: with unlockLevel 3, world 2 is locked and world 3 is
// open. Without a game manager the world is taken as 1.
bool BottomHudSection::IsUnlocked() const {
    const GameManager* gm = GameManager::GetInstance();
    const std::int32_t world = gm ? const_cast<GameManager*>(gm)->GetPlayerData().currentWorldId : 1;
    return world >= unlockLevel;
}

// Snaps to the final pose without tweens and records the flag SetView tests. The lock is refreshed
// here and not in SetView, so a world change needs UpdateLockView or another InitView to show.
void BottomHudSection::InitView(bool isSelected) {
    if (!mainmenuUiController) mainmenuUiController = engine().findFirstActive<MainmenuUiController>();
    isCurrentlySelected = isSelected;
    if (engine::RectTransform* icon = iconRect.get()) {
        icon->anchoredPosition = {0.0f, isSelected ? selectedPosY : 0.0f};
        icon->transform().setLocalScale(glm::vec3(isSelected ? selectedScale : 1.0f));
    }
    if (engine::RectTransform* name = nameRect.get()) name->transform().setLocalScale(glm::vec3(isSelected ? 1.0f : 0.0f));
    UpdateLockView();
}

void BottomHudSection::SetView(bool isSelected) {
    // The bar calls this on every section, and only those whose state flips may animate.
    if (isSelected == isCurrentlySelected) return;
    isCurrentlySelected = isSelected;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    const std::string& prefix = gameObject().name();
    const std::string mine = isSelected ? "Select" : "UnSelect";
    const std::string other = isSelected ? "UnSelect" : "Select";
    // Stops the three tweens of the opposite direction, which would otherwise pull the same icon
    // and name back. Ids come from the object's name: selecting "Shop" kills ShopUnSelect1 to 3
    // and starts ShopSelect1 to 3, so section objects need distinct names.
    for (int i = 1; i <= 3; ++i) tweens.killById(prefix + other + std::to_string(i));
    if (engine::RectTransform* icon = iconRect.get()) {
        engine::tweenAnchoredPositionAxis(tweens, *icon, engine::Axis::Y, isSelected ? selectedPosY : 0.0f, 0.3f)
            .setId(prefix + mine + "1");
        engine::tweenScale(tweens, icon->transform(), isSelected ? selectedScale : 1.0f, 0.3f)
            .setUnscaled()
            .setId(prefix + mine + "2");
    }
    if (engine::RectTransform* name = nameRect.get()) {
        engine::tweenScale(tweens, name->transform(), isSelected ? 1.0f : 0.0f, 0.3f).setUnscaled().setId(prefix + mine + "3");
    }
}

void BottomHudSection::SelectView() {
    // Tested before the sound and the haptic, so a locked section gives no feedback at all.
    if (!IsUnlocked()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (VibrationManager* haptics = VibrationManager::GetInstance()) haptics->PlayHapticLight();
    if (!mainmenuUiController) mainmenuUiController = engine().findFirstActive<MainmenuUiController>();
    if (MainmenuUiController* menu = mainmenuUiController.get()) menu->OnViewSelect(sectionType);
}

void BottomHudSection::UpdateLockView() {
    const bool unlocked = IsUnlocked();
    if (engine::RectTransform* lock = lockIconRect.get()) lock->gameObject().setActive(!unlocked);
    if (engine::Image* icon = iconImg.get()) {
        // The tint replaces colour only; an icon at alpha 0.5 stays at 0.5 whichever colour is
        // chosen.
        const float alpha = icon->color.a;
        icon->color = unlocked ? glm::vec4(1.0f) : lockIconColor;
        icon->color.a = alpha;
    }
    // Unlocking does not light the dot; that waits for the next OnNotificationUpdate.
    if (!unlocked) {
        if (engine::GameObject* dot = upgradeNotificationDot.get()) dot->setActive(false);
    }
}

void BottomHudSection::OnNotificationUpdate(bool isAvaiable) {
    // Keeps the dot hidden by UpdateLockView from being lit again while the section is locked.
    if (!IsUnlocked()) return;
    if (engine::GameObject* dot = upgradeNotificationDot.get()) dot->setActive(isAvaiable);
}

void BottomHudController::describeFields(engine::ComponentFields<BottomHudController>& f) {
    f.field("sectionSelectImgRect", &BottomHudController::sectionSelectImgRect)
        .field("shopSection", &BottomHudController::shopSection)
        .field("playerSection", &BottomHudController::playerSection)
        .field("battleSection", &BottomHudController::battleSection)
        .field("weaponSection", &BottomHudController::weaponSection)
        .field("skillSection", &BottomHudController::skillSection);
}

// Gives null for an unassigned section or an unknown view, so callers test the result.
BottomHudSection* BottomHudController::Section(UI_VIEW view) const {
    switch (view) {
        case UI_VIEW::SHOP: return shopSection.get();
        case UI_VIEW::PLAYER: return playerSection.get();
        case UI_VIEW::BATTLE: return battleSection.get();
        case UI_VIEW::WEAPON: return weaponSection.get();
        case UI_VIEW::SKILL: return skillSection.get();
    }
    return nullptr;
}

void BottomHudController::awake() { engine().links().add<MainMenuViewLink>(*this); }
void BottomHudController::onDestroy() { engine().links().remove<MainMenuViewLink>(*this); }

// Battle is the opening view. It is set directly, so no selection event is raised for it.
void BottomHudController::start() {
    currentSelectedView = UI_VIEW::BATTLE;
    for (UI_VIEW v : {UI_VIEW::SHOP, UI_VIEW::PLAYER, UI_VIEW::BATTLE, UI_VIEW::WEAPON, UI_VIEW::SKILL}) {
        if (BottomHudSection* s = Section(v)) s->InitView(v == UI_VIEW::BATTLE);
    }
    if (engine::RectTransform* highlight = sectionSelectImgRect.get()) highlight->setSizeAxis(0, kSectionWidth);
}

void BottomHudController::SetView(UI_VIEW sectionType) {
    currentSelectedView = sectionType;
    for (UI_VIEW v : {UI_VIEW::SHOP, UI_VIEW::PLAYER, UI_VIEW::BATTLE, UI_VIEW::WEAPON, UI_VIEW::SKILL}) {
        if (BottomHudSection* s = Section(v)) s->SetView(v == sectionType);
    }
    // The enum's numeric order must match the order on screen, with value 2 in the middle: value 0
    // gives (0 - 2) * 216 = -432, value 4 gives 432.
    const float x = (static_cast<float>(sectionType) - 2.0f) * kSectionWidth;
    if (engine::RectTransform* highlight = sectionSelectImgRect.get()) {
        engine::tweenAnchoredPositionAxis(engine::TweenSystem::of(engine()), *highlight, engine::Axis::X, x, 0.3f);
    }
    // Raised last, so a listener that asks for CurrentMenuView gets the new view. Selecting the
    // same view again raises its event again; SHOP has none.
    switch (sectionType) {
        case UI_VIEW::PLAYER: OnPlayerSectionSelected.raise(); break;
        case UI_VIEW::BATTLE: OnBattleSectionSelected.raise(); break;
        case UI_VIEW::WEAPON: OnWeaponSectionSelected.raise(); break;
        case UI_VIEW::SKILL: OnSkillSectionSelected.raise(); break;
        case UI_VIEW::SHOP: break;
    }
}
