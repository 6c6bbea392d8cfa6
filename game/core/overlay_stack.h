#pragma once
// The open overlay popups, most recent on top. While any is open the world
// scene hides its overlay canvases (HUD, joystick, health bars) and the
// hero's stick lets go; when the last one closes they come back. Popups of
// every kind register here (the settings, victory, lost, turret, weapon and
// tutorial popups), so the rules hold for all of them:
//  - opening an overlay that is already open does nothing (a double
//    OnLost must not push the lost popup twice);
//  - closing removes the overlay wherever it sits: one closed under another
//    would otherwise stay registered and keep the HUD hidden for the rest
//    of the run;
//  - an overlay destroyed while open (a tutorial message going with its
//    scene) drops out by itself at the next look at the stack;
//  - the stack is emptied whenever a scene is unloaded.
// The stack also owns the clock's holds: an overlay may keep the game clock
// at a scale while open (settings 0, turret offer 0.1 reached over 0.3 s);
// the clock follows the lowest hold still open, and goes back to 1 when the
// last holding overlay closes, never while another still holds it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/static_reset.h"

// Implemented by every overlay popup (a component). OnUIEnabled and
// OnUIDisabled are the popup's own register / unregister steps: they call
// OverlayStack::Open / Close with the popup's options.
class IOverlayUI {
public:
    virtual ~IOverlayUI() = default;
    virtual void OnUIEnabled() = 0;
    virtual void OnUIDisabled() = 0;
    // Escape or the gamepad's back button while this overlay is on top:
    // close and return true, or return false to stay (a screen that must be
    // answered with its own buttons).
    virtual bool OnBackRequested() { return false; }
};

// The scene's overlay canvases (GameSceneUiController.allOverlayCanvas):
// hidden while any overlay is open. Provided through the scene's links.
class OverlayCanvasLink {
public:
    virtual ~OverlayCanvasLink() = default;
    virtual void SetOverlayCanvasVisible(bool visible) = 0;
};

struct OverlayOptions {
    // The clock scale this overlay keeps while it is open (0 pauses);
    // none: it leaves the clock alone while open.
    std::optional<float> holdsClockAt;
    // Reach the hold over this many real seconds instead of at once.
    float clockTweenSeconds = 0.0f;
};

class OverlayStack {
public:
    // Hides the overlay canvases, pushes `item`, applies its clock hold and
    // raises OnPopupEnabled. False (and nothing happens) when it is already
    // open or is not a live component.
    static bool Open(IOverlayUI& item, const OverlayOptions& options = {});
    // Removes `item`. When it was the last: the overlay canvases show again,
    // then OnOverlayUiStactEmpty, then OnPopuDisabled. The clock then goes to
    // the lowest hold still open, or, when none holds, to 1 (at once, or over
    // `releaseSeconds` real seconds). False when it was not open.
    static bool Close(IOverlayUI& item, float releaseSeconds = 0.0f);
    static bool IsOpen(const IOverlayUI& item);
    static bool IsOverlayUiActive();
    static IOverlayUI* Top();
    static std::size_t Count();
    // Object names of the open overlays, bottom to top.
    static std::vector<std::string> Names();
    // Offers the back button to the top overlay; false when none is open or
    // it stays.
    static bool BackPressed();
    // Drops overlays that were destroyed while open (as Close would).
    static void Prune();
    // Forgets every entry without a word to anyone (the scene they belong to
    // is going); a clock they held goes back to 1.
    static void Clear();

    // Raised for every overlay opened.
    static inline engine::Event<> OnPopupEnabled;
    // Raised when the last open overlay closes (after OnOverlayUiStactEmpty).
    static inline engine::Event<> OnPopuDisabled;
    static inline engine::Event<> OnOverlayUiStactEmpty;

private:
    struct Entry {
        engine::Handle<IOverlayUI> item;
        std::optional<float> hold;
    };
    static void afterRemoval(bool wasLast, float releaseSeconds);
    static void watchSceneChanges();
    static std::optional<float> lowestHold();

    static inline std::vector<Entry> entries_;
    static inline std::uint32_t watchedEngine_ = 0;
    static inline const engine::StaticResetToken reset_ = engine::registerStaticReset([] {
        entries_.clear();
        watchedEngine_ = 0;
    });
};
