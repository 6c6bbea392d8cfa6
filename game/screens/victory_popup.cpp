/*
 * Runs the victory screen from opening to claim. OnPopupEnabled resets the claim state and
 * ShowRewards plays the heading tweens; their last callback starts the SpawnRewards routine, which
 * deals the cards, counts up the tokens, turns the excess into coins and reveals the buttons. The
 * routine leaves its reward record and rolled chest in members, and ContinueButtonPressed pays out
 * from those same members. SetRadiationTokenAmount has to run before the count starts, because the
 * routine reads the amounts it stores. The weapon shop detour only hides the popup, while
 * OnPopupDisabled stops the routine and returns the view to its starting state.
 */
#include "game/screens/victory_popup.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/palette.h"
#include "engine/scene_links.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/camera_follow.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/game_palette.h"
#include "game/core/links/level_flow_link.h"
#include "game/core/world_table.h"
#include "game/screens/middle_panel.h"
#include "game/screens/screen_widgets.h"
#include "game/services/audio_manager.h"
#include "game/services/flyobject_manager.h"
#include "game/services/reward_icons.h"
#include "game/services/transition_manager.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/world_controller.h"

namespace w = screen_widgets;
using victory_rules::Announcement;

namespace {
// The fade lasts 0.2 s and the shop opens after 0.25 s, so the popup is out of sight 0.05 s before
// the weapon screen arrives.
constexpr float kHideSeconds = 0.2f;
constexpr float kWeaponScreenDelay = 0.25f;

// Accepts null so that ResetView can run over a panel that lacks some of its parts.
void setScale(engine::RectTransform* r, glm::vec3 s) {
    if (r) r->transform().setLocalScale(s);
}

// Centres whatever is added under the object, so SpawnRewards can append cards one at a time
// without working out positions.
engine::HorizontalLayoutGroup& row(engine::GameObject& o) {
    auto& layout = o.addComponent<engine::HorizontalLayoutGroup>();
    layout.childAlignment = engine::UiAlignment::MiddleCenter;
    layout.spacing = 14.0f;
    return layout;
}

UiSprite spriteOf(const RewardIcon& look) { return UiSprite{look.icon, look.color, look.shown}; }

// The UI manager's authored icon, or the game's default look.
UiSprite rewardSprite(REWARD_TYPE type, CHEST_TYPE chest) {
    // Two things lead to the fallback below: no UI manager in the scene, or a manager whose sprite
    // for this reward is not set.
    if (const UiManager* ui = UiManager::GetInstance()) {
        if (UiSprite s = ui->GetRewardSprite(type, chest); s.set) return s;
    }
    return spriteOf(rewardIcon(type, chest));
}

// With no UI manager s stays as constructed, so the same !s.set test covers both a missing manager
// and a missing sprite, and each kind ends up with its own default icon and colour.
UiSprite announcementSprite(const Announcement& a) {
    const UiManager* ui = UiManager::GetInstance();
    UiSprite s;
    switch (a.kind) {
    case Announcement::Kind::Weapon:
        if (ui) s = ui->GetWeaponSprites(a.weaponId);
        if (!s.set) s = {engine::Icon::Chevron, engine::palette::kInk, true};
        break;
    case Announcement::Kind::Turret:
        if (ui) s = ui->GetTurretSprite(a.turretType);
        if (!s.set) s = {engine::Icon::Shield, game_palette::kFriendly, true};
        break;
    case Announcement::Kind::Powerup:
        if (ui) s = ui->GetPowerupSprite(a.powerupType);
        if (!s.set) s = {engine::Icon::Bolt, engine::palette::kReddishPurple, true};
        break;
    }
    return s;
}
}  // namespace

void VictoryPopup::describeFields(engine::ComponentFields<VictoryPopup>& f) {
    describePopupFields(f);
    f.field("victoryRect", &VictoryPopup::victoryRect)
        .field("areaTextRect", &VictoryPopup::areaTextRect)
        .field("victoryContentsHolder", &VictoryPopup::victoryContentsHolder)
        .field("continueContentsHolder", &VictoryPopup::continueContentsHolder)
        .field("areaText", &VictoryPopup::areaText)
        .field("radiationTokenAmount", &VictoryPopup::radiationTokenAmount)
        .field("areaTextCanvasGroup", &VictoryPopup::areaTextCanvasGroup)
        .field("rewardTextCanvasGroup", &VictoryPopup::rewardTextCanvasGroup)
        .field("rewardHolder", &VictoryPopup::rewardHolder)
        .field("rewardHolderWeapons", &VictoryPopup::rewardHolderWeapons)
        .field("specialRewardBgSprite", &VictoryPopup::specialRewardBgSprite)
        .field("normalRewardBgSprite", &VictoryPopup::normalRewardBgSprite)
        .field("weaponUpgradeButton", &VictoryPopup::weaponUpgradeButton)
        .field("continueButton", &VictoryPopup::continueButton)
        .field("notifiyIcon", &VictoryPopup::notifiyIcon)
        .field("currentRadiationToken", &VictoryPopup::currentRadiationToken)
        .field("maxRadiationToken", &VictoryPopup::maxRadiationToken)
        .field("radiationTokenSlider", &VictoryPopup::radiationTokenSlider);
}

