/*
 * Builds the three chest slots with their two popups and walks the player through opening a chest.
 * The slots panel redraws from the game manager's chest data each frame; a tap on a ready chest
 * opens it and hands the result to the reward popup, while a tap on any other chest shows the info
 * popup. Chests are passed on by id and looked up again when needed. The reward is settled before
 * its popup appears, so the tap sequence there only presents it.
 */
#include "game/screens/chest_screens.h"

#include <string>

#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_elements.h"
#include "game/core/game_manager.h"
#include "game/core/meta/chest_opening.h"
#include "game/core/statics.h"
#include "game/screens/meta_feedback.h"
#include "game/screens/meta_widgets.h"

namespace {
using glm::vec4;
using meta_ui::Box;
using meta_ui::Label;
using meta_ui::Panel;

// Types without a case of their own share the brown fallback.
vec4 chestColour(CHEST_TYPE type) {
    switch (type) {
        case CHEST_TYPE::MEDIUM: return {0.30F, 0.62F, 1.0F, 1.0F};
        case CHEST_TYPE::LARGE: return {1.0F, 0.66F, 0.12F, 1.0F};
        default: break;
    }
    return {0.75F, 0.55F, 0.35F, 1.0F};
}

// Both tables and amountAt share one index order: coins, player fragments, weapon fragments. The
// short names serve the single reveals, the longer kinds the closing summary, where the two sorts
// of fragment must be told apart.
const char* rewardNames[3] = {"Coin", "Fragment", "Fragment"};
const char* rewardKinds[3] = {"coins", "player fragments", "weapon fragments"};
std::int32_t amountAt(const ChestReward& r, int i) {
    return i == 0 ? r.rewardCoin : i == 1 ? r.playerFragment : r.weaponFragment;
}

}  // namespace

// ---- reward popup --------------------------------------------------------------

void ChestRevealEffects::awake() {
    // The popup times its taps on the unscaled clock, so its particles run on it too and keep
    // moving when game time is paused.
    for (auto* h : {&bgGlowParticle, &chestOpenGlowParticle, &smokeParticle})
        if (engine::ParticleSystem* p = h->get()) p->setUsesUnscaledTime(true);
}

// Clears as well as stops, so no particles of an earlier reveal are left when the next popup
// opens.
void ChestRevealEffects::StopAll() {
    for (auto* h : {&bgGlowParticle, &chestOpenGlowParticle, &smokeParticle})
        if (engine::ParticleSystem* p = h->get()) p->stopAndClear();
}

// Needs the popup's awake to have run, since the effects area hangs on the panel that holds
// chestImg; before that only the handle is stored. Each call adds another area, so call it once
// per popup.
void ChestRewardPopup::UseEffects(ChestRevealEffects& shown) {
    effects = shown;
    if (!chestImg) return;
    engine::GameObject& panel = *chestImg->gameObject().parent();
    engine::GameObject& area = Box(engine(), "Effects", panel, {0.5F, 1}, {0, -330}, {700, 560}).gameObject();
    engine::ModelImage& image = area.addComponent<engine::ModelImage>();
    image.stage = shown.gameObject();
    image.raycastTarget = false;  // the whole popup stays the tap area
}

