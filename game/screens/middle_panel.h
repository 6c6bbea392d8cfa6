#pragma once
// The main menu's middle panel: five full-screen views side by side in a
// horizontal scroller that only code moves (0, 0.25, ... 1 for SHOP ...
// SKILL), and the battle view's planet name, zone counter and play button.
//
// The views are shells the meta-game screens fill: derive from the view
// (or edit its OnViewSelected / OnViewUnSelected) and author the screen as
// a child of the view's object in assets/scenes/main_menu.json.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/core/enums.h"
#include "game/core/links/main_menu_events.h"

class MiddleViews : public engine::Component {
public:
    // The canvas whose width each view takes.
    engine::Handle<engine::Canvas> parentCanvas;
    void start() override;
    virtual void OnStart() {}
    virtual void OnViewSelected() {}
    virtual void OnViewUnSelected() {}
    bool IsSelected() const { return selected_; }
    void setSelected(bool s) { selected_ = s; }

private:
    bool selected_ = false;
};

template <class T> void describeViewFields(engine::ComponentFields<T>& f) { f.field("parentCanvas", &T::parentCanvas); }

class ShopView : public engine::ComponentOf<ShopView, MiddleViews> {
public:
    static void describeFields(engine::ComponentFields<ShopView>& f) { describeViewFields(f); }
    void OnViewUnSelected() override;
};
// The views below show and hide the meta-game screen placed inside them.
class PlayerView : public engine::ComponentOf<PlayerView, MiddleViews> {
public:
    static void describeFields(engine::ComponentFields<PlayerView>& f) { describeViewFields(f); }
    void OnViewSelected() override;
    void OnViewUnSelected() override;
};
class BattleView : public engine::ComponentOf<BattleView, MiddleViews> {
public:
    static void describeFields(engine::ComponentFields<BattleView>& f) { describeViewFields(f); }
};
class WeaponView : public engine::ComponentOf<WeaponView, MiddleViews> {
public:
    static void describeFields(engine::ComponentFields<WeaponView>& f) { describeViewFields(f); }
    void OnViewSelected() override;
    void OnViewUnSelected() override;
};
class SkillView : public engine::ComponentOf<SkillView, MiddleViews> {
public:
    static void describeFields(engine::ComponentFields<SkillView>& f) { describeViewFields(f); }
    void OnViewSelected() override;
    void OnViewUnSelected() override;
};

class MiddlePanelController : public engine::ComponentOf<MiddlePanelController> {
public:
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<ShopView> shopView;
    engine::Handle<PlayerView> playerView;
    engine::Handle<BattleView> battleView;
    engine::Handle<WeaponView> weaponView;
    engine::Handle<SkillView> skillView;
    engine::Handle<engine::Text> worldText, areaText;
    std::vector<engine::ObjectHandle> worldEnvironments;
    engine::Handle<engine::Button> playButton;
    float scrollFraction = 0.25f;
    engine::Handle<MiddleViews> currentView;

    static inline engine::Event<>& OnPlayClicked = MainMenuEvents::OnPlayClicked;

    static void describeFields(engine::ComponentFields<MiddlePanelController>& f);
    void awake() override;
    void start() override;
    // A window that changes width (a resize, full screen) re-fits the views.
    void lateUpdate() override;
    void SetView(UI_VIEW view);
    void PlayButtonPressed();
    SkillView* GetSkillView() const { return skillView.get(); }
    MiddleViews* View(UI_VIEW view) const;

    // A world's planet name ("Xylox" ...), "Planet {0}: {1}" and "Zone: {0}/{1}".
    static std::string WorldName(std::int32_t worldId);
    static std::string WorldTitle(std::int32_t worldId);
    static std::string ZoneText(std::int32_t areaId, std::int32_t zones);
    // The message when PLAY finds no scene for the current world.
    static std::string WorldNotHereText(std::int32_t worldId);

private:
    float viewWidth() const;
    // Every view as wide as the canvas, the scroller on the current view.
    void fitViews();
    UI_VIEW currentType_ = UI_VIEW::BATTLE;
    float laidOutWidth_ = -1.0f;
};
