#pragma once
// Draws an engine::CanvasList: rounded panels, icon shapes and fills as
// signed-distance quads, text from the glyph atlas, clip rects as scissors.
// Everything goes into one vertex buffer per frame, split only where the clip
// changes and around each model stage's picture (its own texture).
#include <GL/glcorearb.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/render/canvas_commands.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/shader.h"
#include "platform/render/stage_targets.h"

namespace platform {

struct CanvasVertex {
    glm::vec2 position;   // framebuffer pixels, top-left origin
    glm::vec2 local;      // pixels from the shape's centre, before rotation
    glm::vec2 halfSize;
    glm::vec4 color;
    glm::vec4 shape;      // kind, corner radius, outline width, fill amount
    glm::vec4 extra;      // atlas u, v, fill method, unused
};

class CanvasRenderer {
public:
    CanvasRenderer() = default;
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    bool init(bool gles, GlyphAtlas* atlas, std::string* error);
    // `stages` holds the pictures CanvasStageImage commands show (none: they are skipped).
    void draw(const engine::CanvasList& list, glm::ivec2 framebuffer, const StageTargets* stages = nullptr);

    // Width and height of a text's laid-out block (for layout code and tests).
    glm::vec2 measureText(const engine::CanvasText& text);
    // Draws issued since the last resetCounters(), and the bytes of its vertex buffer.
    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }
    std::size_t gpuBytes() const { return capacity_; }

private:
    struct Batch {
        std::size_t first = 0, count = 0;
        bool clipped = false;
        engine::Rect clip;
        GLuint picture = 0;  // a model stage's texture, for the one picture in the batch
    };
    void addQuad(const engine::Rect& rect, float rotationDegrees, glm::vec4 color, glm::vec4 shape, float fillMethod);
    void addText(const engine::CanvasText& text);
    void addGlyphQuad(glm::vec2 topLeft, const Glyph& g, glm::vec4 color);
    void addPictureQuad(const engine::Rect& rect, glm::vec4 color);
    void startBatch(bool clipped, const engine::Rect& clip, GLuint picture = 0);

    GlyphAtlas* atlas_ = nullptr;  // owned by the Renderer, outlives this
    ShaderProgram program_;
    GLint viewportLoc_ = -1, atlasLoc_ = -1, pictureLoc_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
    std::vector<CanvasVertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<engine::Rect> clips_;
    int drawCalls_ = 0;
};

}  // namespace platform
