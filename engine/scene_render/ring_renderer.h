#pragma once
// A flat ring lying on its object's XZ plane, drawn in the world: a track
// all round and a part that fills clockwise (seen from above) from the
// object's forward side. A pad's wait ring is one; game code only writes
// `fillAmount`.
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

class RingRenderer : public GatheredComponent<RingRenderer> {
public:
    RingRenderer() = default;
    // The renderer's slot stays the original's; the fields come from the
    // declared list.
    RingRenderer(const RingRenderer& other) : GatheredComponent<RingRenderer>(other) {}

    float radius = 1.0f;      // outer edge, before the object's scale
    float width = 0.15f;      // of the band, inwards from the edge
    float fillAmount = 0.0f;  // 0..1
    glm::vec4 color{1.0f};
    glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.35f};

    // Authored: radius, width, fillAmount, color, backColor. A template, so
    // the game's own rings (a pad's wait ring) declare the same fields.
    template <class T> static void describeFields(ComponentFields<T>& f) {
        f.field("radius", &RingRenderer::radius)
            .field("width", &RingRenderer::width)
            .field("fillAmount", &RingRenderer::fillAmount)
            .colour("color", &RingRenderer::color)
            .colour("backColor", &RingRenderer::backColor);
    }


private:
};

}  // namespace engine
