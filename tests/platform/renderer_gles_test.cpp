#include <gtest/gtest.h>

#include "platform/gl/gl_api.h"
#include "platform/render/renderer.h"
#include "tools/render_demo/render_demo.h"
#include "platform/window.h"

namespace {

// The phone build runs the same shaders under GLES 3.0; Mesa can give such a
// context here too, which catches desktop-only GLSL before a phone does.
TEST(GlesRenderer, SameShadersBuildAndDrawOnGles3) {
    platform::WindowConfig config;
    config.width = 160;
    config.height = 120;
    config.msaaSamples = 0;
    config.vsync = false;
    config.preferGles = true;
    std::string error;
    auto window = platform::Window::open(config, &error);
    if (!window) GTEST_SKIP() << error;
    if (!window->isGles()) GTEST_SKIP() << "driver gave no GLES context: " << window->glVersion();
    auto renderer = platform::Renderer::create(true, &error);
    ASSERT_TRUE(renderer) << error;

    engine::RenderFrame f;
    f.clearColor = {0, 0, 0, 1};
    f.camera = engine::makeThreeQuarterCamera({0, 0, 0}, 10, 0, -8, {160, 120});
    f.addMesh(engine::Shape::Sphere, engine::makeTransform({0, 0, 0}, {}, glm::vec3(3)), engine::makeColorMaterial({1, 0, 0, 1}));
    f.canvas.panel({{{0, 0}, {20, 20}}, {0, 1, 0, 1}});
    engine::CanvasText t;
    t.rect = {{0, 90}, {160, 30}};
    t.text = "GLES";
    f.canvas.text(t);
    renderer->draw(f, {window->drawableWidth(), window->drawableHeight()});
    platform::Image img = renderer->readPixels();
    auto centre = img.at(80, 60);
    EXPECT_GT(centre[0], centre[1] + 60);
    auto corner = img.at(5, 5);
    EXPECT_GT(corner[1], 200);
    int lit = 0;
    for (int y = 90; y < 120; ++y)
        for (int x = 0; x < 160; ++x) lit += img.at(x, y)[0] > 150 ? 1 : 0;
    EXPECT_GT(lit, 40) << "text drawn";

    // Everything the renderer can draw, with no error from the stricter API.
    while (platform::gl::api.GetError() != GL_NO_ERROR) {
    }
    platform::buildDemoFrame(f, {160, 120}, {50, 50, true, 0.5f});
    renderer->draw(f, {window->drawableWidth(), window->drawableHeight()});
    EXPECT_EQ(platform::gl::api.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
