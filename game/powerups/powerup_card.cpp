/*
 * Takes one power-up from locked through recharging to ready, and launches it on a press.
 * CheckForAvailability decides the lock and starts the recharge, update counts it down, and
 * PowerupUseButtonPressed hands the launch to the controller and starts the recharge again.
 * SetReady and ShowFill are the two places where the state reaches the screen: the first owns the
 * ready flag and the icon's pulse, the second the dark overlay. The refresh time is read once, by
 * whichever of start and StartRefresh comes first.
 */
#include "game/powerups/powerup_card.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/palette.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_elements.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_palette.h"
#include "game/core/links/tutorial_link.h"
#include "game/core/live_progress.h"
#include "game/powerups/powerup_controller.h"
#include "game/services/audio_manager.h"

namespace {
using engine::GameObject;
using glm::vec2;
using glm::vec4;

engine::Icon IconOf(POWERUP_TYPE type) {
    switch (type) {
        case POWERUP_TYPE::ARTILLERY: return engine::Icon::Star;
        case POWERUP_TYPE::FRENZY_GRANADE: return engine::Icon::Bolt;
        default: return engine::Icon::Diamond;
    }
}

vec4 ColourOf(POWERUP_TYPE type) {
    switch (type) {
        case POWERUP_TYPE::ARTILLERY: return engine::palette::kVermillion;
        case POWERUP_TYPE::FRENZY_GRANADE: return engine::palette::kOrange;
        default: return engine::palette::kSkyBlue;
    }
}

// Whether the current world and the given area are before the power-up's.
bool Before(const PowerupData& data, std::int32_t worldId, std::int32_t areaId) {
    // For a power-up that needs world 2, area 3: world 1 is before it whatever the area, world 2
    // with area 2 is before it, and world 2 with area 3 or any area of world 3 is not.
    return data._requiredUnlockWorldId > worldId || (data._requiredUnlockWorldId == worldId && areaId < data._requiredUnlockAreaId);
}
}  // namespace

void PowerupCard::describeFields(engine::ComponentFields<PowerupCard>& f) {
    f.field("powerupType", &PowerupCard::powerupType)
        .field("powerupData", &PowerupCard::powerupData)
        .field("overlayImg", &PowerupCard::overlayImg)
        .field("lockPanel", &PowerupCard::lockPanel)
        .field("powerupUseButton", &PowerupCard::powerupUseButton)
        .field("powerUpController", &PowerupCard::powerUpController);
}

// The record set on the card wins over the database's entry for the type. The result is null when
// neither exists, and callers must check it; CheckForAvailability keeps such a card locked.
const PowerupData* PowerupCard::PowerupData() const {
    if (const ::PowerupData* authored = powerupData.get()) return authored;
    const GameDatabase* db = GameData::Get();
    return db ? db->powerupOfType(powerupType) : nullptr;
}

// For a drone with a refresh time of 20 s the card waits 40 s, while the flight itself is given
// the single 20 s in PowerupUseButtonPressed. Without data the time is 0.
float PowerupCard::RefreshTime() const {
    const ::PowerupData* data = PowerupData();
    if (!data) return 0.0f;
    const float seconds = data->GetRefreshTime(LiveProgress::Get());
    // The drone's card waits for the flight (one refresh time) and then as long again.
    return powerupType == POWERUP_TYPE::DRONE ? 2.0f * seconds : seconds;
}

void PowerupCard::awake() {
    if (powerupType == POWERUP_TYPE::DRONE) engine().links().add<PowerupTutorialLink>(*this);
    // Comes before the listener and the calls below, because it may create the button, overlay,
    // icon and lock panel they work on.
    BuildLook();
    // The listener holds a handle and not the raw pointer, so a click that comes after the card is
    // gone finds null and does nothing.
    if (engine::Button* button = powerupUseButton.get())
        clickToken_ = button->onClick.addListener([h = engine::Handle<PowerupCard>(this)] {
            if (PowerupCard* card = h.get()) card->PowerupUseButtonPressed();
        });
    // A card begins as locked, matching isLocked, until CheckForAvailability says otherwise.
    SetReady(false);
    ShowFill(1.0f);
    if (GameObject* panel = lockPanel.get()) panel->setActive(true);
}