void ChestRewardPopup::awake() {
    engine::Engine& e = engine();
    meta_ui::PopupFrame frame = meta_ui::BuildPopupFrame(e, *this, {900, 1100});
    engine::GameObject& panel = *frame.panel;
    titleText = Label(e, panel, "Title", {0.5F, 1}, {0, -70}, {840, 80}, "", 56);
    chestImg = engine::addIconImage(Box(e, "Chest", panel, {0.5F, 1}, {0, -300}, {300, 300}).gameObject(),
                                    engine::Icon::Diamond, meta_ui::kWhite);
    // Cards sit at -560, -690 and -820; with a height of 110 that leaves a gap of 20 between them.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& card =
            Box(e, std::string("Reward") + rewardNames[i], panel, {0.5F, 1}, {0, -560.0F - 130.0F * i}, {700, 110})
                .gameObject();
        Panel(card, meta_ui::kCard, 20);
        rewardTexts[static_cast<std::size_t>(i)] = Label(e, card, "Text", {0.5F, 0.5F}, {0, 0}, {660, 100}, "", 44);
        card.setActive(false);
        rewardCards[static_cast<std::size_t>(i)] = card;
    }
    tapText = Label(e, panel, "Tap", {0.5F, 0}, {0, 80}, {800, 80}, "Tap to continue", 40, engine::HorizontalAlign::Center,
                    vec4(1, 1, 1, 0.9F));
    // The whole popup is the tap area.
    frame.root->addComponent<engine::Button>().onClick.addListener([this] { OnContinuePressed(); });
    frame.root->setActive(false);
}

// Rewinds the popup for a new chest. The state stays ChestClosed until OnPopupEnabled, which keeps
// update from showing the tap prompt and taps from counting before then.
void ChestRewardPopup::SetInfo(CHEST_TYPE chestType, const ChestReward& reward) {
    chestType_ = chestType;
    reward_ = reward;
    currentState = ChestPopupState::ChestClosed;
    currentRewardPointer = 0;
    ready_ = false;
    // The last summary leaves its cards active when the popup closes, so they are hidden here.
    for (auto& card : rewardCards) card->setActive(false);
    titleText->text = std::string(enumName(chestType)) + " CRATE";
    chestImg->color = chestColour(chestType);
    // An earlier reveal may have turned the icon into a star.
    chestImg->icon = engine::Icon::Diamond;
    tapText->gameObject().setActive(false);
    gameObject().setActive(true);
    SetView(true, 0.2F, 0.3F, 1.0F, {}, false);
}

// Starts the sequence and its opening wait of `delay` unscaled seconds.
void ChestRewardPopup::OnPopupEnabled() {
    if (ChestRevealEffects* fx = effects.get()) {
        fx->StopAll();
        if (engine::ParticleSystem* glow = fx->bgGlowParticle.get()) glow->play();
    }
    currentState = ChestPopupState::RewardShowing;
    readyAt_ = engine().time().unscaledTime() + delay;
    // Far enough in the past that the first accepted tap passes the spacing test in
    // OnContinuePressed.
    lastTapTime_ = -1000;
}

void ChestRewardPopup::update() {
    // Fires once per showing: ready_ stays set until the next SetInfo, so the prompt is not
    // switched on every frame.
    if (!ready_ && currentState != ChestPopupState::ChestClosed && engine().time().unscaledTime() >= readyAt_) {
        ready_ = true;
        tapText->gameObject().setActive(true);
    }
}

