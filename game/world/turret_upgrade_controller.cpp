/*
 * Runs the token payment of a turret's upgrade pad. A price arrives through SetUpgradeAmount or
 * SetTurretAmountDelayed, and payments bring the owed amount down to zero; at that point the pad
 * locks itself with isUpgrading and asks the parent turret to upgrade. Setting a price clears that
 * lock again. Progress is written to the building table after a payment, as price minus what is
 * owed, so price_ and currentUpgradeAmount must be changed together. RestorePaid works from price_
 * and so has to follow the call that sets it.
 */
#include "game/world/turret_upgrade_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/game_palette.h"
#include "game/core/links/hero_links.h"
#include "game/world/turret_pad_save.h"

namespace {
constexpr float kPulseSeconds = 0.15f;
constexpr float kPresenceSeconds = 0.3f;
constexpr float kStarFadeSeconds = 0.5f;
constexpr float kDimStarAlpha = 0.25f;
}  // namespace

void TurretUpgradeController::describeFields(engine::ComponentFields<TurretUpgradeController>& f) {
    f.field("parentTurret", &TurretUpgradeController::parentTurret)
        .field("levelStars", &TurretUpgradeController::levelStars);
    describePadFields(f);
}

// Gives the token bolt only to labels with no icon yet; one that was authored with its own icon
// keeps both icon and colour.
void TurretUpgradeController::awake() {
    for (const AreaTextsByItem& label : areaTextsByItems) {
        WorldLabel* text = label.amountText.get();
        if (!text || text->icon != engine::Icon::None) continue;
        text->icon = engine::Icon::Bolt;
        text->iconColor = game_palette::kToken;
    }
}

bool TurretUpgradeController::AcceptsHero() const {
    const PlacedTurret* turret = parentTurret.get();
    return !isUpgrading && turret && turret->CanUpgradeFurther();
}

// While an upgrade runs, the callback is dropped rather than kept for later, so the hero has to
// start a new wait once the pad has a price again.
void TurretUpgradeController::StartWaitTimer(std::function<void()> onWaitingEnd) {
    if (isUpgrading) return;
    TurretPad::StartWaitTimer(std::move(onWaitingEnd));
}

// Unlike SetTurretAmountDelayed this also replaces the area data, whose id is the key SavePaid
// stores under. Price and owed amount start equal, which means nothing paid yet.
void TurretUpgradeController::SetUpgradeAmount(std::int32_t amount, const TurretUnlockAreaData& data) {
    turretUnlockAreaData = data;
    isUpgrading = false;
    price_ = amount;
    currentUpgradeAmount = amount;
    UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, currentUpgradeAmount);
}

void TurretUpgradeController::SetTurretAmountDelayed(std::int32_t upgradeAmount) {
    isUpgrading = false;
    price_ = upgradeAmount;
    currentUpgradeAmount = upgradeAmount;
    UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, currentUpgradeAmount);
}

void TurretUpgradeController::RestorePaid(std::int32_t paid) {
    // Both clamps keep the result between 0 and the price: with a price of 50, a paid value of 20
    // leaves 30 owed, 60 leaves 0 and -5 leaves 50.
    currentUpgradeAmount = std::max(0, price_ - std::max(0, paid));
    UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, currentUpgradeAmount);
}

void TurretUpgradeController::SavePaid() const {
    // Starts from the stored record so that fields not set below keep their values. Without a
    // parent turret nothing is written.
    TurretPadState state = turret_pad_save::Load(turretUnlockAreaData.id).value_or(TurretPadState{});
    const PlacedTurret* turret = parentTurret.get();
    if (!turret) return;
    state.placed = true;
    state.kind = turret->Kind();
    state.level = turret->CurrentLevel();
    state.paidUpgrade = isUpgrading ? 0 : std::max(0, price_ - currentUpgradeAmount);
    turret_pad_save::Store(turretUnlockAreaData.id, state);
}

