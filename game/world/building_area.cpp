/*
 * Runs the pads on the ground: it notices the hero coming on and off, advances a started wait,
 * updates the price labels and shows or hides a pad to match an unlock state. Trigger calls go
 * through PadPresence, which reduces the events of several colliders to one enter and one exit. A
 * started timer is advanced in update, and on an attack pad a finished wait goes on to begin the
 * fight. The switching methods share the switchedOn flag and the scale recorded in awake, so awake
 * has to run before a pad is grown back.
 */
#include "game/world/building_area.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/game_palette.h"
#include "game/core/links/tutorial_link.h"
#include "game/core/links/hero_links.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/world/toxic_area.h"
#include "game/core/kdr_utility.h"
#include "game/world/world_controller.h"
#include "game/services/audio_manager.h"

namespace {
constexpr float kTurnSeconds = 0.5f;
constexpr float kFightStartShrinkSeconds = 0.35f;
}  // namespace

template <class T> void BuildingArea::describePadFields(engine::ComponentFields<T>& f) {
    f.field("areaType", &BuildingArea::areaType)
        .field("parentBuilding", &BuildingArea::parentBuilding)
        .field("areaBorder", &BuildingArea::areaBorder)
        .field("waitTimeSlider", &BuildingArea::waitTimeSlider)
        .field("waitTime", &BuildingArea::waitTime)
        .field("areaTextsByItems", &BuildingArea::areaTextsByItems)
        .field("parentArea", &BuildingArea::parentArea);
    // Shorthands for the label of one item kind: "coinLabel": "#label".
    for (const ITEM_TYPE kind : {ITEM_TYPE::COIN, ITEM_TYPE::RADIATION_TOKEN}) {
        // The getter and setter capture kind by value because they outlive this pass of the loop.
        // Both shorthands read and write areaTextsByItems, so they are another view of that list
        // and not separate storage.
        f.template property<engine::Handle<WorldLabel>>(
            kind == ITEM_TYPE::COIN ? "coinLabel" : "tokenLabel", [kind](const T& pad) { return pad.LabelFor(kind); },
            [kind](T& pad, engine::Handle<WorldLabel> label) { pad.SetLabelFor(kind, label); });
    }
}
// The template's body is visible only in this source file, so a further pad type needs its own
// instantiation here or its calls will not link.
template void BuildingArea::describePadFields<BuildingArea>(engine::ComponentFields<BuildingArea>&);
template void BuildingArea::describePadFields<ToxicArea>(engine::ComponentFields<ToxicArea>&);

engine::Handle<WorldLabel> BuildingArea::LabelFor(ITEM_TYPE kind) const {
    for (const AreaTextsByItem& entry : areaTextsByItems) {
        if (entry.itemType == kind) return entry.amountText;
    }
    return {};
}

void BuildingArea::SetLabelFor(ITEM_TYPE kind, engine::Handle<WorldLabel> label) {
    for (AreaTextsByItem& entry : areaTextsByItems) {
        if (entry.itemType == kind) {
            entry.amountText = label;
            return;
        }
    }
    // An empty label adds no entry, so a pad without that shorthand keeps its list as it was. An
    // entry that already exists is still overwritten, even with an empty label.
    if (label.ref().id) areaTextsByItems.push_back({kind, label});
}

void BuildingArea::awake() {
    // The size that TurnAreaOn and UpdateState grow the pad back to. It has to be read before a
    // shrink brings the scale to 0, or the pad would return to nothing.
    prevScale = transform().localScale();
    // A price label without an icon of its own is led by its item's.
    for (const AreaTextsByItem& label : areaTextsByItems) {
        WorldLabel* text = label.amountText.get();
        if (!text || text->icon != engine::Icon::None) continue;
        const bool coin = label.itemType == ITEM_TYPE::COIN;
        text->icon = coin ? engine::Icon::RingedDisc : engine::Icon::Bolt;
        text->iconColor = coin ? game_palette::kCoin : game_palette::kToken;
    }
}

void BuildingArea::update() {
    if (!canStartTimer) return;
    if (AdvancePadWait(waitTimeSlider.get(), currentWaitTime, waitTime, engine().time().deltaTime(), OnWaitTimerEnded))
        StopWaitTimer();
}

// Starting again while a wait is running replaces the callback and begins from 0; no time carries
// over.
void BuildingArea::StartWaitTimer(std::function<void()> onWaitingEnd) {
    OnWaitTimerEnded = std::move(onWaitingEnd);
    canStartTimer = true;
    currentWaitTime = 0.0f;
}

