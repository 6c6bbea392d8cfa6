#pragma once
// The family of main-menu tutorial steps: a dimmed screen and a pulsing
// hand that lead the player through a few phases (open a section of the
// bottom bar, then press a button in it), each phase ending on one of the
// menu's events. The steps differ only in their events, phases and timings.
//
// Rules kept here, so that no saved state can hold the menu:
//  - a phase whose goal is already met when it begins (the weapon already
//    equipped, the view already open) is passed at once, and a step whose
//    goal is already met (the skill cell already bought, the hero or the
//    weapon at the maximum level, so the button it would point at is
//    hidden) finishes as if the player had done it;
//  - nothing of a step's progress inside its phases is stored: after a
//    restart the step begins again from its first phase, and the phases
//    already done are passed by the rule above;
//  - an event for another phase, or one arriving while the step is not on
//    screen, is ignored.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/delayed_calls.h"
#include "engine/handle.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"
#include "game/tutorials/tutorial.h"
#include "game/tutorials/tutorial_pointer.h"

// What a phase shows while it waits for its event.
struct MenuTutorialPhase {
    engine::ObjectHandle panel;  // the message and the hand
    engine::Handle<TutorialPointer> hand;
    const char* hintName = "";   // the looping hint's name, to stop it by
};

// How the next phase comes in after one ends (real seconds).
struct MenuPhaseTiming {
    float delay = 0.25f;
    float dimAlpha = 0.75f;
    float dimSeconds = 0.15f;
};

class MenuTutorialStep : public Tutorial {
public:
    // Authored.
    std::int32_t worldIdForTut = 1;
    engine::ObjectHandle canvas;
    engine::Handle<engine::Image> darkBg;

    template <class T> static void describeMenuStepFields(engine::ComponentFields<T>& f) {
        Tutorial::describeTutorialFields(f);
        f.field("worldIdForTut", &T::worldIdForTut).field("canvas", &T::canvas).field("darkBg", &T::darkBg);
    }

    void OnTutorialStart() override;
    // The manager ends the step: whatever is still shown goes.
    void OnTutorialEnd() override;
    void onDestroy() override;

    // Nothing shows unless the sequence runs, the player is in this step's
    // world, the step was not done in that world and it is the current step.
    bool Guard() const;
    bool IsShowing() const { return showing_; }
    // The phase waiting for its event (0-based), -1 when not showing.
    int CurrentPhase() const { return showing_ ? phase_ : -1; }
    // The hand of the phase on screen (nullptr between phases).
    TutorialPointer* ShownHand() const;
    // Seconds between the last phase's event and the manager's end.
    virtual float EndDelay() const = 0;

protected:
    virtual int PhaseCount() const = 0;
    virtual MenuTutorialPhase Phase(int k) const = 0;
    // The first phase's dim.
    virtual MenuPhaseTiming StartTiming() const { return {0.0f, 0.75f, 0.15f}; }
    // How phase k + 1 comes in once phase k ends.
    virtual MenuPhaseTiming NextTiming(int endedPhase) const = 0;
    virtual bool PhaseAlreadyDone(int) const { return false; }
    virtual bool StepAlreadyDone() const { return false; }
    virtual void OnStarting() {}
    virtual void OnPhaseEnded(int) {}
    virtual void OnFinishing() {}
    // WorldStartTut hides only the dim at the end (the scene changes anyway).
    virtual bool HidesCanvasAtEnd() const { return true; }

    // Event handlers call this with the phase their event ends.
    void PhaseEventArrived(int phase);

private:
    void ShowPhase(int k, const MenuPhaseTiming& timing);
    void EndPhase(int k);
    void Finish();
    void HideAll();
    void Dim(float alpha, float seconds);
    void PlayHint(const MenuTutorialPhase& p);
    void StopHint(const MenuTutorialPhase& p);

    bool showing_ = false;
    int phase_ = 0;
    engine::TweenHandle dimTween_;
    engine::DelayedCallHandle pending_;
};