// Builds the panel only when bg is empty, so a panel that is already wired up is kept. The
// listeners are added after Build because the buttons may not exist before it, and ResetView comes
// last so that it acts on the finished parts.
void VictoryPopup::awake() {
    engine().links().add<VictoryPopupLink>(*this);
    if (!bg.get()) Build();
    // The listeners hold a handle rather than this, so a click that arrives after the popup is
    // gone does nothing.
    engine::Handle<VictoryPopup> self(this);
    if (engine::Button* b = continueButton.get()) b->onClick.addListener([self] {
        if (VictoryPopup* p = self.get()) p->ContinueButtonPressed();
    });
    if (engine::Button* b = weaponUpgradeButton.get()) b->onClick.addListener([self] {
        if (VictoryPopup* p = self.get()) p->WeaponShopButtonPressed();
    });
    ResetView();
    SetCanvasGroup(false);
}

// Withdraws the link added in awake, so that lookups no longer find a destroyed popup.
void VictoryPopup::onDestroy() {
    engine().links().remove<VictoryPopupLink>(*this);
    PopupBase::onDestroy();
}

// Creates the whole panel in code and fills the same members that describeFields lists. It has to
// set bg, since awake takes an empty bg to mean nothing has been built.
void VictoryPopup::Build() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    auto* rootRect = root.getComponent<engine::RectTransform>();
    if (!rootRect) rootRect = &root.addComponent<engine::RectTransform>();
    rootRect->stretchToParent();
    // Reuses a canvas group already on the root and adds one only if there is none, as with the
    // rect transform above.
    canvasGroup = root.getComponent<engine::CanvasGroup>() ? *root.getComponent<engine::CanvasGroup>()
                                                           : root.addComponent<engine::CanvasGroup>();
    auto& dim = engine::createUiElement(e, "Dim", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& dimImage = dim.gameObject().addComponent<engine::Image>();  // catches touches: nothing behind reacts
    dimImage.color = w::kPopupDim;
    darkBg = dimImage;

    engine::GameObject& panelObject = w::box(e, "Panel", root, {0, 0}, {940, 1000}).gameObject();
    w::panel(panelObject, engine::palette::kPanel, 48.0f);
    bg = panelObject;

    auto& ribbon = w::box(e, "Victory", panelObject, {-40, 420}, {560, 130});
    w::panel(ribbon.gameObject(), game_palette::kWarning, 40.0f);
    w::label(e, "Title", ribbon.gameObject(), {0, 0}, {540, 120}, "VICTORY!", 84.0f, engine::palette::kText);
    victoryRect = ribbon;

    auto& areaRow = w::box(e, "AreaText", panelObject, {0, 315}, {820, 80});
    // The area line and the rewards title each get a canvas group of their own, so ShowRewards can
    // fade them at different moments from the rest of the panel.
    areaTextCanvasGroup = areaRow.gameObject().addComponent<engine::CanvasGroup>();
    areaText = w::label(e, "Text", areaRow.gameObject(), {0, 0}, {820, 80}, "", 58.0f, engine::palette::kText);
    areaTextRect = areaRow;

    auto& tokens = w::box(e, "TokensHeld", panelObject, {360, 420}, {150, 60});
    engine::addIconImage(w::box(e, "Icon", tokens.gameObject(), {-50, 0}, {48, 48}).gameObject(),
                         game_palette::kTokenIcon, game_palette::kToken);
    radiationTokenAmount = w::label(e, "Count", tokens.gameObject(), {25, 0}, {100, 56}, "0", 38.0f,
                                    engine::palette::kText);

    auto& contents = w::box(e, "Contents", panelObject, {0, 0}, {900, 600});
    victoryContentsHolder = contents;
    auto& rewardsTitle = w::box(e, "RewardsTitle", contents.gameObject(), {0, 262}, {600, 56});
    rewardTextCanvasGroup = rewardsTitle.gameObject().addComponent<engine::CanvasGroup>();
    w::label(e, "Text", rewardsTitle.gameObject(), {0, 0}, {600, 56}, "REWARDS", 44.0f, engine::palette::kTextDim);
    auto& cards = w::box(e, "Rewards", contents.gameObject(), {0, 135}, {900, 200});
    row(cards.gameObject());
    rewardHolder = cards;
    // A second row, apart from the reward cards: it takes the announcements of new weapons,
    // turrets and powerups, and the world's end card.
    auto& unlocks = w::box(e, "Unlocks", contents.gameObject(), {0, -88}, {900, 236});
    row(unlocks.gameObject());
    rewardHolderWeapons = unlocks;

    auto& bar = w::bar(e, "TokenBar", contents.gameObject(), {-60, -255}, {480, 44}, game_palette::kToken);
    radiationTokenSlider = bar;
    engine::addIconImage(w::box(e, "TokenIcon", contents.gameObject(), {-345, -255}, {64, 64}).gameObject(),
                         game_palette::kTokenIcon, game_palette::kToken);
    currentRadiationToken = w::label(e, "Current", contents.gameObject(), {240, -255}, {100, 60}, "0", 44.0f,
                                     engine::palette::kText);
    // The current amount is right-aligned and the maximum left-aligned, so both numbers grow away
    // from the slash between them and never push into it.
    currentRadiationToken->align = engine::HorizontalAlign::Right;
    w::label(e, "Slash", contents.gameObject(), {305, -255}, {30, 60}, "/", 44.0f, engine::palette::kTextDim);
    maxRadiationToken = w::label(e, "Max", contents.gameObject(), {362, -255}, {90, 60}, "0", 44.0f,
                                 engine::palette::kTextDim);
    maxRadiationToken->align = engine::HorizontalAlign::Left;
    // Remembers the normal colour before awake calls ResetView, which writes tokenTextColour_ back
    // to this label.
    tokenTextColour_ = currentRadiationToken->color;

    auto& buttons = w::box(e, "Buttons", panelObject, {0, -400}, {900, 140});
    continueContentsHolder = buttons;
    continueButton = w::button(e, "Continue", buttons.gameObject(), {0, 0}, {400, 124}, "CONTINUE",
                               game_palette::kHealthHigh);
    weaponUpgradeButton = w::button(e, "WeaponUpgrade", buttons.gameObject(), {-220, 0}, {400, 124}, "WEAPONS",
                                    game_palette::kFriendly);
    // A child of the weapon button, anchored to its corner and drawn 14 units inward on both axes,
    // so it moves and hides together with the button.
    auto& dot = engine::createUiElement(e, "Notify", weaponUpgradeButton->gameObject(), {1, 1}, {1, 1},
                                        {0.5f, 0.5f}, {-14, -14}, {40, 40});
    engine::addIconImage(dot.gameObject(), engine::Icon::Circle, engine::palette::kVermillion);
    notifiyIcon = dot.gameObject();

    // Both card backgrounds are a plain colour without an icon: the light one for rewards, the
    // yellow one for unlocks and the world's end card.
    normalRewardBgSprite = UiSprite{engine::Icon::None, engine::palette::kPanelLight, true};
    specialRewardBgSprite = UiSprite{engine::Icon::None, engine::palette::kYellow, true};
}

