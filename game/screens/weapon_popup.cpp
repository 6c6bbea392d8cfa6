/*
 * Builds and runs the weapon screen and the rank-up popup on top of it, both laid out in code. The
 * screen serves in the menu or, with isGameScenePopup set, as an overlay in the world. A tap on a
 * card changes selectedWeaponId, the action buttons pass that weapon to WeaponShop, and
 * UpdateWeaponCards then redraws from the stored progress. A rank-up goes through RankupPopup,
 * which reports back to the screen by OnWeaponRankup. Both isGameScenePopup and weaponShowcase
 * must be set before awake, because Build chooses its parts by them.
 */
#include "game/screens/weapon_popup.h"

#include <string>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"
#include <algorithm>
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/kdr_utility.h"
#include "game/core/links/main_menu_events.h"
#include "game/core/live_progress.h"
#include "game/core/analytics_event_call.h"
#include "game/core/meta/skill_shop.h"
#include "game/core/meta/weapon_shop.h"
#include "game/screens/meta_feedback.h"

namespace {

using glm::vec2;
using glm::vec4;
using meta_ui::Box;
using meta_ui::Label;
using meta_ui::MakeButton;
using meta_ui::Panel;

// COMMON leaves the switch and shares the grey below with any value that has no case of its own,
// so the function returns a colour for whatever it is given.
vec4 rankColour(WEAPON_RANK rank) {
    switch (rank) {
        case WEAPON_RANK::RARE: return {0.30F, 0.62F, 1.0F, 1.0F};
        case WEAPON_RANK::EPIC: return {0.72F, 0.42F, 0.95F, 1.0F};
        case WEAPON_RANK::LEGENDARY: return {1.0F, 0.66F, 0.12F, 1.0F};
        case WEAPON_RANK::COMMON: break;
    }
    return {0.78F, 0.80F, 0.84F, 1.0F};
}

// An object that already has a rect keeps its authored layout; only a newly added one is stretched
// over its parent.
engine::RectTransform& ensureRect(engine::GameObject& o) {
    if (auto* rt = o.getComponent<engine::RectTransform>()) return *rt;
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.stretchToParent();
    return rt;
}

}  // namespace

// ---- rank-up popup ------------------------------------------------------------

void RankupPopup::awake() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    ensureRect(root);
    canvasGroup = root.addComponent<engine::CanvasGroup>();
    engine::GameObject& dim = meta_ui::Fill(e, "Dim", root).gameObject();
    darkBg = Panel(dim, meta_ui::kDim, 0);
    engine::GameObject& panel = Box(e, "Panel", root, {0.5F, 0.5F}, {0, 0}, {900, 980}).gameObject();
    Panel(panel, vec4(0.12F, 0.14F, 0.19F, 1.0F), 36);
    bg = panel;
    titleText = Label(e, panel, "Title", {0.5F, 1}, {0, -70}, {840, 80}, "RANK UP", 56);
    // The order of these rows is also the order of the values table in EnableView, which fills
    // currentValues and nextValues by index. Change both together, or numbers land beside the
    // wrong name.
    const char* names[4] = {"Max Level", "Damage", "Range", "Fire Rate"};
    for (int row = 0; row < 4; ++row) {
        const float y = -200.0F - 120.0F * static_cast<float>(row);
        engine::GameObject& line = Box(e, names[row], panel, {0.5F, 1}, {0, y}, {820, 100}).gameObject();
        Panel(line, meta_ui::kCard, 18);
        Label(e, line, "Name", {0, 0.5F}, {170, 0}, {320, 80}, names[row], 40, engine::HorizontalAlign::Left);
        currentValues.push_back(Label(e, line, "Current", {0.5F, 0.5F}, {90, 0}, {200, 80}, "", 40));
        Label(e, line, "Arrow", {0.5F, 0.5F}, {200, 0}, {60, 80}, "->", 40);
        nextValues.push_back(
            Label(e, line, "Next", {0.5F, 0.5F}, {310, 0}, {200, 80}, "", 40, engine::HorizontalAlign::Center,
                  vec4(0.23F, 1.0F, 0.2F, 1.0F)));
    }
    rankUpCostText = Label(e, panel, "Cost", {0.5F, 0}, {0, 300}, {600, 80}, "", 48);
    MakeButton(e, panel, "RankUp", {0.5F, 0}, {-200, 140}, {340, 120}, "RANK UP", meta_ui::kButton,
               [this] { RankupButtonPressed(); });
    MakeButton(e, panel, "Close", {0.5F, 0}, {200, 140}, {340, 120}, "CLOSE", meta_ui::kButtonOff,
               [this] { CloseButtonPressed(); });
    // Stays inactive until EnableView has filled in the texts, which are still empty here.
    root.setActive(false);
}

