/*
 * Defines four menu steps on top of the phase chain in MenuTutorialStep: starting a battle,
 * upgrading the hero, equipping and upgrading a weapon, and buying a skill. Each step listens to
 * menu and shop events while enabled, and handlers pass a phase number to PhaseEventArrived, which
 * drops those that do not fit the current phase. In the other direction the base class asks the
 * step what a phase shows, how fast it comes in and whether it can be skipped. Phase numbers must
 * therefore agree across a step's methods.
 */
#include "game/tutorials/menu_tutorials.h"

#include <vector>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/links/main_menu_events.h"
#include "game/core/meta/hero_upgrade.h"
#include "game/core/meta/skill_shop.h"
#include "game/core/meta/weapon_shop.h"

namespace {

// With no menu link found this is false, so the phase is shown rather than skipped.
bool viewIsOpen(UI_VIEW view) {
    const MainMenuViewLink* menu = engine::findLink<MainMenuViewLink>();
    return menu != nullptr && menu->CurrentMenuView() == view;
}

template <class T> void describePanels(engine::ComponentFields<T>& f) {
    MenuTutorialStep::describeMenuStepFields(f);
    f.field("bottomPanel", &T::bottomPanel).field("handBottom", &T::handBottom);
}

}  // namespace

// ---- WorldStartTut --------------------------------------------------------------

void WorldStartTut::describeFields(engine::ComponentFields<WorldStartTut>& f) {
    describePanels(f);
    f.field("popupPanel", &WorldStartTut::popupPanel).field("handPopup", &WorldStartTut::handPopup);
}

// Subscriptions follow the enabled state; each add needs its remove in onDisable with the same
// object and method, or the handler stays registered.
void WorldStartTut::onEnable() {
    MainMenuEvents::OnBattleSectionSelected.add(this, &WorldStartTut::OnBattleSectionSelected);
    MainMenuEvents::OnPlayClicked.add(this, &WorldStartTut::OnPlayClicked);
}
void WorldStartTut::onDisable() {
    MainMenuEvents::OnBattleSectionSelected.remove(this, &WorldStartTut::OnBattleSectionSelected);
    MainMenuEvents::OnPlayClicked.remove(this, &WorldStartTut::OnPlayClicked);
}

// The string is the id under which PlayHint registers the looping hint and StopHint kills it.
// Steps that share one, such as HandBottom, would stop each other's loop if shown together.
MenuTutorialPhase WorldStartTut::Phase(int k) const {
    if (k == 0) return {bottomPanel, handBottom, "HandBottom"};
    return {popupPanel, handPopup, "HandPopup"};
}

bool WorldStartTut::PhaseAlreadyDone(int k) const { return k == 0 && viewIsOpen(UI_VIEW::BATTLE); }

// ---- PlayerUpgradeTutorial ------------------------------------------------------

void PlayerUpgradeTutorial::describeFields(engine::ComponentFields<PlayerUpgradeTutorial>& f) {
    describePanels(f);
    f.field("popupPanel", &PlayerUpgradeTutorial::popupPanel).field("handPopup", &PlayerUpgradeTutorial::handPopup);
}

void PlayerUpgradeTutorial::onEnable() {
    MainMenuEvents::OnPlayerSectionSelected.add(this, &PlayerUpgradeTutorial::OnPlayerSectionSelected);
    HeroUpgrade::OnUpgradeButtonPressedAction.add(this, &PlayerUpgradeTutorial::OnUpgradeButtonPressed);
}
void PlayerUpgradeTutorial::onDisable() {
    MainMenuEvents::OnPlayerSectionSelected.remove(this, &PlayerUpgradeTutorial::OnPlayerSectionSelected);
    HeroUpgrade::OnUpgradeButtonPressedAction.remove(this, &PlayerUpgradeTutorial::OnUpgradeButtonPressed);
}

MenuTutorialPhase PlayerUpgradeTutorial::Phase(int k) const {
    if (k == 0) return {bottomPanel, handBottom, "HandBottom"};
    return {popupPanel, handPopup, "HandPopup"};
}

// Only opening the section can be skipped here; a hero at the maximum level is caught by
// StepAlreadyDone, which ends the whole step.
bool PlayerUpgradeTutorial::PhaseAlreadyDone(int k) const { return k == 0 && viewIsOpen(UI_VIEW::PLAYER); }

