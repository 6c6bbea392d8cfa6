#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "ui_test_support.h"

namespace {

using engine::RectTransform;
using glm::vec2;
using uitest::expectRect;

class UiLayoutTest : public uitest::UiTest {};

TEST_F(UiLayoutTest, AnchorsPivotsAndPositionsPlaceRectsInCanvasSpace) {
    auto& root = makeCanvas("canvas").gameObject();
    struct Case {
        const char* name;
        vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        vec2 wantMin, wantSize;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935}, {100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1850}, {100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 50}, {975, 5}, {100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {1060, 1880}},
        {"top strip, pivot at its bottom", {0, 1}, {1, 1}, {0.5f, 0}, {0, -200}, {0, 150}, {0, 1720}, {1080, 150}},
        {"pivot off-centre moves the rect, not the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50},
         {440, 960}, {100, 50}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = element(c.name, root, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        expectRect(rt.canvasRect(), c.wantMin, c.wantSize, c.name);
    }
}

TEST_F(UiLayoutTest, ScaleActsAboutThePivotAndCarriesToChildren) {
    auto& root = makeCanvas("canvas").gameObject();
    RectTransform& panel = box("panel", root, {0, 0}, {200, 200});
    panel.transform().setLocalScale({2, 2, 1});
    expectRect(panel.canvasRect(), {340, 760}, {400, 400}, "panel scaled about its centre");
    RectTransform& corner = element("corner", panel.gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    expectRect(corner.canvasRect(), {640, 1060}, {100, 100}, "child in the scaled panel's top-right corner");
    EXPECT_NEAR(corner.rect().size.x, 50.0f, 1e-4f);  // own space stays unscaled

    // Stretched anchors follow the parent's size; setSize accounts for them.
    RectTransform& bar = element("bar", panel.gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10});
    EXPECT_NEAR(bar.size().x, 200.0f, 1e-4f);
    bar.setSize({150, 10});
    EXPECT_NEAR(bar.size().x, 150.0f, 1e-4f);
    EXPECT_NEAR(bar.sizeDelta.x, -50.0f, 1e-4f);

    // Placing by canvas position moves the anchored position through the parent's scale.
    corner.setCanvasPosition({600, 1000});
    EXPECT_NEAR(corner.canvasPosition().x, 600.0f, 1e-3f);
    EXPECT_NEAR(corner.canvasPosition().y, 1000.0f, 1e-3f);
    EXPECT_NEAR(corner.anchoredPosition.x, -70.0f, 1e-3f);  // (600 - 740) / 2
}

TEST_F(UiLayoutTest, ScreenCanvasScalesThePortraitReferenceToTheWindow) {
    engine::Canvas& canvas = makeCanvas("canvas");
    // A phone of the reference shape at twice the pixels.
    engine::UiScreen::setSize({2160, 3840});
    EXPECT_NEAR(canvas.screenLayout().scale, 2.0f, 1e-4f);
    EXPECT_NEAR(canvas.size().y, 1920.0f, 1e-3f);

    // A taller phone: the reference width is kept, the extra height added.
    engine::UiScreen::setSize({1080, 2400});
    EXPECT_NEAR(canvas.size().x, 1080.0f, 1e-2f);
    EXPECT_NEAR(canvas.size().y, 2400.0f, 1e-2f);

    // A landscape desktop window: the whole portrait height fits and the
    // canvas widens to the window.
    engine::UiScreen::setSize({1280, 720});
    EXPECT_NEAR(canvas.screenLayout().scale, 0.375f, 1e-5f);
    EXPECT_NEAR(canvas.size().y, 1920.0f, 1e-2f);
    EXPECT_NEAR(canvas.size().x, 1280.0f / 0.375f, 1e-1f);

    // Matching: the scale is the geometric blend of the two side ratios.
    canvas.screenFit = engine::ScreenFit::MatchWidthOrHeight;
    const float scale = std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f));
    EXPECT_NEAR(canvas.screenLayout().scale, scale, 1e-4f);
    EXPECT_NEAR(canvas.size().x, 1280.0f / scale, 1e-2f);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas.size().y, 1920.0f, 1e-2f);  // height decides

    // Letterboxed: the reference shape, centred, as large as fits.
    canvas.screenFit = engine::ScreenFit::Letterbox;
    const engine::Canvas::ScreenLayout box = canvas.screenLayout();
    EXPECT_NEAR(box.scale, 0.375f, 1e-5f);
    EXPECT_NEAR(box.size.x, 1080.0f, 1e-2f);
    EXPECT_NEAR(box.origin.x, (1280.0f - 405.0f) / 2.0f, 1e-3f);
    EXPECT_NEAR(canvas.canvasToScreen({0, 0}).y, 720.0f, 1e-3f);   // bottom-left of the canvas
    const vec2 back = canvas.screenToCanvas(canvas.canvasToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123.0f, 1e-3f);
    EXPECT_NEAR(back.y, 456.0f, 1e-3f);

    // The UI-scale setting makes everything larger: fewer canvas units fit.
    canvas.screenFit = engine::ScreenFit::MatchWidthOrHeight;
    const float before = canvas.size().x;
    engine::UiScreen::setUiScale(1.25f);
    EXPECT_NEAR(canvas.size().x, before / 1.25f, 1e-2f);
}

