/*
 * Draws one RenderFrame's 3D content into whatever framebuffer the caller has bound and cleared.
 * init() builds the shader programs and one static mesh per shape; draw() then sorts the mesh
 * items into batches, uploads all their instances at once and runs the passes: opaque meshes,
 * ground, contact shadows, transparent meshes, billboards. The passes share camera_, which is set
 * only while draw() runs, and stats_, which restarts on each call. Shadows and billboards also
 * share one vertex list and buffer, so each uploads and draws before the other refills it.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>

#include "platform/gl/gl_api.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/scene_shaders.h"

namespace platform {

using gl::api;

namespace {

constexpr GLuint kInstanceAttribute = 2;  // model takes 2..5, colour 6, emission 7, params 8

template <class T>
void upload(GLuint vbo, std::size_t& capacity, const std::vector<T>& data) {
    api.BindBuffer(GL_ARRAY_BUFFER, vbo);
    std::size_t bytes = data.size() * sizeof(T);
    if (bytes > capacity) {
        // Growing at least to double keeps reallocations rare as scenes get larger: from 1000
        // bytes, a need of 1200 allocates 2000, and a need of 5000 allocates 5000. The new storage
        // starts without the old contents, which is fine because the whole vector is written right
        // after. The capacity belongs to this one buffer and must be passed with it each time.
        capacity = std::max(bytes, capacity * 2);
        api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) api.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
const void* offsetPointer(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// Half the extent of each primitive along its local axes (they are built
// unit-sized, the plane ten units across).
glm::vec3 localHalfExtent(engine::Shape shape) {
    switch (shape) {
        case engine::Shape::Plane: return {5.0f, 0.0f, 5.0f};
        case engine::Shape::Quad: return {0.5f, 0.5f, 0.0f};
        // The capsule is only 0.25 wide to each side, so for it this box is looser than the mesh.
        default: return glm::vec3(0.5f);
    }
}

}  // namespace

FlatExtent flatExtent(const engine::MeshItem& item) {
    const glm::vec3 half = localHalfExtent(item.shape);
    glm::vec3 world(0.0f);  // half extent of the world-space box around it
    for (int axis = 0; axis < 3; ++axis) {
        // Each local axis adds its absolute reach to the world box, so rotated and mirrored items
        // are covered too. A cube scaled to 10 by 0.2 by 10 gives half extents (5, 0.1, 5); 0.1 is
        // below 0.25 * 5, so it counts as flat. An unscaled cube has 0.5 against 0.125 and does
        // not.
        world += glm::abs(glm::vec3(item.world[axis])) * half[axis];
    }
    const float centreY = item.world[3].y;
    // Much wider than high: lies on the ground rather than standing on it.
    return {world.y < 0.25f * std::max(world.x, world.z), centreY + world.y, centreY - world.y};
}

namespace {

}  // namespace

SceneRenderer::~SceneRenderer() {
    // The entry points are null when no GL context was ever loaded, and then there is nothing to
    // delete. Otherwise the context must still be current here. Names still at 0, as after a
    // failed init(), are ignored by GL.
    if (api.DeleteBuffers == nullptr) return;
    for (ShapeMesh& m : shapes_) {
        api.DeleteBuffers(1, &m.vbo);
        api.DeleteBuffers(1, &m.ibo);
        api.DeleteVertexArrays(1, &m.vao);
    }
    api.DeleteBuffers(1, &instanceVbo_);
    api.DeleteBuffers(1, &groundVbo_);
    api.DeleteVertexArrays(1, &groundVao_);
    api.DeleteBuffers(1, &billboardVbo_);
    api.DeleteVertexArrays(1, &billboardVao_);
}

bool SceneRenderer::init(bool gles, std::string* error) {
    const std::string lighting = scene_shaders::kLighting;
    // The three mesh programs use the same attribute locations, so one vertex array per shape
    // serves them all. The dissolve variant also turns on the fresnel code, because an item may
    // have both effects and is drawn by one program only. A failed build returns before any buffer
    // is made.
    if (!meshProgram_.build(gles, scene_shaders::kMeshVertex, lighting + scene_shaders::kMeshFragment,
                            {{0, "aPosition"}, {1, "aNormal"}, {2, "iModel0"}, {3, "iModel1"}, {4, "iModel2"},
                             {5, "iModel3"}, {6, "iColor"}, {7, "iEmission"}, {8, "iParams"}},
                            error) ||
        !dissolveProgram_.build(gles, scene_shaders::kMeshVertex, lighting + scene_shaders::kMeshFragment,
                                {{0, "aPosition"}, {1, "aNormal"}, {2, "iModel0"}, {3, "iModel1"}, {4, "iModel2"},
                                 {5, "iModel3"}, {6, "iColor"}, {7, "iEmission"}, {8, "iParams"}},
                                error, "#define USE_DISSOLVE 1\n#define USE_FRESNEL 1\n") ||
        !fresnelProgram_.build(gles, scene_shaders::kMeshVertex, lighting + scene_shaders::kMeshFragment,
                               {{0, "aPosition"}, {1, "aNormal"}, {2, "iModel0"}, {3, "iModel1"}, {4, "iModel2"},
                                {5, "iModel3"}, {6, "iColor"}, {7, "iEmission"}, {8, "iParams"}},
                               error, "#define USE_FRESNEL 1\n") ||
        !groundProgram_.build(gles, scene_shaders::kGroundVertex, lighting + scene_shaders::kGroundFragment,
                              {{0, "aPosition"}}, error) ||
        !billboardProgram_.build(gles, scene_shaders::kBillboardVertex, scene_shaders::kBillboardFragment,
                                 {{0, "aPosition"}, {1, "aCorner"}, {2, "aColor"}, {3, "aSoft"}}, error)) {
        return false;
    }
    api.GenBuffers(1, &instanceVbo_);
    for (int s = 0; s < engine::kShapeCount; ++s) {
        MeshData data = buildShapeMesh(static_cast<engine::Shape>(s));
        // The shape's enum value is its index in shapes_, so the values must run from 0 to
        // kShapeCount - 1; drawMeshBatches() looks meshes up the same way.
        ShapeMesh& m = shapes_[static_cast<std::size_t>(s)];
        api.GenVertexArrays(1, &m.vao);
        api.GenBuffers(1, &m.vbo);
        api.GenBuffers(1, &m.ibo);
        api.BindVertexArray(m.vao);
        api.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                       data.vertices.data(), GL_STATIC_DRAW);
        api.EnableVertexAttribArray(0);
        api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetPointer(offsetof(MeshVertex, position)));
        api.EnableVertexAttribArray(1);
        api.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetPointer(offsetof(MeshVertex, normal)));
        // The index buffer binding is stored in the vertex array, so this has to happen while
        // m.vao is bound.
        api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                       data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        staticBytes_ += data.vertices.size() * sizeof(MeshVertex) + data.indices.size() * sizeof(std::uint32_t);
        // Four model columns plus colour, emission and params make seven attributes, 2 to 8. The
        // divisor of 1 moves them on once per instance instead of once per vertex. Their pointers
        // are not set here: bindInstanceAttributes() does that before each batch.
        for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + 7; ++a) {
            api.EnableVertexAttribArray(a);
            api.VertexAttribDivisor(a, 1);
        }
        // Unbinding keeps later buffer and attribute calls from changing this shape's setup.
        api.BindVertexArray(0);
    }
    api.GenVertexArrays(1, &groundVao_);
    api.GenBuffers(1, &groundVbo_);
    api.BindVertexArray(groundVao_);
    api.BindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    // Room for six corners of three floats. The storage is never resized, so drawGround() must
    // write no more than these 18 floats.
    api.BufferData(GL_ARRAY_BUFFER, sizeof(float) * 18, nullptr, GL_DYNAMIC_DRAW);
    api.EnableVertexAttribArray(0);
    api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 3, nullptr);

    api.GenVertexArrays(1, &billboardVao_);
    api.GenBuffers(1, &billboardVbo_);
    api.BindVertexArray(billboardVao_);
    api.BindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    // These offsets follow BillboardVertex, and the locations match the names bound to
    // billboardProgram_ above; a change to one needs the other.
    const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
    api.EnableVertexAttribArray(0);
    api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(BillboardVertex, position)));
    api.EnableVertexAttribArray(1);
    api.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(BillboardVertex, corner)));
    api.EnableVertexAttribArray(2);
    api.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(BillboardVertex, color)));
    api.EnableVertexAttribArray(3);
    api.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, offsetPointer(offsetof(BillboardVertex, soft)));
    api.BindVertexArray(0);
    return true;
}

// Uniforms go to the program in use, so the caller must have called use() on this one first.
// camera_ must be set, which holds only during draw().
void SceneRenderer::setLighting(const ShaderProgram& program, const engine::RenderFrame& frame) const {
    const engine::Camera& cam = *camera_;
    glm::mat4 viewProj = cam.viewProjection();
    api.UniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The frame gives the direction the light travels in, while the shaders get the direction
    // towards it. It must not have zero length, or normalising it gives no usable vector.
    glm::vec3 toLight = -glm::normalize(frame.light.direction);
    glm::vec3 light = frame.light.color * frame.light.intensity;
    api.Uniform3f(program.uniform("uLightDir"), toLight.x, toLight.y, toLight.z);
    api.Uniform3f(program.uniform("uLightColor"), light.x, light.y, light.z);
    api.Uniform3f(program.uniform("uAmbient"), frame.light.ambient.x, frame.light.ambient.y, frame.light.ambient.z);
    api.Uniform3f(program.uniform("uCameraPos"), cam.position.x, cam.position.y, cam.position.z);
    // Fog takes the background colour, so distant surfaces fade into the cleared sky.
    api.Uniform3f(program.uniform("uFogColor"), frame.clearColor.r, frame.clearColor.g, frame.clearColor.b);
    // Fog is complete at the far plane or a little past the ground's edge, whichever is nearer.
    // With a far clip of 200 and an extent of 100 it ends at 120 and starts at 54.
    float fogEnd = std::min(cam.farClip, frame.ground.extent * 1.2f);
    api.Uniform2f(program.uniform("uFogRange"), fogEnd * 0.45f, fogEnd);
}

void SceneRenderer::drawGround(const engine::RenderFrame& frame) {
    const engine::Ground& g = frame.ground;
    if (!g.visible) return;
    const float e = g.extent, y = g.height;
    // Two triangles over a square that reaches e to each side of the world origin at height y; it
    // does not follow the camera.
    const float quad[18] = {-e, y, -e, e, y, -e, e, y, e, -e, y, -e, e, y, e, -e, y, e};
    api.BindVertexArray(groundVao_);
    api.BindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    api.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
    groundProgram_.use();
    setLighting(groundProgram_, frame);
    api.Uniform4f(groundProgram_.uniform("uGroundColor"), g.color.r, g.color.g, g.color.b, g.color.a);
    api.Uniform4f(groundProgram_.uniform("uLineColor"), g.lineColor.r, g.lineColor.g, g.lineColor.b, g.lineColor.a);
    // A cell size of zero or less becomes 0.01, so the shader never gets an empty grid cell.
    api.Uniform1f(groundProgram_.uniform("uCellSize"), std::max(0.01f, g.cellSize));
    // What shade() gives a surface facing straight up, without the view-dependent terms.
    const glm::vec3 toLight = -glm::normalize(frame.light.direction);
    // The ground has one normal, so its light is worked out once here rather than per pixel. A
    // light shining from below adds nothing, leaving just the ambient part. The formula must be
    // kept in step with shade().
    const glm::vec3 lit = frame.light.ambient * 1.15f + frame.light.color * frame.light.intensity * std::max(toLight.y, 0.0f);
    api.Uniform3f(groundProgram_.uniform("uGroundLight"), lit.x, lit.y, lit.z);
    api.Disable(GL_BLEND);
    api.DepthMask(GL_TRUE);
    api.DrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
}

void SceneRenderer::bindInstanceAttributes(std::size_t firstInstance) const {
    // GL 3.3 / GLES 3.0 have no base instance, so each batch points the
    // per-instance attributes at its own slice of the shared buffer.
    api.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
        // A matrix attribute takes four locations of one vec4 column each, so column 2 starts 32
        // bytes into the model matrix.
        api.VertexAttribPointer(kInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                                offsetPointer(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    }
    api.VertexAttribPointer(kInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(base + offsetof(MeshInstance, color)));
    api.VertexAttribPointer(kInstanceAttribute + 5, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(base + offsetof(MeshInstance, emission)));
    api.VertexAttribPointer(kInstanceAttribute + 6, 4, GL_FLOAT, GL_FALSE, stride, offsetPointer(base + offsetof(MeshInstance, params)));
}

void SceneRenderer::prepareMeshes(const engine::RenderFrame& frame) {
    instances_.clear();
    batches_.clear();
    // Opaque items grouped by shape and shader, nearest first within a group
    // so the depth test rejects hidden pixels before they are shaded. Flat
    // items lying on the ground (area floors, discs, puddles) come after all
    // the standing ones, topmost first, whatever their shape: they cover much
    // of the screen in layers, and this way each of their pixels that
    // something stands on, or a higher layer covers, is never shaded.
    // Transparent ones after them, farthest first. Stable sorts keep equal
    // items in list order, so the result never depends on anything else.
    std::vector<std::size_t>& opaque = opaqueOrder_;
    std::vector<std::size_t>& transparent = transparentOrder_;
    std::vector<SortKey>& keys = keys_;
    opaque.clear();
    transparent.clear();
    // Keys are indexed by the item's place in frame.meshes, not by sorted order. Entries of
    // invisible items may hold values from an earlier frame, but they are in neither order list
    // and so are not read.
    keys.resize(frame.meshes.size());
    const glm::vec3 camPos = camera_->position, camFwd = camera_->forward();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const engine::MeshItem& item = frame.meshes[i];
        const engine::Material& m = item.material;
        if (!m.isVisible()) continue;
        const FlatExtent extent = flatExtent(item);
        // Dissolve is tested first, so an item with both effects gets the program that handles
        // both.
        const Variant variant = m.dissolveAmount() > 0.0f ? Variant::Dissolve
                                : m.fresnelPower() > 0.0f   ? Variant::Fresnel
                                                            : Variant::Plain;
        // Depth is measured along the view direction to the item's origin, not as straight-line
        // distance, and is negative behind the camera.
        keys[i] = {glm::dot(glm::vec3(item.world[3]) - camPos, camFwd), extent.top, variant, extent.flat};
        (m.isTransparent() ? transparent : opaque).push_back(i);
    }
    // std::sort with the list position as the last key: the same order a
    // stable sort gives, without the buffer stable_sort allocates each call.
    std::sort(opaque.begin(), opaque.end(), [&](std::size_t a, std::size_t b) {
        const SortKey &ka = keys[a], &kb = keys[b];
        // When just one of the two is flat, a goes first exactly if b is the flat one.
        if (ka.flat != kb.flat) return kb.flat;
        if (ka.flat) {
            // Shape is no key among flat items, so the layering from the top down is kept even
            // where it splits batches. The comparison is exact because a tolerance would break the
            // consistent ordering std::sort needs.
            if (ka.top != kb.top) return ka.top > kb.top;
        } else {
            const auto sa = frame.meshes[a].shape, sb = frame.meshes[b].shape;
            if (sa != sb) return sa < sb;
        }
        // Variant comes before depth so that items sharing a program stay together and form longer
        // batches.
        if (ka.variant != kb.variant) return ka.variant < kb.variant;
        if (ka.depth != kb.depth) return ka.depth < kb.depth;
        return a < b;
    });
    std::sort(transparent.begin(), transparent.end(), [&](std::size_t a, std::size_t b) {
        // Correct blending needs strict depth order, so shape and variant are not considered here,
        // and a mix of shapes may end up with one draw call per item.
        if (keys[a].depth != keys[b].depth) return keys[a].depth > keys[b].depth;
        return a < b;
    });
    auto append = [&](const std::vector<std::size_t>& order, bool isTransparent) {
        for (std::size_t i : order) {
            const engine::MeshItem& item = frame.meshes[i];
            const engine::Material& m = item.material;
            glm::vec4 emission = m.effectiveEmission();
            float dissolve = m.dissolveAmount();
            // The emission's fourth component is replaced by the dissolve amount, which saves an
            // attribute. Params uses only its first component, the fresnel power.
            instances_.push_back({item.world, m.effectiveColor(), glm::vec4(glm::vec3(emission), dissolve),
                                  glm::vec4(m.fresnelPower(), 0.0f, 0.0f, 0.0f)});
            const Variant variant = keys_[i].variant;
            // A batch is a run of neighbours that one instanced call can draw. Two cubes and a
            // sphere, all plain and opaque, give a batch starting at 0 with count 2 and one
            // starting at 2 with count 1. Comparing transparency keeps the last opaque run from
            // swallowing the first transparent item.
            const bool startsBatch = batches_.empty() || batches_.back().shape != item.shape ||
                                     batches_.back().transparent != isTransparent || batches_.back().variant != variant;
            if (startsBatch) {
                // The instance was pushed just above, so its index is size - 1. The count starts
                // at 0 because the line after this block adds one for every item, including the
                // first.
                batches_.push_back({item.shape, instances_.size() - 1, 0, isTransparent, variant});
            }
            ++batches_.back().count;
        }
    };
    append(opaque, false);
    append(transparent, true);
    stats_.meshesDrawn = static_cast<int>(instances_.size());
    // One upload serves both mesh passes. With no instances there are no batches either, so the
    // old buffer contents are not drawn.
    if (!instances_.empty()) upload(instanceVbo_, instanceCapacity_, instances_);
}

void SceneRenderer::drawMeshBatches(const engine::RenderFrame& frame, bool transparent) {
    const ShaderProgram* current = nullptr;
    for (const Batch& b : batches_) {
        if (b.transparent != transparent) continue;
        const ShaderProgram* program = b.variant == Variant::Dissolve  ? &dissolveProgram_
                                       : b.variant == Variant::Fresnel ? &fresnelProgram_
                                                                       : &meshProgram_;
        // Uniforms belong to a program, so the lighting is sent again on each switch, but not for
        // neighbouring batches that share a program.
        if (program != current) {
            program->use();
            setLighting(*program, frame);
            current = program;
        }
        if (b.transparent) {
            api.Enable(GL_BLEND);
            // Alpha is blended with its own factors so that the target's coverage adds up
            // properly: 0.5 over an empty pixel gives 0.5, and over a solid one stays 1. This
            // matters for stage pictures, whose clear colour may be see-through.
            api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent items are still hidden by opaque ones in front, but write no depth, so
            // they do not cut holes into each other or into the billboards drawn later.
            api.DepthMask(GL_FALSE);
        } else {
            api.Disable(GL_BLEND);
            api.DepthMask(GL_TRUE);
        }
        const ShapeMesh& mesh = shapes_[static_cast<std::size_t>(b.shape)];
        api.BindVertexArray(mesh.vao);
        bindInstanceAttributes(b.first);
        api.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats_.meshDrawCalls;
        ++stats_.drawCalls;
    }
    // Writes are turned back on whatever the last batch was, because later passes and the next
    // depth clear need them.
    api.DepthMask(GL_TRUE);
}

void SceneRenderer::drawBillboards(const engine::RenderFrame& frame) {
    billboards_.clear();
    const engine::Camera& cam = *camera_;
    const glm::vec3 right = cam.right(), up = cam.up(), camPos = cam.position, camFwd = cam.forward();
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, float soft, bool round) {
        // a,b,c,d counter-clockwise; corners span -1..1 across the quad
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const glm::vec3 points[4] = {a, b, c, d};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            // Particles pass both coordinates, so they can fade in all directions from the centre.
            // Ribbons keep x at 0, which leaves only the distance across the line to shape their
            // edges.
            glm::vec2 corner = round ? corners[i] : glm::vec2(0.0f, corners[i].y);
            billboards_.push_back({points[i], corner, color, soft});
        }
    };
    // Rings go in first, then lines, then particles. With depth writes off, this order in the list
    // decides what covers what among them.
    appendRings(frame);
    for (const engine::LineItem& line : frame.lines) {
        std::size_t n = line.points.size();
        // Four points make four segments when looped and three when open. The check for n > 0
        // matters because n is unsigned and 0 - 1 would wrap to a huge count.
        std::size_t segments = line.loop ? n : (n > 0 ? n - 1 : 0);
        const bool dashed = line.dashPeriod > 0.0f;
        float along = 0.0f;  // distance from the first point
        for (std::size_t s = 0; s < segments; ++s) {
            glm::vec3 p0 = line.points[s], p1 = line.points[(s + 1) % n];
            glm::vec3 dir = p1 - p0;
            const float length = glm::length(dir);
            glm::vec3 toCam = camPos - (p0 + p1) * 0.5f;
            // The side vector is square to both the segment and the view towards its middle, so
            // the flat ribbon turns its face to the camera.
            glm::vec3 side = glm::cross(dir, toCam);
            // The cross product vanishes when the segment has no length or points straight at the
            // camera, and normalising it would give invalid numbers. The length is still added, so
            // the dashes after the gap stay in place.
            if (glm::dot(side, side) < 1e-12f) {
                along += length;
                continue;
            }
            side = glm::normalize(side) * (line.width * 0.5f);
            if (!dashed) {
                quad(p0 - side, p1 - side, p1 + side, p0 + side, line.color, 0.0f, false);
            } else {
                // corner.x counts dash periods along the line; the shader cuts the gaps.
                const float u0 = (along - line.dashPhase) / line.dashPeriod;
                const float u1 = (along + length - line.dashPhase) / line.dashPeriod;
                const glm::vec3 points[4] = {p0 - side, p1 - side, p1 + side, p0 + side};
                const glm::vec2 corners[4] = {{u0, -1}, {u1, -1}, {u1, 1}, {u0, 1}};
                // The soft value 2.0 marks dashed ribbons, as opposed to 0.0 for solid ones and
                // 1.0 for particles.
                for (int i : {0, 1, 2, 0, 2, 3}) billboards_.push_back({points[i], corners[i], line.color, 2.0f});
            }
            along += length;
        }
    }
    // Blended particles are sorted far to near; additive ones do not need it.
    std::vector<std::size_t>& blended = blendedOrder_;
    std::vector<std::size_t>& additive = additiveOrder_;
    blended.clear();
    additive.clear();
    for (std::size_t i = 0; i < frame.particles.size(); ++i) (frame.particles[i].additive ? additive : blended).push_back(i);
    auto depthOf = [&](std::size_t i) { return glm::dot(frame.particles[i].position - camPos, camFwd); };
    std::sort(blended.begin(), blended.end(), [&](std::size_t a, std::size_t b) {
        const float da = depthOf(a), db = depthOf(b);
        return da != db ? da > db : a < b;  // the list position keeps ties stable
    });
    auto addParticles = [&](const std::vector<std::size_t>& order) {
        for (std::size_t i : order) {
            const engine::ParticleItem& p = frame.particles[i];
            // Size is the full width of the particle, so half of it goes to each side along the
            // camera's right and up axes.
            glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, p.color, 1.0f, true);
        }
    };
    addParticles(blended);
    // Everything before this index uses normal blending and everything after it is additive, so
    // one upload can serve two draw calls.
    std::size_t blendedEnd = billboards_.size();
    addParticles(additive);
    // Each quad is six vertices; rings and lines are counted here as well as particles.
    stats_.billboardQuads = static_cast<int>(billboards_.size() / 6);
    if (billboards_.empty()) return;

    upload(billboardVbo_, billboardCapacity_, billboards_);
    billboardProgram_.use();
    glm::mat4 viewProj = cam.viewProjection();
    api.UniformMatrix4fv(billboardProgram_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    api.BindVertexArray(billboardVao_);
    api.Enable(GL_BLEND);
    api.DepthMask(GL_FALSE);
    api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // This range holds rings, lines and blended particles, so it can be non-empty in a frame
    // without particles.
    if (blendedEnd > 0) {
        api.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blendedEnd));
        ++stats_.drawCalls;
    }
    if (billboards_.size() > blendedEnd) {
        // Additive particles add their colour and leave the rest of the pixel as it is, so their
        // order makes no difference. The alpha factors keep the target's own alpha unchanged.
        api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        api.DrawArrays(GL_TRIANGLES, static_cast<GLint>(blendedEnd), static_cast<GLsizei>(billboards_.size() - blendedEnd));
        ++stats_.drawCalls;
    }
    api.DepthMask(GL_TRUE);
}

void SceneRenderer::appendRings(const engine::RenderFrame& frame) {
    constexpr int kSegments = 64;  // around the whole ring
    constexpr float kTurn = 6.28318530718f;
    auto arc = [&](const engine::RingItem& ring, float from, float to, glm::vec4 color) {
        // Drops invisible and empty arcs: a full ring has no track left to draw, and a fill of 0
        // has no filled part.
        if (color.a <= 0.0f || to <= from) return;
        // Steps scale with the arc's share of the turn: a quarter takes 16, and 0.3 of a turn
        // takes 20, rounded up from 19.2. Even the shortest arc gets one.
        const int steps = std::max(1, static_cast<int>(std::ceil((to - from) * kSegments)));
        // The band grows inwards from the radius. A width as large as the radius or larger fills
        // the ring to its centre.
        const float inner = std::max(0.0f, ring.radius - ring.width);
        auto at = [&](float turn, float r) {
            // Clockwise seen from above, from the plane's +Z towards its +X.
            const float a = turn * kTurn;
            // A turn of 0 lies on local +Z and 0.25 on +X. The ring's matrix then places the flat
            // circle in the world, so tilted and scaled rings work too.
            return glm::vec3(ring.world * glm::vec4(std::sin(a) * r, 0.0f, std::cos(a) * r, 1.0f));
        };
        for (int i = 0; i < steps; ++i) {
            const float t0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            // Computed the same way as the next step's t0, so neighbouring pieces meet in the same
            // points without cracks.
            const float t1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
            const glm::vec3 points[4] = {at(t0, inner), at(t1, inner), at(t1, ring.radius), at(t0, ring.radius)};
            // corner.y runs across the band, so its edges are softened like a ribbon's.
            const glm::vec2 corners[4] = {{0, -1}, {0, -1}, {0, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) billboards_.push_back({points[k], corners[k], color, 0.0f});
        }
    };
    for (const engine::RingItem& ring : frame.rings) {
        // The track and the filled part meet at this value without overlapping, so no part of the
        // band is blended twice.
        const float fill = std::clamp(ring.fill, 0.0f, 1.0f);
        arc(ring, fill, 1.0f, ring.backColor);  // the track shows where the fill has not reached
        arc(ring, 0.0f, fill, ring.color);
    }
}

void SceneRenderer::drawContactShadows(const engine::RenderFrame& frame) {
    const engine::Ground& g = frame.ground;
    if (!g.visible || !g.contactShadows || g.shadowStrength <= 0.0f) return;
    // Borrows the list that drawBillboards() clears and fills later in the same frame, which is
    // why the shadows are uploaded and drawn before this method returns.
    billboards_.clear();
    constexpr float kMaxHeight = 3.0f;  // higher items cast nothing
    for (const engine::MeshItem& item : frame.meshes) {
        // These two shapes have no thickness. They are skipped even when standing upright, where
        // the flat test below would let them through.
        if (item.shape == engine::Shape::Plane || item.shape == engine::Shape::Quad) continue;
        const engine::Material& m = item.material;
        if (!m.isVisible() || m.isTransparent()) continue;
        // A floor or a disc lies on the ground: its shadow would be a wide
        // blended quad nobody sees, the dearest kind of pixel there is.
        if (flatExtent(item).flat) continue;
        glm::vec3 centre(item.world[3]);
        // The length of the Y column is the item's scale along its own up axis, and half of it is
        // the half height of a unit shape. Rotation is not considered, so for tilted items this is
        // an estimate.
        float halfHeight = glm::length(glm::vec3(item.world[1])) * 0.5f;
        float lift = centre.y - halfHeight - g.height;
        // Items whose centre lies under the ground get no shadow. One that is merely sunk in has a
        // negative lift, which is treated as 0 below and gives full strength.
        if (lift > kMaxHeight || centre.y < g.height) continue;
        // The factor 0.62 reaches a little past the 0.5 half width of a unit shape, so the soft
        // edge shows around the item's foot.
        float radius = std::max(glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[2]))) * 0.62f;
        // Fades evenly with height: a unit cube centred 2.5 above the ground has a lift of 2,
        // which leaves a third of the strength.
        float alpha = g.shadowStrength * (1.0f - std::max(0.0f, lift) / kMaxHeight);
        const glm::vec4 color(0.05f, 0.07f, 0.08f, alpha);
        // Raised slightly so that the shadow passes the depth test against the ground instead of
        // flickering with it.
        const float y = g.height + 0.02f;
        const glm::vec3 a(centre.x - radius, y, centre.z - radius), b(centre.x + radius, y, centre.z - radius),
            c(centre.x + radius, y, centre.z + radius), d(centre.x - radius, y, centre.z + radius);
        const glm::vec3 points[4] = {a, b, c, d};
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) billboards_.push_back({points[i], corners[i], color, 1.0f});
    }
    if (billboards_.empty()) return;
    upload(billboardVbo_, billboardCapacity_, billboards_);
    billboardProgram_.use();
    glm::mat4 viewProj = camera_->viewProjection();
    api.UniformMatrix4fv(billboardProgram_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    api.BindVertexArray(billboardVao_);
    api.Enable(GL_BLEND);
    api.DepthMask(GL_FALSE);
    // Colour is blended as usual, but the target's alpha is kept, so a shadow does not change how
    // solid a stage picture is.
    api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    api.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(billboards_.size()));
    ++stats_.drawCalls;
    api.DepthMask(GL_TRUE);
}

void SceneRenderer::draw(const engine::RenderFrame& frame, const engine::Camera& camera) {
    stats_ = {};
    // Only the address is kept, so the camera has to outlive this call. The helper methods use it
    // without a check and must not be called from outside draw().
    camera_ = &camera;
    api.Enable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at exactly the same depth the one drawn later shows.
    api.DepthFunc(GL_LEQUAL);
    // Culling stays off: shells and quads are seen from both sides, and the
    // left-handed world flips the winding of mirrored items anyway.
    api.Disable(GL_CULL_FACE);
    // Opaque meshes first so the full-screen ground skips the pixels they cover;
    // the contact shadows then lie on the ground, under and around them.
    prepareMeshes(frame);
    drawMeshBatches(frame, false);
    drawGround(frame);
    drawContactShadows(frame);
    // Transparent items write no depth, so ground drawn after them would paint over them. They
    // need everything solid in place first, both to blend with it and to be hidden by it.
    drawMeshBatches(frame, true);
    drawBillboards(frame);
    // Cleared so that no pointer to the caller's camera is left behind.
    camera_ = nullptr;
}

}  // namespace platform