// Without a game manager or a database the level is unknown, and the step goes on as if there were
// something to upgrade.
bool PlayerUpgradeTutorial::StepAlreadyDone() const {
    GameManager* gm = GameManager::GetInstance();
    const GameDatabase* db = GameData::Get();
    return gm != nullptr && db != nullptr && HeroUpgrade::Describe(*gm, db->player()).maxed;
}

// ---- WeaponUpgradeTutorial ------------------------------------------------------

void WeaponUpgradeTutorial::describeFields(engine::ComponentFields<WeaponUpgradeTutorial>& f) {
    describePanels(f);
    f.field("popupPanelWeaponSelect", &WeaponUpgradeTutorial::popupPanelWeaponSelect)
        .field("handPopupWeaponSelect", &WeaponUpgradeTutorial::handPopupWeaponSelect)
        .field("popupPanelUpgrade", &WeaponUpgradeTutorial::popupPanelUpgrade)
        .field("handPopupUpgrade", &WeaponUpgradeTutorial::handPopupUpgrade)
        .field("equipButtonPath", &WeaponUpgradeTutorial::equipButtonPath);
}

void WeaponUpgradeTutorial::onEnable() {
    MainMenuEvents::OnWeaponSectionSelected.add(this, &WeaponUpgradeTutorial::OnWeaponSectionSelected);
    MainMenuEvents::OnWeaponSelected.add(this, &WeaponUpgradeTutorial::OnWeaponSelected);
    WeaponShop::OnWeaponEquip.add(this, &WeaponUpgradeTutorial::OnWeaponEquip);
    WeaponShop::OnWeaponUpgrade.add(this, &WeaponUpgradeTutorial::OnWeaponUpgrade);
    WeaponShop::OnWeaponUpgradePressed.add(this, &WeaponUpgradeTutorial::OnWeaponUpgradePressed);
}
void WeaponUpgradeTutorial::onDisable() {
    MainMenuEvents::OnWeaponSectionSelected.remove(this, &WeaponUpgradeTutorial::OnWeaponSectionSelected);
    MainMenuEvents::OnWeaponSelected.remove(this, &WeaponUpgradeTutorial::OnWeaponSelected);
    WeaponShop::OnWeaponEquip.remove(this, &WeaponUpgradeTutorial::OnWeaponEquip);
    WeaponShop::OnWeaponUpgrade.remove(this, &WeaponUpgradeTutorial::OnWeaponUpgrade);
    WeaponShop::OnWeaponUpgradePressed.remove(this, &WeaponUpgradeTutorial::OnWeaponUpgradePressed);
}

MenuTutorialPhase WeaponUpgradeTutorial::Phase(int k) const {
    if (k == 0) return {bottomPanel, handBottom, "HandBottom"};
    if (k == 1) return {popupPanelWeaponSelect, handPopupWeaponSelect, "HandPopupWeaponSelect"};
    return {popupPanelUpgrade, handPopupUpgrade, "HandPopup"};
}

// After phase 0 the panel comes in 0.5 s later and the dim is full 0.125 s after that, 0.625 s in
// all; after phase 1 it takes 0.4 + 0.1 = 0.5 s.
MenuPhaseTiming WeaponUpgradeTutorial::NextTiming(int ended) const {
    if (ended == 0) return {0.5f, 0.75f, 0.125f};
    return {0.4f, 0.75f, 0.1f};
}

void WeaponUpgradeTutorial::OnStarting() {
    // Each start points at the card first (the authored path), even when a
    // previous run of the step had moved the hand on to the equip button.
    if (TutorialPointer* hand = handPopupWeaponSelect.get()) {
        // Read once, before the first PointAt: on a later start targetPath may already hold the
        // equip button's path.
        if (cardPath_.empty()) cardPath_ = hand->targetPath;
        hand->PointAt(cardPath_);
    }
}

// Judged from the game state, not from stored tutorial progress: if the tutorial weapon is already
// equipped after a restart, phase 1 is passed and the upgrade phase follows. A missing game
// manager or weapon record gives false in the phases that need it, so they wait for their event.
bool WeaponUpgradeTutorial::PhaseAlreadyDone(int k) const {
    GameManager* gm = GameManager::GetInstance();
    const GameDatabase* db = GameData::Get();
    const ShooterData* weapon = db ? db->weaponById(WeaponShop::kTutorialWeaponId) : nullptr;
    switch (k) {
        case 0: return viewIsOpen(UI_VIEW::WEAPON);
        case 1: return gm != nullptr && gm->GetPlayerData().currentWeaponId == WeaponShop::kTutorialWeaponId;
        default: return gm != nullptr && weapon != nullptr && WeaponShop::Describe(*gm, *weapon).maxed;
    }
}