// Area ids start at 1 and the list at 0, so area 3 reads entry 2. An id below 1, an id past the
// end of the list or a missing database gives null, and then SpawnRewards deals no reward cards
// and Continue grants nothing.
const RewardData* VictoryPopup::GetRewardData(std::int32_t areaId) const {
    const GameDatabase* db = GameData::Get();
    if (!db || areaId < 1) return nullptr;
    const std::vector<const RewardData*> list = db->worldRewards(CurrentWorld());
    const auto index = static_cast<std::size_t>(areaId - 1);
    return index < list.size() ? list[index] : nullptr;
}

// A level flow, when there is one, takes over the victory completely and this method opens nothing
// itself. Without one the popup opens on its own after kOpenDelay, measured in real time so that a
// slowed or paused game clock cannot hold it back.
void VictoryPopup::ShowVictory() {
    if (LevelFlowLink* flow = engine::findLink<LevelFlowLink>()) {
        flow->OnVictory();
        return;
    }
    engine::Handle<VictoryPopup> self(this);
    after(kOpenDelay, [self] {
        if (VictoryPopup* p = self.get()) p->SetPopup(true, kDarkBgTime, kBgScaleTime, kDarkBgOpacity);
    }, engine::TimeKind::Real);
}

// Stores the amounts that the count-up and the conversion read later. Of the three, savable is the
// limit above which tokens turn into coins, while max only feeds the label and the bar.
void VictoryPopup::SetRadiationTokenAmount(std::int32_t current, std::int32_t savable, std::int32_t max) {
    currentRadiationTokenAmount = current;
    savableRadiationTokenAmount = savable;
    maxRadiationTokenAmount = max;
    if (engine::Text* t = currentRadiationToken.get()) t->text = std::to_string(current);
    if (engine::Text* t = maxRadiationToken.get()) t->text = std::to_string(max);
    if (engine::Slider* s = radiationTokenSlider.get()) {
        // The bar's range is kept at 1 or more so that a maximum of 0 does not leave it empty,
        // while the label still shows the real number. The bar starts at 0 because the count-up
        // fills it.
        s->setMaxValue(static_cast<float>(std::max(max, 1)));
        s->setValue(0.0f);
    }
}

