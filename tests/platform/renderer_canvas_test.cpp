/*
 * Draws canvas commands (panels, images, clips and text) over a black frame without ground and
 * checks the pixels, and also measures text without drawing it. Each test fills the frame's canvas
 * list, renders it through the shared fixture and then samples single points or counts matching
 * pixels in a rectangle. Canvas coordinates are used directly as image pixels, with Y growing
 * downwards.
 */
#include "gl_fixture.h"

namespace {

const glm::vec3 kBlack{0.0f};

engine::RenderFrame canvasFrame() {
    engine::RenderFrame f;
    f.ground.visible = false;
    f.clearColor = {0, 0, 0, 1};
    return f;
}

// Truncates the edges to whole pixels and leaves out the right and bottom ones, so rectangles that
// touch do not count a pixel twice.
int countWhere(const platform::Image& img, engine::Rect r, bool (*pred)(std::array<int, 4>)) {
    int n = 0;
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.position.y + r.size.y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.position.x + r.size.x); ++x) n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}
// No pixel can satisfy both this and red(), since one wants green and blue above 160 and the other
// below 80. Soft glyph edges over black may count as neither, so the text tests use loose
// minimums.
bool bright(std::array<int, 4> p) { return p[0] > 160 && p[1] > 160 && p[2] > 160; }
bool red(std::array<int, 4> p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; }

TEST_F(GlTest, PanelsAreRoundedAndLaterCommandsPaintOver) {
    engine::RenderFrame f = canvasFrame();
    // The corner arc has its centre at 40,40 and radius 20. Pixel 21,21 is about 26 away from that
    // centre and so stays black.
    f.canvas.panel({{{20, 20}, {100, 60}}, {0.2f, 0.4f, 0.8f, 1.0f}, 20.0f});
    // Overlaps the first panel from 60,40 to 120,80; the sample at 100,60 lies in both and must
    // show this later colour.
    f.canvas.panel({{{60, 40}, {100, 60}}, {1.0f, 0.5f, 0.0f, 1.0f}, 0.0f});
    // The border is 4 pixels wide from X 200, so 202 falls on it and 240 in the open middle.
    f.canvas.panel({{{200, 20}, {80, 80}}, {1, 1, 1, 1}, 0.0f, 4.0f});  // an outline only
    platform::Image img = render(f);
    EXPECT_TRUE(pixelNear(img, 40, 50, {0.2f, 0.4f, 0.8f}, 3));
    EXPECT_TRUE(pixelNear(img, 21, 21, kBlack, 3)) << "the rounded corner is cut away";
    EXPECT_TRUE(pixelNear(img, 100, 60, {1.0f, 0.5f, 0.0f}, 3)) << "drawn in list order";
    EXPECT_TRUE(pixelNear(img, 202, 60, {1, 1, 1}, 3));
    EXPECT_TRUE(pixelNear(img, 240, 60, kBlack, 3)) << "an outline leaves the middle open";
}

TEST_F(GlTest, FillsCutImagesHorizontallyAndRadially) {
    engine::RenderFrame f = canvasFrame();
    // Half of 100 pixels from X 10 ends at 60, between the samples at 30 and 90.
    f.canvas.image({{{10, 10}, {100, 20}}, engine::Icon::None, {1, 1, 1, 1}, 0, 0, engine::FillMethod::Horizontal, 0.5f});
    // The centre is 190,140. The three samples lie 20 pixels from it on each axis, in the top
    // right, bottom left and bottom right quarters.
    f.canvas.image({{{150, 100}, {80, 80}}, engine::Icon::None, {1, 1, 1, 1}, 0, 0, engine::FillMethod::Radial360, 0.25f});
    f.canvas.image({{{20, 100}, {60, 60}}, engine::Icon::Circle, {1, 1, 1, 1}});
    platform::Image img = render(f);
    EXPECT_TRUE(pixelNear(img, 30, 20, {1, 1, 1}));
    EXPECT_TRUE(pixelNear(img, 90, 20, kBlack));
    EXPECT_TRUE(pixelNear(img, 210, 120, {1, 1, 1})) << "a quarter turn clockwise from the top covers the top right";
    EXPECT_TRUE(pixelNear(img, 170, 160, kBlack));
    EXPECT_TRUE(pixelNear(img, 210, 160, kBlack));
    EXPECT_TRUE(pixelNear(img, 50, 130, {1, 1, 1})) << "circle icon centre";
    EXPECT_TRUE(pixelNear(img, 22, 102, kBlack)) << "circle icon leaves its corners empty";
}

