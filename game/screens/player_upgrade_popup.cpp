/*
 * Builds the hero upgrade view in code and keeps its numbers in step with the game state. awake()
 * creates the widgets with empty texts, SetView() fills them through SetStatData() on opening, and
 * UpgradeButtonPressed() buys a level and fills them again. All figures and purchase results come
 * from HeroUpgrade, so nothing is computed or charged here. The model showcase is optional and is
 * told about opening, closing and successful upgrades.
 */
#include "game/screens/player_upgrade_popup.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"
#include "game/core/analytics_event_call.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/kdr_utility.h"
#include "game/core/meta/hero_upgrade.h"
#include "game/core/meta/skill_shop.h"
#include "game/screens/meta_feedback.h"
#include "game/screens/meta_widgets.h"

namespace {
using glm::vec4;
using meta_ui::Box;
using meta_ui::Label;
using meta_ui::Panel;
}  // namespace

// Null when no game database is available, so callers check before use. The pointer refers to data
// inside the database and is not owned here.
const PlayerDataSO* PlayerUpgradePopup::Data() const {
    const GameDatabase* db = GameData::Get();
    return db ? &db->player() : nullptr;
}

// Must run before SetStatData(), which writes through the text and object handles set here.
void PlayerUpgradePopup::awake() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().stretchToParent();
    Label(e, root, "Title", {0.5F, 1}, {0, -70}, {900, 90}, "HERO", 64);
    levelText = Label(e, root, "Level", {0.5F, 1}, {0, -150}, {900, 60}, "", 44, engine::HorizontalAlign::Center,
                      meta_ui::kButton);

    engine::GameObject& stage = Box(e, "Hero", root, {0.5F, 1}, {0, -380}, {1000, 340}).gameObject();
    Panel(stage, meta_ui::kCard, 30);
    // The showcase decides which picture is built: either heroModelPicture or heroPicture is set,
    // and the other handle stays empty.
    if (PlayerShowcaseUI* showcase = playerShowcaseUI.get()) {
        // The hero's model, turned by dragging across it.
        engine::GameObject& model = Box(e, "Model", stage, {0.5F, 0.5F}, {0, 0}, {980, 330}).gameObject();
        engine::ModelImage& image = model.addComponent<engine::ModelImage>();
        image.stage = showcase->gameObject();
        heroModelPicture = image;
        model.addComponent<ShowcaseTouchArea>().showcase = showcase->gameObject();
        // Called directly because shown_ starts false, so SetView(false) would return at its guard
        // and the showcase would not be told it starts closed.
        showcase->OnPopupClosed();
    } else {
        // A stand-in picture: a shield in the team's colour.
        heroPicture = engine::addIconImage(Box(e, "Picture", stage, {0.5F, 0.5F}, {0, 0}, {260, 260}).gameObject(),
                                           engine::Icon::Shield, vec4(0.35F, 0.7F, 1.0F, 1.0F));
    }

    // The order must match the now and next arrays in SetStatData(), since card i shows value i of
    // both.
    const char* names[4] = {"Max Health", "Health Recovery", "Speed", "Force Field"};
    for (int i = 0; i < 4; ++i) {
        // Two columns, two rows: i = 0 lands at (-255, -660), 1 at (255, -660), 2 at (-255, -880)
        // and 3 at (255, -880). Cards of 490 x 200 leave a gap of 20 both ways.
        const float x = i % 2 == 0 ? -255.0F : 255.0F;
        const float y = -660.0F - 220.0F * static_cast<float>(i / 2);
        engine::GameObject& card = Box(e, names[i], root, {0.5F, 1}, {x, y}, {490, 200}).gameObject();
        Panel(card, meta_ui::kCard, 24);
        Label(e, card, "Name", {0.5F, 1}, {0, -45}, {460, 60}, names[i], 40);
        currentStatText[static_cast<std::size_t>(i)] = Label(e, card, "Current", {0.5F, 0}, {-110, 60}, {200, 70}, "", 44);
        Label(e, card, "Arrow", {0.5F, 0}, {0, 60}, {60, 70}, "->", 40);
        nextStatText[static_cast<std::size_t>(i)] = Label(e, card, "Next", {0.5F, 0}, {110, 60}, {200, 70}, "", 44,
                                                          engine::HorizontalAlign::Center, vec4(0.23F, 1, 0.2F, 1));
    }

    // Two pairs of price and owned amount. The price is right-aligned and the owned amount
    // left-aligned, so they meet in the middle and read as one "price/owned" text.
    engine::GameObject& prices = Box(e, "Prices", root, {0.5F, 1}, {0, -1150}, {1000, 90}).gameObject();
    upgradeCostCoinText = Label(e, prices, "CoinPrice", {0.5F, 0.5F}, {-330, 0}, {200, 80}, "", 44,
                                engine::HorizontalAlign::Right, vec4(1, 0.85F, 0.3F, 1));
    upgradeCostCoinTextCurrent = Label(e, prices, "CoinOwned", {0.5F, 0.5F}, {-130, 0}, {200, 80}, "", 44,
                                       engine::HorizontalAlign::Left);
    upgradeCostFragmentText = Label(e, prices, "FragmentPrice", {0.5F, 0.5F}, {150, 0}, {200, 80}, "", 44,
                                    engine::HorizontalAlign::Right, vec4(0.6F, 0.85F, 1, 1));
    upgradeCostFragmentTextCurrent = Label(e, prices, "FragmentOwned", {0.5F, 0.5F}, {350, 0}, {200, 80}, "", 44,
                                           engine::HorizontalAlign::Left);
    Label(e, root, "PriceNames", {0.5F, 1}, {0, -1210}, {1000, 50}, "coins                      player fragments", 30,
          engine::HorizontalAlign::Center, meta_ui::kWhite * vec4(1, 1, 1, 0.7F));

    // The caption is left empty because SetStatData() writes it with the next level's number.
    meta_ui::ButtonParts button = meta_ui::MakeButton(e, root, "Upgrade", {0.5F, 1}, {0, -1340}, {520, 140}, "",
                                                      meta_ui::kButton, [this] { UpgradeButtonPressed(); }, 50);
    upgradeButtonRect = *button.object;
    upradeText = *button.caption;
    // Takes the same place and size as the upgrade button. SetStatData() shows one of the two,
    // depending on whether the hero is maxed, so they don't overlap on screen.
    maxRect = Label(e, root, "Max", {0.5F, 1}, {0, -1340}, {520, 140}, "MAX LEVEL", 56).gameObject();
    maxRect->setActive(false);
}