// Moves the sequence one step per accepted tap. With 50 coins, 0 player and 3 weapon fragments,
// tap one shows "Coin  +50", tap two skips the zero and shows "Fragment  +3", tap three lists both
// amounts and tap four closes the popup.
void ChestRewardPopup::OnContinuePressed() {
    const float now = engine().time().unscaledTime();
    // `delay` is used twice: as the wait before the first tap and as the least time between two
    // taps, so a fast double tap cannot skip a reveal.
    if (!AcceptsInput() || !ready_ || now - lastTapTime_ < delay) return;
    lastTapTime_ = now;
    switch (currentState) {
        case ChestPopupState::RewardShowing: {
            // One reveal per tap; a zero amount shows no card.
            while (currentRewardPointer < 3 && amountAt(reward_, currentRewardPointer) <= 0) ++currentRewardPointer;
            if (currentRewardPointer < 3) {
                chestImg->icon = engine::Icon::Star;
                // Only the current reward is visible during the reveals; the summary brings the
                // others back.
                for (auto& card : rewardCards) card->setActive(false);
                engine::GameObject& card = *rewardCards[static_cast<std::size_t>(currentRewardPointer)].get();
                rewardTexts[static_cast<std::size_t>(currentRewardPointer)]->text =
                    std::string(rewardNames[currentRewardPointer]) + "  +" +
                    std::to_string(amountAt(reward_, currentRewardPointer));
                card.setActive(true);
                if (ChestRevealEffects* fx = effects.get()) {
                    if (engine::ParticleSystem* glow = fx->bgGlowParticle.get()) glow->stopAndClear();
                    if (engine::ParticleSystem* smoke = fx->smokeParticle.get()) smoke->play();
                    engine::ParticleSystem* open = fx->chestOpenGlowParticle.get();
                    // Left alone when already playing, so the glow carries on across reveals while
                    // the smoke is played for each one.
                    if (open && !open->isPlaying()) open->play();
                }
                meta_feedback::Sfx(Sound::ChestOpen);
                meta_feedback::HapticLight();
                ++currentRewardPointer;
            }
            // Tested apart from the reveal because the pointer can reach 3 in two ways: by showing
            // the last card or by skipping trailing zeros.
            if (currentRewardPointer >= 3) {
                currentState = ChestPopupState::AllRewardShowing;
                if (ChestRevealEffects* fx = effects.get()) {
                    for (auto* glow : {fx->bgGlowParticle.get(), fx->chestOpenGlowParticle.get()})
                        if (glow) glow->stop();
                }
            }
            break;
        }
        case ChestPopupState::AllRewardShowing:
            // The summary rewrites every card's text and shows those with an amount above zero,
            // including ones the reveals had hidden.
            chestImg->gameObject().setActive(false);
            for (int i = 0; i < 3; ++i) {
                const std::int32_t amount = amountAt(reward_, i);
                engine::GameObject& card = *rewardCards[static_cast<std::size_t>(i)].get();
                rewardTexts[static_cast<std::size_t>(i)]->text = "+" + std::to_string(amount) + " " + rewardKinds[i];
                card.setActive(amount > 0);
            }
            meta_feedback::Sfx(Sound::FlyObjectDrop);
            currentState = ChestPopupState::End;
            break;
        case ChestPopupState::End:
            tapText->gameObject().setActive(false);
            meta_feedback::Sfx(Sound::FreeChestGiven);
            // SetInfo does not switch the chest image on, so it has to be restored here for the
            // next chest.
            chestImg->gameObject().setActive(true);
            // Taps that arrive from now on fall into the empty ChestClosed case.
            currentState = ChestPopupState::ChestClosed;
            SetView(false, 0.2F, 0.3F, 1.0F, {}, false);
            break;
        case ChestPopupState::ChestClosed: break;
    }
}

// ---- info popup -------------------------------------------------------------------

void ChestInfoPopup::awake() {
    engine::Engine& e = engine();
    meta_ui::PopupFrame frame = meta_ui::BuildPopupFrame(e, *this, {860, 760});
    engine::GameObject& panel = *frame.panel;
    chestNameText = Label(e, panel, "Name", {0.5F, 1}, {0, -70}, {800, 80}, "", 56);
    engine::addIconImage(Box(e, "Chest", panel, {0.5F, 1}, {0, -260}, {240, 240}).gameObject(), engine::Icon::Diamond,
                         meta_ui::kWhite);
    chestTimerText = Label(e, panel, "Timer", {0.5F, 0}, {0, 250}, {700, 80}, "", 52);
    meta_ui::ButtonParts open = meta_ui::MakeButton(e, panel, "Open", {0.5F, 0}, {-190, 110}, {340, 120}, "",
                                                    meta_ui::kButton, [this] { OpenButtonPressed(); }, 40);
    // Kept because update hides the button once the countdown runs and SetInfo writes the opening
    // time into its caption.
    openButtonRect = *open.object;
    openButtonText = *open.caption;
    meta_ui::MakeButton(e, panel, "Close", {0.5F, 0}, {190, 110}, {340, 120}, "CLOSE", meta_ui::kButtonOff,
                        [this] { CloseButtonPressed(); });
    frame.root->setActive(false);
}

