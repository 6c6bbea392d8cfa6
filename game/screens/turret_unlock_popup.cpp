/*
 * Builds the turret offer popup in code, deals a hand of cards into it and animates it in and out.
 * Opening fills the cards, fades the dim in, slides the panel up and then starts the routine that
 * pops the cards up one by one. Closing first cuts off input and tells the pad, then slides and
 * fades in the reverse order and hides the objects. The tween callbacks check isOpen again,
 * because the popup may have been closed or reopened while they were waiting. Its animations and
 * waits use real time, independent of the slowed game.
 */
#include "game/screens/turret_unlock_popup.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/palette.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/game_palette.h"
#include "game/services/audio_manager.h"
#include "game/services/toast_message_manager.h"
#include "game/world/world_controller.h"

namespace {
using engine::GameObject;
using glm::vec2;
using glm::vec4;

constexpr std::int32_t kCardCount = 3;
constexpr std::int32_t kSecondCardFreeFrom = 80;  // a roll of 0..100 at or above this
constexpr float kDealGrowSeconds = 0.075f;
constexpr float kDealGap = 0.125f;
constexpr float kPanelWidth = 1060.0f;
constexpr float kPanelHeight = 1130.0f;
// Cards of this width at x -350, 0 and 350 leave 20 between them and reach 515 from the centre,
// inside the panel's half width of 530.
constexpr vec2 kCardSize{330.0f, 720.0f};

const vec4 kPanel = engine::palette::rgb(28, 34, 46);
const vec4 kCardFace = engine::palette::rgb(48, 58, 76);
const vec4 kCardBack = engine::palette::rgb(40, 48, 64);
const vec4 kBuy = engine::palette::rgb(0, 158, 115);
const vec4 kFreeBuy = engine::palette::rgb(230, 159, 0);

engine::RectTransform& element(engine::Engine& engine, const char* name, GameObject& parent, vec2 anchor, vec2 pivot,
                               vec2 position, vec2 size) {
    // Passing one anchor for both corners pins the element to a point, so its size is fixed and
    // does not stretch with the parent.
    return engine::createUiElement(engine, name, parent, anchor, anchor, pivot, position, size);
}

engine::Text& label(engine::Engine& engine, GameObject& parent, const char* name, vec2 position, vec2 size, float fontSize,
                    const std::string& value = {}) {
    auto& box = element(engine, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& t = box.gameObject().addComponent<engine::Text>(value);
    t.fontSize = fontSize;
    t.color = engine::palette::kText;
    t.align = engine::HorizontalAlign::Center;
    t.verticalAlign = engine::VerticalAlign::Middle;
    t.bold = true;
    t.wrap = false;
    t.shadowColor = vec4(0.0f, 0.0f, 0.0f, 0.5f);
    return t;
}

engine::Button& button(engine::Engine& engine, GameObject& parent, const char* name, vec2 position, vec2 size, vec4 colour) {
    GameObject& o = element(engine, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size).gameObject();
    engine::addIconImage(o, engine::Icon::None, colour, size.y * 0.3f).raycastTarget = true;
    return o.addComponent<engine::Button>();
}
}  // namespace

void TurretUnlockPopup::describeFields(engine::ComponentFields<TurretUnlockPopup>& f) {
    f.field("ySize", &TurretUnlockPopup::ySize).field("darkBgOpacity", &TurretUnlockPopup::darkBgOpacity);
}

void TurretUnlockPopup::visitHandles(engine::HandleVisitor& v) {
    engine::visitAll(v, turretUnlockController, bg, darkBg, canvasGroup, refreshButton);
    engine::visitAll(v, turretUnlockCards);
}

void TurretUnlockPopup::awake() {
    engine().links().add<TurretUnlockPopupLink>(*this);
    Build();
}

void TurretUnlockPopup::onDestroy() {
    engine().links().remove<TurretUnlockPopupLink>(*this);
    // A popup destroyed while open never reaches the closing branch of SetView, so its overlay is
    // closed here. SetView clears isOpen when it closes, which keeps this from closing the overlay
    // a second time.
    if (isOpen) OnUIDisabled();
}

void TurretUnlockPopup::OnUIEnabled() { OverlayStack::Open(*this, {kSlowTimeScale, kTimeScaleSeconds}); }

void TurretUnlockPopup::OnUIDisabled() { OverlayStack::Close(*this, kTimeScaleSeconds); }

// Called once, from awake. It leaves the popup in its closed state: canvas group transparent and
// not interactable, panel and dim inactive, card holders at scale zero.
void TurretUnlockPopup::Build() {
    engine::Engine& e = engine();
    GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>();
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = 40;
    canvasGroup = root.addComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;

    auto& dim = engine::createUiElement(e, "Dim", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    darkBg = engine::addIconImage(dim.gameObject(), engine::Icon::None, vec4(0.0f, 0.0f, 0.0f, 0.0f));
    darkBg->raycastTarget = true;  // the world below takes no taps while the offer is up

    // Anchor and pivot are both at the bottom centre, so y 0 rests the panel on the lower edge;
    // SetView slides it between there and -ySize.
    auto& panel = element(e, "Panel", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {kPanelWidth, kPanelHeight});
    bg = panel;
    GameObject& bgObject = panel.gameObject();
    engine::addIconImage(bgObject, engine::Icon::None, kPanel, 48.0f).raycastTarget = true;
    label(e, bgObject, "Title", {0, kPanelHeight * 0.5f - 70}, {900, 90}, 58.0f, "Choose a Turret");

    // The stats row every back-side row is a copy of.
    GameObject& row = element(e, "StatsRow", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {290, 86}).gameObject();
    engine::addIconImage(row, engine::Icon::None, vec4(1.0f, 1.0f, 1.0f, 0.08f), 20.0f);
    auto& rowStats = row.addComponent<TurretStats>();
    GameObject& rowIcon = element(e, "Icon", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {10, 0}, {56, 56}).gameObject();
    rowStats.icon = engine::addIconImage(rowIcon, engine::Icon::Chevron, engine::palette::kSkyBlue);
    rowStats.attributeName = label(e, row, "Name", {-5, 16}, {170, 40}, 28.0f);
    rowStats.attributeValue = label(e, row, "Value", {15, -20}, {200, 44}, 38.0f);
    // The template itself stays inactive; TurretInfoCard activates each copy once it is filled.
    row.setActive(false);

    for (std::int32_t i = 0; i < kCardCount; ++i) {
        const std::string name = "Card" + std::to_string(i + 1);
        // This holder is the parent of both faces. Dealing scales the holder and a flip scales the
        // faces, so the two animations never write the same transform. Other methods reach the
        // holder as the parent of the front, so the front must stay its direct child.
        GameObject& card = element(e, name.c_str(), bgObject, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {static_cast<float>(i - 1) * 350.0f, 40.0f}, kCardSize)
                               .gameObject();
        // Front.
        GameObject& front = element(e, "Front", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize).gameObject();
        engine::addIconImage(front, engine::Icon::None, kCardFace, 36.0f);
        auto& unlock = front.addComponent<TurretUnlockCard>();
        unlock.popup = this;
        unlock.turretNameText = label(e, front, "Name", {0, 300}, {310, 70}, 44.0f);
        GameObject& disc = element(e, "Picture", front, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {230, 230}).gameObject();
        engine::addIconImage(disc, engine::Icon::Circle, vec4(1.0f, 1.0f, 1.0f, 0.1f));
        unlock.turretImage = engine::addIconImage(
            element(e, "Icon", disc, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160}).gameObject(), engine::Icon::Circle, vec4(1.0f));
        label(e, front, "Targets", {0, -45}, {300, 40}, 30.0f, "Targets");
        unlock.turretTargetText = label(e, front, "Target", {0, -95}, {300, 56}, 44.0f);
        engine::Button& buy = button(e, front, "Buy", {0, -270}, {290, 120}, kBuy);
        unlock.unlockAmountText = label(e, buy.gameObject(), "Amount", {0, 0}, {270, 100}, 48.0f);
        // Listeners hold handles and not references, so a press after the card is gone does
        // nothing. This one has no AcceptsInput test because OnCardPressed makes it; the info and
        // back listeners test it themselves, since the methods they call do not.
        buy.onClick.addListener([card = engine::Handle<TurretUnlockCard>(&unlock)] {
            if (TurretUnlockCard* c = card.get()) c->OnCardPressed();
        });
        engine::Button& info = button(e, front, "Info", {120, 310}, {72, 72}, vec4(1.0f, 1.0f, 1.0f, 0.18f));
        label(e, info.gameObject(), "I", {0, 0}, {60, 60}, 42.0f, "i");
        info.onClick.addListener([card = engine::Handle<TurretUnlockCard>(&unlock)] {
            TurretUnlockCard* c = card.get();
            TurretUnlockPopup* p = c ? c->popup.get() : nullptr;
            if (c && p && p->AcceptsInput()) c->ShowTurretInfoCard();
        });
        // Back.
        GameObject& back = element(e, "Back", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize).gameObject();
        engine::addIconImage(back, engine::Icon::None, kCardBack, 36.0f).raycastTarget = true;
        auto& infoCard = back.addComponent<TurretInfoCard>();
        infoCard.turretUnlockCard = unlock;
        infoCard.turretNameText = label(e, back, "Name", {0, 300}, {310, 70}, 44.0f);
        infoCard.turretImage = engine::addIconImage(
            element(e, "Icon", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 205}, {110, 110}).gameObject(), engine::Icon::Circle, vec4(1.0f));
        infoCard.statsParent = element(e, "Stats", back, {0.5f, 0.5f}, {0.5f, 1.0f}, {0, 120}, {290, 300}).gameObject();
        infoCard.turretStats = row;
        engine::Button& flipBack = button(e, back, "BackButton", {0, -270}, {290, 110}, vec4(1.0f, 1.0f, 1.0f, 0.18f));
        label(e, flipBack.gameObject(), "Label", {0, 0}, {270, 90}, 42.0f, "Back");
        flipBack.onClick.addListener([infoHandle = engine::Handle<TurretInfoCard>(&infoCard), self = engine::Handle<TurretUnlockPopup>(this)] {
            TurretUnlockPopup* p = self.get();
            if (TurretInfoCard* c = infoHandle.get(); c && p && p->AcceptsInput()) c->ShowTurretUnlockCard();
        });
        // Zero width and inactive is the resting state of a back, the same one ResetCard restores.
        back.transform().setLocalScale({0.0f, 1.0f, 1.0f});
        back.setActive(false);
        unlock.turretInfoCard = infoCard;
        turretUnlockCards.emplace_back(&unlock);
        card.transform().setLocalScale(glm::vec3(0.0f));
    }

