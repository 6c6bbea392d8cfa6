#pragma once
// The displays the game manager refreshes after a change of coins, tokens or
// experience. The UI manager implements this and registers itself while it
// lives; with none registered (the bootstrap scene, headless runs) the
// refresh is skipped. An implementation refreshes whichever top bar exists
// (main menu or in-game) and does nothing when neither does.
#include "engine/static_handle.h"

class UiRefreshTarget {
public:
    virtual ~UiRefreshTarget() = default;
    virtual void UpdateCoinInUI() = 0;
    virtual void UpdateRadiationTokenInUI() = 0;
    virtual void UpdateXpLevelInUI() = 0;

    // The live UI manager, or empty. Generation-checked: a destroyed UI
    // manager reads as absent without having to unregister.
    static inline engine::StaticHandle<UiRefreshTarget> current;
};
