#pragma once
// Popups over the game, as the lower parts see them.
//  - IOverlayUI: anything that covers the HUD while open (every PopupBase,
//    the weapon screen). Open overlays sit on the overlay stack; while it is
//    not empty the world's HUD canvases, the stick and the health bars hide.
//  - OverlayStackLink: the run-long overlay stack (the UI manager provides
//    it). It also owns the pause: an entry opened with pausesGame stops the
//    game clock, and the clock runs again only once no open entry pauses.
class IOverlayUI {
public:
    virtual ~IOverlayUI() = default;
    virtual void OnUIEnabled() = 0;
    virtual void OnUIDisabled() = 0;
};

class OverlayStackLink {
public:
    virtual ~OverlayStackLink() = default;
    // Pushes `item` (an item already on the stack is not pushed again).
    virtual void OnOverlayUiEnabled(IOverlayUI& item, bool pausesGame) = 0;
    // Takes `item` off the stack.
    virtual void OnOverlayUiDisabled(IOverlayUI& item) = 0;
    virtual bool IsOverlayUiActive() const = 0;
};