class LayoutGroupTest : public uitest::UiTest {
protected:
    RectTransform& container(vec2 size) { return box("group", makeCanvas("canvas").gameObject(), {0, 0}, size); }
    // Top-left of a child relative to the container's top-left (x right, y down).
    static vec2 offsetInParent(const RectTransform& child, const RectTransform& parent) {
        const engine::UiRect c = child.canvasRect(), p = parent.canvasRect();
        return {c.min.x - p.min.x, p.max().y - c.max().y};
    }
};

TEST_F(LayoutGroupTest, HorizontalRowWithPaddingSpacingAndAlignment) {
    RectTransform& group = container({500, 100});
    auto& row = group.gameObject().addComponent<engine::HorizontalLayoutGroup>();
    row.padding = {10, 0, 5, 0};
    row.spacing = 20;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = &box("c" + std::to_string(i), group.gameObject(), {0, 0}, {100, 50});
    // Neither an inactive child nor one that asks to be ignored takes a place.
    box("hidden", group.gameObject(), {0, 0}, {100, 50}).gameObject().setActive(false);
    box("ignored", group.gameObject(), {0, 0}, {100, 50}).gameObject().addComponent<engine::LayoutElement>().ignoreLayout = true;

    engine::forceRebuildLayoutImmediate(group);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(offsetInParent(*kids[i], group).x, 10.0f + 120.0f * i, 1e-3f) << i;
        EXPECT_NEAR(offsetInParent(*kids[i], group).y, 5.0f, 1e-3f) << i;
    }
    // Centred: the row of 340 sits in the middle of the 490 inside the padding.
    row.childAlignment = engine::UiAlignment::MiddleCenter;
    engine::forceRebuildLayoutImmediate(group);
    EXPECT_NEAR(offsetInParent(*kids[0], group).x, 10.0f + 75.0f, 1e-3f);
    EXPECT_NEAR(offsetInParent(*kids[0], group).y, 5.0f + (95.0f - 50.0f) / 2.0f, 1e-3f);

    // Controlled and expanded: the spare width is shared and the height filled.
    row.childControlWidth = row.childControlHeight = true;
    row.childForceExpandWidth = row.childForceExpandHeight = true;
    engine::forceRebuildLayoutImmediate(group);
    EXPECT_NEAR(kids[0]->size().x, 100.0f + 150.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(kids[0]->size().y, 95.0f, 1e-3f);
    EXPECT_NEAR(offsetInParent(*kids[2], group).x, 10.0f + 2 * (150.0f + 20.0f), 1e-3f);
}