void PowerupCard::onDestroy() {
    if (powerupType == POWERUP_TYPE::DRONE) engine().links().remove<PowerupTutorialLink>(*this);
    if (engine::Button* button = powerupUseButton.get()) button->onClick.removeListener(clickToken_);
    if (!readyPulse.isNone()) engine::tweens().kill(readyPulse);
}

// The HUD shown again (a popup closed): a ready card pulses again.
void PowerupCard::onEnable() {
    // SetReady is called for its pulse; the flag is already true here.
    if (isPowerupReadyToUse) SetReady(true);
}

// Leaves isPowerupReadyToUse as it is, which is how onEnable knows that the pulse has to come
// back.
void PowerupCard::onDisable() {
    // The pulse is an endless tween: it must not run on while the card is away.
    if (!readyPulse.isNone()) engine::tweens().kill(readyPulse);
    readyPulse = {};
    if (GameObject* i = icon.get()) i->transform().setLocalScale(glm::vec3(1.0f));
}

void PowerupCard::start() {
    // A separate flag rather than a test for 0, since 0 is a possible refresh time. StartRefresh
    // makes the same check because CheckForAvailability can be called before start.
    if (!refreshTimeKnown_) {
        refreshTime = RefreshTime();
        refreshTimeKnown_ = true;
    }
}

