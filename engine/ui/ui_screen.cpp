/*
 * Holds the screen size and UI scale in one function-local static, which every accessor reaches
 * through state(). Limits are applied on writing, so readers need not repeat them.
 */
#include "engine/ui/ui_screen.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/static_reset.h"

namespace engine {
namespace {

struct ScreenState {
    glm::vec2 size = UiScreen::kDefaultSize;
    float uiScale = 1.0f;
};

ScreenState& state() {
    static ScreenState s;
    // Registered once, at the first access, to put the defaults back.
    static const StaticResetToken token = registerStaticReset([] { s = ScreenState{}; });
    (void)token;
    return s;
}

}  // namespace

glm::vec2 UiScreen::size() { return state().size; }
void UiScreen::setSize(glm::vec2 pixels) { state().size = glm::max(pixels, glm::vec2(1.0f)); }
float UiScreen::uiScale() { return state().uiScale; }
void UiScreen::setUiScale(float scale) { state().uiScale = std::clamp(scale, 0.5f, 2.0f); }
void UiScreen::reset() { state() = ScreenState{}; }

}  // namespace engine