TEST_F(LayoutGroupTest, VerticalColumnFitsItsContentForAScrollView) {
    RectTransform& group = container({300, 10});
    auto& column = group.gameObject().addComponent<engine::VerticalLayoutGroup>();
    column.padding = {0, 0, 8, 12};
    column.spacing = 4;
    column.fitHeight = true;
    column.childControlWidth = true;
    column.childForceExpandWidth = true;
    RectTransform& a = box("a", group.gameObject(), {0, 0}, {50, 40});
    RectTransform& b = box("b", group.gameObject(), {0, 0}, {50, 60});
    b.gameObject().addComponent<engine::LayoutElement>().preferredHeight = 80;

    engine::forceRebuildLayoutImmediate(group);
    EXPECT_NEAR(group.size().y, 8 + 40 + 4 + 80 + 12, 1e-3f);
    EXPECT_NEAR(a.size().x, 300.0f, 1e-3f);
    EXPECT_NEAR(b.size().y, 60.0f, 1e-3f);  // height not controlled: the preference only counts for fitting
    EXPECT_NEAR(offsetInParent(b, group).y, 8 + 40 + 4, 1e-3f);

    // A child added now is in place right after the forced rebuild.
    RectTransform& c = box("c", group.gameObject(), {0, 0}, {50, 10});
    engine::forceRebuildLayoutImmediate(group);
    EXPECT_NEAR(offsetInParent(c, group).y, 8 + 40 + 4 + 60 + 4, 1e-3f);
    EXPECT_NEAR(group.size().y, 8 + 40 + 4 + 80 + 4 + 10 + 12, 1e-3f);
}

TEST_F(LayoutGroupTest, GridFillsRowsAndNestedGroupsRebuildInnermostFirst) {
    RectTransform& group = container({350, 400});
    auto& grid = group.gameObject().addComponent<engine::GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&box("cell" + std::to_string(i), group.gameObject(), {0, 0}, {1, 1}));
    EXPECT_EQ(grid.gridShape(7), glm::ivec2(3, 3));  // (350 + 10) / 110 columns
    engine::forceRebuildLayoutImmediate(group);
    EXPECT_NEAR(offsetInParent(*cells[4], group).x, 110.0f, 1e-3f);
    EXPECT_NEAR(offsetInParent(*cells[4], group).y, 110.0f, 1e-3f);
    EXPECT_NEAR(cells[6]->size().x, 100.0f, 1e-3f);
    grid.constraint = engine::GridConstraint::FixedRowCount;
    grid.constraintCount = 2;
    EXPECT_EQ(grid.gridShape(7), glm::ivec2(4, 2));

    // A row inside a column: the inner row's fitted width is known before the
    // column places it (centred in 600).
    RectTransform& outer = container({600, 300});
    auto& column = outer.gameObject().addComponent<engine::VerticalLayoutGroup>();
    column.childAlignment = engine::UiAlignment::UpperCenter;
    RectTransform& inner = box("row", outer.gameObject(), {0, 0}, {10, 30});
    auto& row = inner.gameObject().addComponent<engine::HorizontalLayoutGroup>();
    row.fitWidth = true;
    box("x", inner.gameObject(), {0, 0}, {100, 30});
    box("y", inner.gameObject(), {0, 0}, {100, 30});
    engine::forceRebuildLayoutImmediate(outer);
    EXPECT_NEAR(inner.size().x, 200.0f, 1e-3f);
    EXPECT_NEAR(offsetInParent(inner, outer).x, 200.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, TheUiSystemRebuildsLayoutsEveryFrame) {
    RectTransform& group = container({500, 100});
    group.gameObject().addComponent<engine::HorizontalLayoutGroup>().spacing = 10;
    RectTransform& a = box("a", group.gameObject(), {0, 0}, {100, 50});
    RectTransform& b = box("b", group.gameObject(), {0, 0}, {100, 50});
    eng->step();
    EXPECT_NEAR(offsetInParent(b, group).x, 110.0f, 1e-3f);
    a.gameObject().setActive(false);
    eng->step();
    EXPECT_NEAR(offsetInParent(b, group).x, 0.0f, 1e-3f);
}

}  // namespace