// Fills in the parts whose handles are empty and leaves the others alone, so a scene may supply
// some of them. Extras go with the part they are built beside: the rim with the button, the name
// label with the icon.
void PowerupCard::BuildLook() {
    GameObject& root = gameObject();
    engine::Engine& e = engine();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().sizeDelta = {170, 170};
    if (!powerupUseButton.get()) {
        auto& bg = root.addComponent<engine::Image>();
        bg.color = engine::palette::kPanel;
        bg.cornerRadius = 30.0f;
        powerupUseButton = root.addComponent<engine::Button>();
        auto& ring = engine::addIconImage(
            engine::createUiElement(e, "Rim", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject(),
            engine::Icon::None, ColourOf(powerupType), 30.0f);
        ring.outlineWidth = 5.0f;
    }
    if (!icon.get()) {
        GameObject& i = engine::createUiElement(e, "Icon", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {96, 96})
                            .gameObject();
        engine::addIconImage(i, IconOf(powerupType), ColourOf(powerupType));
        icon = i;
        auto& label = engine::createUiElement(e, "Name", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 6}, {170, 36})
                          .gameObject()
                          .addComponent<engine::Text>(PowerupData() ? PowerupData()->GetPowerupName() : std::string());
        label.fontSize = 21.0f;
        label.bold = true;
        label.align = engine::HorizontalAlign::Center;
        label.verticalAlign = engine::VerticalAlign::Middle;
        label.wrap = false;
        label.color = engine::palette::kText;
    }
    if (!overlayImg.get()) {
        auto& overlay = engine::addIconImage(
            engine::createUiElement(e, "Recharge", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject(),
            engine::Icon::Circle, vec4(0.02f, 0.03f, 0.06f, 0.68f));
        // With a radial fill, fillAmount is the share of the circle still dark, which lets
        // ShowFill draw the remaining time.
        overlay.fillMethod = engine::FillMethod::Radial360;
        overlayImg = overlay;
    }
    if (!lockPanel.get()) {
        GameObject& panel =
            engine::createUiElement(e, "Lock", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
        engine::addIconImage(panel, engine::Icon::None, vec4(0.05f, 0.05f, 0.08f, 0.82f), 30.0f);
        engine::addIconImage(
            engine::createUiElement(e, "Shield", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {80, 80})
                .gameObject(),
            engine::Icon::Shield, vec4(0.8f, 0.8f, 0.85f, 1.0f));
        lockPanel = panel;
    }
}

// Expects the area being played towards, which is the last unlocked one plus 1 as the controller
// passes it.
void PowerupCard::CheckForAvailability(std::int32_t areaId) {
    const ::PowerupData* data = PowerupData();
    const std::int32_t worldId = LiveProgress::Get().currentWorldId();
    if (!data || Before(*data, worldId, areaId)) {
        isLocked = true;
        // Locking drops a recharge in progress; otherwise update would later mark the locked card
        // ready.
        startRefreshTimer = false;
        SetReady(false);
        ShowFill(1.0f);
        if (GameObject* panel = lockPanel.get()) panel->setActive(true);
        return;
    }
    isLocked = false;
    if (GameObject* panel = lockPanel.get()) panel->setActive(false);
    // The recharge starts from the full time on each call that finds the card unlocked, even if it
    // was ready before.
    StartRefresh();
    if (powerupType != POWERUP_TYPE::DRONE || powerupTutStarted) return;
    const TutorialManagerLink* tutorial = engine::findLink<TutorialManagerLink>();
    // While the tutorial stands at the power-up step the drone's button is held back;
    // OnPowerupTutStarted frees it, and powerupTutStarted keeps a later check from blocking it
    // again.
    if (tutorial && !tutorial->IsTutorialFinished() && tutorial->GetCurrentTutorialId() == powerupShowTutId)
        if (engine::Button* button = powerupUseButton.get()) button->interactable = false;
}

void PowerupCard::OnPowerupTutStarted() {
    powerupTutStarted = true;
    if (engine::Button* button = powerupUseButton.get()) button->interactable = true;
}

void PowerupCard::StartRefresh() {
    if (!refreshTimeKnown_) {
        refreshTime = RefreshTime();
        refreshTimeKnown_ = true;
    }
    SetReady(false);
    ShowFill(1.0f);
    timeRemaining = refreshTime;
    startRefreshTimer = true;
}

void PowerupCard::update() {
    if (!startRefreshTimer) return;
    // A refresh time of 0 skips this block, so the card becomes ready on the first update after
    // StartRefresh.
    if (timeRemaining > 0.0f) {
        timeRemaining -= engine().time().deltaTime();
        if (timeRemaining > 0.0f) {
            // With 4 s left of 10 the overlay covers 0.4 of the circle. On the frame where the
            // time runs out the code falls through to the ready state instead of returning.
            ShowFill(refreshTime > 0.0f ? timeRemaining / refreshTime : 0.0f);
            return;
        }
    }
    ShowFill(0.0f);
    SetReady(true);
    startRefreshTimer = false;
}

void PowerupCard::PowerupUseButtonPressed() {
    // Played before the checks, so a press on a locked or recharging card still clicks.
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (!isPowerupReadyToUse || isLocked) return;
    const ::PowerupData* data = PowerupData();
    PowerUpController* controller = powerUpController.get();
    if (!controller) controller = PowerUpController::Find();
    // Returns before anything is spent: the card stays ready and no use is counted.
    if (!data || !controller) return;
    const GameProgress& progress = LiveProgress::Get();
    const float damage = data->GetDamage(progress);
    switch (powerupType) {
        case POWERUP_TYPE::DRONE:
            // The drone gets its damage as a float, while the other two cases cut it to a whole
            // number, so 12.9 becomes 12.
            controller->OpenDroneController(data->GetRefreshTime(progress), damage, data->_droneReloadTimer);
            break;
        case POWERUP_TYPE::ARTILLERY: controller->ShootArtillery(static_cast<std::int32_t>(damage)); break;
        case POWERUP_TYPE::FRENZY_GRANADE: controller->ShootFrenzy(static_cast<std::int32_t>(damage)); break;
    }
    ++timesUsed;
    OnPowerupUsed.raise(powerupType);
    // Clears the ready flag, so a second press right after this one launches nothing.
    StartRefresh();
}

void PowerupCard::SetReady(bool ready) {
    // Set before the icon is looked at, so a card without an icon can still be used.
    isPowerupReadyToUse = ready;
    GameObject* i = icon.get();
    if (!ready || !i) {
        if (!readyPulse.isNone()) engine::tweens().kill(readyPulse);
        readyPulse = {};
        // Put back to 1 after the kill, so the next pulse grows from normal size and not from a
        // half-finished beat.
        if (i) i->transform().setLocalScale(glm::vec3(1.0f));
        return;
    }
    // Keeps a running pulse from being doubled. A ready card that is hidden gets its pulse later,
    // from onEnable.
    if (engine::tweens().isActive(readyPulse) || !gameObject().activeInHierarchy()) return;
    // The ready pulse: on real time, so it beats under a slowed clock too.
    readyPulse = engine::tweenScale(engine::tweens(), i->transform(), 1.12f, 0.45f)
                     .setEase(engine::Ease::InOutSine)
                     .setLoops(engine::kEndlessLoops, engine::LoopType::Yoyo)
                     .setUnscaled();
}

void PowerupCard::ShowFill(float fill) {
    if (engine::Image* overlay = overlayImg.get()) overlay->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}
