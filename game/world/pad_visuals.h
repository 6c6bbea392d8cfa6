#pragma once
// The small display parts of a pad: a world-space text label (amounts still
// to pay) and the wait ring that fills while the hero stands on the pad.
// The renderer reads them; the game only writes.
#include <string>

#include "engine/component.h"

class WorldLabel : public engine::ComponentOf<WorldLabel> {
public:
    std::string text;
    void SetText(std::string value) { text = std::move(value); }
};

class WaitRing : public engine::ComponentOf<WaitRing> {
public:
    float fillAmount = 0.0f;  // 0..1
};
