/*
 * Holds a box as centre and full size and converts to and from its low and high corners, the form
 * used to test points and merge boxes.
 */
#pragma once
// An axis-aligned box in world space (renderer and sprite bounds).
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }
    bool contains(const glm::vec3& p) const {
        const glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    // The box around the eight corners of a local box (-0.5..0.5) carried by `m`.
    static Bounds ofUnitBox(const glm::mat4& m) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        // The low three bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
            const glm::vec3 p(m * corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return fromMinMax(lo, hi);
    }
    void encapsulate(const Bounds& other) {
        // A zero-sized box at the origin counts as empty, so a union started from a default Bounds
        // is not stretched to the origin.
        if (size == glm::vec3(0.0f) && center == glm::vec3(0.0f)) {
            *this = other;
            return;
        }
        *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
};

}  // namespace engine
