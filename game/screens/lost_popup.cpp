/*
 * Builds, animates and answers the screen shown after a lost fight. awake() makes the look when no
 * panel was authored, wires the three buttons and leaves the parts in their hidden pose.
 * OnPopupEnabled() then sets the price, stops the hero's shooting and plays the entrance;
 * OnPopupDisabled() stops the tweens and restores the pose for the next opening. The tweens run
 * under the popup's object id, so one kill ends them together. Each button handler first asks
 * AcceptsInput() and closes the popup before it respawns the hero or changes the scene.
 */
#include "game/screens/lost_popup.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/palette.h"
#include "engine/scene_links.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/player_base.h"
#include "game/core/game_manager.h"
#include "game/core/game_palette.h"
#include "game/core/links/enemy_links.h"
#include "game/core/links/level_flow_link.h"
#include "game/core/world_table.h"
#include "game/screens/screen_widgets.h"
#include "game/screens/world_parts.h"
#include "game/services/audio_manager.h"
#include "game/services/toast_message_manager.h"
#include "game/services/transition_manager.h"
#include "game/services/ui_manager.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/world_controller.h"

namespace w = screen_widgets;

namespace {
// Real seconds between the area's own check in ContinueButtonPressed() and the decision whether
// the remaining units must go.
constexpr float kKillDelay = 0.1f;

// Takes null, so ResetLook() can pass the result of a handle straight in.
void setScale(engine::RectTransform* r, float s) {
    if (r) r->transform().setLocalScale(glm::vec3(s));
}

// Build() dereferences the result without a check, so the button's object must carry a
// RectTransform.
engine::RectTransform* rectOf(engine::Button& b) { return b.gameObject().getComponent<engine::RectTransform>(); }
}  // namespace

void LostPopup::describeFields(engine::ComponentFields<LostPopup>& f) {
    describePopupFields(f);
    f.field("coinText", &LostPopup::coinText)
        .field("headerTextRect", &LostPopup::headerTextRect)
        .field("continueButtonRect", &LostPopup::continueButtonRect)
        .field("restartButtonRect", &LostPopup::restartButtonRect)
        .field("mainMenuButtonRect", &LostPopup::mainMenuButtonRect)
        .field("bgCG", &LostPopup::bgCG)
        .field("subtitleCG", &LostPopup::subtitleCG)
        .field("continueCG", &LostPopup::continueCG);
}

void LostPopup::awake() {
    // bg alone decides whether the popup counts as authored: once it is given nothing is built,
    // and other parts left out stay null, which is why later code checks each handle. This must
    // run before the binding below, which reads the button rects that Build() sets.
    if (!bg.get()) Build();
    engine::Handle<LostPopup> self(this);
    // The listener keeps a handle and looks the popup up at each press, so a press that finds no
    // popup does nothing. A rect that is null or has no Button is skipped.
    auto bind = [self](engine::RectTransform* rect, void (LostPopup::*handler)()) {
        engine::Button* b = rect ? rect->gameObject().getComponent<engine::Button>() : nullptr;
        if (b) b->onClick.addListener([self, handler] {
            if (LostPopup* p = self.get()) (p->*handler)();
        });
    };
    bind(continueButtonRect.get(), &LostPopup::ContinueButtonPressed);
    bind(restartButtonRect.get(), &LostPopup::RestartButtonPressed);
    bind(mainMenuButtonRect.get(), &LostPopup::MainMenuButtonPressed);
    ResetLook();
    SetCanvasGroup(false);
}