void VictoryPopup::SetPopup(bool flag, float darkBgTransitionTime, float bgScaleTime, float darkBgOpacity) {
    SetView(flag, darkBgTransitionTime, bgScaleTime, darkBgOpacity, {}, false);
}

// Returns 0 when there is no area. GetRewardData rejects 0, so that case shows no reward cards.
std::int32_t VictoryPopup::ConqueredArea() const {
    const AreaController* areas = AreaController::GetInstance();
    const Area* area = areas ? areas->GetCurrentUnlockedArea() : nullptr;
    return area ? area->ID() : 0;
}

// Falls back to world 1 when there is no game manager, which lets the popup run in a scene without
// one.
std::int32_t VictoryPopup::CurrentWorld() const {
    GameManager* gm = GameManager::GetInstance();
    return gm ? gm->GetPlayerData().currentWorldId : 1;
}

// Names the world to play next, or offers the last one again. If kCount were 3, world 2 would give
// "World" with the name of world 3, and world 3 would give "All Won" with "Replay" and its own
// name.
VictoryPopup::WorldEndCard VictoryPopup::WorldEndCardFor(std::int32_t world) {
    if (world >= worlds::kCount) return {"All Won", "Replay " + MiddlePanelController::WorldName(worlds::kCount)};
    return {"World", MiddlePanelController::WorldName(world + 1)};
}

bool VictoryPopup::ConqueredFinalZone() const {
    const AreaController* areas = AreaController::GetInstance();
    return areas && areas->IsLastArea();
}

// Clears isCollected so that this victory can be claimed once. The area id is read here and handed
// down, so the title, the rewards and the unlocks all refer to the area that was current at
// opening.
void VictoryPopup::OnPopupEnabled() {
    isEnabled = true;
    isCollected = false;
    AudioManager::CallPlaySFX(Sound::Win);
    if (engine::Text* t = radiationTokenAmount.get()) {
        const GameManager* gm = GameManager::GetInstance();
        t->text = std::to_string(gm ? gm->GetRadiationTokenAmount() : 0);
    }
    ShowRewards(ConqueredArea());
}

// Plays the heading on unscaled time: the area line slides and fades in, the ribbon grows, the
// rewards title fades in. Each part starts from the hidden state left by ResetView, and a missing
// part is simply left out of the sequence.
void VictoryPopup::ShowRewards(std::int32_t areaId) {
    if (engine::Text* t = areaText.get()) t->text = "Area " + std::to_string(areaId) + " Completed";
    engine::TweenManager& tweens = engine::tweens();
    engine::SequenceRef seq = tweens.sequence();
    seq.setUnscaled().setTarget(gameObject().id());
    if (engine::RectTransform* r = areaTextRect.get()) {
        r->anchoredPosition.x = -300.0f;
        seq.append(engine::tweenAnchoredPositionAxis(tweens, *r, engine::Axis::X, 0.0f, 0.3f).setEase(engine::Ease::OutQuint));
    }
    if (engine::CanvasGroup* g = areaTextCanvasGroup.get()) {
        // Joined rather than appended, so the fade runs during the slide and not after it.
        seq.join(engine::fadeCanvasGroup(tweens, *g, 1.0f, 0.2f).setEase(engine::Ease::InQuint));
    }
    if (engine::RectTransform* r = victoryRect.get()) {
        seq.append(engine::tweenScale(tweens, r->transform(), 1.0f, 0.3f).setDelay(0.2f).setEase(engine::Ease::InQuint));
    }
    if (engine::CanvasGroup* g = rewardTextCanvasGroup.get()) {
        seq.append(engine::fadeCanvasGroup(tweens, *g, 1.0f, 0.2f).setDelay(0.3f).setEase(engine::Ease::InQuint));
    }
    engine::Handle<VictoryPopup> self(this);
    seq.appendCallback([self, areaId] {
        VictoryPopup* p = self.get();
        // The popup may have closed during the heading, so isEnabled is checked before dealing.
        // The routine is kept in rewardRoutine_ so that OnPopupDisabled can stop it halfway.
        if (p && p->isEnabled) p->rewardRoutine_ = p->startRoutine(p->SpawnRewards(areaId));
    });
}

