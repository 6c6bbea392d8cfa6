/*
 * Sells one turret on a pad: tokens lower the price, the last payment opens the popup, and the
 * popup's choice comes back through SpawnTurret. Each payment and the placing itself are saved,
 * and RestoreSaved rebuilds the pad or its turret from that on start. What is visible follows from
 * three shared things: areaOn_, offerOpen_ and spawnedTurret. The pad shows only while the area is
 * on, no offer is open and no turret stands; the turret follows the area alone.
 */
#include "game/world/turret_unlock_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template_library.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_palette.h"
#include "game/core/links/hero_links.h"
#include "game/services/object_pool.h"
#include "game/world/world_controller.h"

namespace {
// One half of the payment pulse, which grows and shrinks in 0.3 s altogether.
constexpr float kPulseSeconds = 0.15f;
constexpr float kPresenceSeconds = 0.3f;

// The scene pool (one is made on first use, as the fight's pool does).
engine::GameObject* TakeTurretCopy(const TemplateId& templateId) {
    if (templateId.empty() || !engine::templates().has(templateId)) return nullptr;
    ObjectPool* pool = ObjectPool::instance.get();
    if (!pool) pool = &engine::Engine::get().createObject("ObjectPool").addComponent<ObjectPool>();
    return &pool->GetObject(engine::templates().templateObject(templateId));
}

// The world's own list comes first, and the database is asked only when the list has no such kind.
const TurretSpawnData* KindData(TURRET_TYPE kind) {
    if (const WorldController* world = WorldController::GetInstance())
        for (const TurretSpawnData& data : world->allTurretSpawnData)
            if (data.turretType == kind) return &data;
    const GameDatabase* db = GameData::Get();
    return db ? db->turretOfType(kind) : nullptr;
}
}  // namespace

void TurretUnlockController::describeFields(engine::ComponentFields<TurretUnlockController>& f) {
    f.field("turretUnlockAreaData", &TurretUnlockController::turretUnlockAreaData)
        .field("areaContents", &TurretUnlockController::areaContents)
        .field("turretSpawnPos", &TurretUnlockController::turretSpawnPos);
    describePadFields(f);
}

void TurretUnlockController::awake() {
    // Taken before the pad's own tweens touch the outline. Pulses and unfolding all return to this
    // scale, so reading it later could catch the outline half way through one.
    if (const engine::GameObject* border = areaBorder.get()) prevScale = border->transform().localScale();
    for (const AreaTextsByItem& label : areaTextsByItems) {
        WorldLabel* text = label.amountText.get();
        // An icon set on the label beforehand is kept.
        if (!text || text->icon != engine::Icon::None) continue;
        text->icon = engine::Icon::Bolt;
        text->iconColor = game_palette::kToken;
    }
}

void TurretUnlockController::start() { RestoreSaved(); }

// Works once: the flag turns later calls away, so start does nothing if the state has already been
// restored.
void TurretUnlockController::RestoreSaved() {
    if (restored_) return;
    restored_ = true;
    currentUnlockAmount = turretUnlockAreaData.unlockAmount;
    const std::optional<TurretPadState> saved = turret_pad_save::Load(turretUnlockAreaData.id);
    // With a price of 50 and 20 paid, 30 is still owed. If the price has since dropped below what
    // was paid, the result is 0 and not negative.
    if (saved) currentUnlockAmount = std::max(0, turretUnlockAreaData.unlockAmount - saved->paidUnlock);
    UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, currentUnlockAmount);
    // A pad that is paid in full but has no turret stops here owing 0, which is the state
    // ReopenOffer accepts.
    if (!saved || !saved->placed) return;
    const TurretSpawnData* data = KindData(saved->kind);
    engine::GameObject* copy = data ? TakeTurretCopy(data->turretPrefab) : nullptr;
    PlacedTurret* turret = copy ? copy->getComponent<PlacedTurret>() : nullptr;
    if (!turret) return;  // a kind without a template: the pad stays paid and offers again
    if (engine::GameObject* parent = gameObject().parent()) copy->setParent(parent, false);
    const engine::GameObject* at = turretSpawnPos.get();
    copy->transform().setPositionAndRotation(at ? at->transform().position() : transform().position(),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Has to come before RestoreAtLevel: it shows level 1 and sets the first upgrade price, which
    // the restored level and paid tokens then replace.
    turret->SetSpawnData(*data, 0, turretUnlockAreaData);
    spawnedTurret = turret;
    // The area may already be off at this point, and then the turret stays hidden until
    // TurnAreaOn.
    copy->setActive(areaOn_);
    turret->RestoreAtLevel(saved->level, saved->paidUpgrade);
    gameObject().setActive(false);
}

