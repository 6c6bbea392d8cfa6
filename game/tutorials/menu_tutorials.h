#pragma once
// The main menu's tutorial steps. Each follows the menu's own events
// (game/core/links/main_menu_events.h and the meta-game rules' events) while
// it is enabled; see MenuTutorialStep for what they share.
//
//   WorldStartTut          battle section -> play
//   PlayerUpgradeTutorial  player section -> upgrade
//   WeaponUpgradeTutorial  weapon section -> pick and equip weapon 2 -> upgrade it
//   SkillTreeTutorial      skill section -> the payload tree's first cell -> buy it
//
// The dim's hole lets only the pointed-at button take a tap, which also
// keeps the weapon model's drag area and the weapon list out of reach while
// the weapon step runs.
#include <string>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "game/tutorials/menu_tutorial_step.h"

class WorldStartTut : public engine::ComponentOf<WorldStartTut, MenuTutorialStep> {
public:
    engine::ObjectHandle bottomPanel, popupPanel;
    engine::Handle<TutorialPointer> handBottom, handPopup;

    static void describeFields(engine::ComponentFields<WorldStartTut>& f);
    void onEnable() override;
    void onDisable() override;
    float EndDelay() const override { return 0.0f; }

protected:
    int PhaseCount() const override { return 2; }
    MenuTutorialPhase Phase(int k) const override;
    MenuPhaseTiming NextTiming(int) const override { return {0.25f, 0.75f, 0.15f}; }
    bool PhaseAlreadyDone(int k) const override;
    bool HidesCanvasAtEnd() const override { return false; }

private:
    void OnBattleSectionSelected() { PhaseEventArrived(0); }
    void OnPlayClicked() { PhaseEventArrived(1); }
};

class PlayerUpgradeTutorial : public engine::ComponentOf<PlayerUpgradeTutorial, MenuTutorialStep> {
public:
    engine::ObjectHandle bottomPanel, popupPanel;
    engine::Handle<TutorialPointer> handBottom, handPopup;

    static void describeFields(engine::ComponentFields<PlayerUpgradeTutorial>& f);
    void onEnable() override;
    void onDisable() override;
    float EndDelay() const override { return 2.5f; }

protected:
    int PhaseCount() const override { return 2; }
    MenuTutorialPhase Phase(int k) const override;
    MenuPhaseTiming NextTiming(int) const override { return {0.35f, 0.75f, 0.1f}; }
    bool PhaseAlreadyDone(int k) const override;
    // At the maximum level the upgrade button is hidden.
    bool StepAlreadyDone() const override;

private:
    void OnPlayerSectionSelected() { PhaseEventArrived(0); }
    void OnUpgradeButtonPressed() { PhaseEventArrived(1); }
};

class WeaponUpgradeTutorial : public engine::ComponentOf<WeaponUpgradeTutorial, MenuTutorialStep> {
public:
    engine::ObjectHandle bottomPanel, popupPanelWeaponSelect, popupPanelUpgrade;
    engine::Handle<TutorialPointer> handBottom, handPopupWeaponSelect, handPopupUpgrade;
    // The weapon-select hand points at the weapon's card, then (once the
    // card is picked) at the equip button: its path under the same screen.
    std::string equipButtonPath = "Actions/Equip";

    static void describeFields(engine::ComponentFields<WeaponUpgradeTutorial>& f);
    void onEnable() override;
    void onDisable() override;
    float EndDelay() const override { return 2.5f; }

protected:
    int PhaseCount() const override { return 3; }
    MenuTutorialPhase Phase(int k) const override;
    MenuPhaseTiming StartTiming() const override { return {0.0f, 0.75f, 0.5f}; }
    MenuPhaseTiming NextTiming(int ended) const override;
    // The equip phase begun with the weapon already equipped (its equip
    // button is hidden) goes straight on; the upgrade phase with the
    // weapon at its maximum level (no upgrade button) finishes.
    bool PhaseAlreadyDone(int k) const override;
    void OnStarting() override;

private:
    void OnWeaponSectionSelected() { PhaseEventArrived(0); }
    void OnWeaponSelected(std::int32_t weaponId);
    void OnWeaponEquip(std::int32_t weaponId);
    void OnWeaponUpgrade(std::int32_t) { PhaseEventArrived(2); }
    // A refused press (no coins) ends the step too: it must not hold a
    // player who cannot pay.
    void OnWeaponUpgradePressed(std::int32_t weaponId);
    std::string cardPath_;
};

class SkillTreeTutorial : public engine::ComponentOf<SkillTreeTutorial, MenuTutorialStep> {
public:
    engine::ObjectHandle bottomPanel, skillPanel, popupPanel;
    engine::Handle<TutorialPointer> handBottom, handSkill, handPopup;
    // The skill tree's scroll views (built in code under this object):
    // their vertical drag is off from the cell phase to the end.
    engine::ObjectHandle connectedScrollRects;

    static void describeFields(engine::ComponentFields<SkillTreeTutorial>& f);
    void onEnable() override;
    void onDisable() override;
    float EndDelay() const override { return 0.5f; }

protected:
    int PhaseCount() const override { return 3; }
    MenuTutorialPhase Phase(int k) const override;
    MenuPhaseTiming StartTiming() const override { return {0.0f, 0.9f, 0.5f}; }
    MenuPhaseTiming NextTiming(int ended) const override;
    bool PhaseAlreadyDone(int k) const override;
    // The payload tree's first cell already bought: its buy button is
    // hidden, so the step finishes as if it had been bought now.
    bool StepAlreadyDone() const override;
    void OnPhaseEnded(int k) override;
    void OnFinishing() override;

private:
    void OnSkillSectionSelected() { PhaseEventArrived(0); }
    void OnSkillButtonPressed() { PhaseEventArrived(1); }
    void OnSkillUpgrade() { PhaseEventArrived(2); }
    void SetScrolling(bool on);
};
