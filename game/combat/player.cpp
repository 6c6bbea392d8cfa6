/*
 * Turns what the hero touches into payments, fights, pick-ups and protection. A trigger entry
 * stores the pad's collider and starts its wait timer; the timer's callback checks that the hero
 * still stands there, then starts a routine that flies models to the pad one after another and
 * credits them as they land. Leaving the pad, its switch-off and the hero's death end that routine
 * through StopPayment. The force field runs apart from this: one tween raises it, update drains
 * its time and a second tween lowers it.
 */
#include "game/combat/player.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/rotation.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/animation_controller.h"
#include "game/combat/camera_follow.h"
#include "game/combat/combat_pool.h"
#include "game/combat/health_manager.h"
#include "game/combat/hero_feedback.h"
#include "game/combat/item.h"
#include "game/combat/level_loss.h"
#include "game/combat/movement_controller.h"
#include "game/world/pad_payment.h"
#include "game/world/payment_flights.h"
#include "game/combat/player_trigger_interaction.h"
#include "game/combat/shoot_controller.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/links/enemy_links.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/live_progress.h"
#include "game/core/links/tutorial_link.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/world/building_area.h"
#include "game/world/drop_area_trigger.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/turret_upgrade_controller.h"

namespace {
// The flight clock runs six times as fast as game time, so a payment model is in the air for 0.5 /
// 6, about 0.083 seconds.
constexpr float kFlightSeconds = 0.5f;
constexpr float kFlightClockRate = 6.0f;
constexpr float kPenaltyFirst = 1.0f;
constexpr float kPenaltyShown = 2.0f;

// The defaults mean "no tutorial". Test running before step, because step 0 is also what a
// finished or absent tutorial reports.
struct TutorialState {
    bool running = false;
    std::int32_t step = 0;
};
TutorialState Tutorial() {
    const TutorialManagerLink* t = engine::findLink<TutorialManagerLink>();
    if (!t || t->IsTutorialFinished()) return {};
    return {true, t->GetCurrentTutorialId()};
}
}  // namespace

// The three weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25. t is not clamped, so the
// caller has to keep it between 0 and 1.
glm::vec3 GetPointOnBezierCurve(glm::vec3 startPoint, glm::vec3 controlPoint, glm::vec3 endPoint, float t) {
    const float u = 1.0f - t;
    return u * u * startPoint + 2.0f * u * t * controlPoint + t * t * endPoint;
}

void Player::visitHandles(engine::HandleVisitor& v) {
    engine::visitAll(v, shootController, forceField, playerTriggerInteractionController, playerInnerObject,
                     buildingTriggerCollider, buildingArea, turretPad, healthManager, movementController);
}

// Null when there is neither an authored asset nor a database, so callers must test it. The
// leading :: is needed because inside the class the plain name means this method.
const ::PlayerDataSO* Player::PlayerDataSO() const {
    if (const ::PlayerDataSO* authored = playerDataSO.get()) return authored;
    const GameDatabase* db = GameData::Get();
    return db ? &db->player() : nullptr;
}

void Player::awake() {
    engine().links().add<PlayerLink>(*this);
    healthManager = getComponent<HealthManager>();
    movementController = getComponent<MovementController>();
    // A shoot controller set in the authored data wins; the lookup on the hero's own object is
    // just the fallback.
    if (!shootController.get()) shootController = getComponent<ShootController>();
    if (engine::MeshRenderer* field = forceField.get()) {
        // The field's own material: tweening it must not touch other copies.
        field->setMaterialCopy(field->material());
        // Zero strength and not shown is the lowered state: HideForceField reads this same value
        // to tell that there is nothing to lower.
        field->material().setFloat("_FresnelPower", 0.0f);
        field->setShown(false);
    }
}

void Player::onDestroy() { engine().links().remove<PlayerLink>(*this); }

