#pragma once
// A health bar over a unit, a base or the payload that follows what it
// belongs to: it reads the IDamageable up its parent chain (or the one it
// was set up with) each frame and drains towards its share of health
// rather than jumping, shows exactly full at full health, and with every
// other health bar is hidden while a popup is open.
#include <vector>

#include "engine/handle.h"
#include "engine/scene_render/world_health_bar.h"
#include "engine/static_reset.h"

class IDamageable;

class UIHealthBar : public engine::ComponentOf<UIHealthBar, engine::WorldHealthBar> {
public:
    // Authored: the bar's own fields, and how fast it drains (share of the
    // distance to the health share per second, at most all of it a frame).
    float drainRate = 10.0f;
    static void describeFields(engine::ComponentFields<UIHealthBar>& f);

    // The world's health bars as one layer: hidden at once while a popup
    // is open, shown again a moment after the last one closes.
    static inline bool canvasShown = true;

    void awake() override;
    // Follows `followed`'s health (found on it or up its parents) from `offset`
    // above this bar's object, with `icon` at its left end when one is given.
    void SetupUI(engine::GameObject& followed, glm::vec3 offset, engine::Icon icon);
    // Empty and hidden (the followed object died).
    void OnDeath();
    float ShownFill() const { return shownFill_; }

    void advance(float dt, float unscaledDt) override;
    void appendWorldUi(std::vector<engine::WorldUiItem>& out) const override;

private:
    IDamageable* Followed();
    float Target();

    engine::ObjectHandle followed_;
    // The component that carries the followed health, looked up once: the
    // reference says whether the cached interface is still alive.
    engine::ComponentRef healthRef_;
    IDamageable* health_ = nullptr;
    bool lookedUp_ = false;
    float shownFill_ = 1.0f;
    static inline const engine::StaticResetToken reset_ = engine::registerStaticReset([] { canvasShown = true; });
};