// Drops the wait without its consequences: the callback is cleared, the ring emptied and no fight
// begins, unlike StopWaitTimer on an attack pad. Use this one to cancel.
void BuildingArea::StopWaitTimerCall() {
    OnWaitTimerEnded = nullptr;
    canStartTimer = false;
    currentWaitTime = 0.0f;
    if (WaitRing* ring = waitTimeSlider.get()) ring->fillAmount = 0.0f;
}

void BuildingArea::StopWaitTimer() {
    StopWaitTimerCall();
    if (areaType == BUILDING_AREA_TYPE::ATTACK_AREA) StartFight();
}

void BuildingArea::StartFight() {
    AreaController* areas = AreaController::GetInstance();
    if (areas) areas->OnAttackStarted();
    const TutorialManagerLink* tutorial = engine::findLink<TutorialManagerLink>();
    const bool tutorialDone = !tutorial || tutorial->IsTutorialFinished();
    // A missing tutorial counts as finished, so the id is read only when a tutorial exists. An
    // unfinished tutorial at id 4 holds the enemy base back, while at id 5 it is shown.
    if (tutorialDone || tutorial->GetCurrentTutorialId() > 4) {
        if (WorldController* world = WorldController::GetInstance()) world->ShowEnemyBase();
    }
    if (tutorial && !tutorial->IsTutorialFinished() && tutorial->GetCurrentTutorialId() == 6 && areas) {
        const Area* current = areas->GetCurrentUnlockedArea();
        // From area 2 on: a run resumed at this step past area 2 must still
        // reach it (the drone card waits for it).
        if (current && current->ID() >= 2) engine::findLink<TutorialManagerLink>()->StartCurrentStepDelayed(2.5f);
    }
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayBGMFight();
    switchedOn = false;  // spent: the fight it starts is not started again
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The object is switched off only once the shrink has ended. The callback holds a handle
    // instead of a pointer because the pad may be destroyed during those 0.35 seconds.
    engine::tweenScale(tweens, transform(), 0.0f, kFightStartShrinkSeconds)
        .setEase(engine::Ease::OutQuint)
        .onComplete([pad = engine::ObjectHandle(gameObject())] {
            if (engine::GameObject* o = pad.get()) o->setActive(false);
        });
}

// The border pulses even when no entry matches the item. Only the first matching entry is updated,
// and an overpaid amount such as -3 is shown as 0.
void BuildingArea::UpdateUnlockOrUpgradeAreaAmountText(ITEM_TYPE itemType, std::int32_t amount) {
    DoItemDropEffect();
    for (auto& label : areaTextsByItems) {
        if (label.itemType != itemType) continue;
        if (WorldLabel* text = label.amountText.get()) text->SetText(KDRUtility::FormatNumber(std::max(amount, 0)));
        return;
    }
}

void BuildingArea::DoItemDropEffect() {
    engine::GameObject* border = areaBorder.get();
    if (!border) return;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The pulse settles at 1.2, the size OnPlayerEnter gives the border, so a payment made while
    // the hero stands on the pad leaves it at its occupied size. Change the two values together.
    tweens.sequence()
        .append(engine::tweenScale(tweens, border->transform(), 1.5f, 0.15f))
        .append(engine::tweenScale(tweens, border->transform(), 1.2f, 0.15f));
}

bool IsPlayerCollider(const engine::Collider& collider) {
    if (collider.gameObject().compareTag(kPlayerTag)) return true;
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body != nullptr && body->gameObject().compareTag(kPlayerTag);
}

// Drops colliders that were destroyed or no longer have a physics id. No exit is awaited for
// these, so without this step they would keep the pad occupied.
void PadPresence::ForgetGone() {
    std::erase_if(colliders_, [](const engine::Handle<engine::Collider>& h) {
        const engine::Collider* c = h.get();
        return c == nullptr || !c->physicsId();
    });
}

bool PadPresence::Any() const {
    return std::any_of(colliders_.begin(), colliders_.end(), [](const engine::Handle<engine::Collider>& h) {
        const engine::Collider* c = h.get();
        return c != nullptr && c->physicsId();
    });
}

bool PadPresence::Enter(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return false;
    // Stale entries go before the emptiness test. If the hero died on the pad, the old collider
    // would otherwise make the next arrival look like a second one, and OnPlayerEnter would not
    // run.
    ForgetGone();
    const bool first = colliders_.empty();
    if (std::none_of(colliders_.begin(), colliders_.end(),
                     [&other](const engine::Handle<engine::Collider>& h) { return h.get() == &other; }))
        colliders_.emplace_back(&other);
    return first;
}