// Health limits and field duration are read from the current progress here and not again in this
// class. Without tuning data the field keeps its default of 8 seconds.
void Player::start() {
    if (const ::PlayerDataSO* data = PlayerDataSO()) {
        if (HealthManager* health = healthManager.get())
            health->SetProperties(data->GetMaxHealth(LiveProgress::Get()), data->GetHealRate(LiveProgress::Get()));
        forceFieldDuration = data->GetForceFieldDuration(LiveProgress::Get());
    }
    // The delayed reset also straightens the rotation, which the reset in update leaves alone.
    invoke("ResetPlayerInnerObjectToZero", 0.5f, [this] { ResetPlayerInnerObjectToZero(); });
}

void Player::update() {
    if (isForceFieldActive) {
        UpdateForceFieldTimer(engine().time().deltaTime(), false);
        if (currentForceFieldTime <= 0.0f) {
            // Cleared before the fade starts. Left set, this branch would run again next frame and
            // restart the lowering tween, and a new show during the fade would keep the spent time
            // instead of a full duration.
            isForceFieldActive = false;
            if (HealthManager* health = healthManager.get()) health->TakeDamageOverTime();
            HideForceField();
        }
    }
    // Pins the inner object to the hero's origin each frame, undoing any drift; its rotation stays
    // free.
    if (engine::GameObject* inner = playerInnerObject.get()) inner->transform().setLocalPosition(glm::vec3(0.0f));
}