    engine::Button& refresh = button(e, bgObject, "Refresh", {0, -kPanelHeight * 0.5f + 95}, {420, 110},
                                     engine::palette::kSkyBlue);
    label(e, refresh.gameObject(), "Label", {0, 0}, {400, 90}, 46.0f, "Refresh");
    refresh.onClick.addListener([self = engine::Handle<TurretUnlockPopup>(this)] {
        if (TurretUnlockPopup* p = self.get(); p && p->AcceptsInput()) p->OnRefreshButtonPressed();
    });
    refreshButton = refresh.gameObject();
    bgObject.setActive(false);
    dim.gameObject().setActive(false);
}

// Cards are dealt only on opening. On closing the controller argument is ignored, and the pad
// stored by the last deal is the one told. Opening fades for 0.2 s and then slides for 0.1 s, so
// dealing starts after about 0.3 s.
void TurretUnlockPopup::ShowTurretUnlockPopup(bool flag, TurretUnlockController* controller) {
    if (flag) SetTurretCards(controller);
    SetView(flag, 0.2f, 0.1f, 1.0f, false);
}

void TurretUnlockPopup::SetTurretCards(TurretUnlockController* controller) {
    turretUnlockController = controller;
    // A filled offerOverride wins over the world's random choice. With neither, the hand is empty
    // and all the card holders are hidden.
    if (!offerOverride.empty()) turretSpawnData = offerOverride;
    else if (WorldController* world = WorldController::GetInstance()) turretSpawnData = world->GetRandomTurretSpawnData(kCardCount);
    else turretSpawnData.clear();
    // One roll serves the whole hand. The first card is free whatever it gives; a roll of 80 makes
    // the second free as well and 79 does not, so 21 of the 101 outcomes give two free cards.
    const std::int32_t a = engine::gameplayRandom().range(0, 101);
    for (std::size_t i = 0; i < turretUnlockCards.size(); ++i) {
        TurretUnlockCard* card = turretUnlockCards[i].get();
        if (!card) continue;
        // Fewer kinds than cards: the cards beyond the hand stay hidden.
        const bool dealt = i < turretSpawnData.size();
        card->gameObject().parent()->setActive(dealt);
        if (!dealt) continue;
        const bool free = i == 0 || (a >= kSecondCardFreeFrom && i == 1);
        card->SetProperties(turretSpawnData[i], free, controller);
    }
    ++hands;
}