// Deals the rewards of area n in order, pausing in real seconds between steps: reward cards,
// unlocks, world's end card, token bar, count-up, conversion to coins, buttons. Holders and
// widgets are fetched again through their handles after each wait, because they may have gone in
// the meantime.
engine::Routine VictoryPopup::SpawnRewards(std::int32_t n) {
    const engine::WaitRealSeconds step{kStepSeconds};
    rewardsDealt = false;
    overCapPops = 0;
    rewardData = GetRewardData(n);
    // Taken before ApplyOverCap can recolour the label, so that the normal colour can be restored
    // after the conversion and by ResetView.
    if (engine::Text* t = currentRadiationToken.get()) tokenTextColour_ = t->color;
    co_await step;

    // Reward cards.
    if (rewardData) {
        for (const RewardTypeAndAmount& reward : rewardData->allRewards) {
            if (reward.rewardType == REWARD_TYPE::CHEST) {
                // The roll is stored because GrantReward receives chestTypeIfGiven on Continue:
                // the chest drawn on the card is the chest that is paid out.
                chestTypeIfGiven = victory_rules::ChestForRoll(engine::gameplayRandom().range(0, 100));
            }
            engine::RectTransform* holder = rewardHolder.get();
            if (!holder) break;
            RewardCard& card = RewardCard::Create(engine(), holder->gameObject(), false);
            float scale = 1.0f;
            glm::vec3 pos{0.0f};
            if (reward.rewardType == REWARD_TYPE::PLAYER_FRAGMENT || reward.rewardType == REWARD_TYPE::WEAPON_FRAGMENT) {
                scale = 0.9f;
                pos = {0, 10, 0};
            } else if (reward.rewardType == REWARD_TYPE::CHEST) {
                // The chest picture is drawn large and low, where the amount would be.
                scale = 1.4f;
                pos = {0, -20, 0};
            }
            // The chest picture covers the place of the amount, so a chest card is given 0.
            const std::int32_t amount = reward.rewardType == REWARD_TYPE::CHEST ? 0 : reward.amount;
            card.SetView(normalRewardBgSprite, rewardSprite(reward.rewardType, chestTypeIfGiven), amount, "", scale,
                         pos, "");
            // Remembers the coin card as the landing place for coins converted from excess tokens.
            // If the area gives no coins the handle stays empty and the conversion credits them
            // without a flight.
            if (reward.rewardType == REWARD_TYPE::COIN) coinRewardCard = card;
            co_await step;
        }
    }

    // What the next zone brings.
    const std::int32_t world = CurrentWorld();
    const bool last = ConqueredFinalZone();
    if (const GameDatabase* db = GameData::Get()) {
        std::vector<ShooterData> weapons = db->weapons().all();
        // Sorts a copy, so the database keeps its own order. The stable sort leaves weapons with
        // equal ids in the order they were read.
        std::stable_sort(weapons.begin(), weapons.end(),
                         [](const ShooterData& a, const ShooterData& b) { return a.weaponId < b.weaponId; });
        announced = victory_rules::Announcements(weapons, db->turrets().all(), db->powerups().all(), n, world, last);
    } else {
        announced.clear();
    }
    for (const Announcement& a : announced) {
        engine::RectTransform* holder = rewardHolderWeapons.get();
        if (!holder) break;
        RewardCard& card = RewardCard::Create(engine(), holder->gameObject(), true);
        // The vertical offset of the picture depends on the kind: 2 for a weapon, 18 for a turret,
        // 8 for a powerup.
        const glm::vec3 pos = a.kind == Announcement::Kind::Weapon ? glm::vec3(0, 2, 0)
                              : a.kind == Announcement::Kind::Turret ? glm::vec3(0, 18, 0)
                                                                    : glm::vec3(0, 8, 0);
        card.SetView(specialRewardBgSprite, announcementSprite(a), 0, a.indicator(), 1.0f, pos, a.name);
        co_await step;
    }
    // The world's end: where the player goes next, or that every world is
    // won and the last one stays to be played again.
    if (last) {
        if (engine::RectTransform* holder = rewardHolderWeapons.get()) {
            RewardCard& card = RewardCard::Create(engine(), holder->gameObject(), true);
            const WorldEndCard end = WorldEndCardFor(world);
            card.SetView(specialRewardBgSprite, UiSprite{engine::Icon::RingedDisc, game_palette::kFriendly, true}, 0,
                         end.indicator, 1.0f, glm::vec3(0, 8, 0), end.name);
            worldEndCard = card;
            co_await step;
        }
    }

    // The token bar grows in, then counts up.
    if (engine::Slider* s = radiationTokenSlider.get()) {
        engine::tweenScaleAxis(engine::tweens(), s->transform(), engine::Axis::X, 1.0f, 0.3f)
            .setEase(engine::Ease::InQuint)
            .setUnscaled()
            .onComplete([slider = engine::Handle<engine::Slider>(s)] {
                if (engine::Slider* sl = slider.get()) sl->setValue(0.0f);
            });
    }
    co_await step;
    const std::vector<std::int32_t> shownSteps = victory_rules::CountUpSteps(currentRadiationTokenAmount);
    // Counts the full strides of countDownRate. With a rate of 10, 37 tokens give 3 and 7 tokens
    // give 0. The lower bound of 1 prevents division by zero.
    const std::int32_t wholeSteps = currentRadiationTokenAmount / std::max(1, countDownRate);
    // The 0.01 s is shared among the whole steps, so 4 of them wait 0.0025 s each and a larger
    // amount does not wait longer per stride. With no whole steps the plain 0.01 s is used, which
    // also avoids dividing by zero.
    const engine::WaitRealSeconds stepWait{wholeSteps == 0 ? 0.01f : 0.01f / static_cast<float>(wholeSteps)};
    for (std::size_t i = 0; i < shownSteps.size(); ++i) {
        const std::int32_t shown = shownSteps[i];
        if (engine::Text* t = currentRadiationToken.get()) t->text = std::to_string(shown);
        if (engine::Slider* s = radiationTokenSlider.get()) {
            // The first wholeSteps entries glide the bar to their value, and the entries after
            // them set it directly. With 3 whole steps, indices 0 to 2 glide and index 3 onwards
            // jump.
            const bool remainder = static_cast<std::int32_t>(i) >= wholeSteps;
            if (remainder) s->setValue(static_cast<float>(shown));
            else engine::tweenSliderValue(engine::tweens(), *s, static_cast<float>(shown), 0.025f);
        }
        ApplyOverCap(shown);
        co_await stepWait;
    }

    // Tokens over the cap become coins on the coin card.
    co_await step;
    if (currentRadiationTokenAmount > savableRadiationTokenAmount) {
        const engine::WaitRealSeconds flightGap{0.1f};
        // The list of steps is made once, before the body starts to overwrite
        // currentRadiationTokenAmount, so those writes do not change how many coins are sent.
        for (const std::int32_t left : victory_rules::ConversionSteps(currentRadiationTokenAmount, savableRadiationTokenAmount)) {
            currentRadiationTokenAmount = left;
            if (engine::Text* t = currentRadiationToken.get()) t->text = std::to_string(left);
            FlyobjectManager* flights = FlyobjectManager::GetInstance();
            RewardCard* card = coinRewardCard.get();
            engine::RectTransform* from = currentRadiationToken.get()
                                              ? currentRadiationToken->gameObject().getComponent<engine::RectTransform>()
                                              : nullptr;
            engine::RectTransform* to = card ? card->gameObject().getComponent<engine::RectTransform>() : nullptr;
            // The coins are the player's as each lands: credited first, the
            // card only shows them if it is still there.
            auto land = [cardHandle = coinRewardCard] {
                if (IGameManager* gm = GameManagerLink::Get()) gm->UpdateCoinAmount(victory_rules::kCoinsPerFlight);
                if (RewardCard* c = cardHandle.get()) c->AddToShownAmount(victory_rules::kCoinsPerFlight);
            };
            if (flights && from && to) {
                engine::TaskHandle launch = flights->CreateFlyObjects(1, *from, *to, REWARD_TYPE::COIN, land, {});
                // A named wait: a temporary holding a std::function in a
                // co_await is destroyed twice by this compiler.
                const engine::WaitWhile launching{[launch] { return launch.isRunning(); }};
                co_await launching;
            } else {
                land();  // nothing to fly with: the coins still count
            }
            co_await flightGap;
        }
        // The excess is gone from the label by now, so the over-cap colour is taken off again.
        if (engine::Text* t = currentRadiationToken.get()) t->color = tokenTextColour_;
        co_await step;
    }
    co_await step;

    // The exits.
    const bool weaponButton = victory_rules::ShowsWeaponButton(world, last);
    if (engine::Button* b = weaponUpgradeButton.get()) b->gameObject().setActive(weaponButton);
    if (engine::RectTransform* r = continueButton.get() ? continueButton->gameObject().getComponent<engine::RectTransform>()
                                                         : nullptr) {
        // The buttons are 400 wide and sit at -220 and 220, which leaves a gap of 40 between them.
        // Without the weapon button, Continue moves to the centre.
        r->anchoredPosition.x = weaponButton ? 220.0f : 0.0f;
    }
    const bool weaponAnnounced = std::any_of(announced.begin(), announced.end(),
                                             [](const Announcement& a) { return a.kind == Announcement::Kind::Weapon; });
    // The dot needs both conditions: a weapon among the announcements, and a visible button that
    // leads to it.
    if (engine::GameObject* dot = notifiyIcon.get()) dot->setActive(weaponButton && weaponAnnounced);
    if (engine::RectTransform* r = continueContentsHolder.get()) {
        // ResetView left this holder at scale zero, so growing it to 1 is what brings the buttons
        // into view, and they stay out of sight until the dealing is done.
        engine::tweenScale(engine::tweens(), r->transform(), 1.0f, 0.3f).setEase(engine::Ease::InQuint).setUnscaled();
    }
    rewardsDealt = true;
    if (victory_rules::MovesPayload(last)) {
        if (AreaController* areas = AreaController::GetInstance()) areas->MovePlayerBase();
    }
}

