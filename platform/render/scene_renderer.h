#pragma once
// The world passes of a frame: ground, lit meshes (opaque batched by shape and
// drawn instanced, transparent ones sorted back to front), then flat rings,
// lines and particles as quads built on the CPU.
#include <GL/glcorearb.h>

#include <array>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "platform/render/shader.h"

namespace platform {

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // a = dissolve amount
    glm::vec4 params;    // x = fresnel power
};

struct BillboardVertex {
    glm::vec3 position;
    glm::vec2 corner;  // -1..1 across; along a dashed line, x counts dash periods
    glm::vec4 color;
    float soft;        // 0 solid ribbon, 1 round particle, 2 dashed ribbon
};

struct SceneStats {
    int drawCalls = 0;  // every draw of the world passes
    int meshDrawCalls = 0;
    int meshesDrawn = 0;
    int billboardQuads = 0;
};

// How an item lies: flat ones (much wider than high) are floors, discs and
// puddles, which cast no contact shadow and are drawn after standing items.
struct FlatExtent {
    bool flat = false;
    float top = 0.0f, bottom = 0.0f;  // world heights of its bounding box
};
FlatExtent flatExtent(const engine::MeshItem& item);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(bool gles, std::string* error);
    // `camera` replaces frame.camera (the renderer fits its viewport to the framebuffer).
    void draw(const engine::RenderFrame& frame, const engine::Camera& camera);
    const SceneStats& stats() const { return stats_; }
    // Bytes of vertex, index and instance buffers it holds on the GPU side.
    std::size_t gpuBytes() const { return staticBytes_ + instanceCapacity_ + billboardCapacity_; }

private:
    struct ShapeMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // The mesh shader in three builds, so plain items never pay for the
    // branches of the rare ones.
    enum class Variant : std::uint8_t { Plain, Fresnel, Dissolve };
    struct Batch {
        engine::Shape shape;
        std::size_t first, count;
        bool transparent;
        Variant variant;
    };
    void setLighting(const ShaderProgram& program, const engine::RenderFrame& frame) const;
    const engine::Camera* camera_ = nullptr;  // valid during draw() only
    void drawGround(const engine::RenderFrame& frame);
    // Builds the instance list and batches; then each pass draws its own batches.
    void prepareMeshes(const engine::RenderFrame& frame);
    void drawMeshBatches(const engine::RenderFrame& frame, bool transparent);
    void drawBillboards(const engine::RenderFrame& frame);
    void appendRings(const engine::RenderFrame& frame);
    void drawContactShadows(const engine::RenderFrame& frame);
    void bindInstanceAttributes(std::size_t firstInstance) const;

    ShaderProgram meshProgram_, fresnelProgram_, dissolveProgram_, groundProgram_, billboardProgram_;
    std::array<ShapeMesh, engine::kShapeCount> shapes_{};
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint groundVao_ = 0, groundVbo_ = 0;
    GLuint billboardVao_ = 0, billboardVbo_ = 0;
    std::size_t billboardCapacity_ = 0;
    std::size_t staticBytes_ = 0;
    // Kept between frames so a warm frame allocates nothing.
    std::vector<MeshInstance> instances_;
    std::vector<Batch> batches_;
    std::vector<BillboardVertex> billboards_;
    std::vector<std::size_t> opaqueOrder_, transparentOrder_, blendedOrder_, additiveOrder_;
    struct SortKey {
        float depth = 0.0f;  // along the view direction
        float top = 0.0f;
        Variant variant = Variant::Plain;
        bool flat = false;
    };
    std::vector<SortKey> keys_;
    SceneStats stats_;
};

}  // namespace platform
