/*
 * Checks how items anchored in the world become flat canvas commands. Each test puts items in a
 * render frame, builds the canvas list from it and inspects the commands' types, order and
 * rectangles, so no window is opened. The camera is aimed at the world origin in an 800 by 600
 * view, which puts the origin at pixel (400, 300), the base for most expected positions.
 */
#include <gtest/gtest.h>

#include "platform/render/world_ui.h"

namespace {

engine::RenderFrame frameWithCamera() {
    engine::RenderFrame f;
    f.camera = engine::makeThreeQuarterCamera({0, 0, 0}, 20.0f, 0.0f, -15.0f, {800.0f, 600.0f});
    return f;
}

engine::WorldUiItem item(engine::WorldUiKind kind, glm::vec3 at) {
    engine::WorldUiItem i;
    i.kind = kind;
    i.worldPosition = at;
    i.size = {40, 40};
    return i;
}

// Keeps the drawing order but skips panels and text, so an index into the result counts images
// only and may differ from the index in the command list.
std::vector<engine::CanvasImage> images(const engine::CanvasList& list) {
    std::vector<engine::CanvasImage> out;
    for (const auto& c : list.commands)
        if (const auto* i = std::get_if<engine::CanvasImage>(&c)) out.push_back(*i);
    return out;
}

TEST(WorldUi, ItemsLandOnTheirScreenPointScaledAndOffset) {
    engine::RenderFrame f = frameWithCamera();
    // At scale 2 the 50 wide bar becomes 100 pixels and the offset of -20 becomes -40, which puts
    // its centre at y 260.
    f.uiScale = 2.0f;
    auto bar = item(engine::WorldUiKind::HealthBar, {0, 0, 0});
    bar.size = {50, 10};
    bar.screenOffset = {0, -20};
    bar.fill = 0.4f;
    f.worldUi.push_back(bar);
    engine::CanvasList out;
    platform::buildWorldUi(f, f.camera, out);
    ASSERT_GE(out.commands.size(), 2u);
    // The backing panel must be the first command, so that the fill is painted over it.
    const auto& back = std::get<engine::CanvasPanel>(out.commands[0]);
    EXPECT_NEAR(back.rect.center().x, 400.0f, 0.01f);
    EXPECT_NEAR(back.rect.center().y, 300.0f - 40.0f, 0.01f) << "offset scales with the UI";
    EXPECT_NEAR(back.rect.size.x, 100.0f, 0.01f);
    auto fills = images(out);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].fill, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fills[0].fillAmount, 0.4f);
}

TEST(WorldUi, NearerItemsAreDrawnLastAndHiddenOnesDropped) {
    engine::RenderFrame f = frameWithCamera();
    // The camera sits on the negative z side, so z -5 is nearer than z 10.
    auto nearLabel = item(engine::WorldUiKind::Label, {0, 0, -5});
    nearLabel.text = "near";
    auto farLabel = item(engine::WorldUiKind::Label, {0, 0, 10});
    farLabel.text = "far";
    auto behind = item(engine::WorldUiKind::DamageNumber, {0, 40, -60});
    behind.text = "behind";
    // Listed nearest first with the hidden item between, so the expected order can only come from
    // sorting by depth.
    f.worldUi = {nearLabel, behind, farLabel};
    engine::CanvasList out;
    platform::buildWorldUi(f, f.camera, out);
    ASSERT_EQ(out.commands.size(), 2u);
    EXPECT_EQ(std::get<engine::CanvasText>(out.commands[0]).text, "far");
    EXPECT_EQ(std::get<engine::CanvasText>(out.commands[1]).text, "near");
}