// PlacedTurret is not a component type itself, so the object is reached by a cast across to
// Component. Without a turret the cast yields null, and so does this.
engine::GameObject* TurretUnlockController::SpawnedTurretObject() const {
    const auto* component = dynamic_cast<const engine::Component*>(spawnedTurret.get());
    return component ? &component->gameObject() : nullptr;
}

TurretPadState TurretUnlockController::CurrentState() const {
    TurretPadState state;
    // Starts from the stored entry to keep paidUpgrade, which this pad does not track itself. The
    // fields it does know are overwritten below.
    if (const std::optional<TurretPadState> saved = turret_pad_save::Load(turretUnlockAreaData.id)) state = *saved;
    // The amount paid is worked out from what is owed: a price of 50 with 30 left gives 20.
    state.paidUnlock = std::max(0, turretUnlockAreaData.unlockAmount - currentUnlockAmount);
    if (const PlacedTurret* turret = spawnedTurret.get()) {
        state.placed = true;
        state.kind = turret->Kind();
        state.level = turret->CurrentLevel();
    } else {
        // Without a turret only the unlock payment is kept.
        state = TurretPadState{false, TURRET_TYPE::NONE, 1, state.paidUnlock, 0};
    }
    return state;
}

void TurretUnlockController::Save() const { turret_pad_save::Store(turretUnlockAreaData.id, CurrentState()); }

void TurretUnlockController::OnUnlockAmountPaid(std::int32_t amount) {
    // Once nothing is owed, further payments are ignored, so the offer cannot be opened a second
    // time from here.
    if (amount <= 0 || currentUnlockAmount <= 0) return;
    currentUnlockAmount -= amount;
    if (currentUnlockAmount > 0) {
        Save();
        UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, currentUnlockAmount);
        return;
    }
    // Paying 8 onto 5 owed gives -3. Cutting it to 0 makes Save store exactly the full price.
    currentUnlockAmount = 0;
    // Saved before the popup opens, so a game closed during the choice finds the pad paid.
    Save();
    UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE::RADIATION_TOKEN, 0);
    OpenOffer();
}

// Offers again on a pad that is paid but empty. It does nothing while a turret stands, tokens are
// owed or the offer is already open.
void TurretUnlockController::ReopenOffer() {
    if (spawnedTurret.get() || currentUnlockAmount > 0 || offerOpen_) return;
    OpenOffer();
}

void TurretUnlockController::OpenOffer() {
    // Set before the fold, so that TurnAreaOn leaves the pad folded and KeepsHidden reports it as
    // hidden while the offer is up.
    offerOpen_ = true;
    Fold();
    if (TurretUnlockPopupLink* popup = engine::findLink<TurretUnlockPopupLink>()) popup->ShowTurretUnlockPopup(true, this);
}

void TurretUnlockController::OfferClosed() {
    // SpawnTurret clears the flag, so closing the popup after a choice ends here.
    if (!offerOpen_) return;
    // Cleared before TurnAreaOn, which would otherwise return early and leave the pad folded.
    offerOpen_ = false;
    // Closed without a choice: the paid pad comes back and can offer again.
    if (!spawnedTurret.get() && areaOn_) TurnAreaOn();
}

