/*
 * Runs one frame from start to finish: waits for a free slot in the driver, draws the model stages
 * into their own textures, draws the scene into the window or an offscreen target, then lays the
 * canvas lists on top in order. The order matters, because the canvas shows the stage textures and
 * both stages and scene go through the same scene_ object, whose stats restart with each draw.
 * Pixels can be read back afterwards at the size of the last frame.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/common.hpp>

#include "platform/gl/gl_api.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/world_ui.h"

namespace platform {

using gl::api;

std::array<int, 4> Image::at(int x, int y) const {
    // Points outside the image read as transparent black. Inside, rgba must hold width * height *
    // 4 bytes; in an image 10 wide, (2, 1) starts at byte 48.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Renderer::Renderer() : atlas_(std::make_unique<GlyphAtlas>()), canvas_(std::make_unique<CanvasRenderer>()) {}

// Defined here because the unique_ptr members need the complete GlyphAtlas and CanvasRenderer
// types, which the header only declares.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(bool gles, std::string* error) {
    if (api.GetString == nullptr) {
        if (error) *error = "no GL context";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    // The atlas comes first because the canvas renderer is handed a pointer to it. The first
    // failure stops the chain, so its reason is the one reported, and the half-built renderer is
    // destroyed on return.
    if (!r->atlas_->init(error) || !r->scene_.init(gles, error) || !r->canvas_->init(gles, r->atlas_.get(), error)) {
        return nullptr;
    }
    const auto* name = reinterpret_cast<const char*>(api.GetString(GL_RENDERER));
    r->rendererName_ = name ? name : "";
    r->software_ = isSoftwareRendererName(r->rendererName_);
    return r;
}

bool isSoftwareRendererName(const std::string& name) {
    std::string lower(name);
    // Going through unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast", "lavapipe"}) {
        if (lower.find(cpu) != std::string::npos) return true;
    }
    return false;
}

void Renderer::setSettings(const RenderSettings& settings) {
    settings_ = settings;
    // The clamped values are what settings() returns: a scale of 0.1 is kept as 0.25 and 32
    // samples as 16.
    settings_.renderScale = std::clamp(settings.renderScale, kMinRenderScale, 1.0f);
    settings_.msaaSamples = std::clamp(settings.msaaSamples, 0, 16);
}

void Renderer::drawStagesOf(const engine::RenderFrame& frame, const engine::CanvasList& list) {
    for (const engine::CanvasCommand& command : list.commands) {
        const auto* picture = std::get_if<engine::CanvasStageImage>(&command);
        // A stage that already has a texture is not drawn again, whatever size this command asks
        // for. Key 0 means no stage.
        if (picture == nullptr || picture->stageKey == 0 || stageTargets_.texture(picture->stageKey) != 0) continue;
        const engine::RenderFrame* stage = frame.stage(picture->stageKey);
        if (stage == nullptr) continue;
        const float supersample = software_ ? 1.0f : 2.0f;
        // A 300 by 200 rectangle becomes a 600 by 400 picture on a GPU and stays 300 by 200 on a
        // CPU rasteriser. Each axis is clamped by itself, so an empty rectangle still gets one
        // pixel.
        const glm::ivec2 size = glm::clamp(glm::ivec2(glm::round(picture->rect.size * supersample)), glm::ivec2(1),
                                           glm::ivec2(2048));
        std::string error;
        if (!stageTargets_.bind(picture->stageKey, size, &error)) {
            std::fprintf(stderr, "Payload Siege: %s; the model is not shown.\n", error.c_str());
            continue;
        }
        // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise
        // parts of the old picture or its depth could remain.
        api.Disable(GL_SCISSOR_TEST);
        api.DepthMask(GL_TRUE);
        api.ClearColor(stage->clearColor.r, stage->clearColor.g, stage->clearColor.b, stage->clearColor.a);
        api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine::Camera camera = stage->camera;
        camera.viewportSize = glm::vec2(size);
        scene_.draw(*stage, camera);
        // Added up now, because the next scene_.draw() starts its stats from zero.
        stageDrawCalls_ += scene_.stats().drawCalls;
    }
}

void Renderer::drawStages(const engine::RenderFrame& frame, std::initializer_list<const engine::CanvasList*> layers) {
    // beginFrame and endFrame run even when the frame has no stages, so the targets see every
    // frame.
    stageTargets_.beginFrame();
    stageDrawCalls_ = 0;
    if (!frame.stages.empty()) {
        drawStagesOf(frame, frame.canvas);
        for (const engine::CanvasList* layer : layers) {
            if (layer != nullptr) drawStagesOf(frame, *layer);
        }
    }
    stageTargets_.endFrame();
}

void Renderer::draw(const engine::RenderFrame& input, glm::ivec2 framebuffer,
                    std::initializer_list<const engine::CanvasList*> layers) {
    counters_ = {};
    counters_.fenceWaitSeconds = fences_.waitForSlot();
    // The atlas may be emptied here, so this must come before any text of the frame is measured or
    // drawn.
    atlas_->beginFrame();
    canvas_->resetCounters();
    lastSize_ = framebuffer;
    drawStages(input, layers);

    const int samples = software_ ? 0 : settings_.msaaSamples;
    // A 1920 by 1080 window at scale 0.75 gives a 1440 by 810 scene. The lower bound of 1 keeps a
    // tiny window from asking for an empty target.
    const glm::ivec2 sceneSize = glm::max(
        glm::ivec2(glm::round(glm::vec2(framebuffer) * settings_.renderScale)), glm::ivec2(1));
    bool offscreen = !targetFailed_ && (samples > 0 || sceneSize != framebuffer);
    if (offscreen) {
        std::string error;
        if (!target_.prepare(sceneSize, samples, &error)) {
            std::fprintf(stderr, "Payload Siege: %s; the scene is drawn at full size without multisampling.\n",
                         error.c_str());
            // Nothing clears this flag, so the message is printed once and later frames go
            // straight to the window, even after setSettings().
            targetFailed_ = true;
            offscreen = false;
        }
    }
    if (offscreen) {
        target_.bind();
    } else {
        api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        api.Viewport(0, 0, framebuffer.x, framebuffer.y);
    }
    api.Disable(GL_SCISSOR_TEST);
    api.DepthMask(GL_TRUE);
    api.ClearColor(input.clearColor.r, input.clearColor.g, input.clearColor.b, 1.0f);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The camera's viewport is the window's framebuffer whatever size the
    // scene is drawn at (the aspect is the same), so world-to-screen points
    // agree with what is shown; only the camera is copied, never the item lists.
    engine::Camera camera = input.camera;
    camera.viewportSize = {static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y)};
    scene_.draw(input, camera);
    if (offscreen) {
        target_.resolveTo(framebuffer);
        // The interface is drawn at the window's full size, not at the scene's.
        api.Viewport(0, 0, framebuffer.x, framebuffer.y);
    }
    worldUi_.clear();
    buildWorldUi(input, camera, worldUi_, [this](const engine::CanvasText& t) { return canvas_->measureText(t).x; });
    canvas_->draw(worldUi_, framebuffer);
    canvas_->draw(input.canvas, framebuffer, &stageTargets_);
    for (const engine::CanvasList* layer : layers) {
        if (layer != nullptr) canvas_->draw(*layer, framebuffer, &stageTargets_);
    }
    api.Disable(GL_BLEND);
    // Left on for the next frame, whose depth clear would do nothing with the mask off.
    api.DepthMask(GL_TRUE);
    fences_.endFrame();

    // By now scene_.stats() covers just the main scene; the stages' calls were gathered
    // separately.
    counters_.drawCalls = scene_.stats().drawCalls + canvas_->drawCalls() + stageDrawCalls_;
    counters_.sceneSize = offscreen ? target_.size() : framebuffer;
    counters_.sceneSamples = offscreen ? target_.samples() : 0;
    counters_.gpuBufferBytes = scene_.gpuBytes() + canvas_->gpuBytes() + atlas_->gpuBytes() + stageTargets_.bytes() + (offscreen ? target_.bytes() : 0);
}

Image Renderer::readPixels() const {
    // Before the first draw() the size is 0 by 0, the image stays empty and writePng() refuses it.
    Image image;
    image.width = lastSize_.x;
    image.height = lastSize_.y;
    std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(image.height));
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Makes the rows follow each other without padding, as rowBytes assumes, whatever alignment
    // was set before.
    api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    api.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom to top.
    image.rgba.resize(raw.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    raw.data() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes, rowBytes);
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window has no alpha to keep
    return image;
}

bool Renderer::writeScreenshot(const std::string& path, std::string* error) const {
    return writePng(path, readPixels(), error);
}

glm::vec2 Renderer::measureText(const engine::CanvasText& text) { return canvas_->measureText(text); }

}  // namespace platform
