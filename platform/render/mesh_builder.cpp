/*
 * Builds the primitive shapes as triangle lists on the CPU, each centred on the origin. Flat faces
 * come from addQuad and round sides from revolve, which joins rings of vertices into bands;
 * addDisc closes the open ends. buildShapeMesh picks the recipe for a shape. The helpers that
 * append take their base index from the vertices already in the mesh, so one mesh can be put
 * together from several pieces.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <numbers>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Read before the push, so the indices point at this quad's own corners. The corners must go
    // round the edge, as both triangles share the diagonal from a to c.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData cube() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            // The next two axes in cyclic order span the face: for axis 1 (y), u lies along z and
            // v along x. Faces share no vertices, so each keeps a flat normal; that makes 24
            // vertices and 36 indices.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            glm::vec3 c = n * h;
            addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

// A surface of revolution about +Y from a profile of (radius, height, normal) rings.
struct Ring {
    float radius, y;
    glm::vec2 normal;  // (outward, up)
};

MeshData revolve(const std::vector<Ring>& rings, int segments) {
    MeshData m;
    for (const Ring& r : rings) {
        // The first column is repeated at the full turn, so s + 1 needs no wrap-around below: 24
        // segments give 25 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            glm::vec3 n = glm::normalize(dir * r.normal.x + glm::vec3(0.0f, r.normal.y, 0.0f));
            m.vertices.push_back({dir * r.radius + glm::vec3(0.0f, r.y, 0.0f), n});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring + 1 < rings.size(); ++ring) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 24 segments, ring 1 and s 0 give a 25, b 26, c 50 and d 51: two neighbours on
            // one ring and the pair beside them on the next.
            std::uint32_t a = ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
            for (std::uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
        }
    }
    return m;
}

void addDisc(MeshData& m, float y, float radius, float normalY, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, normalY, 0.0f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, {0.0f, normalY, 0.0f}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        for (std::uint32_t i : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(i);
    }
}

MeshData sphereLike(float cylinderHalf, float radius, int segments, int halfRings) {
    // A capsule is a sphere split at the equator with a cylinder in between.
    std::vector<Ring> rings;
    // Lower half, from the pole up to the equator. The upper loop starts with an equator ring of
    // its own, so the band between the two is the cylinder, or has no area when cylinderHalf is 0.
    for (int i = 0; i <= halfRings; ++i) {
        float t = -kPi / 2.0f + kPi / 2.0f * static_cast<float>(i) / static_cast<float>(halfRings);
        rings.push_back({std::cos(t) * radius, std::sin(t) * radius - cylinderHalf, {std::cos(t), std::sin(t)}});
    }
    for (int i = 0; i <= halfRings; ++i) {
        float t = kPi / 2.0f * static_cast<float>(i) / static_cast<float>(halfRings);
        rings.push_back({std::cos(t) * radius, std::sin(t) * radius + cylinderHalf, {std::cos(t), std::sin(t)}});
    }
    return revolve(rings, segments);
}

}  // namespace

MeshData buildShapeMesh(engine::Shape shape) {
    constexpr int kSegments = 24;
    switch (shape) {
        case engine::Shape::Cube: return cube();
        case engine::Shape::Sphere: return sphereLike(0.0f, 0.5f, kSegments, 8);
        case engine::Shape::Capsule: return sphereLike(0.25f, 0.25f, kSegments, 6);
        case engine::Shape::Cylinder: {
            MeshData m = revolve({{0.5f, -0.5f, {1.0f, 0.0f}}, {0.5f, 0.5f, {1.0f, 0.0f}}}, kSegments);
            addDisc(m, 0.5f, 0.5f, 1.0f, kSegments);
            addDisc(m, -0.5f, 0.5f, -1.0f, kSegments);
            return m;
        }
        case engine::Shape::Cone: {
            // The side moves in by 0.5 while it rises by 1, so it runs along (-0.5, 1), and (1,
            // 0.5) is square to it: -0.5 + 0.5 = 0.
            glm::vec2 slope = glm::normalize(glm::vec2(1.0f, 0.5f));
            MeshData m = revolve({{0.5f, -0.5f, slope}, {0.0f, 0.5f, slope}}, kSegments);
            addDisc(m, -0.5f, 0.5f, -1.0f, kSegments);
            return m;
        }
        case engine::Shape::Plane: {
            MeshData m;
            addQuad(m, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
            return m;
        }
        case engine::Shape::Quad: {
            MeshData m;
            addQuad(m, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
            return m;
        }
    }
    return cube();
}

}  // namespace platform