// Marks the token label once the shown count passes the savable amount. With 50 savable, 50
// changes nothing, while 51 recolours the label and makes it pop. Later steps set the colour
// again, but overCapPops limits the pop to one per deal.
void VictoryPopup::ApplyOverCap(std::int32_t shown) {
    if (shown <= savableRadiationTokenAmount) return;
    engine::Text* t = currentRadiationToken.get();
    if (!t) return;
    t->color = kOverCapColour;
    if (overCapPops > 0) return;
    ++overCapPops;
    engine::Transform& tr = t->transform();
    // The pop returns to the scale the label had before it, so a label at 1.0 goes to 1.2 and back
    // to 1.0.
    const float base = tr.localScale().x;
    engine::TweenManager& tweens = engine::tweens();
    engine::SequenceRef pop = tweens.sequence();
    pop.setUnscaled().setTarget(t->gameObject().id());
    pop.append(engine::tweenScale(tweens, tr, base * 1.2f, 0.1f));
    pop.append(engine::tweenScale(tweens, tr, base, 0.1f).setEase(engine::Ease::OutBack));
}

// Claims the rewards and closes the popup. Presses are ignored while the popup is hidden for the
// weapon shop, and isCollected is set before anything is granted, so a second press cannot pay
// twice.
void VictoryPopup::ContinueButtonPressed() {
    if (!AcceptsInput() || hiddenForWeaponShop_) return;
    if (isEnabled && !isCollected) {
        isCollected = true;
        AreaController* areas = AreaController::GetInstance();
        GameManager* gm = GameManager::GetInstance();
        if (gm && areas && areas->isWorldComplete) gm->OnWorldComplete();
        if (gm && rewardData) gm->GrantReward(rewardData->allRewards, chestTypeIfGiven);
        if (WorldController* world = WorldController::GetInstance()) world->ShowAttackArea();
        AudioManager::CallPlaySFX(Sound::ButtonClick);
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayBGMAmbient();
        // Cleared only after the grant has used it, so that this chest is not carried over to the
        // next victory.
        chestTypeIfGiven = CHEST_TYPE::NONE;
        const Area* current = areas ? areas->GetCurrentUnlockedArea() : nullptr;
        // Compares the id plus one with the number of areas: with 5 areas, id 4 finishes the world
        // (5 >= 5) and id 3 does not (4 < 5). A missing area controller also counts as finished,
        // which keeps the branch below from using a null pointer.
        const bool worldFinished = !areas || (current && current->ID() + 1 >= static_cast<std::int32_t>(areas->AllAreas().size()));
        if (worldFinished) {
            if (TransitionManager* transition = TransitionManager::GetInstance()) transition->ChangeLevel(worlds::kLoadingScene);
        } else {
            // The world goes on: the current area shows its turrets at once, and the camera gives
            // up its permanent focus one second later.
            if (Area* area = areas->GetCurrentUnlockedArea()) area->ShowTurrets();
            after(1.0f, [] {
                if (CameraFollow* camera = CameraFollow::GetInstance()) camera->RemovePermanentFocusOnObject();
            });
        }
    }
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopPoisenedSfx();
    SetView(false, kDarkBgTime, kBgScaleTime, kDarkBgOpacity, {}, false);
}