// Fills the popup for one weapon and opens it. The address of data is kept for the later tap on
// the rank-up button, so the record must outlive the popup's use of it; the screen passes a record
// of the game database.
void RankupPopup::EnableView(const ShooterData& data, WeaponPopup& parentRef) {
    GameManager* gm = GameManager::GetInstance();
    if (gm == nullptr) return;
    AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunRankUpPopUp);
    data_ = &data;
    owner_ = &parentRef;
    const GameProgress& p = LiveProgress::Get();
    const WEAPON_RANK rank = data.Rank(p);
    // Empty when there is no higher rank: the title then ends in MAX, the level row adds no
    // increase and the price is 0.
    const std::optional<RankUpData> next = data.GetNextRankData(rank);
    titleText->text = data.weaponName + "  " + std::string(enumName(rank)) + " -> " +
                      (next ? std::string(enumName(static_cast<WEAPON_RANK>(toInt(rank) + 1))) : std::string("MAX"));
    const std::string values[4][2] = {
        {std::to_string(data.GetCurrentMaxLevel(p)), std::to_string(data._maxLevel + (next ? next->maxLevelIncrease : 0))},
        {DefaultNumberText(data.GetDamage(p)), DefaultNumberText(data.GetNextRankDamage(p))},
        {DefaultNumberText(data.GetRange(p)), DefaultNumberText(data.GetNextRankRange(p))},
        {DefaultNumberText(data.GetFireRate(p)), DefaultNumberText(data.GetNextFireRate(p))}};
    for (int row = 0; row < 4; ++row) {
        currentValues[static_cast<std::size_t>(row)]->text = values[row][0];
        nextValues[static_cast<std::size_t>(row)]->text = values[row][1];
    }
    const std::int32_t price = next ? next->rankUpCost : 0;
    const std::int32_t owned = gm->GetWeaponFragment();
    // Price first, then what the player owns: a price of 20 with 15 fragments reads 20/15 in the
    // refusal colour. Owning exactly the price counts as enough.
    rankUpCostText->text = std::to_string(price) + "/" + std::to_string(owned);
    rankUpCostText->color = owned >= price ? meta_ui::kWhite : meta_ui::kRefusal;
    // The object was left inactive by awake, so it is switched on before SetView starts the
    // opening.
    gameObject().setActive(true);
    SetView(true, 0.2F, 0.3F, 1.0F, {}, false);
}

void RankupPopup::RankupButtonPressed() {
    // Closed or closing: a second tap in the close animation must not rank up again.
    if (!AcceptsInput() || data_ == nullptr) return;
    GameManager* gm = GameManager::GetInstance();
    if (gm == nullptr) return;
    const PurchaseResult result = WeaponShop::RankUp(*gm, *data_, false);
    // A refused purchase leaves the popup open, so the player can read the reason and close it or
    // try again.
    if (result != PurchaseResult::Done) {
        meta_feedback::ShowRefusal(result);
        return;
    }
    meta_feedback::Click();
    meta_feedback::HapticMedium();
    // The rank-up sound comes with the showcase's effect; without one, now.
    WeaponPopup* shownOn = owner_.get();
    if (shownOn == nullptr || !shownOn->weaponShowcase) meta_feedback::Sfx(Sound::GunRankup);
    // The screen redraws itself before this popup starts to close, so the new rank is already
    // there behind it. The owner is held by a handle and may be gone by now, in which case the
    // purchase still stands.
    if (WeaponPopup* owner = owner_.get()) owner->OnWeaponRankup();
    SetView(false, 0.2F, 0.3F, 1.0F, {}, false);
}