void WeaponUpgradeTutorial::OnWeaponSelected(std::int32_t weaponId) {
    // Selecting the card does not end phase 1, it only moves the hand on to the equip button.
    // CurrentPhase is 1 from the moment phase 0 ends, so a card tapped during the 0.5 s delay
    // moves the hand before its panel appears.
    if (!IsShowing() || CurrentPhase() != 1 || weaponId != WeaponShop::kTutorialWeaponId) return;
    if (TutorialPointer* hand = handPopupWeaponSelect.get()) hand->PointAt(equipButtonPath);
}

void WeaponUpgradeTutorial::OnWeaponEquip(std::int32_t weaponId) {
    // Equipping another weapon must not end the phase, since the next one is about upgrading this
    // weapon.
    if (weaponId == WeaponShop::kTutorialWeaponId) PhaseEventArrived(1);
}

void WeaponUpgradeTutorial::OnWeaponUpgradePressed(std::int32_t weaponId) {
    if (weaponId == WeaponShop::kTutorialWeaponId) PhaseEventArrived(2);
}

// ---- SkillTreeTutorial ----------------------------------------------------------

void SkillTreeTutorial::describeFields(engine::ComponentFields<SkillTreeTutorial>& f) {
    describePanels(f);
    f.field("skillPanel", &SkillTreeTutorial::skillPanel)
        .field("handSkill", &SkillTreeTutorial::handSkill)
        .field("popupPanel", &SkillTreeTutorial::popupPanel)
        .field("handPopup", &SkillTreeTutorial::handPopup)
        .field("connectedScrollRects", &SkillTreeTutorial::connectedScrollRects);
}

void SkillTreeTutorial::onEnable() {
    MainMenuEvents::OnSkillSectionSelected.add(this, &SkillTreeTutorial::OnSkillSectionSelected);
    SkillShop::OnSkillButtonPressed.add(this, &SkillTreeTutorial::OnSkillButtonPressed);
    SkillShop::OnSkillUpgrade.add(this, &SkillTreeTutorial::OnSkillUpgrade);
}
void SkillTreeTutorial::onDisable() {
    MainMenuEvents::OnSkillSectionSelected.remove(this, &SkillTreeTutorial::OnSkillSectionSelected);
    SkillShop::OnSkillButtonPressed.remove(this, &SkillTreeTutorial::OnSkillButtonPressed);
    SkillShop::OnSkillUpgrade.remove(this, &SkillTreeTutorial::OnSkillUpgrade);
}

MenuTutorialPhase SkillTreeTutorial::Phase(int k) const {
    if (k == 0) return {bottomPanel, handBottom, "HandBottom"};
    if (k == 1) return {skillPanel, handSkill, "HandSkill"};
    return {popupPanel, handPopup, "HandPopup"};
}

// The dim is full 0.35 + 0.1 = 0.45 s after phase 0 ends, but only 0.075 + 0.1 = 0.175 s after
// phase 1.
MenuPhaseTiming SkillTreeTutorial::NextTiming(int ended) const {
    if (ended == 0) return {0.35f, 0.75f, 0.1f};
    return {0.075f, 0.75f, 0.1f};
}

bool SkillTreeTutorial::PhaseAlreadyDone(int k) const { return k == 0 && viewIsOpen(UI_VIEW::SKILL); }

bool SkillTreeTutorial::StepAlreadyDone() const {
    GameManager* gm = GameManager::GetInstance();
    // A progress of 1 does not count as done, 2 or more does; without a game manager the step is
    // shown.
    return gm != nullptr && SkillShop::Progress(*gm, SKILL_TREE_TYPE::PAYLOAD) > 1;
}

void SkillTreeTutorial::OnPhaseEnded(int k) {
    // Locks the lists once the skill section is open, so the cell cannot be scrolled away from
    // under the hand. A skipped phase 0 also goes through EndPhase, so the lock is set then too.
    if (k == 0 || k == 1) SetScrolling(false);
}

// Finish calls this after the last phase and also when StepAlreadyDone cuts the step short, so
// scrolling comes back in both cases.
void SkillTreeTutorial::OnFinishing() { SetScrolling(true); }

void SkillTreeTutorial::SetScrolling(bool on) {
    engine::GameObject* root = connectedScrollRects.get();
    if (root == nullptr) return;
    std::vector<engine::ScrollRect*> scrolls;
    root->getComponentsInChildren<engine::ScrollRect>(scrolls, true);
    for (engine::ScrollRect* s : scrolls) s->vertical = on;
}