// With two hero colliders on the pad, the first exit returns false and the second true. A collider
// that was not listed returns false, so a stray exit cannot report the hero leaving twice. Stale
// entries are cleared after the erase, so if the other collider has already gone, this exit counts
// as the last.
bool PadPresence::Exit(engine::Collider& other) {
    const auto it = std::find_if(colliders_.begin(), colliders_.end(),
                                 [&other](const engine::Handle<engine::Collider>& h) { return h.get() == &other; });
    if (it == colliders_.end()) return false;
    colliders_.erase(it);
    ForgetGone();
    return colliders_.empty();
}

bool BuildingArea::IsPlayerOnPad() const { return presence_.Any(); }

void BuildingArea::onTriggerEnter(engine::Collider& other) {
    if (presence_.Enter(other)) OnPlayerEnter();
}

void BuildingArea::onTriggerExit(engine::Collider& other) {
    if (presence_.Exit(other)) OnPlayerExit();
}

void BuildingArea::OnPlayerEnter() {
    if (engine::GameObject* border = areaBorder.get())
        engine::tweenScale(engine::TweenSystem::of(engine()), border->transform(), 1.2f, 0.3f);
}

void BuildingArea::OnPlayerExit() {
    if (engine::GameObject* border = areaBorder.get())
        engine::tweenScale(engine::TweenSystem::of(engine()), border->transform(), 1.0f, 0.3f);
}

void BuildingArea::setBorderActive(bool active) {
    if (engine::GameObject* border = areaBorder.get()) border->setActive(active);
}

void BuildingArea::TurnAreaOn() {
    switchedOn = true;
    setBorderActive(true);
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // Ends tweens still running on the pad, such as a shrink from TurnAreaOff, which would compete
    // with this one for the scale.
    tweens.killTarget(gameObject().id());
    engine::tweenScale(tweens, transform(), prevScale, kTurnSeconds).setEase(engine::Ease::OutBounce);
}

void BuildingArea::TurnAreaOff() {
    switchedOn = false;
    // The hero stops paying into a pad that goes away.
    if (PlayerLink* hero = engine::findLink<PlayerLink>()) hero->OnPadTurnedOff(gameObject());
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.killTarget(gameObject().id());
    // The border and the pad stay active until the shrink is over, so the pad is seen going away.
    // IsSwitchedOn already answers false from the start of the shrink.
    engine::tweenScale(tweens, transform(), 0.0f, kTurnSeconds)
        .setEase(engine::Ease::InBack)
        .onComplete([pad = engine::ObjectHandle(gameObject()), border = areaBorder] {
            if (engine::GameObject* b = border.get()) b->setActive(false);
            if (engine::GameObject* o = pad.get()) o->setActive(false);
        });
}

// Matches the pad to its building's state. OPEN removes unlock and attack pads and shows the rest;
// LOCKED shows unlock and toxic pads, leaves attack pads untouched and removes the others;
// DEPENDENT_LOCKED hides the pad at once, without a shrink.
void BuildingArea::UpdateState(BUILDING_UNLOCK_STATE state) {
    const bool unlockOrAttack =
        areaType == BUILDING_AREA_TYPE::UNLOCK_AREA || areaType == BUILDING_AREA_TYPE::ATTACK_AREA;
    switch (state) {
    case BUILDING_UNLOCK_STATE::OPEN:
        if (unlockOrAttack) {
            TurnAreaOff();
            return;
        }
        switchedOn = true;
        gameObject().setActive(true);
        setBorderActive(true);
        // Only a pad shrunk fully to 0 is grown back. One already at its size is left alone, so
        // repeating the OPEN state does not replay the bounce.
        if (transform().localScale() == glm::vec3(0.0f)) {
            engine::tweenScale(engine::TweenSystem::of(engine()), transform(), prevScale, kTurnSeconds)
                .setEase(engine::Ease::OutBounce);
        }
        return;
    case BUILDING_UNLOCK_STATE::LOCKED:
        if (areaType == BUILDING_AREA_TYPE::UNLOCK_AREA || areaType == BUILDING_AREA_TYPE::TOXIC_AREA) {
            switchedOn = true;
            gameObject().setActive(true);
            setBorderActive(true);
        } else if (areaType != BUILDING_AREA_TYPE::ATTACK_AREA) {
            TurnAreaOff();
        }
        return;
    case BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED:
        switchedOn = false;
        gameObject().setActive(false);
        setBorderActive(false);
        return;
    }
}
