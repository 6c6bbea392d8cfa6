#pragma once
// Triangle meshes for the primitive shapes, generated at start-up (no model
// files). Pure CPU code, so it is testable without a GL context.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/shape.h"

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData buildShapeMesh(engine::Shape shape);

}  // namespace platform
