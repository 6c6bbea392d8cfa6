/*
 * Runs a menu tutorial step as a chain of phases whose content the derived class supplies through
 * virtual methods. OnTutorialStart shows phase 0, an event passed to PhaseEventArrived ends the
 * phase, EndPhase queues the next one after a delay, and after the last one Finish hides
 * everything and reports to the tutorial manager. showing_ and phase_ decide which events and
 * delayed calls still count, and pending_ holds the one queued phase. A phase whose goal is
 * already met ends through the same EndPhase as one ended by an event.
 */
#include "game/tutorials/menu_tutorial_step.h"

#include "engine/engine.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/links/game_manager_link.h"
#include "game/tutorials/tutorial_manager.h"

namespace {

engine::TweenManager& tweensOf(engine::Engine& e) { return engine::TweenSystem::of(e); }

}  // namespace

bool MenuTutorialStep::Guard() const {
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager == nullptr || manager->IsMainMenuTutorialFinished()) return false;
    IGameManager* gm = GameManagerLink::Get();
    // Without a game manager the player counts as being in world 1.
    const std::int32_t world = gm ? gm->GetPlayerData().currentWorldId : 1;
    if (world != worldIdForTut) return false;
    if (TutorialManager::IsTutorialFinishedCurrentWorld(worldIdForTut, id)) return false;
    return manager->CurrentMainMenuTutorialId() == id;
}

TutorialPointer* MenuTutorialStep::ShownHand() const {
    if (!showing_) return nullptr;
    const MenuTutorialPhase p = Phase(phase_);
    const engine::GameObject* panel = p.panel.get();
    // During the delay between two phases phase_ already names the next one, but its panel is
    // still off, so no hand is given.
    return panel && panel->activeInHierarchy() ? p.hand.get() : nullptr;
}

void MenuTutorialStep::OnTutorialStart() {
    if (showing_ || !Guard()) return;
    TutorialManager::GetInstance()->SetMainMenuTutorialRunning(true);
    showing_ = true;
    phase_ = 0;
    if (engine::GameObject* c = canvas.get()) c->setActive(true);
    if (engine::Image* dim = darkBg.get()) {
        dim->gameObject().setActive(true);
        dim->setAlpha(0.0f);
    }
    for (int k = 0; k < PhaseCount(); ++k) {
        if (engine::GameObject* panel = Phase(k).panel.get()) panel->setActive(false);
    }
    // Comes before ShowPhase so that a derived class can aim its hand before Follow is called on
    // it.
    OnStarting();
    ShowPhase(0, StartTiming());
}

void MenuTutorialStep::ShowPhase(int k, const MenuPhaseTiming& timing) {
    if (!showing_) return;
    phase_ = k;
    // Asked at each phase, not only the first, so a goal reached midway ends the step without the
    // remaining phases.
    if (StepAlreadyDone()) {
        Finish();
        return;
    }
    // Going through EndPhase gives a skipped phase its OnPhaseEnded call and the usual delay too.
    if (PhaseAlreadyDone(k)) {
        EndPhase(k);
        return;
    }
    const MenuTutorialPhase p = Phase(k);
    if (engine::GameObject* panel = p.panel.get()) panel->setActive(true);
    if (TutorialPointer* hand = p.hand.get()) hand->Follow();
    Dim(timing.dimAlpha, timing.dimSeconds);
    PlayHint(p);
}

void MenuTutorialStep::PhaseEventArrived(int phase) {
    if (!showing_ || phase != phase_ || !Guard()) return;
    EndPhase(phase);
}

void MenuTutorialStep::EndPhase(int k) {
    const MenuTutorialPhase p = Phase(k);
    StopHint(p);
    Dim(0.0f, 0.0f);
    if (engine::GameObject* panel = p.panel.get()) panel->setActive(false);
    OnPhaseEnded(k);
    if (k + 1 >= PhaseCount()) {
        Finish();
        return;
    }
    // The next phase takes events from now on; its panel follows after the
    // delay (a quick player may already have done it by then).
    phase_ = k + 1;
    const MenuPhaseTiming timing = NextTiming(k);
    // An event can end a phase that is still waiting to appear; its queued ShowPhase must go
    // before the following one is queued.
    cancelInvoke(pending_);
    pending_ = after(timing.delay, [this, next = k + 1, timing] {
        if (showing_ && phase_ == next) ShowPhase(next, timing);
    }, engine::TimeKind::Real);
}

