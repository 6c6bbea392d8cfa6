/*
 * Builds the shop's four free-reward cards and keeps them in step with the saved collection times.
 * The layout is made once in awake, which also ties each card's button to its index. From then on
 * update asks FreeRewards every frame how long each card still has to wait, and that one number
 * decides the card's text, colour and badge, so the panel keeps no countdown of its own. A press
 * goes to FreeRewards first; the sound and the popup or flying icons follow only when the reward
 * was granted.
 */
#include "game/screens/free_rewards_panel.h"

#include <string>

#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_elements.h"
#include "game/core/game_manager.h"
#include "game/core/meta/free_rewards.h"
#include "game/core/statics.h"
#include "game/screens/chest_screens.h"
#include "game/screens/meta_feedback.h"
#include "game/screens/meta_widgets.h"
#include "game/screens/main_menu_controller.h"
#include "game/services/flyobject_manager.h"
#include "game/services/ui_manager.h"

namespace {
using glm::vec4;
using meta_ui::Box;
using meta_ui::Label;
using meta_ui::Panel;

// FreeRewards::KindOf is asked only about the currencies; the chest card is mapped here, before
// that call.
FreeRewardKind kindOf(const FreeRewardCardView& card) {
    return card.currencyType == REWARD_TYPE::CHEST ? FreeRewardKind::Chest : FreeRewards::KindOf(card.currencyType);
}

}  // namespace

void FreeRewardsPanel::awake() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().stretchToParent();
    Label(e, root, "Title", {0.5F, 1}, {0, -70}, {900, 90}, "SHOP", 64);
    Label(e, root, "Subtitle", {0.5F, 1}, {0, -160}, {900, 60}, "Free rewards", 44, engine::HorizontalAlign::Center,
          meta_ui::kButton);
    // These arrays run in parallel: entry i of each describes card i, so adding or moving a card
    // means changing all of them together. The chest's amount of 1 is not printed, as its card
    // shows the chest type instead.
    const REWARD_TYPE types[4] = {REWARD_TYPE::COIN, REWARD_TYPE::PLAYER_FRAGMENT, REWARD_TYPE::WEAPON_FRAGMENT,
                                  REWARD_TYPE::CHEST};
    const std::int32_t amounts[4] = {coinAmount, playerFragmentAmount, weaponFragmentAmount, 1};
    const char* names[4] = {"Coins", "Player Fragments", "Weapon Fragments", "Free Chest"};
    const engine::Icon icons[4] = {engine::Icon::RingedDisc, engine::Icon::Shield, engine::Icon::Star,
                                   engine::Icon::Diamond};
    const vec4 colours[4] = {{1, 0.8F, 0.2F, 1}, {0.4F, 0.75F, 1, 1}, {0.8F, 0.5F, 1, 1}, {1, 0.66F, 0.12F, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The remainder picks the column and the integer division the row. Card 3 gets x = 255 and
        // y = -450 - 430 * 1 = -880, right below card 1.
        const float x = i % 2 == 0 ? -255.0F : 255.0F;
        const float y = -450.0F - 430.0F * static_cast<float>(i / 2);
        engine::GameObject& card = Box(e, names[i], root, {0.5F, 1}, {x, y}, {490, 400}).gameObject();
        FreeRewardCardView& view = cards[i];
        view.currencyType = types[i];
        view.rewardAmount = amounts[i];
        // Has to be set before start, whose first refresh already sends a trigger or a cancel
        // through it.
        view.triggerer.receiver = receiver;
        view.bg = Panel(card, meta_ui::kCard, 28);
        // The index is captured by value because the loop variable is gone by the time of a press.
        card.addComponent<engine::Button>().onClick.addListener([this, i] { CollectButtonPressed(i); });
        Label(e, card, "Name", {0.5F, 1}, {0, -45}, {460, 60}, names[i], 40);
        engine::addIconImage(Box(e, "Icon", card, {0.5F, 0.5F}, {0, 20}, {150, 150}).gameObject(), icons[i], colours[i]);
        view.amountText = Label(e, card, "Amount", {0.5F, 0.5F}, {0, -85}, {460, 60},
                                types[i] == REWARD_TYPE::CHEST ? std::string(enumName(chestType))
                                                               : "+" + std::to_string(amounts[i]),
                                44);
        view.freeText = Label(e, card, "Free", {0.5F, 0}, {0, 45}, {300, 70}, "FREE", 50, engine::HorizontalAlign::Center,
                              vec4(0.4F, 1, 0.5F, 1))
                            .gameObject();
        // Takes the same place as the FREE text; update shows one of the two and switches the
        // other off.
        view.timerText = Label(e, card, "Timer", {0.5F, 0}, {0, 45}, {400, 70}, "", 44);
    }
}