// Leaves for the weapon shop without claiming: isEnabled and isCollected stay as they are, so the
// player can still press Continue after coming back.
void VictoryPopup::WeaponShopButtonPressed() {
    if (!AcceptsInput() || hiddenForWeaponShop_) return;
    HideTemporarily();
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopPoisenedSfx();
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    engine::Handle<VictoryPopup> self(this);
    after(kWeaponScreenDelay, [self] {
        VictoryPopup* p = self.get();
        // Claimed or closed meanwhile: the detour has nothing to come back to.
        if (!p || !p->isEnabled || p->isCollected) return;
        if (WeaponPopupLink* weapons = engine::findLink<WeaponPopupLink>()) weapons->SetView(true);
        else p->ShowAfterWeaponShop();
    }, engine::TimeKind::Real);
}

// Sets the flag first because both button handlers test it, which blocks them even when there is
// no canvas group to fade.
void VictoryPopup::HideTemporarily() {
    hiddenForWeaponShop_ = true;
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    // No taps from the first frame of the fade.
    group->interactable = false;
    engine::fadeCanvasGroup(engine::tweens(), *group, 0.0f, kHideSeconds)
        .setUnscaled()
        .onComplete([self = engine::Handle<VictoryPopup>(this)] {
            VictoryPopup* p = self.get();
            // The flag is tested again when the fade ends, so a popup that was shown again or
            // closed in the meantime is not switched off late.
            if (p && p->hiddenForWeaponShop_) p->SetCanvasGroup(false);
        });
}