void Player::ResetPlayerInnerObjectToZero() {
    if (engine::GameObject* inner = playerInnerObject.get()) {
        inner->transform().setLocalPosition(glm::vec3(0.0f));
        inner->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// ---- pads -------------------------------------------------------------

bool Player::StandsOn(const engine::Component& pad) const {
    // The stored value is a collider and the pad is another component, so the two are matched by
    // the object they share. With no stored collider the answer is false.
    const engine::Collider* on = buildingTriggerCollider.get();
    return on && &on->gameObject() == &pad.gameObject();
}

void Player::EnterTurretPad(engine::Collider& other, TurretPad& pad) {
    // Only unlock pads are held back by the tutorial; other turret pads go straight on to the
    // timer.
    if (const auto* unlock = dynamic_cast<const TurretUnlockController*>(&pad)) {
        // Before the turret step of the tutorial no turret pad takes the
        // hero, during it only the one the tutorial points at.
        const TutorialState t = Tutorial();
        // With the current constants, steps 0 and 1 refuse every unlock pad, step 2 lets in only
        // the one with id 5, and from step 3 on they are all open.
        if (t.running && (t.step < turretUnlockTut ||
                          (t.step == turretUnlockTut && unlock->turretUnlockAreaData.id != unlockableTurretDuringTut)))
            return;
    }
    // Stored before the timer starts, because OnWaitedForTurretPad ignores a pad that the stored
    // collider does not belong to.
    buildingTriggerCollider = &other;
    if (!pad.AcceptsHero()) return;
    // The callback holds a handle, not a reference, because the pad may be gone by the time the
    // wait ends.
    const engine::Handle<TurretPad> padHandle(&pad);
    pad.StartWaitTimer([this, padHandle] {
        if (TurretPad* p = padHandle.get()) OnWaitedForTurretPad(*p);
    });
}

// A turret pad is looked for first and ends the search; a building pad or drop area comes next. A
// drop area is just remembered as the place the hero stands on and starts no timer here.
void Player::OnPlayerEnteredInteractableTrigger(engine::Collider& other) {
    if (TurretPad* turret = other.gameObject().getComponent<TurretPad>()) {
        EnterTurretPad(other, *turret);
        return;
    }
    BuildingArea* pad = other.gameObject().getComponent<BuildingArea>();
    const bool drop = other.gameObject().getComponent<DropAreaTrigger>() != nullptr;
    if (!pad && !drop) return;
    if (pad && pad->GetBuildingAreaType() == BUILDING_AREA_TYPE::TOXIC_AREA) return;  // a border, not a pad
    buildingTriggerCollider = &other;
    if (!pad) return;
    const engine::Handle<BuildingArea> padHandle(pad);
    const auto waited = [this, padHandle] {
        if (BuildingArea* p = padHandle.get()) OnWaitedForUnlockOrUpgrade(*p);
    };
    switch (pad->GetBuildingAreaType()) {
    case BUILDING_AREA_TYPE::ATTACK_AREA: {
        const TutorialState t = Tutorial();
        // Steps 0 to 2 keep the fight shut; step 3 is the one that teaches it.
        if (t.running && t.step < attackStartTut) return;
        // The step is captured on entry, so the tutorial step is ended only if it was current when
        // the hero stepped on, whatever it has become when the wait runs out.
        pad->StartWaitTimer([this, running = t.running, stepAtEntry = t.step] {
            OnFightStarted();
            if (running && stepAtEntry == attackStartTut)
                if (TutorialManagerLink* tutorial = engine::findLink<TutorialManagerLink>())
                    tutorial->EndTutorial(attackStartTut, false, 1.25f);
        });
        return;
    }
    case BUILDING_AREA_TYPE::UPGRADE_AREA:
        // A building at its last level starts no timer. The same test is made again after the
        // wait, as the answer may have changed by then.
        if (const Building* b = pad->GetParentBuilding(); b && b->CanUpgradeBuildingFurther()) pad->StartWaitTimer(waited);
        return;
    case BUILDING_AREA_TYPE::UNLOCK_AREA: pad->StartWaitTimer(waited); return;
    default: return;
    }
}

// The waves start even when no locked area is found; the guards, markers and camera move depend on
// that area.
void Player::OnFightStarted() {
    if (WaveManagerLink* waves = engine::findLink<WaveManagerLink>()) waves->StartWave();
    const AreaController* areas = AreaController::GetInstance();
    Area* locked = areas ? areas->GetCurrentLockArea() : nullptr;
    if (locked) {
        locked->SpawnGuards();
        locked->TurnOnIndicators();
    }
    // Real time: the call to arms sounds even if a popup holds the clock.
    after(0.5f, [] { hero_feedback::Sfx(Sound::FightStart); }, engine::TimeKind::Real);
    // The camera shows the bases of the fight, then comes back.
    if (CameraFollow* camera = CameraFollow::GetInstance(); camera && locked) {
        const std::vector<engine::Transform*> bases = locked->GetEnemyBasesTransform();
        // One base passes 3.0 and two or more pass 4.5; with no bases the camera is left as it is.
        if (!bases.empty()) camera->FocusOnMultipleObjects(bases, bases.size() == 1 ? 3.0f : 4.5f, nullptr, nullptr);
    }
}

void Player::LeavePad(BuildingArea& pad) {
    switch (pad.GetBuildingAreaType()) {
    case BUILDING_AREA_TYPE::UNLOCK_AREA:
    case BUILDING_AREA_TYPE::UPGRADE_AREA:
        pad.StopWaitTimer();
        // The payment stops only if it is going to this pad, so leaving a neighbouring pad does
        // not cut it off.
        if (buildingArea.get() == &pad) StopPayment();
        return;
    case BUILDING_AREA_TYPE::ATTACK_AREA: {
        const TutorialState t = Tutorial();
        // Mirrors the entry rule: during steps 0 to 2 entering started no timer, so there is none
        // to stop.
        if (!t.running || t.step > 2) pad.StopWaitTimerCall();
        return;
    }
    default: return;
    }
}

void Player::OnPlayerExitedInteractableTrigger(engine::Collider& other) {
    // Triggers can overlap. If the hero enters pad B before leaving pad A, the stored collider is
    // already B's, and A's exit must not clear it.
    if (buildingTriggerCollider.get() == &other) buildingTriggerCollider = nullptr;
    if (TurretPad* turret = other.gameObject().getComponent<TurretPad>()) {
        turret->StopWaitTimerCall();
        if (turretPad.get() == turret) StopPayment();
        return;
    }
    if (BuildingArea* pad = other.gameObject().getComponent<BuildingArea>()) LeavePad(*pad);
}

// Does the work of an exit for a pad that vanishes under the hero, except for stopping its timer.
// A wait that still runs out finds StandsOn false and pays nothing.
void Player::OnPadTurnedOff(engine::GameObject& padObject) {
    if (TurretPad* turret = padObject.getComponent<TurretPad>()) {
        if (StandsOn(*turret)) buildingTriggerCollider = nullptr;
        if (turretPad.get() == turret) StopPayment();
        return;
    }
    BuildingArea* pad = padObject.getComponent<BuildingArea>();
    if (!pad) return;
    if (StandsOn(*pad)) buildingTriggerCollider = nullptr;
    if (buildingArea.get() == pad) StopPayment();
}

// Building pads and turret pads share one routine handle, so both targets are cleared together.
// The stored collider is kept: the hero still counts as standing on the pad.
void Player::StopPayment() {
    stopRoutine(unlockOrUpgradeCoroutine);
    unlockOrUpgradeCoroutine.reset();
    buildingArea = nullptr;
    turretPad = nullptr;
}

void Player::OnWaitedForTurretPad(TurretPad& pad) {
    if (!StandsOn(pad)) return;
    if (HealthManager* health = healthManager.get(); health && health->IsDead()) return;
    if (unlockOrUpgradeCoroutine.running()) return;  // one payment at a time
    if (pad.PendingTokens() <= 0) {
        // Paid in full before (the game ended with the offer open): offer again.
        if (auto* unlock = dynamic_cast<TurretUnlockController*>(&pad)) unlock->ReopenOffer();
        return;
    }
    // Set before the routine starts, because the exit and switch-off paths stop a payment only
    // when this handle matches their pad.
    turretPad = &pad;
    unlockOrUpgradeCoroutine = startRoutine(TurretItemsDrop(engine::Handle<TurretPad>(&pad)));
}

// The plan is made once from the tokens held and owed, then the flights run one after another. A
// flight's amount is capped at launch and again on landing: planned 10 with 7 pending and 4 held
// launches 4, and if just 2 are pending when it lands, 2 are credited.
engine::Routine Player::TurretItemsDrop(engine::Handle<TurretPad> padHandle) {
    const TurretPad* first = padHandle.get();
    const std::int32_t owed = first ? first->PendingTokens() : 0;
    for (std::int32_t planned : PaymentFlights(HeldAmount(ITEM_TYPE::RADIATION_TOKEN), owed)) {
        TurretPad* pad = padHandle.get();
        if (!pad) co_return;
        std::int32_t amount = std::min({planned, pad->PendingTokens(), HeldAmount(ITEM_TYPE::RADIATION_TOKEN)});
        if (amount <= 0) break;
        const glm::vec3 from = transform().position() + glm::vec3(0.0f, 2.0f, 0.0f);
        co_await DropMoneyBezier(LaunchPaymentModel(ITEM_TYPE::RADIATION_TOKEN, from), from, pad->transform().position());
        // The pad is looked up afresh after the wait, since it may have been destroyed while the
        // model was in the air.
        pad = padHandle.get();
        if (!pad) co_return;
        amount = std::min({amount, pad->PendingTokens(), HeldAmount(ITEM_TYPE::RADIATION_TOKEN)});
        if (amount <= 0) break;
        ++paymentFlights;
        // The last payment folds the pad away, which stops this routine (the
        // scheduler finishes a routine stopped from inside it after it yields).
        CreditTurretPadPayment(*pad, amount);
    }
    unlockOrUpgradeCoroutine.reset();
    turretPad = nullptr;
}

void Player::OnWaitedForUnlockOrUpgrade(BuildingArea& pad) {
    // A timer that ran out after the hero moved on, or on another pad, pays nothing.
    if (!StandsOn(pad)) return;
    if (HealthManager* health = healthManager.get(); health && health->IsDead()) return;
    if (unlockOrUpgradeCoroutine.running()) return;  // one payment at a time
    const Building* building = pad.GetParentBuilding();
    if (!building) return;
    const BUILDING_AREA_TYPE type = pad.GetBuildingAreaType();
    if (type == BUILDING_AREA_TYPE::UPGRADE_AREA && !building->CanUpgradeBuildingFurther()) return;
    if (type != BUILDING_AREA_TYPE::UPGRADE_AREA && type != BUILDING_AREA_TYPE::UNLOCK_AREA) return;
    buildingArea = &pad;
    unlockOrUpgradeCoroutine = startRoutine(UnlockOrUpgradeItemsDrop(engine::Handle<BuildingArea>(&pad)));
}

namespace {
// A pad without a price table, or a table without this item, counts as owing nothing.
std::int32_t StillOwed(const BuildingArea& pad, ITEM_TYPE item) {
    const ItemAmounts* table = PadPaymentTable(pad);
    const std::int32_t* owed = table ? table->find(item) : nullptr;
    return owed ? *owed : 0;
}
}  // namespace

// Pays the price kind by kind. The kinds are copied out first, so the table is not being walked
// while the routine is suspended or while credits change it.
engine::Routine Player::UnlockOrUpgradeItemsDrop(engine::Handle<BuildingArea> padHandle) {
    std::vector<ITEM_TYPE> kinds;
    if (const BuildingArea* pad = padHandle.get())
        if (const ItemAmounts* table = PadPaymentTable(*pad))
            table->forEach([&kinds](ITEM_TYPE item, std::int32_t) { kinds.push_back(item); });
    bool ranOut = false;
    for (ITEM_TYPE item : kinds) {
        BuildingArea* pad = padHandle.get();
        if (!pad) break;
        const std::int32_t owed = StillOwed(*pad, item);
        if (owed <= 0) continue;
        const std::int32_t held = HeldAmount(item);
        // Having none of an owed kind ends the whole payment, and later kinds are not tried.
        // Holding 5 of 20 owed coins is different: the 5 are paid, ranOut stays false and the next
        // kind follows.
        if (held <= 0) {
            ranOut = true;
            break;
        }
        for (std::int32_t planned : PaymentFlights(held, owed)) {
            pad = padHandle.get();
            if (!pad) co_return;
            // What is owed and held may have changed since the plan was made.
            std::int32_t amount = std::min({planned, StillOwed(*pad, item), HeldAmount(item)});
            if (amount <= 0) break;
            const glm::vec3 from = transform().position() + glm::vec3(0.0f, 3.0f, 0.0f);
            co_await DropMoneyBezier(LaunchPaymentModel(item, from), from, pad->transform().position());
            pad = padHandle.get();
            if (!pad) co_return;
            // Credit only what is still owed and still held when it lands.
            amount = std::min({amount, StillOwed(*pad, item), HeldAmount(item)});
            if (amount <= 0) break;
            CreditPadPayment(*pad, item, amount);
            ++paymentFlights;
        }
    }
    unlockOrUpgradeCoroutine.reset();
    buildingArea = nullptr;
    // With the collider forgotten StandsOn fails, so another wait callback pays nothing until the
    // hero enters again. After running out it is kept, and a later callback may pay.
    if (!ranOut) buildingTriggerCollider = nullptr;  // step off and on again to pay more
}

// Anything that is not a coin uses the token model. If the pool has no model the handle is empty,
// but the flight still takes its time and the payment is still credited.
engine::ObjectHandle Player::LaunchPaymentModel(ITEM_TYPE item, glm::vec3 from) {
    engine::GameObject* model = combat_pool::Take(item == ITEM_TYPE::COIN ? coinPrefab.id : radiationTokenPrefab.id);
    if (!model) return {};
    // Placed before it is switched on, so a reused model does not appear where it was last left.
    model->transform().setPositionAndRotation(from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    model->setActive(true);
    return engine::ObjectHandle(*model);
}

engine::Routine Player::DropMoneyBezier(engine::ObjectHandle item, glm::vec3 startPoint, glm::vec3 endPoint) {
    // The control point lies half the distance behind the start, so the model first swings away
    // from the pad. From x = 0 to x = 4 it is at x = -2, and at half time the model is back at x =
    // 0, high above the ground.
    const glm::vec3 controlPoint(startPoint.x - (endPoint.x - startPoint.x) * 0.5f, transform().position().y + 5.0f,
                                 startPoint.z - (endPoint.z - startPoint.z) * 0.5f);
    float elapsedTime = 0.0f;
    while (true) {
        if (engine::GameObject* model = item.get()) {
            const glm::vec3 previous = model->transform().position();
            const glm::vec3 next = GetPointOnBezierCurve(startPoint, controlPoint, endPoint, elapsedTime / kFlightSeconds);
            model->transform().setPosition(next);
            // The first pass puts the model where it already is, and a step of zero length has no
            // direction to face.
            if (glm::length(next - previous) > 1e-5f) {
                const glm::quat facing = engine::lookRotation(next - previous, model->transform().right());
                model->transform().setRotation(
                    engine::slerpRotation(model->transform().rotation(), facing, engine().time().deltaTime() * 2.5f));
            }
        }
        co_await engine::NextFrame{};
        // At 30 frames a second the clock gains 0.2 a frame: 0.2, 0.4, 0.6, so the flight ends on
        // the third frame.
        elapsedTime += engine().time().deltaTime() * kFlightClockRate;
        if (elapsedTime >= kFlightSeconds) break;
    }
    if (engine::GameObject* model = item.get()) {
        // The loop stops before drawing the last point, so the model is set on the pad before it
        // goes back to the pool.
        model->transform().setPosition(endPoint);
        combat_pool::Return(model);
    }
    hero_feedback::HapticLight();
    hero_feedback::Sfx(Sound::CoinOrTokenDrop);
}

// ---- items ------------------------------------------------------------

void Player::DropItemCollect(Item& item, std::int32_t collectibleAmount) {
    const float flight = engine::gameplayRandom().range(0.2f, 0.75f);
    const ITEM_TYPE type = item.GetItemType();
    // The amount is credited at pick-up, not on landing, so it does not depend on the jump
    // finishing. For tokens the display catches up when the model arrives.
    if (IGameManager* gm = GameManagerLink::Get()) {
        // A coin counts as coins (saved at once), a token as a carried token.
        if (type == ITEM_TYPE::COIN) gm->UpdateCoinAmount(collectibleAmount);
        else gm->UpdateRadiationAmountWithoutUI(collectibleAmount);
    }
    item.HideCollectionTrigger();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    engine::JumpParams jump;
    // The hero's position at pick-up; the jump does not follow a hero who walks on.
    jump.end = transform().position();
    jump.power = 5.0f;
    jump.jumps = 1;
    jump.duration = flight;
    // Captures an object handle and the type but not the hero, so the callback needs neither the
    // item nor the player to be alive.
    engine::jumpTo(tweens, item.transform(), jump).onComplete([itemObject = engine::ObjectHandle(item.gameObject()), type] {
        if (type == ITEM_TYPE::RADIATION_TOKEN) {
            OnItemCollected.raise(ITEM_TYPE::RADIATION_TOKEN);
            if (IGameManager* gm = GameManagerLink::Get()) gm->ShowRadiationAmountInUI();
        }
        combat_pool::Return(itemObject.get());
        hero_feedback::HapticLight();
        hero_feedback::CollectSfx(Sound::CoinOrTokenCollect);
    });
}

// ---- force field ------------------------------------------------------

ForceFieldTimerLink* Player::Timer() const { return engine::findLink<ForceFieldTimerLink>(); }

// Healing and damage over time stop at once, but the field counts as active, and its time starts
// to drain, only when the 0.35 second rise has finished.
void Player::ShowForceField() {
    hero_feedback::Sfx(Sound::ForceField);
    if (HealthManager* health = healthManager.get()) {
        health->StopHealing();
        health->StopDamageOverTime();
    }
    engine::MeshRenderer* field = forceField.get();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.kill(hideTween);  // a show cancels a hide in progress
    hideTween = {};
    const auto raised = [this] {
        showTween = {};
        // Still set when this show interrupted a hide begun with time left; the field then goes on
        // with the remaining time instead of a full duration.
        if (isForceFieldActive) return;
        currentForceFieldTime = forceFieldDuration;
        if (ForceFieldTimerLink* timer = Timer()) timer->SetForceFieldTimerMaxValue(forceFieldDuration);
        isForceFieldActive = true;
    };
    if (!field) {
        raised();
        return;
    }
    field->setShown(true);
    tweens.kill(showTween);
    showTween = engine::tweenMaterialFloat(tweens, *field, "_FresnelPower", kFresnelUp, kForceFieldTweenSeconds)
                    .onComplete(raised);
}

void Player::HideForceField() {
    engine::MeshRenderer* field = forceField.get();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // A show that has just begun may still read 0 on the material, so the strength alone would not
    // reveal that there is a rise to cancel.
    const bool showing = tweens.isActive(showTween);
    const float fresnel = field ? field->material().getFloat("_FresnelPower") : (isForceFieldActive ? 1.0f : 0.0f);
    // A field already down returns without sound or HUD change, which lets the death and
    // toxic-exit paths call this without checking first.
    if (fresnel <= 0.0f && !showing) return;
    tweens.kill(showTween);  // a hide cancels a show in progress
    showTween = {};
    if (ForceFieldTimerLink* timer = Timer()) timer->HideForceFieldTimer();
    hero_feedback::Sfx(Sound::ForceFieldClose);
    // Runs when the fade ends. Until then a hide begun with time left keeps the active flag set,
    // and update goes on draining the time.
    const auto lowered = [this] {
        hideTween = {};
        if (engine::MeshRenderer* f = forceField.get()) f->setShown(false);
        isForceFieldActive = false;
        currentForceFieldTime = 0.0f;
    };
    if (!field) {
        lowered();
        return;
    }
    tweens.kill(hideTween);
    hideTween = engine::tweenMaterialFloat(tweens, *field, "_FresnelPower", 0.0f, kForceFieldTweenSeconds).onComplete(lowered);
}

// The time is not clamped and may fall below zero; update notices that on its next pass and ends
// the field.
void Player::UpdateForceFieldTimer(float value, bool isPenalty) {
    currentForceFieldTime -= value;
    if (ForceFieldTimerLink* timer = Timer()) timer->UpdateForceFieldTimer(value, isPenalty);
}

// Takes 1 second directly and 2 through the timer call, so 8 seconds left become 5, while the HUD
// timer is told of 2, marked as a penalty.
void Player::ApplyForceFieldPenalty() {
    currentForceFieldTime -= kPenaltyFirst;
    UpdateForceFieldTimer(kPenaltyShown, true);
}

// Undoes what the toxic area set going: the damage that update starts when the field runs out, and
// the stop to healing made by ShowForceField.
void Player::OnPlayerOutOfToxicArea() {
    if (HealthManager* health = healthManager.get()) health->StopDamageOverTime();
    HideForceField();
    if (HealthManager* health = healthManager.get()) health->StartHealing(true);
}

// ---- life -------------------------------------------------------------

void Player::OnPlayerDead() {
    LevelLoss::SetHeroDown(true);  // before the notice: its listeners read it
    OnPlayerDeadCall.raise();
    StopPayment();
    HideForceField();
    if (HealthManager* health = healthManager.get()) {
        health->StopDamageOverTime();
        health->StopHealing();
    }
    if (PlayerTriggerInteractionController* trigger = playerTriggerInteractionController.get())
        trigger->currentToxicArea = nullptr;
    // OnPlayerRespawn does not touch this flag, so the hero comes back marked safe unless
    // something else sets it in between.
    isSafe = true;
}

void Player::OnPlayerRespawn() {
    // Cleared before the event, as on death, so that listeners already see the hero as up.
    LevelLoss::SetHeroDown(false);
    OnPlayerSpawnCall.raise();
}

void Player::StopPlayerFrenzyParticle() {
    if (MovementController* move = movementController.get()) move->StopFrenzyParticle();
}

void Player::StopTakingDamage() {
    if (HealthManager* health = healthManager.get()) {
        health->StopDamageOverTime();
        health->StartHealing(true);
    }
}

// A null object, or one without a joystick component, leaves the movement without a stick.
void Player::SetJoystick(engine::GameObject* joystick) {
    if (MovementController* move = movementController.get())
        move->SetJoystick(joystick ? joystick->getComponent<engine::JoystickComponent>() : nullptr);
}

void Player::ResetHealth() {
    if (HealthManager* health = healthManager.get()) health->ResetState();
}

void Player::HideHealthBar() {
    if (HealthManager* health = healthManager.get()) health->DisableHealthUI();
}

void Player::OnRespawned() {
    ResetPlayerInnerObjectToZero();
    OnPlayerRespawn();
    StopPlayerFrenzyParticle();
}