// Tracks the open state and informs the showcase; it does not activate or hide this object itself.
void PlayerUpgradePopup::SetView(bool flag) {
    // A repeated call with the same state does nothing, so the showcase gets one notice per
    // change. It also means a second SetView(true) does not refresh the numbers; SetStatData()
    // does that.
    if (flag == shown_) return;
    shown_ = flag;
    // The PLAYER view reports its own opening and closing (one event each).
    PlayerShowcaseUI* showcase = playerShowcaseUI.get();
    if (flag) {
        // Filled on opening because coins, fragments or the level may have changed while the view
        // was closed.
        SetStatData();
        GameManager* gm = GameManager::GetInstance();
        // Without a GameManager the showcase is opened with weapon id 1.
        if (showcase) showcase->OnPopupShowed(gm ? gm->GetPlayerData().currentWeaponId : 1);
    } else if (showcase) {
        showcase->OnPopupClosed();
    }
}

// Rewrites the whole view from the current state, so it can be called at any time after awake().
// With no manager or data it leaves the old texts in place.
void PlayerUpgradePopup::SetStatData() {
    GameManager* gm = GameManager::GetInstance();
    const PlayerDataSO* data = Data();
    if (gm == nullptr || data == nullptr) return;
    const HeroUpgradeState s = HeroUpgrade::Describe(*gm, *data);
    const float now[4] = {s.maxHealth, s.healRate, s.speed, s.forceFieldDuration};
    const float next[4] = {s.nextMaxHealth, s.nextHealRate, s.nextSpeed, s.nextForceFieldDuration};
    for (std::size_t i = 0; i < 4; ++i) {
        currentStatText[i]->text = DefaultNumberText(now[i]);
        nextStatText[i]->text = DefaultNumberText(next[i]);
    }
    levelText->text = "Level " + std::to_string(s.level) + "/" + std::to_string(data->MaxUpgradeLevel());
    upgradeButtonRect->setActive(!s.maxed);
    maxRect->setActive(s.maxed);
    // At the top level there is no next price, so the four cost texts are emptied and the price
    // code below is skipped. The stat cards above have been written by then.
    if (s.maxed) {
        upgradeCostCoinText->text = upgradeCostCoinTextCurrent->text = "";
        upgradeCostFragmentText->text = upgradeCostFragmentTextCurrent->text = "";
        return;
    }
    upradeText->text = "Upgrade Lvl" + std::to_string(s.level + 1);
    upgradeCostCoinText->text = KDRUtility::FormatNumber(s.coinCost) + "/";
    upgradeCostCoinTextCurrent->text = KDRUtility::FormatNumber(gm->GetCoinAmount());
    // Owning exactly the price is enough: with a cost of 100, owning 100 shows white and 99 shows
    // the refusal colour. The fragment text below follows the same rule, so the player can see
    // which of the two is short.
    upgradeCostCoinTextCurrent->color = gm->GetCoinAmount() >= s.coinCost ? meta_ui::kWhite : meta_ui::kRefusal;
    upgradeCostFragmentText->text = KDRUtility::FormatNumber(s.fragmentCost) + "/";
    upgradeCostFragmentTextCurrent->text = KDRUtility::FormatNumber(gm->GetPlayerFragment());
    upgradeCostFragmentTextCurrent->color =
        gm->GetPlayerFragment() >= s.fragmentCost ? meta_ui::kWhite : meta_ui::kRefusal;
}

void PlayerUpgradePopup::UpgradeButtonPressed() {
    GameManager* gm = GameManager::GetInstance();
    const PlayerDataSO* data = Data();
    if (gm == nullptr || data == nullptr) return;
    // The result is passed to ShowRefusal() whatever it is, and anything but Done ends here with
    // the view unchanged.
    const PurchaseResult result = HeroUpgrade::Upgrade(*gm, *data);
    meta_feedback::ShowRefusal(result);
    if (result != PurchaseResult::Done) return;
    meta_feedback::Sfx(Sound::Upgrade);
    // Reads the state again after the purchase, so the level, stats, next price and remaining
    // coins all move together, or the MAX LEVEL label replaces the button.
    SetStatData();
    if (PlayerShowcaseUI* showcase = playerShowcaseUI.get()) showcase->OnUpgradePressed();
}