void RankupPopup::CloseButtonPressed() {
    if (!AcceptsInput()) return;
    meta_feedback::Click();
    AnalyticsEventCall::MenuClose(PopUpMenuTypes::GunRankUpPopUp);
    SetView(false, 0.2F, 0.3F, 1.0F, {}, false);
}

// ---- weapon screen ----------------------------------------------------------------

void WeaponPopup::awake() {
    // Only the world screen can be found through the link. A menu screen does not register, and
    // onDestroy uses the same test, so isGameScenePopup must not change in between.
    if (isGameScenePopup) engine().links().add<WeaponPopupLink>(*this);
    Build();
}

void WeaponPopup::onDestroy() {
    if (isGameScenePopup) engine().links().remove<WeaponPopupLink>(*this);
    // A world popup destroyed while open lets the clock go (the stack releases its hold).
    if (shown_ && isGameScenePopup) OverlayStack::Close(*this);
}

// Creates the whole screen once and stores handles to the parts that change later. Texts that
// depend on progress are created empty and filled by UpdateWeaponCards.
void WeaponPopup::Build() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    ensureRect(root);
    canvasGroup = root.addComponent<engine::CanvasGroup>();
    if (isGameScenePopup) Panel(root, vec4(0.05F, 0.06F, 0.09F, 0.96F), 0);

    Label(e, root, "Title", {0.5F, 1}, {0, -70}, {900, 90}, "WEAPONS", 64);
    // The back button and the token count exist only in the world, so code that uses
    // radiationTokenCount has to test the handle first.
    if (isGameScenePopup) {
        backButton = *MakeButton(e, root, "Back", {0, 1}, {150, -70}, {220, 100}, "BACK", meta_ui::kButtonOff,
                                 [this] { OnBackButtonPressed(); })
                          .button;
        radiationTokenCount = Label(e, root, "Tokens", {1, 1}, {-180, -70}, {300, 90}, "", 44);
    }

    // The selected weapon: picture, name, rank, the three bars.
    engine::GameObject& info = Box(e, "Details", root, {0.5F, 1}, {0, -390}, {1000, 520}).gameObject();
    Panel(info, meta_ui::kCard, 30);
    // Either the turning model or a plain star picture is built, never both. That leaves one of
    // weaponModelPicture and weaponPicture unset, which is why UpdateWeaponCards tests
    // weaponPicture before tinting it.
    if (WeaponShowcase* showcase = weaponShowcase.get()) {
        // The model stage's picture, turned by dragging on it.
        engine::GameObject& model = Box(e, "Model", info, {0, 1}, {150, -165}, {270, 300}).gameObject();
        engine::ModelImage& image = model.addComponent<engine::ModelImage>();
        image.stage = showcase->gameObject();
        weaponModelPicture = image;
        model.addComponent<ShowcaseTouchArea>().showcase = showcase->gameObject();
        // Nothing is on show yet, so the showcase starts in its closed state; SetView(true) wakes
        // it with OnPopupShowed.
        showcase->OnPopupClosed();
    } else {
        engine::GameObject& picture = Box(e, "Picture", info, {0, 1}, {170, -150}, {220, 220}).gameObject();
        weaponPicture = engine::addIconImage(picture, engine::Icon::Star, meta_ui::kWhite);
    }
    weaponNameText = Label(e, info, "Name", {0, 1}, {590, -90}, {600, 90}, "", 60, engine::HorizontalAlign::Left);
    weaponRankText = Label(e, info, "Rank", {0, 1}, {590, -180}, {600, 70}, "", 44, engine::HorizontalAlign::Left);
    const char* names[3] = {"Fire Rate", "Damage", "Range"};
    // Pointers to the member handles let one loop build the three rows and still fill separate
    // fields. The names, bars and values arrays must keep the same order.
    engine::Handle<engine::Image>* bars[3] = {&fireBar, &damageBar, &distanceBar};
    engine::Handle<engine::Text>* values[3] = {&fireValue, &damageValue, &distanceValue};
    for (int i = 0; i < 3; ++i) {
        const float y = -320.0F - 70.0F * static_cast<float>(i);
        Label(e, info, names[i], {0, 1}, {150, y}, {240, 60}, names[i], 38, engine::HorizontalAlign::Left);
        engine::GameObject& track = Box(e, std::string(names[i]) + "Bar", info, {0, 1}, {560, y}, {520, 34}).gameObject();
        engine::addIconImage(track, engine::Icon::None, vec4(0, 0, 0, 0.5F), 17);
        engine::Image& fill = engine::addIconImage(meta_ui::Fill(e, "Fill", track).gameObject(), engine::Icon::None,
                                                   meta_ui::kButton, 17);
        // The fill covers the whole track and is cut off horizontally by fillAmount, which
        // UpdateWeaponCards sets between 0 and 1.
        fill.fillMethod = engine::FillMethod::Horizontal;
        *bars[i] = fill;
        *values[i] = Label(e, info, std::string(names[i]) + "Value", {0, 1}, {900, y}, {160, 60}, "", 38);
    }

    // The actions on the selected weapon.
    engine::GameObject& actions = Box(e, "Actions", root, {0.5F, 1}, {0, -740}, {1000, 130}).gameObject();
    // Several parts of this row share a place: Equip with the equipped label, Upgrade with the max
    // label, and the locked label across the middle. UpdateWeaponCards switches them on and off by
    // the weapon's state, so a new part needs its own condition there.
    equipButton = *MakeButton(e, actions, "Equip", {0.5F, 0.5F}, {-340, 0}, {300, 120}, "EQUIP", meta_ui::kButtonAlt,
                              [this] { EquipButtonPressed(); })
                       .object;
    equippedMarker = Label(e, actions, "Equipped", {0.5F, 0.5F}, {-340, 0}, {300, 120}, "EQUIPPED", 42,
                           engine::HorizontalAlign::Center, vec4(0.4F, 1.0F, 0.5F, 1.0F))
                         .gameObject();
    meta_ui::ButtonParts upgrade = MakeButton(e, actions, "Upgrade", {0.5F, 0.5F}, {0, 0}, {320, 120}, "UPGRADE",
                                              meta_ui::kButton, [this] { UpgradeButtonPressed(); }, 36);
    upgradeButton = *upgrade.object;
    upgradeCostText = *upgrade.caption;
    maxText = Label(e, actions, "Max", {0.5F, 0.5F}, {0, 0}, {320, 120}, "MAX LEVEL", 42);
    rankupButton = *MakeButton(e, actions, "RankUp", {0.5F, 0.5F}, {340, 0}, {300, 120}, "RANK UP",
                               vec4(0.72F, 0.42F, 0.95F, 1.0F), [this] { RankupButtonPressed(); })
                        .object;
    lockedMarker = Label(e, actions, "Locked", {0.5F, 0.5F}, {0, 0}, {900, 120}, "LOCKED", 44).gameObject();

    // One card per weapon, three to a row.
    const GameDatabase* db = GameData::Get();
    // Without a database the screen is still built, just with no cards.
    if (db != nullptr) {
        const auto& weapons = db->weapons().all();
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const ShooterData& w = weapons[i];
            // The index gives column and row: weapon 4 is in column 1 of row 1, so x is -340 + 340
            // = 0 and y is -960 - 240 = -1200.
            const float x = -340.0F + 340.0F * static_cast<float>(i % 3);
            const float y = -960.0F - 240.0F * static_cast<float>(i / 3);
            engine::GameObject& card = Box(e, "Card" + std::to_string(w.weaponId), root, {0.5F, 1}, {x, y}, {320, 220})
                                           .gameObject();
            WeaponCardView view;
            view.weaponId = w.weaponId;
            view.cardBg = Panel(card, meta_ui::kCard, 24);
            const std::int32_t id = w.weaponId;
            // The listener carries the id rather than the record, and the weapon is looked up
            // afresh on each tap.
            card.addComponent<engine::Button>().onClick.addListener([this, id] { WeaponSelectButtonPressed(id); });
            view.nameText = Label(e, card, "Name", {0.5F, 1}, {0, -40}, {300, 60}, w.weaponName, 38);
            view.rankText = Label(e, card, "Rank", {0.5F, 1}, {0, -95}, {300, 50}, "", 32);
            view.levelText = Label(e, card, "Level", {0.5F, 0}, {0, 50}, {300, 60}, "", 34);
            view.unlockLvlText = Label(e, card, "Unlock", {0.5F, 0.5F}, {0, -20}, {300, 120}, "", 32);
            cards.push_back(view);
        }
    }
    // The rank-up popup sits above the screen.
    engine::GameObject& popup = e.createObject("RankupPopup", &root);
    rankupPopup = popup.addComponent<RankupPopup>();
    // The world screen waits inactive and transparent for SetView(true); the menu screen is active
    // and visible from the start.
    root.setActive(!isGameScenePopup);
    canvasGroup->alpha = isGameScenePopup ? 0.0F : 1.0F;
}