// Counterpart of HideTemporarily, for when the shop closes. It does nothing unless the popup is
// open and hidden for the shop, so a stray or repeated call is harmless.
void VictoryPopup::ShowAfterWeaponShop() {
    if (!isEnabled || !hiddenForWeaponShop_) return;
    hiddenForWeaponShop_ = false;
    // Ends a fade that is still running before the group is shown, or it would go on pulling the
    // alpha down to zero.
    if (engine::CanvasGroup* group = canvasGroup.get()) engine::tweens().killTarget(group->gameObject().id());
    SetCanvasGroup(true);
}

// Stops the routine before ResetView empties the holders, otherwise it could add cards to a view
// that was just cleared. The closed event is raised last, so its listeners find the popup already
// reset.
void VictoryPopup::OnPopupDisabled() {
    isEnabled = false;
    isCollected = false;
    hiddenForWeaponShop_ = false;
    stopRoutine(rewardRoutine_);
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    ResetView();
    OnSetViewClosed.raise();
}

// Puts the view in the state the opening animations start from. It runs in awake and after each
// close, so ShowRewards and SpawnRewards can assume hidden headings, empty rows and shrunken
// buttons.
void VictoryPopup::ResetView() {
    if (engine::CanvasGroup* g = areaTextCanvasGroup.get()) g->alpha = 0.0f;
    if (engine::CanvasGroup* g = rewardTextCanvasGroup.get()) g->alpha = 0.0f;
    setScale(victoryRect.get(), glm::vec3(0.0f));
    setScale(continueContentsHolder.get(), glm::vec3(0.0f));
    for (engine::RectTransform* holder : {rewardHolder.get(), rewardHolderWeapons.get()}) {
        if (holder) UiManager::CleanChildren(holder->gameObject());
    }
    // The card was just removed with the holder's children, so its handle is dropped as well and
    // the next deal starts without a coin card.
    coinRewardCard.reset();
    // Only the X scale is zero, because the bar later grows along X alone; a zero in Y would keep
    // it invisible.
    if (engine::Slider* s = radiationTokenSlider.get()) s->transform().setLocalScale(glm::vec3(0.0f, 1.0f, 1.0f));
    setScale(victoryContentsHolder.get(), glm::vec3(1.0f));
    if (engine::Button* b = weaponUpgradeButton.get()) b->gameObject().setActive(false);
    if (engine::GameObject* dot = notifiyIcon.get()) dot->setActive(false);
    if (engine::Text* t = currentRadiationToken.get()) t->color = tokenTextColour_;
}