// Returns false and leaves the pad's state as it was when a turret already stands here, the
// template is unknown or the copy has no PlacedTurret. Only a successful call ends the offer and
// saves.
bool TurretUnlockController::SpawnTurret(const TurretSpawnData& data) {
    if (spawnedTurret.get()) return false;  // one turret per pad
    engine::GameObject* copy = TakeTurretCopy(data.turretPrefab);
    if (!copy) return false;
    PlacedTurret* turret = copy->getComponent<PlacedTurret>();
    if (!turret) {
        copy->setActive(false);
        return false;
    }
    // Beside the pad, under the same area: shown and hidden with it.
    if (engine::GameObject* parent = gameObject().parent()) copy->setParent(parent, false);
    // Without an authored spawn point the turret stands at the pad's own position.
    const engine::GameObject* at = turretSpawnPos.get();
    copy->transform().setPositionAndRotation(at ? at->transform().position() : transform().position(),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    turret->SetSpawnData(data, 0, turretUnlockAreaData);
    spawnedTurret = turret;
    offerOpen_ = false;
    copy->setActive(true);
    turret->OnTurretSpawned();
    // Comes after spawnedTurret is set, because CurrentState reads the kind and level from it;
    // earlier, the pad would be stored as empty.
    Save();
    return true;
}

void TurretUnlockController::DoItemDropEffect() {
    engine::GameObject* border = areaBorder.get();
    if (!border) return;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.sequence()
        .append(engine::tweenScale(tweens, border->transform(), prevScale * 1.5f, kPulseSeconds))
        .append(engine::tweenScale(tweens, border->transform(), prevScale, kPulseSeconds));
}

void TurretUnlockController::OnPlayerEnter() {
    // The outline stays at 1.2 times its size until OnPlayerExit brings it back.
    if (engine::GameObject* border = areaBorder.get())
        engine::tweenScale(engine::TweenSystem::of(engine()), border->transform(), prevScale * 1.2f, kPresenceSeconds);
}

void TurretUnlockController::OnPlayerExit() {
    if (engine::GameObject* border = areaBorder.get())
        engine::tweenScale(engine::TweenSystem::of(engine()), border->transform(), prevScale, kPresenceSeconds);
}

void TurretUnlockController::TurnAreaOn() {
    areaOn_ = true;
    if (engine::GameObject* turret = SpawnedTurretObject()) {
        // The turret comes back; its paid pad does not.
        turret->setActive(true);
        gameObject().setActive(false);
        return;
    }
    if (offerOpen_) return;  // the offer is on screen: the pad stays folded
    gameObject().setActive(true);
    engine::GameObject* border = areaBorder.get();
    if (!border) return;
    border->setActive(true);
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // Ends tweens still running on the outline, such as a fold, before it grows again from zero.
    tweens.killTarget(border->id());
    border->transform().setLocalScale(glm::vec3(0.0f));
    // The contents appear only once the outline has finished growing. The callback holds its own
    // copy of their handles and does not touch the pad.
    engine::tweenScale(tweens, border->transform(), prevScale, kFoldSeconds)
        .setEase(engine::Ease::OutBack)
        .setUnscaled()
        .onComplete([contents = areaContents] {
            for (const engine::ObjectHandle& o : contents)
                if (engine::GameObject* c = o.get()) c->setActive(true);
        });
}

void TurretUnlockController::TurnAreaOff() {
    // Cleared before Fold, which reads it to decide whether the turret is hidden too.
    areaOn_ = false;
    Fold();
}

// Shared by TurnAreaOff and OpenOffer. Without an outline everything is hidden at once, inside
// this call.
void TurretUnlockController::Fold() {
    // The hero stops paying into a pad that goes away.
    if (PlayerLink* hero = engine::findLink<PlayerLink>()) hero->OnPadTurnedOff(gameObject());
    StopWaitTimerCall();
    // What this fold hides is decided now: a turret chosen while it runs
    // (the popup opens as the fold starts) is not hidden at its end.
    engine::ObjectHandle turretToHide;
    // While the area is on the handle stays empty, and the fold hides only the pad's own parts.
    if (!areaOn_)
        if (engine::GameObject* turret = SpawnedTurretObject()) turretToHide = *turret;
    // The callback carries handles in place of `this` and looks each one up when the fold ends,
    // skipping objects that are gone by then.
    FoldOutline(glm::vec3(0.0f), kFoldSeconds,
                [pad = engine::ObjectHandle(gameObject()), border = areaBorder, contents = areaContents, turretToHide] {
                    if (engine::GameObject* b = border.get()) b->setActive(false);
                    for (const engine::ObjectHandle& o : contents)
                        if (engine::GameObject* c = o.get()) c->setActive(false);
                    if (engine::GameObject* t = turretToHide.get()) t->setActive(false);
                    if (engine::GameObject* p = pad.get()) p->setActive(false);
                });
}

// Answers for the pad and its turret only; for any other child it returns false. The pad is kept
// hidden by an open offer or a placed turret as well, the turret only by the area being off.
bool TurretUnlockController::KeepsHidden(const engine::GameObject& child) const {
    if (&child == &gameObject()) return !areaOn_ || offerOpen_ || spawnedTurret.get() != nullptr;
    if (const engine::GameObject* turret = SpawnedTurretObject(); turret == &child) return !areaOn_;
    return false;
}
