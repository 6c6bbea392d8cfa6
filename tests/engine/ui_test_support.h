#pragma once
// A fresh Engine with the UI system on a 1080x1920 screen (canvas units equal
// pixels, y flipped), helpers to build elements and to play pointer frames.
#include <gtest/gtest.h>

#include "engine/ui/ui_elements.h"

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
        ui = &engine::UiSystem::of(*eng);
        engine::UiScreen::setSize({1080.0f, 1920.0f});
    }
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
    }

    engine::Canvas& makeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject& o = eng->createObject(name);
        o.addComponent<engine::RectTransform>();
        auto& c = o.addComponent<engine::Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }

    // An element with anchors, pivot, anchored position and size delta.
    engine::RectTransform& element(const std::string& name, engine::GameObject& parent, glm::vec2 anchorMin,
                                   glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
        return engine::createUiElement(*eng, name, parent, anchorMin, anchorMax, pivot, position, sizeDelta);
    }
    // Centred on the parent's centre, at a canvas offset.
    engine::RectTransform& box(const std::string& name, engine::GameObject& parent, glm::vec2 offset, glm::vec2 size) {
        return element(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), offset, size);
    }
    engine::Button& button(const std::string& name, engine::GameObject& parent, glm::vec2 offset, glm::vec2 size,
                           int* clicks) {
        engine::GameObject& o = box(name, parent, offset, size).gameObject();
        o.addComponent<engine::Image>();
        auto& b = o.addComponent<engine::Button>();
        if (clicks) b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }

    // One frame of pointer input at a screen pixel.
    void pointerFrame(glm::vec2 pixel, bool wentDown, bool held, bool released) {
        engine::InputState s;
        s.pointer.position = pixel;
        s.pointer.wentDown = wentDown;
        s.pointer.held = held;
        s.pointer.released = released;
        s.drawableSize = glm::ivec2(engine::UiScreen::size());
        engine::feedInput(*eng, s);
    }
    void press(glm::vec2 pixel) { pointerFrame(pixel, true, true, false); }
    void moveTo(glm::vec2 pixel) { pointerFrame(pixel, false, true, false); }
    void release(glm::vec2 pixel) { pointerFrame(pixel, false, false, true); }
    void tap(glm::vec2 pixel) {
        press(pixel);
        release(pixel);
    }
    // Canvas point (y up) to the pixel of a 1080x1920 screen at scale 1.
    static glm::vec2 px(float x, float y) { return {x, 1920.0f - y}; }

    std::unique_ptr<engine::Engine> eng;
    engine::UiSystem* ui = nullptr;
};

inline void expectRect(const engine::UiRect& r, glm::vec2 min, glm::vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

}  // namespace uitest