// Looks the record up by id on each call, so nothing goes stale when the selection changes. The
// result can be null, and callers must check it before use.
const ShooterData* WeaponPopup::Selected() const {
    const GameDatabase* db = GameData::Get();
    return db ? db->weaponById(selectedWeaponId) : nullptr;
}

// Opens or closes the screen. shown_ makes a repeated call do nothing, so the overlay is opened
// and closed in pairs and the opened event is raised once per opening.
void WeaponPopup::SetView(bool flag) {
    GameManager* gm = GameManager::GetInstance();
    if (flag) {
        if (shown_) return;
        shown_ = true;
        gameObject().setActive(true);
        if (isGameScenePopup) OnUIEnabled();
        if (engine::Text* tokens = radiationTokenCount.get(); tokens && gm)
            tokens->text = "Tokens " + KDRUtility::FormatNumber(gm->GetRadiationTokenAmount());
        // Each opening starts from the player's current weapon, so a card picked but not equipped
        // last time is forgotten. This has to come before UpdateWeaponCards, which draws the
        // details of selectedWeaponId.
        if (gm) currentSelectedWeapon = selectedWeaponId = gm->GetPlayerData().currentWeaponId;
        if (WeaponShowcase* showcase = weaponShowcase.get()) showcase->OnPopupShowed();
        UpdateWeaponCards();
        canvasGroup->alpha = 1.0F;
        // The button handlers test this flag as well, so a tap that arrives after closing has no
        // effect.
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
        OnWeaponPopupOpened.raise();
    } else {
        if (!shown_) return;
        shown_ = false;
        meta_feedback::Click();
        if (isGameScenePopup) OnUIDisabled();
        canvasGroup->alpha = 0.0F;
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
        if (WeaponShowcase* showcase = weaponShowcase.get()) showcase->OnPopupClosed();
        // The menu screen's object stays active when closed and is hidden only by the canvas
        // group; the world screen is switched off entirely.
        if (isGameScenePopup) gameObject().setActive(false);
    }
}

