/*
 * Empties and refills a frame's draw lists, recycling mesh items: clearMeshes() parks them as
 * spares, and addMesh() hands those out in order before it builds new ones.
 */
#include "engine/render/render_frame.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void RenderFrame::clear() {
    clearMeshes();
    lines.clear();
    rings.clear();
    particles.clear();
    worldUi.clear();
    canvas.clear();
    stages.clear();
}

const RenderFrame* RenderFrame::stage(std::uint64_t key) const {
    for (const RenderFrame& s : stages) {
        if (s.stageKey == key) return &s;
    }
    return nullptr;
}

void RenderFrame::clearMeshes() {
    // The swap keeps the finished frame's items and drops older spares, so a second clear with no
    // meshes added leaves none.
    meshes.swap(spareMeshes_);
    meshes.clear();
    nextSpare_ = 0;
}

MeshItem& RenderFrame::addMesh(Shape shape, const glm::mat4& world, const Material& material) {
    if (nextSpare_ >= spareMeshes_.size()) {
        meshes.push_back({shape, world, material});
        return meshes.back();
    }
    MeshItem& item = meshes.emplace_back(std::move(spareMeshes_[nextSpare_++]));
    item.shape = shape;
    item.world = world;
    item.material = material;
    return item;
}

// A point is scaled first, then rolled, pitched, yawed and moved, the same angle order as
// Camera::setEulerDegrees().
glm::mat4 makeTransform(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(eulerDegrees.y), glm::vec3(0.0f, 1.0f, 0.0f));
    m = glm::rotate(m, glm::radians(eulerDegrees.x), glm::vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, glm::radians(eulerDegrees.z), glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, scale);
}

}  // namespace engine
