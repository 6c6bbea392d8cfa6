#pragma once
// Geometry of canvas space: canvas units with the origin at the canvas's
// bottom-left corner and y pointing up (authored positions such as a toast at
// (0, -450) sliding up to 0 read this way). The screen, in pixels with y
// down, is reached only through the canvas's own mapping.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// p -> offset + scale * p: from a rect transform's own space (origin at its
// pivot) to the space of an ancestor or the canvas.
struct UiMapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 apply(glm::vec2 p) const { return offset + scale * p; }
    glm::vec2 inverse(glm::vec2 p) const {
        return {scale.x != 0.0f ? (p.x - offset.x) / scale.x : 0.0f, scale.y != 0.0f ? (p.y - offset.y) / scale.y : 0.0f};
    }
    UiRect apply(const UiRect& r) const {
        glm::vec2 a = apply(r.min), b = apply(r.max());
        glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);  // a negative scale mirrors
        return {lo, hi - lo};
    }
    // inner first, then this (a parent's mapping composed with its child's local one).
    UiMapping compose(const UiMapping& inner) const { return {offset + scale * inner.offset, scale * inner.scale}; }
};

}  // namespace engine
