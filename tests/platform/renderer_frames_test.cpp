// What the renderer does across frames: the driver holds at most two of
// them (memory stays flat however slow the rasteriser), and the scene can be
// drawn into a smaller target while the interface keeps full resolution.
#include <gtest/gtest.h>

#include "engine/render/render_frame.h"
#include "platform/render_demo.h"
#include "platform/gl_fixture.h"

#include "platform/process_memory.h"

namespace {

engine::RenderFrame sphereAndPanel(glm::ivec2 size) {
    engine::RenderFrame f;
    f.clearColor = {0, 0, 0, 1};
    f.ground.visible = false;
    f.camera = engine::makeThreeQuarterCamera({0, 0, 0}, 10, 0, -8, glm::vec2(size));
    f.addMesh(engine::Shape::Sphere, engine::makeTransform({0, 0, 0}, {}, glm::vec3(4)), engine::makeColorMaterial({1, 0, 0, 1}));
    // A one-pixel-wide white bar: a scaled-up interface would smear it.
    f.canvas.panel({{{10, 10}, {1, 40}}, {1, 1, 1, 1}});
    return f;
}

}  // namespace

using RendererFrames = GlTest;

// A multisampled window on a software rasteriser is where an unbounded
// queue of frames shows most: megabytes a frame.
TEST(RendererFrameQueue, ResidentMemoryStopsGrowingOverHundredsOfFrames) {
    platform::WindowConfig config;
    config.width = 640;
    config.height = 360;
    config.msaaSamples = 4;
    config.vsync = false;
    config.frameCapHz = 0.0;
    config.highDpi = false;
    std::string error;
    auto window = platform::Window::open(config, &error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    auto renderer = platform::Renderer::create(window->isGles(), &error);
    ASSERT_TRUE(renderer) << error;
    const glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
    engine::RenderFrame frame;
    platform::buildDemoFrame(frame, size, {300, 200, true, 0.0f});
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            renderer->draw(frame, size);
            window->present();
        }
    };
    frames(40);  // the driver's pools reach their size
    const std::size_t settled = platform::readResidentMemory().currentBytes;
    if (settled == 0) GTEST_SKIP() << "no /proc here";
    frames(160);
    const std::size_t after = platform::readResidentMemory().currentBytes;
    EXPECT_LT(after, settled + (24u << 20)) << "from " << settled / 1024 << " KB to " << after / 1024 << " KB";
}

TEST_F(RendererFrames, ScaledSceneKeepsTheInterfaceSharpAndThePictureInPlace) {
    const glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
    const engine::RenderFrame f = sphereAndPanel(size);
    platform::Image full = render(f);
    platform::RenderSettings settings;
    settings.renderScale = 0.5f;
    renderer->setSettings(settings);
    platform::Image half = render(f);
    EXPECT_EQ(renderer->counters().sceneSize, size / 2);
    ASSERT_EQ(half.width, full.width);
    // The sphere covers the same pixels, give or take its scaled-up edge.
    int differ = 0;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) differ += (half.at(x, y)[0] > 128) != (full.at(x, y)[0] > 128) ? 1 : 0;
    EXPECT_LT(differ, half.width * half.height / 100);
    EXPECT_GT(half.at(size.x / 2, size.y / 2)[0], 150);
    // The bar: white on its column, black right beside it.
    EXPECT_GT(half.at(10, 30)[1], 200);
    EXPECT_LT(half.at(12, 30)[1], 40);
    EXPECT_LT(half.at(8, 30)[1], 40);
}

TEST_F(RendererFrames, SettingsAreClampedAndMultisamplingIsOffOnASoftwareRasteriser) {
    platform::RenderSettings wild;
    wild.renderScale = 0.01f;
    wild.msaaSamples = 64;
    renderer->setSettings(wild);
    EXPECT_EQ(renderer->settings().renderScale, platform::kMinRenderScale);
    EXPECT_EQ(renderer->settings().msaaSamples, 16);
    platform::RenderSettings msaa;
    msaa.msaaSamples = 4;
    renderer->setSettings(msaa);
    const glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
    render(sphereAndPanel(size));
    if (renderer->isSoftwareRasteriser()) {
        EXPECT_EQ(renderer->counters().sceneSamples, 0) << renderer->rendererName();
    } else {
        EXPECT_EQ(renderer->counters().sceneSamples, 4) << renderer->rendererName();
    }
    EXPECT_GT(renderer->counters().drawCalls, 0);
    EXPECT_GT(renderer->counters().gpuBufferBytes, 0u);
}

TEST(SoftwareRendererName, NamesOfCpuRasterisersAreKnown) {
    EXPECT_TRUE(platform::isSoftwareRendererName("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(platform::isSoftwareRendererName("softpipe"));
    EXPECT_TRUE(platform::isSoftwareRendererName("Google SwiftShader"));
    EXPECT_FALSE(platform::isSoftwareRendererName("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(platform::isSoftwareRendererName("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
}