void WeaponPopup::OnUIEnabled() { OverlayStack::Open(*this, OverlayOptions{0.0F, 0.0F}); }
void WeaponPopup::OnUIDisabled() { OverlayStack::Close(*this); }
// In the menu the request is left unhandled. In the world it is reported as handled even when the
// screen is not shown and the button handler returns early.
bool WeaponPopup::OnBackRequested() {
    if (!isGameScenePopup) return false;
    OnBackButtonPressed();
    return true;
}

void WeaponPopup::OnBackButtonPressed() {
    // A second tap on back stops here, so the victory popup is asked to return only once per
    // closing.
    if (!shown_) return;
    // This screen gives up its overlay before the victory popup is asked to show itself again.
    SetView(false);
    // Back to the victory popup this screen was opened from (nothing when it
    // was claimed or closed meanwhile).
    if (VictoryPopupLink* victory = engine::findLink<VictoryPopupLink>()) victory->ShowAfterWeaponShop();
}

void WeaponPopup::OnWeaponRankup() {
    // The first redraw updates the numbers but leaves the old model standing for the showcase's
    // effect. The callback below redraws without the flag, which sets the model again; it holds a
    // handle because the screen may be closed or destroyed by then.
    UpdateWeaponCards(true);
    if (WeaponShowcase* showcase = weaponShowcase.get()) {
        showcase->OnWeaponRankup([self = engine::Handle<WeaponPopup>(*this)] {
            if (WeaponPopup* popup = self.get(); popup && popup->IsShown()) popup->UpdateWeaponCards();
        });
    }
}

