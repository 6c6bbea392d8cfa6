/*
 * Finds the health a bar measures, caches it, and moves the drawn fill towards it. awake() and
 * SetupUI() clear the cache, Followed() fills it at the next need, and advance() writes the eased
 * share into the base bar's fill, which the base class draws.
 */
#include "game/combat/ui_health_bar.h"

#include <algorithm>

#include "engine/game_object.h"
#include "game/core/damageable.h"

void UIHealthBar::describeFields(engine::ComponentFields<UIHealthBar>& f) {
    engine::WorldHealthBar::describeFields(f);
    f.field("drainRate", &UIHealthBar::drainRate);
}

void UIHealthBar::awake() {
    // A copy (a pooled unit's bar) looks its own health up again.
    lookedUp_ = false;
    health_ = nullptr;
    shownFill_ = std::clamp(fill, 0.0f, 1.0f);
}

void UIHealthBar::SetupUI(engine::GameObject& followed, glm::vec3 barOffset, engine::Icon barIcon) {
    if (barIcon != engine::Icon::None) icon = barIcon;
    followed_ = followed;
    lookedUp_ = false;
    offset = barOffset;
    // Jumps straight to the new share, with no drain from the former one.
    shownFill_ = Target();
}

void UIHealthBar::OnDeath() {
    fill = 0.0f;
    shownFill_ = 0.0f;
    shown = false;
}

IDamageable* UIHealthBar::Followed() {
    // The raw pointer is handed out only while the component reference is alive; a failed lookup
    // is remembered too and not repeated.
    if (lookedUp_) return healthRef_.get() ? health_ : nullptr;
    lookedUp_ = true;
    // The bar sits on (or under) what it measures unless set up otherwise.
    const engine::GameObject* from = followed_.get();
    if (!from) from = &gameObject();
    health_ = from->getComponentInParent<IDamageable>(true);
    healthRef_ = engine::ComponentRef(dynamic_cast<const engine::Component*>(health_));
    return health_;
}

float UIHealthBar::Target() {
    const IDamageable* health = Followed();
    if (!health) return std::clamp(fill, 0.0f, 1.0f);  // its owner writes the share
    const float max = health->MaxHealth();
    return max > 0.0f ? std::clamp(health->CurrentHealth() / max, 0.0f, 1.0f) : 0.0f;
}

void UIHealthBar::advance(float dt, float) {
    const float target = Target();
    // A fill of 1.0 with a target of 0.5, a rate of 10 and a dt of 0.02 closes 0.2 of the gap, to
    // 0.9.
    if (target >= 1.0f) shownFill_ = 1.0f;
    else shownFill_ += (target - shownFill_) * std::clamp(drainRate * dt, 0.0f, 1.0f);
    fill = shownFill_;
}

void UIHealthBar::appendWorldUi(std::vector<engine::WorldUiItem>& out) const {
    if (!canvasShown) return;
    engine::WorldHealthBar::appendWorldUi(out);
}
