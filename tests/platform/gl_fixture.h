/*
 * Opens a small window with a GL context, draws one frame into it and hands back the pixels, so a
 * test can compare single points with expected colours. SetUp makes the window before the
 * renderer, render() draws at the window's drawable size and reads back, and pixelNear judges the
 * returned image.
 */
#pragma once
// An offscreen window and renderer for the render tests; tests skip when the
// machine cannot give a GL 3.3 or GLES 3 context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/renderer.h"
#include "platform/window.h"

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        platform::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.msaaSamples = 0;
        config.vsync = false;
        config.frameCapHz = 0.0;
        config.highDpi = false;
        std::string error;
        window = platform::Window::open(config, &error);
        // The skip macro returns from SetUp, so the null window is not touched below; TearDown
        // still runs, and resetting empty pointers does nothing.
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        renderer = platform::Renderer::create(window->isGles(), &error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        // The renderer goes first, while the window it was created for still exists.
        renderer.reset();
        window.reset();
    }

    platform::Image render(const engine::RenderFrame& frame) {
        renderer->draw(frame, {window->drawableWidth(), window->drawableHeight()});
        return renderer->readPixels();
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
};

// True when every channel of the pixel is within `tolerance` of the colour (0..1 channels).
inline ::testing::AssertionResult pixelNear(const platform::Image& image, int x, int y, glm::vec3 color, int tolerance = 12) {
    auto p = image.at(x, y);
    for (int c = 0; c < 3; ++c) {
        // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Alpha is not
        // compared.
        int want = static_cast<int>(color[c] * 255.0f + 0.5f);
        if (std::abs(p[static_cast<std::size_t>(c)] - want) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << p[0] << "," << p[1] << "," << p[2]
                                                 << ", wanted " << static_cast<int>(color.r * 255) << ","
                                                 << static_cast<int>(color.g * 255) << "," << static_cast<int>(color.b * 255);
        }
    }
    return ::testing::AssertionSuccess();
}