// Both directions start by killing the tweens on panel and dim, so a transition that is turned
// round halfway does not fight the new one. If the panel, dim or canvas group is gone, nothing
// changes, not even isOpen.
void TurretUnlockPopup::SetView(bool flag, float darkBgTransitionTime, float bgScaleTime, float opacity, bool /*canPause*/) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    engine::RectTransform* panel = bg.get();
    engine::Image* dim = darkBg.get();
    if (!panel || !dim || !canvasGroup.get()) return;
    tweens.killTarget(panel->gameObject().id());
    tweens.killTarget(dim->gameObject().id());
    if (flag) {
        // The holders are shrunk to nothing so that the panel slides in empty; DealCards grows
        // them afterwards.
        for (const auto& card : turretUnlockCards)
            if (TurretUnlockCard* c = card.get()) c->gameObject().parent()->transform().setLocalScale(glm::vec3(0.0f));
        isOpen = true;
        acceptsInput = true;
        OnUIEnabled();
        panel->gameObject().setActive(true);
        dim->gameObject().setActive(true);
        panel->anchoredPosition = {panel->anchoredPosition.x, -ySize};
        canvasGroup->alpha = 1.0f;
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
        dim->color.a = 0.0f;
        // Run when the dim's fade completes, so the slide follows the fade. The panel is looked up
        // again because it may be gone by then.
        const auto slide = [this, panelHandle = engine::Handle<engine::RectTransform>(panel), bgScaleTime] {
            engine::RectTransform* p = panelHandle.get();
            if (!p) return;
            engine::tweenAnchoredPosition(engine::TweenSystem::of(engine()), *p, {0.0f, 0.0f}, bgScaleTime)
                .setEase(engine::Ease::OutQuint)
                .setUnscaled()
                .setTarget(p->gameObject().id())
                .onComplete([this, self = engine::Handle<TurretUnlockPopup>(this)] {
                    // If the popup was closed during the slide, no cards are dealt.
                    if (self.get() && isOpen) OnPopupEnabled();
                });
        };
        engine::fadeGraphic(tweens, *dim, darkBgOpacity * opacity, darkBgTransitionTime)
            .setUnscaled()
            .setTarget(dim->gameObject().id())
            .onComplete(slide);
        return;
    }
    // Closing a closed popup stops here, so the pad hears OfferClosed once for each time the popup
    // was open. A close call made from inside OfferClosed also ends here, because isOpen is
    // already false by then.
    if (!isOpen) return;
    // Taps stop here, before any tween: a card pressed while the panel
    // slides away builds nothing.
    acceptsInput = false;
    isOpen = false;
    // Without this, a popup closed in the middle of a deal would go on growing cards and would
    // still announce itself as shown.
    stopRoutine(dealing_);
    // Only interactable goes off now. blocksRaycasts stays on until the last fade ends, so taps do
    // not fall through to the world while the panel leaves.
    canvasGroup->interactable = false;
    OnUIDisabled();
    if (TurretUnlockController* pad = turretUnlockController.get()) pad->OfferClosed();
    engine::tweenAnchoredPosition(tweens, *panel, {0.0f, -ySize}, bgScaleTime)
        .setEase(engine::Ease::InQuint)
        .setUnscaled()
        .setTarget(panel->gameObject().id())
        .onComplete([this, self = engine::Handle<TurretUnlockPopup>(this), darkBgTransitionTime] {
            // A popup reopened during the slide must keep its dim, so the closing chain ends here;
            // the next callback makes the same test before it hides anything.
            if (!self.get() || isOpen) return;
            engine::Image* d = darkBg.get();
            if (!d) return;
            engine::fadeGraphic(engine::TweenSystem::of(engine()), *d, 0.0f, darkBgTransitionTime)
                .setUnscaled()
                .setTarget(d->gameObject().id())
                .onComplete([this, s = engine::Handle<TurretUnlockPopup>(this)] {
                    if (!s.get() || isOpen) return;
                    canvasGroup->alpha = 0.0f;
                    canvasGroup->blocksRaycasts = false;
                    if (engine::RectTransform* p = bg.get()) p->gameObject().setActive(false);
                    if (engine::Image* d2 = darkBg.get()) d2->gameObject().setActive(false);
                });
        });
}

