/*
 * Switches the main menu between its five views and starts a level from the battle view. start()
 * opens on the battle view; after that SetView() unselects the current view, slides the scroller
 * and selects the next one. Three of the views pass their selection on to the screen among their
 * children. The panel reports a menu opening, the view itself reports its closing. currentView and
 * currentType_ are set together, and fitViews() reads the type to put the scroller back when
 * lateUpdate() sees a new canvas width.
 */
#include "game/screens/middle_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/analytics_event_call.h"
#include "game/core/game_manager.h"
#include "game/core/links/tutorial_link.h"
#include "game/core/world_table.h"
#include "game/screens/player_upgrade_popup.h"
#include "game/screens/skill_tree_screen.h"
#include "game/screens/weapon_popup.h"
#include "game/services/audio_manager.h"
#include "game/services/toast_message_manager.h"
#include "game/services/transition_manager.h"

// Axis 0 is the horizontal one. Without a canvas the view keeps its width, and OnStart() still
// runs.
void MiddleViews::start() {
    if (engine::Canvas* canvas = parentCanvas.get()) {
        if (auto* rect = getComponent<engine::RectTransform>()) rect->setSizeAxis(0, canvas->size().x);
    }
    OnStart();
}

// Reports the close only, as the shop view has no screen to hide; SetView() sends the matching
// open.
void ShopView::OnViewUnSelected() { AnalyticsEventCall::MenuClose(PopUpMenuTypes::ShopMenu); }
namespace {
// The screen inside a view (none while the view holds no screen).
template <class S> S* screenIn(engine::Component& view) { return view.gameObject().getComponentInChildren<S>(); }
}  // namespace

void PlayerView::OnViewSelected() {
    if (auto* screen = screenIn<PlayerUpgradePopup>(*this)) screen->SetView(true);
}
// The close is reported even when the view holds no screen, so it still pairs with the open sent
// by SetView().
void PlayerView::OnViewUnSelected() {
    AnalyticsEventCall::MenuClose(PopUpMenuTypes::PlayerUpgradeMenu);
    if (auto* screen = screenIn<PlayerUpgradePopup>(*this)) screen->SetView(false);
}
void WeaponView::OnViewSelected() {
    if (auto* screen = screenIn<WeaponPopup>(*this)) screen->SetView(true);
}
void WeaponView::OnViewUnSelected() {
    AnalyticsEventCall::MenuClose(PopUpMenuTypes::GunUpgradeMenu);
    if (auto* screen = screenIn<WeaponPopup>(*this)) screen->SetView(false);
}
void SkillView::OnViewSelected() {
    if (auto* screen = screenIn<SkillTreeScreen>(*this)) screen->SetView(true);
}
void SkillView::OnViewUnSelected() {
    AnalyticsEventCall::MenuClose(PopUpMenuTypes::SkillPanel);
    if (auto* screen = screenIn<SkillTreeScreen>(*this)) screen->SetView(false);
}

void MiddlePanelController::describeFields(engine::ComponentFields<MiddlePanelController>& f) {
    f.field("scrollRect", &MiddlePanelController::scrollRect)
        .field("shopView", &MiddlePanelController::shopView)
        .field("playerView", &MiddlePanelController::playerView)
        .field("battleView", &MiddlePanelController::battleView)
        .field("weaponView", &MiddlePanelController::weaponView)
        .field("skillView", &MiddlePanelController::skillView)
        .field("worldText", &MiddlePanelController::worldText)
        .field("areaText", &MiddlePanelController::areaText)
        .field("worldEnvironments", &MiddlePanelController::worldEnvironments)
        .field("playButton", &MiddlePanelController::playButton)
        .field("scrollFraction", &MiddlePanelController::scrollFraction);
}