TEST_F(GlTest, ClipRectsMaskEverythingInside) {
    engine::RenderFrame f = canvasFrame();
    f.canvas.pushClip({{50, 50}, {100, 100}});
    // The first clip spans 50 to 150 on both axes and this one X 100 to 300, Y 0 to 120, which
    // leaves X 100 to 150, Y 50 to 120. Each black sample below lies in just one of the two.
    f.canvas.pushClip({{100, 0}, {200, 120}});  // nested: only the overlap remains
    f.canvas.panel({{{0, 0}, {320, 240}}, {1, 1, 1, 1}});
    f.canvas.popClip();
    f.canvas.popClip();
    // Lies outside both clips, so it shows up only if both pops took effect.
    f.canvas.panel({{{0, 200}, {20, 20}}, {1, 0, 0, 1}});  // after the pops nothing is clipped
    platform::Image img = render(f);
    EXPECT_TRUE(pixelNear(img, 120, 100, {1, 1, 1}));
    EXPECT_TRUE(pixelNear(img, 70, 100, kBlack)) << "outside the inner clip";
    EXPECT_TRUE(pixelNear(img, 120, 130, kBlack)) << "outside the inner clip";
    EXPECT_TRUE(pixelNear(img, 200, 100, kBlack)) << "outside the outer clip";
    EXPECT_TRUE(pixelNear(img, 10, 210, {1, 0, 0}));
}

TEST_F(GlTest, TextIsDrawnInsideItsRectWithColourRuns) {
    engine::RenderFrame f = canvasFrame();
    engine::CanvasText t;
    t.rect = {{10, 10}, {300, 40}};
    t.text = "Hello <color=#FF0000>WORLD</color>";
    t.size = 28;
    t.bold = true;
    f.canvas.text(t);
    engine::CanvasText centred = t;
    centred.rect = {{0, 150}, {320, 60}};
    centred.text = "MID";
    centred.align = engine::HorizontalAlign::Center;
    centred.verticalAlign = engine::VerticalAlign::Middle;
    f.canvas.text(centred);
    platform::Image img = render(f);
    EXPECT_GT(countWhere(img, t.rect, bright), 150) << "white glyph pixels";
    EXPECT_GT(countWhere(img, t.rect, red), 150) << "the coloured run";
    EXPECT_EQ(countWhere(img, {{0, 60}, {320, 80}}, bright), 0) << "nothing spills below the rect";
    // The band from 110 to 210 is symmetric about the middle of the window at 160, so text aligned
    // left would light this area instead.
    EXPECT_EQ(countWhere(img, {{0, 150}, {110, 60}}, bright), 0) << "centred text leaves the left third empty";
    EXPECT_GT(countWhere(img, {{110, 150}, {100, 60}}, bright), 100);
}

TEST_F(GlTest, TextMeasureGrowsWithWidthLinesAndWrapping) {
    engine::CanvasText t;
    t.size = 20;
    t.text = "short";
    glm::vec2 shortSize = renderer->measureText(t);
    t.text = "a much longer line";
    glm::vec2 longSize = renderer->measureText(t);
    t.text = "two\nlines";
    glm::vec2 twoLines = renderer->measureText(t);
    EXPECT_GT(longSize.x, shortSize.x * 2.0f);
    EXPECT_NEAR(longSize.y, shortSize.y, 0.5f);
    // The factor is below 2 because two lines need not measure exactly twice the height of one.
    EXPECT_GT(twoLines.y, shortSize.y * 1.7f);

    t.text = "several words that will not fit on one narrow line";
    // The zero height does not limit the result: the wrapped text is expected to measure more than
    // three lines tall.
    t.rect.size = {120, 0};
    t.wrap = true;
    glm::vec2 wrapped = renderer->measureText(t);
    EXPECT_LE(wrapped.x, 120.0f);
    EXPECT_GT(wrapped.y, shortSize.y * 3.0f);
    t.wrap = false;
    // With wrapping off the rectangle's width of 120 no longer holds the line back.
    EXPECT_GT(renderer->measureText(t).x, 300.0f);
}

}  // namespace

namespace {

TEST_F(GlTest, TextStillDrawsAfterAFrameThatOverflowedTheGlyphAtlas) {
    engine::RenderFrame flood = canvasFrame();
    // 31 sizes of 26 letters make 806 different pairs of letter and size in one frame.
    for (int size = 100; size <= 160; size += 2) {
        engine::CanvasText t;
        t.rect = {{0, 0}, {320, 240}};
        t.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        t.size = static_cast<float>(size);
        t.wrap = false;
        flood.canvas.text(t);
    }
    // The image is dropped; this draw is here for the state it leaves in the renderer, which the
    // next frame uses again.
    render(flood);

    engine::RenderFrame f = canvasFrame();
    engine::CanvasText t;
    t.rect = {{10, 10}, {300, 60}};
    t.text = "Still readable";
    t.size = 32;
    f.canvas.text(t);
    platform::Image img = render(f);
    EXPECT_GT(countWhere(img, t.rect, bright), 200);
    // The flood's text rectangles covered the whole window, so leftovers could show here, below
    // the new text that ends at Y 70.
    EXPECT_EQ(countWhere(img, {{0, 80}, {320, 160}}, bright), 0) << "no stale glyphs from the flood";
}

}  // namespace