void FreeRewardsPanel::start() {
    // The first frame: light or clear the badge for every card once.
    for (FreeRewardCardView& card : cards) card.available = false;
    update();
}

void FreeRewardsPanel::update() {
    GameManager* gm = GameManager::GetInstance();
    // Returns before frameCount_ moves, so the forced badge message below still goes out on the
    // first pass that finds a manager.
    if (gm == nullptr) return;
    const engine::DateTime now = engine::DateTime::now();
    for (FreeRewardCardView& card : cards) {
        const float left = FreeRewards::RemainingSeconds(gm->GetGameMetaData(), kindOf(card), now);
        const bool available = left <= 0;
        // The badge hears about changes, not about every frame. On the first pass a waiting card
        // has false on both sides, which looks like no change, so a frameCount_ of 0 forces the
        // message.
        if (available != card.available || frameCount_ == 0) {
            if (available) card.triggerer.TriggerNotification(); else card.triggerer.CancelNotification();
        }
        card.available = available;
        card.freeText->setActive(available);
        card.timerText->gameObject().setActive(!available);
        if (!available) card.timerText->text = Statics::FormatTime(left);
        card.bg->color = available ? meta_ui::kCardSelected : meta_ui::kCard;
    }
    ++frameCount_;
}

// The card's own available flag is not consulted. A refusal comes back from FreeRewards as an
// empty reward or a result other than Done, and the press then ends without sound or effect.
void FreeRewardsPanel::CollectButtonPressed(std::size_t index) {
    GameManager* gm = GameManager::GetInstance();
    if (gm == nullptr || index >= cards.size()) return;
    FreeRewardCardView& card = cards[index];
    if (card.currencyType == REWARD_TYPE::CHEST) {
        const std::optional<ChestReward> reward = FreeRewards::CollectChest(*gm, chestType, engine::gameplayRandom());
        if (!reward) return;
        meta_feedback::Sfx(Sound::FreeChestGiven);
        ChestSlotsPanel* chests = ChestSlotsPanel::GetInstance();
        if (ChestRewardPopup* popup = chests ? chests->RewardPopup() : nullptr) popup->SetInfo(chestType, *reward);
    } else {
        if (FreeRewards::CollectCurrency(*gm, card.currencyType, card.rewardAmount) != PurchaseResult::Done) return;
        meta_feedback::Sfx(Sound::FreeStuffCollect);
        // Already credited: the icons only show where it went (the coin
        // counter, or the fragments' target of the main menu).
        FlyobjectManager* fly = FlyobjectManager::GetInstance();
        auto* from = card.bg->gameObject().getComponent<engine::RectTransform>();
        engine::RectTransform* to = nullptr;
        if (UiManager* ui = UiManager::GetInstance()) {
            // Only the main menu has the targets to fly to. Under another UI controller the target
            // stays null and the icons are skipped, while the credit stands.
            if (auto* menu = dynamic_cast<MainmenuUiController*>(ui->GetUiController())) {
                to = card.currencyType == REWARD_TYPE::COIN              ? menu->coinTransform.get()
                     : card.currencyType == REWARD_TYPE::PLAYER_FRAGMENT ? menu->PlayerFragmentTargetRect()
                                                                         : menu->WeaponFragmentTargetRect();
            }
        }
        if (fly && from && to)
            fly->CreateFlyObjects(card.currencyType == REWARD_TYPE::COIN ? FreeRewards::kCoinIcons
                                                                         : FreeRewards::kFragmentIcons,
                                  *from, *to, card.currencyType, {}, {});
    }
    // Refreshes at once, so a collected card changes to its countdown without waiting for the next
    // frame.
    update();
}