TEST(WorldUi, ClampedMarkersStickToTheEdgeTowardsTheirTarget) {
    struct Case {
        glm::vec3 target;
        bool right;  // which half of the screen it must end up in
    };
    // Far to the right and ahead; far to the left.
    const Case cases[] = {{{200, 0, 30}, true}, {{-200, 0, 0}, false}};
    for (const Case& c : cases) {
        engine::RenderFrame f = frameWithCamera();
        auto marker = item(engine::WorldUiKind::Marker, c.target);
        marker.clampToScreen = true;
        f.worldUi.push_back(marker);
        engine::CanvasList out;
        platform::buildWorldUi(f, f.camera, out);
        auto shapes = images(out);
        // The chevron comes before the marker in the list, so index 1 below is the marker itself.
        ASSERT_EQ(shapes.size(), 2u) << "the chevron and the marker";
        EXPECT_EQ(shapes[0].icon, engine::Icon::Chevron);
        glm::vec2 at = shapes[1].rect.center();
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, 800.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, 600.0f);
        EXPECT_EQ(at.x > 400.0f, c.right);
        // 1.1 marker sizes in from the edge, leaving room for the chevron.
        bool onSide = std::abs(at.x - 44.0f) < 1.0f || std::abs(at.x - 756.0f) < 1.0f;
        // With a 40 pixel marker the inset is 44, so the centre may rest at x 44 or 756, or at y
        // 44 or 556. Touching either pair is enough, as the target's direction decides which edge
        // is met.
        bool onTopOrBottom = std::abs(at.y - 44.0f) < 1.0f || std::abs(at.y - 556.0f) < 1.0f;
        EXPECT_TRUE(onSide || onTopOrBottom) << at.x << "," << at.y;
    }
    // A marker without clamping that is behind the camera is not drawn at all.
    engine::RenderFrame f = frameWithCamera();
    auto unclamped = item(engine::WorldUiKind::Marker, {0, 40, -60});
    f.worldUi.push_back(unclamped);
    engine::CanvasList out;
    platform::buildWorldUi(f, f.camera, out);
    EXPECT_TRUE(out.commands.empty());
}

TEST(WorldUi, PriceLabelsLeadWithTheirIconAndGrowWithTheView) {
    auto price = item(engine::WorldUiKind::Label, {0, 0, 0});
    price.text = "1,500";
    price.icon = engine::Icon::RingedDisc;
    // A height in world units makes the label shrink with distance; the last check relies on it.
    price.worldHeight = 1.0f;
    auto labelAt = [&](float cameraDistance) {
        engine::RenderFrame f;
        // The z offset grows with the distance (-15 at 20, -30 at 40), so the viewing angle stays
        // the same and only the apparent size changes.
        f.camera = engine::makeThreeQuarterCamera({0, 0, 0}, cameraDistance, 0.0f, -0.75f * cameraDistance, {800.0f, 600.0f});
        f.worldUi.push_back(price);
        engine::CanvasList out;
        // A fixed-width font stand-in: 10 pixels a character.
        platform::buildWorldUi(f, f.camera, out, [](const engine::CanvasText& t) { return 10.0f * static_cast<float>(t.text.size()); });
        return out;
    };
    const engine::CanvasList near = labelAt(20.0f), far = labelAt(40.0f);
    const auto shapes = images(near);
    ASSERT_EQ(shapes.size(), 2u) << "the badge and the icon";
    EXPECT_EQ(shapes[1].icon, engine::Icon::RingedDisc);
    // The text is the last command, after the badge and the icon.
    const auto& text = std::get<engine::CanvasText>(near.commands.back());
    EXPECT_EQ(text.text, "1,500");
    EXPECT_GT(text.rect.position.x, shapes[1].rect.position.x + shapes[1].rect.size.x) << "the icon comes first";
    // Icon, gap and text together sit centred on the label's point.
    const float left = shapes[1].rect.position.x, right = text.rect.position.x + 50.0f;
    // The 50 added to the right edge is the width of "1,500", five characters at 10 pixels each.
    EXPECT_NEAR((left + right) * 0.5f, 400.0f, 1.0f);
    const float farSize = std::get<engine::CanvasText>(far.commands.back()).size;
    EXPECT_NEAR(text.size / farSize, 2.0f, 0.1f) << "twice as far, half as tall";
}

}  // namespace
