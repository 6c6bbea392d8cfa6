#pragma once
// Draws an engine::RenderFrame into the current GL context's default
// framebuffer: the model stages' pictures first, then the world passes (into a smaller or multisampled target when the
// settings ask for one, then scaled up), then world-space UI and the screen
// canvas at full resolution. At most two frames are in flight in the driver.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "platform/render/frame_fences.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/scene_target.h"
#include "platform/render/stage_targets.h"

namespace platform {

class GlyphAtlas;
class CanvasRenderer;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
    // The pixel at (x, y), origin top left, as 0..255 channels.
    std::array<int, 4> at(int x, int y) const;
};

struct RenderSettings {
    // Share of the window's width and height the 3D scene is drawn at
    // (kMinRenderScale..1); the interface is always drawn at full size.
    float renderScale = 1.0f;
    // Multisampling of the scene; ignored (0) on a software rasteriser,
    // where it costs several times the frame for little gain.
    int msaaSamples = 4;
};

inline constexpr float kMinRenderScale = 0.25f;

// What the last draw() did, for the frame statistics.
struct RenderCounters {
    int drawCalls = 0;
    double fenceWaitSeconds = 0.0;  // waiting for the frame two back to finish
    glm::ivec2 sceneSize{0};
    int sceneSamples = 0;
    std::size_t gpuBufferBytes = 0;  // the renderer's own buffers, textures and targets
};

class Renderer {
public:
    // Needs a current context with its entry points loaded (Window::open does both).
    static std::unique_ptr<Renderer> create(bool gles, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The frame's camera viewport is replaced by the framebuffer size, so
    // world-to-screen points agree with what is drawn. `layers` are canvas
    // lists drawn after the frame's own, in order (the game's interface, an
    // overlay), so the caller need not copy them into the frame.
    void draw(const engine::RenderFrame& frame, glm::ivec2 framebuffer,
              std::initializer_list<const engine::CanvasList*> layers = {});

    // Reads back what draw() left in the framebuffer (call before present()).
    Image readPixels() const;
    // Writes the current framebuffer as a PNG; false (with the reason) on failure.
    bool writeScreenshot(const std::string& path, std::string* error = nullptr) const;

    glm::vec2 measureText(const engine::CanvasText& text);
    const SceneStats& stats() const { return scene_.stats(); }
    const RenderCounters& counters() const { return counters_; }

    void setSettings(const RenderSettings& settings);
    const RenderSettings& settings() const { return settings_; }
    // True for Mesa's llvmpipe / softpipe and other CPU rasterisers.
    bool isSoftwareRasteriser() const { return software_; }
    const std::string& rendererName() const { return rendererName_; }

private:
    Renderer();
    // Draws every model stage a canvas command shows into its picture, at
    // the size it is shown (twice that on a GPU, for smooth edges).
    void drawStages(const engine::RenderFrame& frame, std::initializer_list<const engine::CanvasList*> layers);
    void drawStagesOf(const engine::RenderFrame& frame, const engine::CanvasList& list);
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<CanvasRenderer> canvas_;
    SceneRenderer scene_;
    SceneTarget target_;
    StageTargets stageTargets_;
    int stageDrawCalls_ = 0;
    FrameFences fences_;
    RenderSettings settings_;
    RenderCounters counters_;
    bool software_ = false;
    bool targetFailed_ = false;  // the driver refused the target once: draw straight to the window
    std::string rendererName_;
    glm::ivec2 lastSize_{0};
    engine::CanvasList worldUi_;
};

// True when a GL_RENDERER string names a CPU rasteriser.
bool isSoftwareRendererName(const std::string& name);

bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace platform
