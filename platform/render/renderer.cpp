#include "platform/render/renderer.h"

#include <array>
#include <cstring>

#include "platform/gl/gl_api.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/world_ui.h"

namespace platform {

using gl::api;

std::array<int, 4> Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Renderer::Renderer() : atlas_(std::make_unique<GlyphAtlas>()), canvas_(std::make_unique<CanvasRenderer>()) {}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(bool gles, std::string* error) {
    if (api.GetString == nullptr) {
        if (error) *error = "no GL context";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->atlas_->init(error) || !r->scene_.init(gles, error) || !r->canvas_->init(gles, r->atlas_.get(), error)) {
        return nullptr;
    }
    return r;
}

void Renderer::draw(const engine::RenderFrame& input, glm::ivec2 framebuffer) {
    atlas_->beginFrame();
    lastSize_ = framebuffer;
    api.Viewport(0, 0, framebuffer.x, framebuffer.y);
    api.Disable(GL_SCISSOR_TEST);
    api.DepthMask(GL_TRUE);
    api.ClearColor(input.clearColor.r, input.clearColor.g, input.clearColor.b, 1.0f);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The camera's viewport follows the framebuffer so world-to-screen points
    // agree with what is drawn; only the camera is copied, never the item lists.
    engine::Camera camera = input.camera;
    camera.viewportSize = {static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y)};
    scene_.draw(input, camera);
    worldUi_.clear();
    buildWorldUi(input, camera, worldUi_, [this](const engine::CanvasText& t) { return canvas_->measureText(t).x; });
    canvas_->draw(worldUi_, framebuffer);
    canvas_->draw(input.canvas, framebuffer);
    api.Disable(GL_BLEND);
    api.DepthMask(GL_TRUE);
}

Image Renderer::readPixels() const {
    Image image;
    image.width = lastSize_.x;
    image.height = lastSize_.y;
    std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(image.height));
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