void TurretUnlockPopup::OnPopupEnabled() {
    // A refresh can come while cards are still being dealt. The old routine is stopped so that two
    // deals do not run over the same holders.
    stopRoutine(dealing_);
    dealing_ = startRoutine(DealCards());
}

// Pops each dealt holder to 1.2 times its size and back to 1. With three cards the waits add up to
// 0.375 s, so the event is raised about when the last card settles, at 0.25 + 0.15 = 0.4 s. A card
// beyond the hand is skipped without a wait, so two cards take 0.25 s.
engine::Routine TurretUnlockPopup::DealCards() {
    for (std::size_t i = 0; i < turretUnlockCards.size(); ++i) {
        TurretUnlockCard* card = turretUnlockCards[i].get();
        if (!card || i >= turretSpawnData.size()) continue;
        engine::GameObject& holder = *card->gameObject().parent();
        engine::TweenManager& tweens = engine::TweenSystem::of(engine());
        tweens.killTarget(holder.id());
        tweens.sequence()
            .append(engine::tweenScale(tweens, holder.transform(), 1.2f, kDealGrowSeconds).setEase(engine::Ease::OutQuint))
            .append(engine::tweenScale(tweens, holder.transform(), 1.0f, kDealGrowSeconds).setEase(engine::Ease::OutBounce))
            .setUnscaled()
            .setTarget(holder.id());
        // Waits in real seconds to keep step with the unscaled tweens; game time may be slowed
        // while the popup is open.
        co_await engine::WaitRealSeconds{kDealGap};
    }
    OnTurretUnlockPopupShowed.raise();
}

void TurretUnlockPopup::OnRefreshButtonPressed() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->CallPlaySFX(Sound::ButtonClick);
    // Deals a new hand for the same pad, with a new roll for the second free card. The panel stays
    // where it is.
    SetTurretCards(turretUnlockController.get());
    for (const auto& card : turretUnlockCards) {
        TurretUnlockCard* c = card.get();
        if (!c) continue;
        // Done for each card whether or not its back is active, since the back is still inactive
        // during the first half of a flip. The holders then shrink to zero so the new hand pops up
        // like the first.
        if (TurretInfoCard* back = c->turretInfoCard.get()) back->ResetCard();
        c->gameObject().parent()->transform().setLocalScale(glm::vec3(0.0f));
    }
    OnPopupEnabled();
}

// TurretUnlockCard calls this when a paid card costs more than the player has; the popup stays
// open, so another card can be chosen.
void TurretUnlockPopup::ShowToast(const std::string& message) {
    ToastMessageManager::Show(message, kToastSeconds);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->CallPlaySFX(Sound::ErrorAlert);
}