void TurretUpgradeController::OnUpgradeAmountPaid(std::int32_t amount) {
    // Payments that arrive during an upgrade or after the price is met are ignored, so one price
    // cannot raise the turret twice.
    if (amount <= 0 || isUpgrading || currentUpgradeAmount <= 0) return;
    currentUpgradeAmount -= amount;
    if (currentUpgradeAmount > 0) {
        SavePaid();
        UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, currentUpgradeAmount);
        return;
    }
    currentUpgradeAmount = 0;
    UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, 0);
    // Set first: the turret may reopen or fold this pad from inside the call.
    isUpgrading = true;
    PlacedTurret* turret = parentTurret.get();
    if (turret) turret->UpgradeTurret();
    // Saved after the upgrade so that the record takes the turret's level as it is after the call.
    // The paid part comes out as 0 whether the pad is still locked or was already given a new
    // price inside the call.
    SavePaid();
    if (turret) LightStar(turret->CurrentLevel());
}

void TurretUpgradeController::ShowStars(std::int32_t level) {
    for (std::size_t i = 0; i < levelStars.size(); ++i) {
        engine::WorldText* star = levelStars[i].get();
        if (!star) continue;
        // Ends a fade still running from LightStar, which would otherwise go on overwriting the
        // alpha set here. With level 2, stars 0 and 1 become opaque and later ones dim to 0.25.
        engine::TweenSystem::of(engine()).killTarget(star->gameObject().id());
        star->iconColor.a = static_cast<std::int32_t>(i) < level ? 1.0f : kDimStarAlpha;
    }
}

void TurretUpgradeController::LightStar(std::int32_t level) {
    // Levels count from 1 and stars from 0, so level 3 lights index 2; a level without a star does
    // nothing.
    if (level < 1 || level > static_cast<std::int32_t>(levelStars.size())) return;
    engine::WorldText* star = levelStars[static_cast<std::size_t>(level - 1)].get();
    if (!star) return;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The tween outlives this call, so it holds a handle and checks it on each access instead of
    // keeping a raw pointer.
    const engine::Handle<engine::WorldText> handle(star);
    engine::PunchParams punch;
    punch.strength = glm::vec3(0.2f);
    punch.duration = 0.2f;
    punch.vibrato = 10;
    punch.elasticity = 1.0f;
    tweens.sequence()
        .append(tweens.to<float>([handle] { return handle.get() ? handle->iconColor.a : 1.0f; },
                                 [handle](const float& a) {
                                     if (engine::WorldText* s = handle.get()) s->iconColor.a = a;
                                 },
                                 1.0f, kStarFadeSeconds))
        .append(engine::punchScale(tweens, star->transform(), punch))
        .setTarget(star->gameObject().id());
}

void TurretUpgradeController::DoItemDropEffect() {
    engine::GameObject* border = areaBorder.get();
    if (!border) return;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.sequence()
        .append(engine::tweenScale(tweens, border->transform(), 1.5f, kPulseSeconds))
        .append(engine::tweenScale(tweens, border->transform(), 1.2f, kPulseSeconds));
}

void TurretUpgradeController::OnPlayerEnter() {
    if (engine::GameObject* border = areaBorder.get())
        engine::tweenScale(engine::TweenSystem::of(engine()), border->transform(), 1.2f, kPresenceSeconds);
}

void TurretUpgradeController::OnPlayerExit() {
    if (engine::GameObject* border = areaBorder.get())
        engine::tweenScale(engine::TweenSystem::of(engine()), border->transform(), 1.0f, kPresenceSeconds);
}

void TurretUpgradeController::TurnAreaOn() {
    gameObject().setActive(true);
    if (engine::GameObject* border = areaBorder.get()) {
        border->setActive(true);
        // Tweens on the border are ended before its scale is reset, or they would move it away
        // from 1 again.
        engine::TweenSystem::of(engine()).killTarget(border->id());
        border->transform().setLocalScale(glm::vec3(1.0f));
    }
}

void TurretUpgradeController::TurnAreaOff() {
    // The hero is told and the wait stopped before the fold starts, so no wait completes on a pad
    // that is closing. The callback captures handles, not this, because it runs later.
    if (PlayerLink* hero = engine::findLink<PlayerLink>()) hero->OnPadTurnedOff(gameObject());
    StopWaitTimerCall();
    FoldOutline(glm::vec3(0.0f), kFoldSeconds, [pad = engine::ObjectHandle(gameObject()), border = areaBorder] {
        if (engine::GameObject* b = border.get()) b->setActive(false);
        if (engine::GameObject* p = pad.get()) p->setActive(false);
    });
}
