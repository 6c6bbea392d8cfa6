/*
 * Shows short-lived floating texts by keeping them in a pool of limited size and turning the live
 * ones into world UI items. A spawner formats the value and hands it to the pool reached through
 * WorldUiSystem; advance ages the slots, and appendWorldUi works out rise, fade and scale from
 * each slot's age and style, so no other animation state is stored.
 */
#include "engine/scene_render/damage_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene_render/world_ui_system.h"
#include "engine/tween/ease.h"

namespace engine {

std::string formatDamageNumber(float value) {
    char buffer[32];
    const float rounded = std::round(value);
    // Whole values and those of 10 or more show no decimals: 7 gives "7", 7.3 gives "7.3" and 12.6
    // gives "13".
    if (std::abs(value - rounded) < 1e-4f || std::abs(value) >= 10.0f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(rounded));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    }
    return buffer;
}

void DamageNumberPool::spawn(std::string text, glm::vec3 worldPosition, const DamageNumberStyle& style) {
    Slot* slot = nullptr;
    for (Slot& s : slots_) {
        if (!s.live) {
            slot = &s;
            break;
        }
    }
    if (!slot && slots_.size() < capacity_) slot = &slots_.emplace_back();
    if (!slot) {
        // At capacity the lowest serial, which is the oldest number, gives up its slot early.
        slot = &*std::min_element(slots_.begin(), slots_.end(),
                                  [](const Slot& a, const Slot& b) { return a.serial < b.serial; });
    }
    slot->live = true;
    slot->serial = nextSerial_++;
    slot->age = 0.0f;
    slot->text = std::move(text);
    slot->worldPosition = worldPosition;
    slot->style = style;
}

void DamageNumberPool::advance(float dt) {
    for (Slot& s : slots_) {
        if (!s.live) continue;
        s.age += dt;
        if (s.age >= s.style.lifetime) s.live = false;
    }
}

std::size_t DamageNumberPool::liveCount() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
}

WorldUiItem DamageNumberPool::itemAt(const std::string& text, glm::vec3 worldPosition, const DamageNumberStyle& style,
                                     float age) {
    const float life = std::max(style.lifetime, 1e-4f);
    const float t = std::clamp(age / life, 0.0f, 1.0f);
    WorldUiItem item;
    item.kind = WorldUiKind::DamageNumber;
    item.worldPosition = worldPosition + glm::vec3(0.0f, style.riseHeight * evaluateEase(Ease::OutQuad, t), 0.0f);
    item.screenOffset = style.screenOffset;
    item.text = text;
    item.textSize = style.textSize;
    item.color = style.color;
    // The cap at 0.999 keeps the divisor below from reaching zero. With fadeFrom 0.6, t = 0.8
    // halves the style's own alpha.
    const float fadeFrom = std::clamp(style.fadeFrom, 0.0f, 0.999f);
    if (t > fadeFrom) item.color.a *= 1.0f - (t - fadeFrom) / (1.0f - fadeFrom);
    // The pop is timed by age, not by share of the lifetime. From a popScale of 1.5 it eases to 1,
    // standing at 1.125 halfway; a zero duration starts at 1.
    const float pop = style.popDuration > 0.0f ? std::clamp(age / style.popDuration, 0.0f, 1.0f) : 1.0f;
    item.scale = style.popScale + (1.0f - style.popScale) * evaluateEase(Ease::OutQuad, pop);
    return item;
}

void DamageNumberPool::appendWorldUi(std::vector<WorldUiItem>& out) const {
    // Oldest first, so a fresh hit draws over the fading ones at the same depth.
    std::vector<const Slot*> live;
    for (const Slot& s : slots_) {
        if (s.live) live.push_back(&s);
    }
    // Reused slots leave the vector out of age order, so the serial decides.
    std::sort(live.begin(), live.end(), [](const Slot* a, const Slot* b) { return a->serial < b->serial; });
    for (const Slot* s : live) out.push_back(itemAt(s->text, s->worldPosition, s->style, s->age));
}

void DamageNumberSpawner::spawn(float value, glm::vec3 worldPosition) { spawn(value, worldPosition, style.color); }

void DamageNumberSpawner::spawn(float value, glm::vec3 worldPosition, glm::vec4 color) {
    spawnText(formatDamageNumber(value), worldPosition, color);
}

void DamageNumberSpawner::spawnText(std::string text, glm::vec3 worldPosition, glm::vec4 color) {
    // Works on a copy, so a colour given for one hit does not change the spawner's own style.
    DamageNumberStyle look = style;
    look.color = color;
    WorldUiSystem::of(engine()).damageNumbers().spawn(std::move(text), worldPosition, look);
}

}  // namespace engine
