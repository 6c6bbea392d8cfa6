#pragma once
// One frame of the world as plain data: what the rendering components fill in
// and the front end draws. Nothing here touches a graphics API, so headless
// runs can build frames (or skip them) and tests can inspect them.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/canvas_commands.h"
#include "engine/render/material.h"
#include "engine/render/shape.h"

namespace engine {

struct DirectionalLight {
    glm::vec3 direction{0.35f, -1.0f, 0.45f};  // the way the light travels
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.36f, 0.38f, 0.45f};
};

struct Ground {
    bool visible = true;
    float height = 0.0f;
    float extent = 200.0f;  // half size of the square around the origin
    glm::vec4 color{0.36f, 0.42f, 0.34f, 1.0f};
    glm::vec4 lineColor{0.30f, 0.35f, 0.29f, 1.0f};
    float cellSize = 2.0f;
    // Soft dark discs under opaque items near the ground: cheap contact
    // shadows that anchor objects to the floor in the top-down view.
    bool contactShadows = true;
    float shadowStrength = 0.3f;
};

struct MeshItem {
    Shape shape = Shape::Cube;
    glm::mat4 world{1.0f};
    Material material;
};

struct LineItem {
    std::vector<glm::vec3> points;
    float width = 0.1f;  // world units
    glm::vec4 color{1.0f};
    bool loop = false;
    // Dashes: one dash and one gap of equal length every `dashPeriod` world
    // units along the line (0 = solid), the pattern carried `dashPhase`
    // units towards the last point (a guide line that flows).
    float dashPeriod = 0.0f;
    float dashPhase = 0.0f;
};

// A flat ring on the XZ plane of `world` (a pad's wait ring): a track all
// round and over it the filled part, clockwise seen from above, starting
// towards the plane's +Z.
struct RingItem {
    glm::mat4 world{1.0f};
    float radius = 1.0f;   // outer edge, plane units
    float width = 0.15f;   // towards the centre
    float fill = 0.0f;     // 0..1
    glm::vec4 color{1.0f};
    glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.35f};
};

struct ParticleItem {
    glm::vec3 position{0.0f};
    float size = 0.2f;  // world units across
    glm::vec4 color{1.0f};
    bool additive = false;  // sparks and beams glow; smoke does not
};

// Interface that lives in the world but is drawn flat on top of it: placed at
// the screen point of a world position, in pixels scaled by the UI scale.
enum class WorldUiKind : std::int32_t { HealthBar = 0, Label, DamageNumber, Marker };

struct WorldUiItem {
    WorldUiKind kind = WorldUiKind::HealthBar;
    glm::vec3 worldPosition{0.0f};
    glm::vec2 screenOffset{0.0f};  // pixels after projection (before scale)
    glm::vec2 size{80.0f, 10.0f};  // health bar / marker size in pixels
    float fill = 1.0f;              // health bars
    glm::vec4 color{1.0f};          // bar fill, text or marker colour
    glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.6f};
    std::string text;               // labels and damage numbers
    float textSize = 20.0f;
    // Labels: the text's height in world units, so it grows and shrinks with
    // the view like something lying in the world; 0 = textSize pixels.
    float worldHeight = 0.0f;
    Icon icon = Icon::None;         // health bar badge, the marker's shape, or a label's leading icon
    glm::vec4 iconColor{1.0f};      // a label's icon
    float scale = 1.0f;             // damage numbers pop by tweening this
    bool clampToScreen = false;     // markers: stay on the screen edge when the target is off it (a waypoint)
};

struct RenderFrame {
    Camera camera;
    DirectionalLight light;
    Ground ground;
    glm::vec4 clearColor{0.53f, 0.66f, 0.78f, 1.0f};
    float uiScale = 1.0f;

    std::vector<MeshItem> meshes;
    std::vector<LineItem> lines;
    std::vector<RingItem> rings;
    std::vector<ParticleItem> particles;
    std::vector<WorldUiItem> worldUi;
    CanvasList canvas;  // drawn last, over everything

    // Small scenes of their own (ModelStage), each drawn into a picture the
    // canvas shows where a CanvasStageImage names its stageKey. They use
    // the camera, light, clear colour, meshes and particles of their frame;
    // their own stages and canvas are ignored.
    std::vector<RenderFrame> stages;
    std::uint64_t stageKey = 0;
    const RenderFrame* stage(std::uint64_t key) const;

    void clear();
    // Empties the mesh list, keeping the items (and their materials' map
    // nodes) aside for the next frame's addMesh: rebuilding the list every
    // frame then allocates nothing once warm.
    void clearMeshes();
    // Copies `material` into a kept item where there is one (assigning maps
    // reuses their nodes), so materials are not allocated per draw.
    MeshItem& addMesh(Shape shape, const glm::mat4& world, const Material& material);

private:
    // Last frame's items, handed out in their order, so item i of this frame
    // reuses item i of the last (in a steady scene, the same material shape).
    std::vector<MeshItem> spareMeshes_;
    std::size_t nextSpare_ = 0;
};

// Convenience for building world matrices: translate * rotate (Euler degrees, yaw-pitch-roll) * scale.
glm::mat4 makeTransform(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

}  // namespace engine