void MenuTutorialStep::Finish() {
    // Clears showing_, so an OnTutorialEnd call caused by the end below does not hide everything a
    // second time.
    HideAll();
    OnFinishing();
    const float delay = EndDelay();
    const std::int32_t world = worldIdForTut;
    const std::int32_t step = id;
    gameObject().setActive(false);
    // The world key first: the end may start the next step at once, and a
    // restart from here must not show this one again.
    TutorialManager::EndWorldWiseTutorial(world, step);
    if (TutorialManager* manager = TutorialManager::GetInstance()) manager->EndMainMenuTutorial(step, delay > 0.0f, delay);
}

void MenuTutorialStep::OnTutorialEnd() {
    if (showing_) HideAll();
}

void MenuTutorialStep::HideAll() {
    cancelInvoke(pending_);
    for (int k = 0; k < PhaseCount(); ++k) {
        const MenuTutorialPhase p = Phase(k);
        StopHint(p);
        if (engine::GameObject* panel = p.panel.get()) panel->setActive(false);
    }
    Dim(0.0f, 0.0f);
    if (HidesCanvasAtEnd()) {
        if (engine::GameObject* c = canvas.get()) c->setActive(false);
    } else if (engine::Image* dim = darkBg.get()) {
        dim->gameObject().setActive(false);
    }
    showing_ = false;
    if (TutorialManager* manager = TutorialManager::GetInstance()) manager->SetMainMenuTutorialRunning(false);
}

// The queued lambda holds a bare this, so it must not outlive the component.
void MenuTutorialStep::onDestroy() { cancelInvoke(pending_); }

void MenuTutorialStep::Dim(float alpha, float seconds) {
    engine::Image* dim = darkBg.get();
    if (dim == nullptr) return;
    engine::TweenManager& tweens = tweensOf(engine());
    // A fade still running would keep writing its own alpha over the new one.
    tweens.kill(dimTween_);
    dimTween_ = {};
    if (seconds <= 0.0f) {
        dim->setAlpha(alpha);
        return;
    }
    dimTween_ = engine::fadeGraphic(tweens, *dim, alpha, seconds);
}

// Wait 0.5 s, fade the hand in over 0.5 s and light the ring, hold 2 s,
// fade it out over 0.5 s and put the ring out, wait 1.5 s; again, in real
// time, until stopped by its name.
void MenuTutorialStep::PlayHint(const MenuTutorialPhase& p) {
    TutorialPointer* hand = p.hand.get();
    if (hand == nullptr) return;
    engine::Image* sprite = hand->gameObject().getComponent<engine::Image>();
    if (sprite == nullptr) return;
    engine::TweenManager& tweens = tweensOf(engine());
    tweens.killById(p.hintName);
    sprite->setAlpha(0.0f);
    engine::Handle<engine::Image> ring = hand->ring;
    if (engine::Image* r = ring.get()) r->setAlpha(0.0f);
    // These 0.25 s ring fades are started from callbacks and are not part of the sequence, so
    // killing the sequence by name does not stop them; StopHint kills them by target.
    auto lightRing = [ring, &tweens](float alpha) {
        if (engine::Image* r = ring.get()) engine::fadeGraphic(tweens, *r, alpha, 0.25f);
    };
    // One round lasts 0.5 + 0.5 + 2 + 0.5 + 1.5 = 5 s; the ring fades run alongside and add
    // nothing to it.
    tweens.sequence()
        .appendInterval(0.5f)
        .append(engine::fadeGraphic(tweens, *sprite, 1.0f, 0.5f))
        .appendCallback([lightRing] { lightRing(1.0f); })
        .appendInterval(2.0f)
        .append(engine::fadeGraphic(tweens, *sprite, 0.0f, 0.5f))
        .appendCallback([lightRing] { lightRing(0.0f); })
        .appendInterval(1.5f)
        .setLoops(engine::kEndlessLoops)
        .setUnscaled()
        .setId(std::string(p.hintName))
        .setTarget(hand->gameObject().id());
}

void MenuTutorialStep::StopHint(const MenuTutorialPhase& p) {
    engine::TweenManager& tweens = tweensOf(engine());
    // The tweens are killed before the alphas are set to 0, or a running fade could light the hand
    // or the ring again.
    tweens.killById(p.hintName);
    if (TutorialPointer* hand = p.hand.get()) {
        if (engine::Image* sprite = hand->gameObject().getComponent<engine::Image>()) sprite->setAlpha(0.0f);
        if (engine::Image* r = hand->ring.get()) {
            tweens.killTarget(r->gameObject().id());
            r->setAlpha(0.0f);
        }
    }
}