// An unknown id leaves the popup as it was, neither opened nor switched to another chest.
void ChestInfoPopup::SetInfo(const std::string& chestId) {
    GameManager* gm = GameManager::GetInstance();
    const Chest* chest = gm ? ChestOpening::Find(gm->GetChestData(), chestId) : nullptr;
    if (chest == nullptr) return;
    chestId_ = chestId;
    chestNameText->text = std::string(enumName(chest->chestType)) + " CRATE";
    openButtonText->text = "OPEN\n" + Statics::GetChestOpenningTimeInString(chest->chestType);
    gameObject().setActive(true);
    // Fills in the timer and the button's visibility now, so the popup does not open with the
    // previous chest's values.
    update();
    SetView(true, 0.2F, 0.3F, 1.0F, {}, false);
}

// Looks the chest up by id on each frame instead of keeping a pointer into the chest data. When
// the chest is no longer found, the texts stay as they are.
void ChestInfoPopup::update() {
    GameManager* gm = GameManager::GetInstance();
    const Chest* chest = gm ? ChestOpening::Find(gm->GetChestData(), chestId_) : nullptr;
    if (chest == nullptr) return;
    const bool started = chest->HasChestStartedOpenning();
    openButtonRect->setActive(!started);
    const float left = ChestOpening::RemainingSeconds(*chest, engine::DateTime::now());
    chestTimerText->text = started ? Statics::FormatTime(left) : "Opens in " + Statics::GetChestOpenningTimeInString(chest->chestType);
    // Closes by itself when the countdown ends. The Open test keeps the close from being requested
    // again on each frame of the closing animation.
    if (started && left <= 0 && state() == State::Open) SetView(false, 0.2F, 0.3F, 1.0F, {}, false);
}

// The popup stays up after a successful start; the direct update swaps the button for the running
// countdown at once. A refusal ends here with the popup unchanged.
void ChestInfoPopup::OpenButtonPressed() {
    GameManager* gm = GameManager::GetInstance();
    if (!AcceptsInput() || gm == nullptr) return;
    const PurchaseResult result = ChestOpening::StartOpening(*gm, chestId_);
    meta_feedback::ShowRefusal(result);
    if (result != PurchaseResult::Done) return;
    meta_feedback::Click();
    update();
}

void ChestInfoPopup::CloseButtonPressed() {
    if (!AcceptsInput()) return;
    meta_feedback::Click();
    SetView(false, 0.2F, 0.3F, 1.0F, {}, false);
}

// ---- the three slots ------------------------------------------------------------------

void ChestSlotsPanel::awake() {
    // The first panel keeps the instance; a later one does not displace it.
    if (instance.get() == nullptr) instance = this;
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>();
    // Slots are centred at -330, 0 and 330, and with a width of 300 they stand 30 apart.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& slot =
            Box(e, "Slot" + std::to_string(i), root, {0.5F, 0.5F}, {-330.0F + 330.0F * i, 0}, {300, 300}).gameObject();
        SlotView& view = slots[static_cast<std::size_t>(i)];
        view.bg = Panel(slot, meta_ui::kCard, 26);
        const std::int32_t slotId = i;
        // The slot number is captured by value, so each button keeps its own.
        slot.addComponent<engine::Button>().onClick.addListener([this, slotId] { ChestSlotButtonPressed(slotId); });
        view.chest = engine::addIconImage(Box(e, "Chest", slot, {0.5F, 0.5F}, {0, 30}, {150, 150}).gameObject(),
                                          engine::Icon::Diamond, meta_ui::kWhite);
        view.title = Label(e, slot, "Title", {0.5F, 1}, {0, -35}, {280, 50}, "", 32);
        view.timer = Label(e, slot, "Timer", {0.5F, 0}, {0, 45}, {280, 60}, "", 36);
    }
    engine::GameObject& overlay = meta_ui::OverlayParent(root);
    // The popups are made under the overlay instead of under this panel. They come before
    // UseEffects, which needs the reward popup's own widgets.
    infoPopup = e.createObject("ChestInfoPopup", &overlay).addComponent<ChestInfoPopup>();
    rewardPopup = e.createObject("ChestRewardPopup", &overlay).addComponent<ChestRewardPopup>();
    if (ChestRevealEffects* fx = revealEffects.get()) rewardPopup->UseEffects(*fx);
}

