#pragma once
// The main menu's notices that the menu tutorial follows. The screens raise
// them and the tutorial steps listen, and the two sit in sibling folders, so
// the events live here; the screens' classes name them as their own
// (BottomHudController::OnWeaponSectionSelected, MiddlePanelController::
// OnPlayClicked).
#include <cstdint>

#include "engine/event.h"
#include "game/core/enums.h"

struct MainMenuEvents {
    // A bottom-bar section was selected (also when it was already the current one).
    static inline engine::Event<> OnWeaponSectionSelected;
    static inline engine::Event<> OnSkillSectionSelected;
    static inline engine::Event<> OnPlayerSectionSelected;
    static inline engine::Event<> OnBattleSectionSelected;
    // The play button took the press (raised before the scene changes).
    static inline engine::Event<> OnPlayClicked;
    // A weapon card was selected on the weapon screen (the weapon id).
    static inline engine::Event<std::int32_t> OnWeaponSelected;
};

// The bottom bar's current view, for a step that must not ask the player to
// open the view already open.
class MainMenuViewLink {
public:
    virtual ~MainMenuViewLink() = default;
    virtual UI_VIEW CurrentMenuView() const = 0;
};
