/*
 * Checks that material properties set by string name reach the values that drawing depends on, and
 * that raw key, stick and pointer state becomes movement axes and per-frame edges. No Engine is
 * needed: the tests fill plain objects and read the results back. The two table-driven tests build
 * a fresh object for each row, so rows can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "engine/input_state.h"
#include "engine/render/material.h"

namespace {

TEST(Material, NamedPropertiesDecideVisibilityAndBlending) {
    // The setup field is a plain function pointer, so the lambdas in the table must not capture
    // anything.
    struct Case {
        const char* what;
        void (*setup)(engine::Material&);
        bool visible, transparent;
        float dissolve;
    };
    // Visibility and blending are separate answers. Alpha zero and the inactive shell are
    // invisible yet still count as transparent, while a full dissolve is invisible and opaque.
    const Case cases[] = {
        {"plain", [](engine::Material&) {}, true, false, 0.0f},
        {"half dissolved", [](engine::Material& m) { m.setFloat("_DissolveAmount", 0.4f); }, true, false, 0.4f},
        {"fully dissolved is invisible", [](engine::Material& m) { m.setFloat("_DissolveAmount", 1.0f); }, false, false, 1.0f},
        {"ground covers dissolve by the other name", [](engine::Material& m) { m.setFloat("_Dissolve", 0.6f); }, true, false, 0.6f},
        {"both names: the larger wins", [](engine::Material& m) { m.setFloat("_DissolveAmount", 1.0f); m.setFloat("_Dissolve", 0.0f); }, false, false, 1.0f},
        {"alpha below one blends", [](engine::Material& m) { m.setFloat("_Alpha", 0.5f); }, true, true, 0.0f},
        {"alpha zero is invisible", [](engine::Material& m) { m.setFloat("_Alpha", 0.0f); }, false, true, 0.0f},
        {"fresnel shell", [](engine::Material& m) { m.setFloat("_FresnelPower", 2.0f); }, true, true, 0.0f},
        {"inactive shell", [](engine::Material& m) { m.setFloat("_FresnelPower", 2.0f); m.setInt("_IsActive", 0); }, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        engine::Material m;
        c.setup(m);
        EXPECT_EQ(m.isVisible(), c.visible) << c.what;
        EXPECT_EQ(m.isTransparent(), c.transparent) << c.what;
        EXPECT_FLOAT_EQ(m.dissolveAmount(), c.dissolve) << c.what;
    }
}

TEST(Material, ColourPropertiesByNameReachWhatTheRendererReads) {
    engine::Material m = engine::makeEmissiveMaterial({1, 1, 1, 1}, {0.1f, 0.2f, 0.3f, 0.0f});
    EXPECT_EQ(m.effectiveEmission(), glm::vec4(0.1f, 0.2f, 0.3f, 0.0f));
    // Replaces the emission given at construction, so the name and the factory argument feed the
    // same value.
    m.setColor("_EmissionColor", {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(m.effectiveEmission(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    m.setColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
    m.setFloat("_Alpha", 0.5f);
    // The colour's own alpha is 1, so setting _Alpha to 0.5 yields 0.5 and leaves red, green and
    // blue untouched.
    EXPECT_EQ(m.effectiveColor(), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(m.getColor("_Color"), m.color);
}

TEST(InputState, KeyboardAndStickFeedTheSameAxes) {
    using engine::Key;
    struct Case {
        std::vector<Key> keys;
        glm::vec2 stick;
        glm::vec2 expected;
    };
    const float d = 0.70710678f;
    // W and D give (1, 1), scaled by 1/1.414 to about 0.707 per axis. In the last row A gives -1,
    // which beats the stick's 0.3, while the stick's 0.2 stands unopposed. The result has length
    // 1.02, so a mixed result is not scaled back to one.
    const Case cases[] = {
        {{}, {0, 0}, {0, 0}},
        {{Key::W}, {0, 0}, {0, 1}},
        {{Key::Down}, {0, 0}, {0, -1}},
        {{Key::A, Key::Right}, {0, 0}, {0, 0}},   // opposite keys cancel
        {{Key::W, Key::D}, {0, 0}, {d, d}},       // diagonals are not faster
        {{Key::Up, Key::W}, {0, 0}, {0, 1}},      // the same direction twice is still one
        {{}, {0.3f, -0.6f}, {0.3f, -0.6f}},
        {{Key::A}, {0.3f, 0.2f}, {-1.0f, 0.2f}},  // the stronger input wins per axis
    };
    for (const Case& c : cases) {
        engine::InputState in;
        for (Key k : c.keys) in.keysDown[static_cast<std::size_t>(k)] = true;
        in.gamepad.connected = true;
        in.gamepad.leftStick = c.stick;
        glm::vec2 axes = in.movementAxes();
        EXPECT_NEAR(axes.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(axes.y, c.expected.y, 1e-5f);
    }
}

TEST(InputState, BeginFrameClearsEdgesButKeepsHeldState) {
    engine::InputState in;
    in.pointer = {{10, 20}, true, true, false, false};
    in.keysDown[0] = in.keysPressed[0] = true;
    in.gamepad.aDown = in.gamepad.aPressed = true;
    // Drops what describes a single frame, the went-down and pressed flags, and leaves held
    // buttons and the pointer position for the coming frame.
    in.beginFrame();
    EXPECT_FALSE(in.pointer.wentDown);
    EXPECT_TRUE(in.pointer.held);
    EXPECT_EQ(in.pointer.position, glm::vec2(10, 20));
    EXPECT_TRUE(in.keysDown[0]);
    EXPECT_FALSE(in.keysPressed[0]);
    EXPECT_TRUE(in.gamepad.aDown);
    EXPECT_FALSE(in.gamepad.aPressed);
}

}  // namespace