// Ids count from 1, so 1 gives names[0], "Xylox", and 5 gives "Vextria". Other ids, such as 0 or
// 6, become "World 0" or "World 6" instead of reading outside the array; the bound 5 has to grow
// with the list.
std::string MiddlePanelController::WorldName(std::int32_t worldId) {
    static const char* const names[] = {"Xylox", "Zyrran", "Korvex-9", "Thyxar", "Vextria"};
    return worldId >= 1 && worldId <= 5 ? names[worldId - 1] : "World " + std::to_string(worldId);
}

std::string MiddlePanelController::WorldTitle(std::int32_t worldId) {
    return "Planet " + std::to_string(worldId) + ": " + WorldName(worldId);
}

std::string MiddlePanelController::WorldNotHereText(std::int32_t worldId) {
    return "World " + std::to_string(worldId) + " is coming soon!";
}

// With 10 zones, area 11 gives "Zone: 10/10" and area 0 gives "Zone: 1/10". With no zones the
// clamp is skipped, because std::clamp needs its lower bound not to exceed the upper one.
std::string MiddlePanelController::ZoneText(std::int32_t areaId, std::int32_t zones) {
    // A record left one past the last zone (its world won, not yet moved on) shows the last one.
    return "Zone: " + std::to_string(zones > 0 ? std::clamp(areaId, 1, zones) : areaId) + "/" + std::to_string(zones);
}

// Gives null for a view whose handle is empty, so callers check the result.
MiddleViews* MiddlePanelController::View(UI_VIEW view) const {
    switch (view) {
        case UI_VIEW::SHOP: return shopView.get();
        case UI_VIEW::PLAYER: return playerView.get();
        case UI_VIEW::BATTLE: return battleView.get();
        case UI_VIEW::WEAPON: return weaponView.get();
        case UI_VIEW::SKILL: return skillView.get();
    }
    return nullptr;
}

void MiddlePanelController::awake() {
    if (engine::Button* play = playButton.get()) {
        // The listener holds a handle rather than a bare pointer, so a click that comes after the
        // panel is gone does nothing.
        engine::Handle<MiddlePanelController> self(this);
        play->onClick.addListener([self] {
            if (MiddlePanelController* m = self.get()) m->PlayButtonPressed();
        });
    }
}

void MiddlePanelController::start() {
    // Five views leave four steps between them, so one step is 1 / 4 = 0.25 of the scroll range.
    scrollFraction = 0.25f;
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        scroll->horizontal = false;  // only the bottom bar moves it
        scroll->vertical = false;
    }
    // Selected directly rather than through SetView(), so the menu opens without a slide and
    // without closing a view first. The type has to be set before fitViews(), which places the
    // scroller from it: BATTLE is 2, and 2 * 0.25 = 0.5 is the middle.
    currentView = battleView.get();
    currentType_ = UI_VIEW::BATTLE;
    fitViews();
    if (MiddleViews* view = currentView.get()) {
        view->setSelected(true);
        view->OnViewSelected();
    }
    GameManager* gm = GameManager::GetInstance();
    const std::int32_t world = gm ? gm->GetPlayerData().currentWorldId : 1;
    const std::int32_t area = gm ? gm->GetPlayerData().currentAreaId : 1;
    if (engine::Text* t = worldText.get()) t->text = WorldTitle(world);
    if (engine::Text* t = areaText.get()) t->text = ZoneText(area, worlds::zonesIn(world));
    // Entry i belongs to world i + 1. A world past the end of the list turns all of them off.
    for (std::size_t i = 0; i < worldEnvironments.size(); ++i) {
        if (engine::GameObject* o = worldEnvironments[i].get()) o->setActive(static_cast<std::int32_t>(i) == world - 1);
    }
    AnalyticsEventCall::MainMenuStart();
}

// The battle view's canvas stands for all five views. Returns 0 when the view or its canvas is
// missing, which fitViews() takes as nothing to lay out.
float MiddlePanelController::viewWidth() const {
    const MiddleViews* view = battleView.get();
    const engine::Canvas* canvas = view ? view->parentCanvas.get() : nullptr;
    return canvas ? canvas->size().x : 0.0f;
}