void ChestSlotsPanel::onDestroy() {
    // Clears the instance only if it is this panel, so destroying a second one does not drop the
    // first.
    if (instance.get() == this) instance = nullptr;
}

void ChestSlotsPanel::update() {
    GameManager* gm = GameManager::GetInstance();
    if (gm == nullptr) return;
    // One time for all three slots, so they are judged against the same moment within a frame.
    const engine::DateTime now = engine::DateTime::now();
    for (std::int32_t i = 0; i < 3; ++i) {
        const ChestSlotState s = ChestOpening::Slot(gm->GetChestData(), i, now);
        SlotView& view = slots[static_cast<std::size_t>(i)];
        view.chest->gameObject().setActive(s.chest != nullptr);
        // Every look except Empty reads s.chest, so Slot has to supply a chest with each of them.
        switch (s.look) {
            case ChestSlotLook::Empty:
                view.title->text = "EMPTY";
                view.timer->text = "";
                view.bg->color = meta_ui::kCardLocked;
                break;
            case ChestSlotLook::Locked:
                view.title->text = std::string(enumName(s.chest->chestType));
                view.timer->text = "Start: " + Statics::GetChestOpenningTimeInString(s.chest->chestType);
                view.bg->color = meta_ui::kCard;
                break;
            case ChestSlotLook::CountingDown:
                view.title->text = std::string(enumName(s.chest->chestType));
                view.timer->text = Statics::FormatTime(s.remainingSeconds);
                view.bg->color = meta_ui::kCardSelected;
                break;
            case ChestSlotLook::Ready:
                view.title->text = std::string(enumName(s.chest->chestType));
                view.timer->text = "OPEN!";
                view.bg->color = meta_ui::kCardEquipped;
                break;
        }
        if (s.chest != nullptr) view.chest->color = chestColour(s.chest->chestType);
    }
}

// Reads the slot afresh instead of relying on the look drawn last. An empty slot gives no
// feedback; locked and counting chests both lead to the info popup.
void ChestSlotsPanel::ChestSlotButtonPressed(std::int32_t slotId) {
    GameManager* gm = GameManager::GetInstance();
    if (gm == nullptr) return;
    const ChestSlotState s = ChestOpening::Slot(gm->GetChestData(), slotId, engine::DateTime::now());
    if (s.chest == nullptr) return;
    meta_feedback::Click();
    // Copied into a string of its own, so the id does not depend on the chest record while that
    // chest is being opened.
    const std::string id{s.chest->chestId.view()};
    if (s.look == ChestSlotLook::Ready) {
        OpenChest(id);
    } else if (ChestInfoPopup* popup = infoPopup.get()) {
        popup->SetInfo(id);
    }
}

// Open has the final say: without a result nothing changes on screen.
void ChestSlotsPanel::OpenChest(const std::string& chestId) {
    GameManager* gm = GameManager::GetInstance();
    if (gm == nullptr) return;
    const std::optional<OpenedChest> opened = ChestOpening::Open(*gm, chestId, engine::gameplayRandom());
    if (!opened) return;
    // Redraws the slots at once from the data as it stands after opening, before the popup comes
    // up. If there is no popup, the chest has still been opened.
    update();
    if (ChestRewardPopup* popup = rewardPopup.get()) popup->SetInfo(opened->chestType, opened->reward);
}
