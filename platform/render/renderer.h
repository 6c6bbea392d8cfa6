#pragma once
// Draws an engine::RenderFrame into the current GL context's default
// framebuffer: world passes, then world-space UI, then the screen canvas.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "platform/render/scene_renderer.h"

namespace platform {

class GlyphAtlas;
class CanvasRenderer;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
    // The pixel at (x, y), origin top left, as 0..255 channels.
    std::array<int, 4> at(int x, int y) const;
};

class Renderer {
public:
    // Needs a current context with its entry points loaded (Window::open does both).
    static std::unique_ptr<Renderer> create(bool gles, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The frame's camera viewport is replaced by the framebuffer size, so
    // world-to-screen points agree with what is drawn.
    void draw(const engine::RenderFrame& frame, glm::ivec2 framebuffer);

    // Reads back what draw() left in the framebuffer (call before present()).
    Image readPixels() const;
    // Writes the current framebuffer as a PNG; false (with the reason) on failure.
    bool writeScreenshot(const std::string& path, std::string* error = nullptr) const;

    glm::vec2 measureText(const engine::CanvasText& text);
    const SceneStats& stats() const { return scene_.stats(); }

private:
    Renderer();
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<CanvasRenderer> canvas_;
    SceneRenderer scene_;
    glm::ivec2 lastSize_{0};
    engine::CanvasList worldUi_;
};

bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace platform
