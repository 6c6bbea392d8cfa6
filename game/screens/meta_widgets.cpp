/*
 * Builds the parts of the meta-game screens in code. Box and Fill place an element, one around a
 * point and the other by insets from its parent; Panel and Label add the visible component, and
 * MakeButton joins these into a working button. BuildPopupFrame uses the same pieces for a whole
 * popup and stores them in the popup's own handles, leaving it switched off.
 */
#include "game/screens/meta_widgets.h"

#include <cstdio>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_elements.h"

namespace meta_ui {

engine::RectTransform& Box(engine::Engine& e, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size) {
    // Centred on the point: positions name the element's middle.
    return engine::createUiElement(e, name, parent, anchor, anchor, {0.5F, 0.5F}, position, size);
}

engine::RectTransform& Fill(engine::Engine& e, const std::string& name, engine::GameObject& parent, glm::vec4 insets) {
    engine::RectTransform& rt = engine::createUiElement(e, name, parent, {0, 0}, {1, 1}, {0.5F, 0.5F}, {0, 0}, {0, 0});
    // Insets left, bottom, right, top: the size shrinks by both sides of an
    // axis and the centre moves by half their difference.
    rt.sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
    // Insets of 10, 20, 30, 40 change the size by -40 and -60 and move the centre by -10 and -10.
    // In a parent 100 wide the element then spans 10 to 70, which leaves the 30 asked for on the
    // right.
    rt.anchoredPosition = {(insets.x - insets.z) * 0.5F, (insets.y - insets.w) * 0.5F};
    return rt;
}

engine::Image& Panel(engine::GameObject& o, glm::vec4 colour, float radius) {
    engine::Image& img = engine::addIconImage(o, engine::Icon::None, colour, radius);
    img.raycastTarget = true;  // a panel takes the touches that land on it
    return img;
}

engine::Text& Label(engine::Engine& e, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    engine::HorizontalAlign align, glm::vec4 colour) {
    engine::GameObject& o = Box(e, name, parent, anchor, position, size).gameObject();
    engine::Text& t = o.addComponent<engine::Text>(text);
    t.fontSize = fontSize;
    t.align = align;
    t.verticalAlign = engine::VerticalAlign::Middle;
    t.color = colour;
    t.bold = true;
    t.shadowColor = glm::vec4(0, 0, 0, 0.5F);
    return t;
}

ButtonParts MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption, glm::vec4 colour,
                       std::function<void()> onClick, float fontSize) {
    ButtonParts parts;
    engine::GameObject& o = Box(e, name, parent, anchor, position, size).gameObject();
    parts.object = &o;
    // The corner radius follows the height: a button 100 high gets 30. Panel() also makes the
    // image take touches.
    parts.image = &Panel(o, colour, size.y * 0.3F);
    parts.button = &o.addComponent<engine::Button>();
    parts.button->onClick.addListener(std::move(onClick));
    // The caption box is 16 narrower and 8 lower than the button, which leaves 8 free at each side
    // and 4 above and below.
    parts.caption = &Label(e, o, "Caption", {0.5F, 0.5F}, {0, 0}, size - glm::vec2(16, 8), caption, fontSize);
    return parts;
}

std::string TwoDecimals(float value) {
    // 1.5 becomes "1.50". snprintf stays within the buffer, so a text of 32 characters or more
    // would be cut short.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

}  // namespace meta_ui

namespace meta_ui {
// Climbs to the topmost ancestor, so that an overlay can hang above the screen that opens it; an
// object without a parent is returned itself.
engine::GameObject& OverlayParent(engine::GameObject& o) {
    engine::GameObject* top = &o;
    while (top->parent() != nullptr) top = top->parent();
    return *top;
}

PopupFrame BuildPopupFrame(engine::Engine& e, PopupBase& popup, glm::vec2 size) {
    engine::GameObject& root = popup.gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().stretchToParent();
    // A group is added without looking for an existing one, so call this once per popup, on a root
    // that has none.
    popup.canvasGroup = root.addComponent<engine::CanvasGroup>();
    popup.darkBg = Panel(Fill(e, "Dim", root).gameObject(), kDim, 0);
    engine::GameObject& panel = Box(e, "Panel", root, {0.5F, 0.5F}, {0, 0}, size).gameObject();
    Panel(panel, glm::vec4(0.12F, 0.14F, 0.19F, 1.0F), 36);
    popup.bg = panel;
    // Comes last, when the popup already has its group, backdrop and panel.
    popup.SetCanvasGroup(false);
    return {&root, &panel};
}
}  // namespace meta_ui