void MiddlePanelController::fitViews() {
    const float width = viewWidth();
    // Stored before the early return, so a width of 0 counts as handled and lateUpdate() does not
    // try again every frame.
    laidOutWidth_ = width;
    if (width <= 0.0f) return;
    for (UI_VIEW v : {UI_VIEW::SHOP, UI_VIEW::PLAYER, UI_VIEW::BATTLE, UI_VIEW::WEAPON, UI_VIEW::SKILL}) {
        if (MiddleViews* view = View(v)) {
            if (auto* rect = view->getComponent<engine::RectTransform>()) rect->setSizeAxis(0, width);
        }
    }
    // The scroll position is a fraction of the scrollable range, so the new widths must be laid
    // out before it is set.
    engine::UiSystem::of(engine()).rebuildLayouts();
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        // A slide still running from SetView() would go on writing its own positions over the one
        // set below.
        engine::TweenSystem::of(engine()).killTarget(scroll->gameObject().id());
        scroll->setHorizontalNormalizedPosition(static_cast<float>(currentType_) * scrollFraction);
    }
}

void MiddlePanelController::lateUpdate() {
    // An exact comparison is enough: both numbers come from the same canvas and differ only once
    // its width changes.
    if (viewWidth() != laidOutWidth_) fitViews();
}

// The old view is closed before the new one opens, so the analytics events come in that order. For
// WEAPON, index 3, the scroller slides to 3 * 0.25 = 0.75.
void MiddlePanelController::SetView(UI_VIEW view) {
    if (MiddleViews* current = currentView.get()) {
        current->setSelected(false);
        current->OnViewUnSelected();
    }
    MiddleViews* next = View(view);
    if (!next) return;
    const float position = static_cast<float>(view) * scrollFraction;
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        engine::tweenHorizontalScroll(engine::TweenSystem::of(engine()), *scroll, position, 0.2f).setEase(engine::Ease::OutQuint);
    }
    next->setSelected(true);
    next->OnViewSelected();
    // Updated at once, not when the slide ends, so a resize in the middle of it puts the scroller
    // on the new view.
    currentView = next;
    currentType_ = view;
    switch (view) {
        case UI_VIEW::SHOP: AnalyticsEventCall::MenuOpen(PopUpMenuTypes::ShopMenu); break;
        case UI_VIEW::PLAYER: AnalyticsEventCall::MenuOpen(PopUpMenuTypes::PlayerUpgradeMenu); break;
        case UI_VIEW::WEAPON: AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunUpgradeMenu); break;
        case UI_VIEW::SKILL: AnalyticsEventCall::MenuOpen(PopUpMenuTypes::SkillPanel); break;
        // The battle view reports neither an open nor a close.
        case UI_VIEW::BATTLE: break;
    }
}

void MiddlePanelController::PlayButtonPressed() {
    // Counted for every press, including those turned away below.
    AnalyticsEventCall::GamePlayStart();
    GameManager* gm = GameManager::GetInstance();
    const std::int32_t world = gm ? gm->GetPlayerData().currentWorldId : 1;
    // Outside world 1 a running main menu tutorial blocks the button unless its id is 3. The
    // return comes before the click sound, so a blocked press is silent.
    if (world != 1) {
        if (const MainMenuTutorialLink* tutorial = engine::findLink<MainMenuTutorialLink>()) {
            if (tutorial->IsMainMenuTutorialRunning() && tutorial->CurrentMainMenuTutorialId() != 3) return;
        }
    }
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    // A world this build does not carry yet (the record moved on past the
    // last one built): say so instead of a PLAY that does nothing.
    if (!engine().scenes().hasScene(worlds::sceneOf(world))) {
        ToastMessageManager::Show(WorldNotHereText(world), 2.5f);
        return;
    }
    // Raised only once the scene is known to exist, and before the level change is requested.
    OnPlayClicked.raise();
    if (TransitionManager* transition = TransitionManager::GetInstance()) transition->ChangeLevel(worlds::sceneOf(world));
}