// Redraws all cards and then the details of the selected weapon from current progress. Call it
// after any change to selection, equipment, level or rank, since nothing else refreshes these
// texts. Without a manager or database the screen is left as it was.
void WeaponPopup::UpdateWeaponCards(bool isRankUp) {
    GameManager* gm = GameManager::GetInstance();
    const GameDatabase* db = GameData::Get();
    if (gm == nullptr || db == nullptr) return;
    for (WeaponCardView& card : cards) {
        const ShooterData* w = db->weaponById(card.weaponId);
        if (w == nullptr) continue;
        const WeaponCardState s = WeaponShop::Describe(*gm, *w);
        card.levelText->text = "Level: " + std::to_string(s.level) + "/" + std::to_string(s.maxLevel);
        card.rankText->text = std::string(enumName(s.rank));
        card.rankText->color = rankColour(s.rank);
        // The stored number is one below the world shown: a _requiredLevel of 1 reads World 2.
        card.unlockLvlText->text = s.unlocked ? "" : "Complete\n World " + std::to_string(w->_requiredLevel + 1);
        card.levelText->gameObject().setActive(s.unlocked);
        card.rankText->gameObject().setActive(s.unlocked);
        const bool selected = card.weaponId == selectedWeaponId;
        // The first match wins: locked, then equipped, then selected, then plain. Equipped would
        // hide the selection, so a card that is both gets a blend of 60 percent equipped and 40
        // percent selected colour just below.
        card.cardBg->color = !s.unlocked ? meta_ui::kCardLocked
                             : s.equipped ? meta_ui::kCardEquipped
                             : selected   ? meta_ui::kCardSelected
                                          : meta_ui::kCard;
        if (selected && s.equipped) card.cardBg->color = glm::mix(meta_ui::kCardEquipped, meta_ui::kCardSelected, 0.4F);
    }
    const ShooterData* w = Selected();
    if (w == nullptr) return;
    const WeaponCardState s = WeaponShop::Describe(*gm, *w);
    const GameProgress& p = LiveProgress::Get();
    weaponNameText->text = w->weaponName;
    weaponRankText->text = std::string(enumName(s.rank));
    weaponRankText->color = rankColour(s.rank);
    if (engine::Image* picture = weaponPicture.get()) picture->color = rankColour(s.rank);
    if (WeaponShowcase* showcase = weaponShowcase.get(); showcase && !isRankUp) showcase->SetWeaponModel(w->weaponId);
    const float fire = w->GetFireRate(p), damage = w->GetDamage(p), range = w->GetRange(p);
    fireValue->text = meta_ui::TwoDecimals(fire);
    damageValue->text = meta_ui::TwoDecimals(damage);
    distanceValue->text = meta_ui::TwoDecimals(range);
    // The bar stops at full when a value passes its maximum, while the text beside it still shows
    // the real number: 1.25 times the maximum fills the bar to 1.
    fireBar->fillAmount = std::clamp(fire / maxFirerate, 0.0F, 1.0F);
    damageBar->fillAmount = std::clamp(damage / maxDamage, 0.0F, 1.0F);
    distanceBar->fillAmount = std::clamp(range / maxDistance, 0.0F, 1.0F);
    equipButton->setActive(s.unlocked && !s.equipped);
    equippedMarker->setActive(s.equipped);
    // For an unlocked weapon exactly one of the upgrade button and the max label shows, as their
    // conditions differ only in maxed. The rank-up button depends on rank alone, not on the
    // fragments owned; a price the player cannot pay shows up in the popup.
    upgradeButton->setActive(s.unlocked && !s.maxed);
    upgradeCostText->text = "UPGRADE\n" + std::to_string(s.upgradeCost);
    maxText->gameObject().setActive(s.unlocked && s.maxed);
    rankupButton->setActive(s.unlocked && !s.maxRank);
    lockedMarker->setActive(!s.unlocked);
}