// Fills the same handles an authored popup would bring, so the rest of the class need not know
// which kind it has. A RectTransform or CanvasGroup already on the root is reused, not added
// twice.
void LostPopup::Build() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    auto* rootRect = root.getComponent<engine::RectTransform>();
    if (!rootRect) rootRect = &root.addComponent<engine::RectTransform>();
    rootRect->stretchToParent();
    canvasGroup = root.getComponent<engine::CanvasGroup>() ? *root.getComponent<engine::CanvasGroup>()
                                                           : root.addComponent<engine::CanvasGroup>();
    auto& dim = engine::createUiElement(e, "Dim", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& dimImage = dim.gameObject().addComponent<engine::Image>();
    dimImage.color = w::kPopupDim;
    darkBg = dimImage;
    // A red wash over the world that pulses while the popup is open.
    auto& wash = engine::createUiElement(e, "RedWash", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bgCG = wash.gameObject().addComponent<engine::CanvasGroup>();
    w::panel(wash.gameObject(), glm::vec4(0.45f, 0.05f, 0.02f, 0.45f), 0.0f);

    engine::GameObject& panelObject = w::box(e, "Panel", root, {0, 0}, {860, 900}).gameObject();
    w::panel(panelObject, engine::palette::kPanel, 48.0f);
    bg = panelObject;

    auto& header = w::box(e, "Header", panelObject, {0, 330}, {760, 140});
    w::panel(header.gameObject(), game_palette::kHostile, 40.0f);
    w::label(e, "Title", header.gameObject(), {0, 0}, {740, 130}, "DEFEATED", 84.0f, engine::palette::kText);
    headerTextRect = header;

    auto& subtitle = w::box(e, "Subtitle", panelObject, {0, 190}, {780, 80});
    subtitleCG = subtitle.gameObject().addComponent<engine::CanvasGroup>();
    w::label(e, "Text", subtitle.gameObject(), {0, 0}, {780, 80}, "Continue where you fell?", 48.0f,
             engine::palette::kTextDim);

    auto& price = w::box(e, "Price", panelObject, {0, 90}, {400, 90});
    // continueCG fades the price row, not the continue button; the button is scaled through
    // continueButtonRect.
    continueCG = price.gameObject().addComponent<engine::CanvasGroup>();
    engine::addIconImage(w::box(e, "Coin", price.gameObject(), {-70, 0}, {72, 72}).gameObject(),
                         game_palette::kCoinIcon, game_palette::kCoin);
    // The amount here only fills the label until OnPopupEnabled() writes the real cost.
    coinText = w::label(e, "Cost", price.gameObject(), {40, 0}, {160, 84}, "200", 62.0f, game_palette::kCoin);

    continueButtonRect = *rectOf(w::button(e, "Continue", panelObject, {0, -40}, {560, 124}, "CONTINUE",
                                           game_palette::kHealthHigh));
    restartButtonRect = *rectOf(w::button(e, "Restart", panelObject, {0, -190}, {560, 124}, "RESTART",
                                          game_palette::kFriendly));
    mainMenuButtonRect = *rectOf(w::button(e, "MainMenu", panelObject, {0, -340}, {560, 124}, "MAIN MENU",
                                           engine::palette::kStone));
}

void LostPopup::OnPopupEnabled() {
    AudioManager::CallPlaySFX(Sound::Lost);
    // The price is fixed once per opening, and the same field is shown, checked and charged, so
    // the player pays what the label says. GetContinueCost() ignores its argument, so 0 names no
    // particular area.
    currentCoinCost = GetContinueCost(0);
    world_parts::SetHeroShooting(false);
    if (engine::Text* t = coinText.get()) t->text = std::to_string(currentCoinCost);
    engine::TweenManager& tweens = engine::tweens();
    const engine::ObjectId tag = gameObject().id();
    if (engine::CanvasGroup* wash = bgCG.get()) {
        engine::SequenceRef pulse = tweens.sequence();
        // Unscaled, so the pulse keeps its pace whatever the game clock does; the id is what
        // OnPopupDisabled() kills by.
        pulse.setUnscaled().setId(tag).setTarget(tag);
        pulse.append(engine::fadeCanvasGroup(tweens, *wash, 0.6f, 0.2f).setEase(engine::Ease::InQuint));
        // The endless fade starts only once the first has brought the wash to 0.6, so it swings
        // between 0.6 and 1.0, 0.8 s each way. It is a tween of its own outside the sequence, so
        // it needs its own unscaled setting and id; without the id it would outlive the popup's
        // closing.
        pulse.appendCallback([groupHandle = engine::Handle<engine::CanvasGroup>(wash), tag] {
            engine::CanvasGroup* g = groupHandle.get();
            if (!g) return;
            engine::fadeCanvasGroup(engine::tweens(), *g, 1.0f, 0.8f)
                .setEase(engine::Ease::InQuint)
                .setLoops(engine::kEndlessLoops, engine::LoopType::Yoyo)
                .setUnscaled()
                .setId(tag);
        });
    }
    // The entrance plays one part after another. With all parts present, and counting the header's
    // 0.1 s delay, the header is done at 0.4 s, the subtitle at 0.6 s, the price at 0.8 s and the
    // buttons at 1.1 s. A missing part is left out and the later ones move up.
    engine::SequenceRef seq = tweens.sequence();
    seq.setUnscaled().setId(tag).setTarget(tag);
    if (engine::RectTransform* r = headerTextRect.get()) {
        seq.append(engine::tweenScale(tweens, r->transform(), 1.0f, 0.3f).setDelay(0.1f).setEase(engine::Ease::OutQuint));
    }
    if (engine::CanvasGroup* g = subtitleCG.get()) seq.append(engine::fadeCanvasGroup(tweens, *g, 1.0f, 0.2f).setEase(engine::Ease::InQuint));
    if (engine::CanvasGroup* g = continueCG.get()) seq.append(engine::fadeCanvasGroup(tweens, *g, 1.0f, 0.2f).setEase(engine::Ease::InQuint));
    // The first button present is appended and the others join it, so they grow together. A flag
    // is used because any of the three handles may be empty.
    bool first = true;
    for (engine::RectTransform* r : {continueButtonRect.get(), restartButtonRect.get(), mainMenuButtonRect.get()}) {
        if (!r) continue;
        engine::TweenHandle grow = engine::tweenScale(tweens, r->transform(), 1.0f, 0.3f).setEase(engine::Ease::InQuint);
        if (first) seq.append(grow);
        else seq.join(grow);
        first = false;
    }
}

void LostPopup::OnPopupDisabled() {
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    // Kill before the reset: a tween still running would write over the values ResetLook() sets,
    // and the endless pulse would not stop by itself.
    engine::tweens().killById(gameObject().id());
    ResetLook();
    world_parts::SetHeroShooting(true);
}

// The pose the entrance starts from: groups at alpha 0, header and buttons at scale 0. Both
// awake() and OnPopupDisabled() restore it, so each opening plays from the same state.
void LostPopup::ResetLook() {
    for (engine::CanvasGroup* g : {bgCG.get(), subtitleCG.get(), continueCG.get()}) {
        if (g) g->alpha = 0.0f;
    }
    for (engine::RectTransform* r :
         {headerTextRect.get(), continueButtonRect.get(), restartButtonRect.get(), mainMenuButtonRect.get()}) {
        setScale(r, 0.0f);
    }
}

void LostPopup::ContinueButtonPressed() {
    if (!AcceptsInput()) return;
    if (LevelFlowLink* flow = engine::findLink<LevelFlowLink>()) flow->OnPlayerBaseAttackEnd();
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopPoisenedSfx();
    IGameManager* gm = GameManagerLink::Get();
    // At a cost of 200, 199 coins are refused and exactly 200 are enough. A missing game manager
    // is refused in the same way, and the popup stays open so that another button can be chosen.
    if (!gm || gm->GetCoinAmount() < currentCoinCost) {
        ToastMessageManager::Show(kNotEnoughCoin, kToastSeconds);
        return;
    }
    SetView(false, kDarkBgTime, kBgScaleTime, kDarkBgOpacity, {}, false);
    // Charge first, then refresh the counter, so the UI reads the reduced amount.
    gm->UpdateCoinAmount(-currentCoinCost);
    if (UiManager* ui = UiManager::GetInstance()) ui->UpdateCoinInUI();
    ++continuesGranted;
    if (WorldController* world = WorldController::GetInstance()) world->RespawnOnLastPosition();
    if (PlayerBase* payload = PlayerBase::Instance()) payload->Revive();
    world_parts::SetHeroShooting(true);

    // A zone still to be won: it may be complete already (its last base
    // fell with the hero); otherwise the units of the lost fight go.
    AreaController* areas = AreaController::GetInstance();
    Area* locked = areas ? areas->GetCurrentLockArea() : nullptr;
    if (!locked) return;
    locked->CheckStatus();
    // The area is looked up again when the delay ends: if it is gone or unlocked by then, the
    // units are left alone.
    after(kKillDelay, [area = engine::Handle<Area>(locked)] {
        Area* a = area.get();
        if (!a || a->IsUnlocked()) return;
        if (WaveManagerLink* waves = engine::findLink<WaveManagerLink>()) waves->KillAll(false);
    }, engine::TimeKind::Real);
}

void LostPopup::RestartButtonPressed() {
    if (!AcceptsInput()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (AudioManager* audio = AudioManager::GetInstance()) {
        audio->PlayBGMAmbient();
        audio->StopPoisenedSfx();
    }
    GameManager* gm = GameManager::GetInstance();
    // A restart gives up the run's tokens; ContinueButtonPressed() does not touch them, since
    // there the run goes on.
    if (gm) gm->ResetRadiationTokens();
    SetView(false, kDarkBgTime, kBgScaleTime, kDarkBgOpacity, {}, false);
    // The world to reload comes from the player data; without a game manager it falls back to
    // world 1.
    const std::int32_t world = gm ? gm->GetPlayerData().currentWorldId : 1;
    if (TransitionManager* transition = TransitionManager::GetInstance()) transition->ChangeLevel(worlds::sceneOf(world));
}

// Follows the same steps as a restart, but goes to a fixed scene and so needs no world id.
void LostPopup::MainMenuButtonPressed() {
    if (!AcceptsInput()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (AudioManager* audio = AudioManager::GetInstance()) {
        audio->PlayBGMAmbient();
        audio->StopPoisenedSfx();
    }
    // The run's unsaved tokens are lost with the fight, as on a restart.
    if (GameManager* gm = GameManager::GetInstance()) gm->ResetRadiationTokens();
    SetView(false, kDarkBgTime, kBgScaleTime, kDarkBgOpacity, {}, false);
    if (TransitionManager* transition = TransitionManager::GetInstance()) transition->ChangeLevel(worlds::kMainMenuScene);
}
