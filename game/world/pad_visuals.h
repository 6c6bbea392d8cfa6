#pragma once
// The small display parts of a pad: a label in the world (an amount still to
// pay, led by its item's icon) and the wait ring that fills while the hero
// stands on the pad. The renderer draws them; the game only writes.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/palette.h"
#include "engine/scene_render/ring_renderer.h"
#include "engine/scene_render/world_text.h"

class WorldLabel : public engine::ComponentOf<WorldLabel, engine::WorldText> {
public:
    WorldLabel() {
        // Prices read like something painted on the pad: they grow with the view.
        worldHeight = 0.8f;
        offset = {0.0f, 0.3f, 0.0f};
    }
};

class WaitRing : public engine::ComponentOf<WaitRing, engine::RingRenderer> {
public:
    WaitRing() {
        radius = 1.35f;
        width = 0.22f;
        color = engine::palette::kPanelLight;
        backColor = {0.0f, 0.0f, 0.0f, 0.3f};
    }
};

// One frame of a pad's wait: fills the ring and, once the wait has run its
// time, runs the callback (taken out first: it may start another wait on the
// same pad) and returns true so the pad can stop its timer. A pad without a
// ring never finishes its wait.
inline bool AdvancePadWait(WaitRing* ring, float& currentWaitTime, float waitTime, float deltaTime,
                           std::function<void()>& onEnded) {
    if (!ring) return false;
    currentWaitTime += deltaTime;
    ring->fillAmount = waitTime > 0.0f ? std::min(1.0f, currentWaitTime / waitTime) : 1.0f;
    if (currentWaitTime < waitTime) return false;
    std::function<void()> callback = std::move(onEnded);
    onEnded = nullptr;
    if (callback) callback();
    return true;
}