// Changes which weapon the details and action buttons refer to, without equipping it. Locked
// weapons and taps on a closed screen are ignored.
void WeaponPopup::WeaponSelectButtonPressed(std::int32_t weaponId) {
    GameManager* gm = GameManager::GetInstance();
    const GameDatabase* db = GameData::Get();
    if (!gm || !db || !canvasGroup->interactable) return;
    const ShooterData* w = db->weaponById(weaponId);
    if (w == nullptr || !WeaponShop::IsUnlocked(*w, gm->GetPlayerData().currentWorldId)) return;
    // The running menu tutorial lets only its own weapon be picked: the
    // equip and upgrade buttons act on the selected card, so refusing every
    // selection would leave the tutorial's equip waiting for ever.
    if (!isGameScenePopup && meta_feedback::TutorialRunning() && weaponId != WeaponShop::kTutorialWeaponId) return;
    meta_feedback::Click();
    // Set before the redraw, which reads it, and the event comes last, so its listeners find the
    // screen already showing the new weapon.
    selectedWeaponId = weaponId;
    UpdateWeaponCards();
    MainMenuEvents::OnWeaponSelected.raise(weaponId);
}

void WeaponPopup::EquipButtonPressed() {
    GameManager* gm = GameManager::GetInstance();
    const ShooterData* w = Selected();
    if (!gm || !w || !canvasGroup->interactable) return;
    const bool tutorial = !isGameScenePopup && meta_feedback::TutorialRunning();
    // A refused equip ends silently, unlike an upgrade, and leaves sound, selection and cards
    // untouched.
    if (WeaponShop::Equip(*gm, *w, tutorial) != PurchaseResult::Done) return;
    meta_feedback::Sfx(Sound::GunEquip);
    currentSelectedWeapon = w->weaponId;
    UpdateWeaponCards();
}

void WeaponPopup::UpgradeButtonPressed() {
    GameManager* gm = GameManager::GetInstance();
    const ShooterData* w = Selected();
    if (!gm || !w || !canvasGroup->interactable) return;
    // The shop is told about the tutorial only from the menu screen; in the world the flag is
    // false even if a tutorial is running.
    const bool tutorial = !isGameScenePopup && meta_feedback::TutorialRunning();
    const PurchaseResult result = WeaponShop::Upgrade(*gm, *w, tutorial);
    // Called with the result before it is tested, so it receives Done as well as the refusals.
    // Only Done goes on to the sound, the redraw and the showcase.
    meta_feedback::ShowRefusal(result);
    if (result != PurchaseResult::Done) return;
    meta_feedback::Sfx(Sound::GunUpgrade);
    meta_feedback::HapticMedium();
    UpdateWeaponCards();
    if (WeaponShowcase* showcase = weaponShowcase.get()) showcase->OnUpgradePressed();
}

// Opens the rank-up popup and buys nothing itself; the purchase follows from the popup's own
// button. Unlike equip and upgrade, it is refused outright while the menu tutorial runs.
void WeaponPopup::RankupButtonPressed() {
    GameManager* gm = GameManager::GetInstance();
    const ShooterData* w = Selected();
    if (!gm || !w || !canvasGroup->interactable) return;
    if (!WeaponShop::IsUnlocked(*w, gm->GetPlayerData().currentWorldId)) return;
    if (!isGameScenePopup && meta_feedback::TutorialRunning()) return;
    meta_feedback::Click();
    // Passing this screen as the owner lets the popup call OnWeaponRankup after a successful
    // purchase.
    if (RankupPopup* popup = rankupPopup.get()) popup->EnableView(*w, *this);
}
