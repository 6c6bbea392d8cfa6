// What the renderer does across frames: the driver holds at most two of
// them (memory stays flat however slow the rasteriser), and the scene can be
// drawn into a smaller target while the interface keeps full resolution.
#include <gtest/gtest.h>

#include "engine/render/render_frame.h"
#include "tools/render_demo/render_demo.h"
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

// Floors, discs and puddles are drawn after standing items and cast no
// contact shadow; everything else stands.
TEST(FlatExtent, TellsWhatLiesOnTheGroundFromWhatStandsOnIt) {
    struct Case {
        engine::Shape shape;
        glm::vec3 position, rotation, scale;
        bool flat;
        float top;
    };
    const std::vector<Case> cases = {
        {engine::Shape::Plane, {0, 0, 0}, {}, {3, 1, 3}, true, 0.0f},
        {engine::Shape::Cylinder, {0, 0.05f, 0}, {}, {6, 0.1f, 6}, true, 0.1f},          // a pad's disc
        {engine::Shape::Cube, {0, 0.25f, 0}, {}, {20, 0.5f, 30}, true, 0.5f},            // an area floor
        {engine::Shape::Cube, {0, 0.5f, 0}, {}, {1, 1, 1}, false, 1.0f},
        {engine::Shape::Cylinder, {0, 2, 0}, {}, {0.3f, 4, 0.3f}, false, 4.0f},          // a post
        {engine::Shape::Quad, {0, 0.01f, 0}, {90, 0, 0}, {2, 2, 1}, true, 0.01f},        // a decal laid down
        {engine::Shape::Quad, {0, 1, 0}, {}, {2, 2, 1}, false, 2.0f},                    // an upright sign
    };
    for (const Case& c : cases) {
        engine::MeshItem item;
        item.shape = c.shape;
        item.world = engine::makeTransform(c.position, c.rotation, c.scale);
        const platform::FlatExtent e = platform::flatExtent(item);
        EXPECT_EQ(e.flat, c.flat) << static_cast<int>(c.shape) << " scaled " << c.scale.x << "x" << c.scale.y;
        EXPECT_NEAR(e.top, c.top, 1e-4f) << static_cast<int>(c.shape);
    }
}

// A disc lying on the ground and a box standing on it: only the box darkens
// the ground around it.
TEST_F(RendererFrames, OnlyStandingItemsCastContactShadows) {
    const glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
    engine::RenderFrame f;
    f.camera = engine::makeThreeQuarterCamera({0, 0, 0}, 14, 0, -10, glm::vec2(size));
    f.ground.lineColor = f.ground.color;  // no grid lines to confuse the comparison
    f.ground.shadowStrength = 0.8f;
    const engine::RenderFrame bare = f;
    f.addMesh(engine::Shape::Cylinder, engine::makeTransform({-3, 0.02f, 0}, {}, {2, 0.04f, 2}), engine::makeColorMaterial({1, 1, 1, 1}));
    f.addMesh(engine::Shape::Cube, engine::makeTransform({3, 0.5f, 0}, {}, glm::vec3(1)), engine::makeColorMaterial({1, 1, 1, 1}));
    const platform::Image ground = render(bare);
    const platform::Image withItems = render(f);
    auto darker = [&](glm::vec3 world) {
        const glm::vec3 p = f.camera.worldToScreen(world);
        const auto a = ground.at(static_cast<int>(p.x), static_cast<int>(p.y));
        const auto b = withItems.at(static_cast<int>(p.x), static_cast<int>(p.y));
        return (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]);
    };
    // Just outside each item's footprint, towards the camera.
    EXPECT_GT(darker({3.0f, 0.0f, -0.53f}), 15) << "the box's shadow";
    EXPECT_LE(darker({-3.0f, 0.0f, -1.1f}), 3) << "the disc casts none";
}
