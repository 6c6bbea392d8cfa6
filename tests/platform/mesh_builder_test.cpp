/*
 * Builds the mesh of each engine shape and checks its triangles, unit normals, size and centring,
 * and that the normals of the closed shapes face outwards. The tests work on plain vertex data and
 * need no window.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/mesh_builder.h"

namespace {

TEST(MeshBuilder, EveryShapeIsAWellFormedMeshOfTheDocumentedSize) {
    for (int s = 0; s < engine::kShapeCount; ++s) {
        auto shape = static_cast<engine::Shape>(s);
        platform::MeshData m = platform::buildShapeMesh(shape);
        ASSERT_FALSE(m.vertices.empty()) << s;
        ASSERT_EQ(m.indices.size() % 3, 0u) << s;
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << s;
        // The box starts inside out, so the first vertex replaces both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << s;
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Flat shapes have zero thickness on one axis: Y for the plane, Z for the quad.
        glm::vec3 expected = shape == engine::Shape::Plane ? glm::vec3(10, 0, 10)
                             : shape == engine::Shape::Quad ? glm::vec3(1, 1, 0)
                             : shape == engine::Shape::Capsule ? glm::vec3(0.5f, 1.0f, 0.5f)
                                                             : glm::vec3(1.0f);
        EXPECT_NEAR(glm::length((hi - lo) - expected), 0.0f, 1e-4f) << s;
        EXPECT_NEAR(glm::length(hi + lo), 0.0f, 1e-4f) << "centred: " << s;
    }
}

TEST(MeshBuilder, NormalsPointAwayFromTheCentreOfClosedShapes) {
    for (engine::Shape shape : {engine::Shape::Cube, engine::Shape::Sphere, engine::Shape::Capsule, engine::Shape::Cylinder}) {
        for (const auto& v : platform::buildShapeMesh(shape).vertices) {
            // A cube corner at 0.5 on the face's axis gives 0.5; an inverted normal gives -0.5 and
            // fails.
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << static_cast<int>(shape);
        }
    }
}

}  // namespace
