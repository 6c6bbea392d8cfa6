/*
 * Renders small 3D scenes and checks what reaches the framebuffer: solid, dissolving, glowing and
 * transparent meshes, force fields, ground, lines, particles, rings and world UI. Most tests start
 * from topDownFrame, whose camera looks straight down with no perspective, add items at known
 * world positions, and find the pixel to sample through pixelOf. Others draw the full demo frame
 * with GL error checks or read a written screenshot back from disk.
 */
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "platform/gl/gl_api.h"
#include "tools/render_demo/render_demo.h"

namespace {

// 26, 51 and 153 in bytes, the numbers isBackground compares with; change both together.
const glm::vec3 kBackground{0.1f, 0.2f, 0.6f};

// A camera straight above the origin looking down, so world X/Z map plainly to the screen.
engine::RenderFrame topDownFrame() {
    // At 20 pixels per unit the view spans X -8 to 8 and Z -6 to 6, so items have to stay within
    // that to be seen.
    engine::RenderFrame f;
    f.ground.visible = false;
    f.clearColor = glm::vec4(kBackground, 1.0f);
    f.camera.projection = engine::Projection::Orthographic;
    f.camera.orthographicSize = 6.0f;  // 12 units over 240 pixels: 20 px per unit
    f.camera.position = {0.0f, 20.0f, 0.0f};
    // The up vector is +Z because the camera looks along -Y, and a vertical up vector would be
    // parallel to the view and leave the roll undefined.
    f.camera.lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    f.camera.viewportSize = {320.0f, 240.0f};
    f.light.direction = {0.0f, -1.0f, 0.0f};
    f.light.ambient = glm::vec3(0.3f);
    return f;
}

// Projects with the frame's own camera, so the result matches the image only while viewportSize
// equals the framebuffer size. Seen from straight above, a point's height does not change its
// pixel.
glm::ivec2 pixelOf(const engine::RenderFrame& f, glm::vec3 world) {
    glm::vec3 s = f.camera.worldToScreen(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

int countPixels(const platform::Image& img, glm::ivec2 lo, glm::ivec2 hi, bool (*pred)(std::array<int, 4>)) {
    int n = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}

// Asks for a lead of 80 over both other channels instead of an exact colour, as lighting changes
// the brightness.
bool isReddish(std::array<int, 4> p) { return p[0] > p[1] + 80 && p[0] > p[2] + 80; }
bool isBackground(std::array<int, 4> p) {
    return std::abs(p[0] - 26) < 10 && std::abs(p[1] - 51) < 10 && std::abs(p[2] - 153) < 10;
}

TEST_F(GlTest, OpaqueDissolvedAndEmissiveMeshesShowWhereTheyShould) {
    engine::RenderFrame f = topDownFrame();
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
    f.addMesh(engine::Shape::Cube, engine::makeTransform({-4, 0, 0}, {}, glm::vec3(2.0f)), engine::makeColorMaterial(red));
    engine::Material gone = engine::makeColorMaterial(red);
    gone.setFloat("_DissolveAmount", 1.0f);
    f.addMesh(engine::Shape::Cube, engine::makeTransform({0, 0, 0}, {}, glm::vec3(2.0f)), gone);
    engine::Material half = engine::makeColorMaterial(red);
    half.setFloat("_DissolveAmount", 0.5f);
    f.addMesh(engine::Shape::Cube, engine::makeTransform({4, 0, 0}, {}, glm::vec3(2.0f)), half);
    // The base colour is black, so light falling on it adds little and the white has to come from
    // the emission.
    f.addMesh(engine::Shape::Sphere, engine::makeTransform({0, 0, 3.5f}, {}, glm::vec3(2.0f)),
              engine::makeEmissiveMaterial({0, 0, 0, 1}, {1, 1, 1, 0}));
    platform::Image img = render(f);

    glm::ivec2 solid = pixelOf(f, {-4, 1, 0});
    EXPECT_TRUE(isReddish(img.at(solid.x, solid.y)));
    EXPECT_TRUE(pixelNear(img, 5, 5, kBackground, 4)) << "clear colour in the corner";
    glm::ivec2 dissolved = pixelOf(f, {0, 1, 0});
    EXPECT_TRUE(pixelNear(img, dissolved.x, dissolved.y, kBackground, 4)) << "a fully dissolved item is not drawn";
    glm::ivec2 glow = pixelOf(f, {0, 1, 3.5f});
    EXPECT_TRUE(pixelNear(img, glow.x, glow.y, glm::vec3(1.0f), 20)) << "emission lights a black material";

    // Half dissolved: both holes and surface (including its glowing edge) inside its outline.
    glm::ivec2 c = pixelOf(f, {4, 1, 0});
    // The cube is 2 units or 40 pixels wide. The block of 30 by 30 around its centre stays inside
    // the outline, so background found here is seen through holes.
    int holes = countPixels(img, c - glm::ivec2(15), c + glm::ivec2(15), isBackground);
    // The block has 30 * 30 = 900 pixels; whatever is not background counts as surface, glowing
    // edge included. Each part needs more than a tenth.
    int surface = 900 - holes;
    EXPECT_GT(holes, 90);
    EXPECT_GT(surface, 90);
}

TEST_F(GlTest, TransparentItemsBlendFarToNearWhateverTheirListOrder) {
    engine::RenderFrame f = topDownFrame();
    engine::Material nearGreen = engine::makeColorMaterial({0.0f, 1.0f, 0.0f, 1.0f});
    nearGreen.setFloat("_Alpha", 0.5f);
    engine::Material farRed = engine::makeColorMaterial({1.0f, 0.0f, 0.0f, 1.0f});
    farRed.setFloat("_Alpha", 0.5f);
    // No ambient light, so the two colours come from the directional light alone.
    f.light.ambient = glm::vec3(0.0f);
    f.light.intensity = 1.0f;
    f.light.color = glm::vec3(1.0f);
    // The near one comes first in the list; sorting must still draw it last.
    f.addMesh(engine::Shape::Cube, engine::makeTransform({0, 4, 0}, {}, {4, 0.1f, 4}), nearGreen);
    // The camera is at height 20, so this one is 18 units away and the green one 16.
    f.addMesh(engine::Shape::Cube, engine::makeTransform({0, 2, 0}, {}, {4, 0.1f, 4}), farRed);
    platform::Image img = render(f);
    auto p = img.at(160, 120);
    // With full light and plain blending, green over red gives about 70 red and 140 green. The
    // reverse order gives about 134 red and 77 green and fails here.
    EXPECT_GT(p[1], p[0] + 40) << p[0] << "," << p[1] << "," << p[2];
    EXPECT_GT(p[0], 40) << "the far one still shows through";
}

TEST_F(GlTest, ForceFieldShellIsClearInTheMiddleAndBrightAtTheRim) {
    engine::RenderFrame f = topDownFrame();
    engine::Material field = engine::makeColorMaterial({0.3f, 0.9f, 1.0f, 1.0f});
    field.setFloat("_FresnelPower", 3.0f);
    // Scale 8 means a radius of 4 units, or 80 pixels around the image centre at 160,120.
    f.addMesh(engine::Shape::Sphere, engine::makeTransform({0, 0, 0}, {}, glm::vec3(8.0f)), field);
    engine::Material off = field;
    off.setInt("_IsActive", 0);
    // The small spheres span 4.5 to 7.5 units from the centre, clear of the large one's radius of
    // 4 and inside the view's edge at 8.
    f.addMesh(engine::Shape::Sphere, engine::makeTransform({-6, 0, 0}, {}, glm::vec3(3.0f)), off);
    // A field rising from power 0: at first barely there, not lit all over.
    engine::Material rising = field;
    rising.setFloat("_FresnelPower", 0.05f);
    f.addMesh(engine::Shape::Sphere, engine::makeTransform({6, 0, 0}, {}, glm::vec3(3.0f)), rising);
    platform::Image img = render(f);
    glm::ivec2 faint = pixelOf(f, {6, 0, 0});
    EXPECT_TRUE(pixelNear(img, faint.x, faint.y, kBackground, 20)) << "a field at power near 0 is nearly invisible";
    auto centre = img.at(160, 120);
    auto rim = img.at(160 + 78, 120);  // just inside the 80 px radius
    // 51 is the background's green, so the field may add less than 50 to it here.
    EXPECT_LT(centre[1], 51 + 50) << "mostly see-through facing the camera";
    EXPECT_GT(rim[1], centre[1] + 60) << "bright at the rim";
    glm::ivec2 inactive = pixelOf(f, {-6, 0, 0});
    EXPECT_TRUE(pixelNear(img, inactive.x, inactive.y, kBackground, 4)) << "an inactive field is hidden";
}

TEST_F(GlTest, GroundLinesParticlesAndWorldUiAreDrawn) {
    engine::RenderFrame f = topDownFrame();
    f.ground.visible = true;
    f.ground.color = {0.2f, 0.6f, 0.2f, 1.0f};
    // Lines in the ground's own colour keep the grid from disturbing the sample at 20,20.
    f.ground.lineColor = {0.2f, 0.6f, 0.2f, 1.0f};
    // 0.6 units wide is 12 pixels, so a sample on the centre line is well away from the edges.
    f.lines.push_back({{{-5, 1, -4}, {5, 1, -4}}, 0.6f, {1, 1, 0, 1}, false});
    f.particles.push_back({{4, 2, 3}, 1.5f, {1, 0, 1, 1}, false});
    engine::WorldUiItem bar;
    bar.worldPosition = {-4, 0, 3};
    bar.size = {60, 12};
    bar.fill = 1.0f;
    bar.color = {1, 1, 1, 1};
    f.worldUi.push_back(bar);
    platform::Image img = render(f);

    // This corner is free of the line, the particle and the bar, so it shows the plain ground.
    auto ground = img.at(20, 20);
    EXPECT_GT(ground[1], ground[0] + 40) << "the ground covers the background";
    glm::ivec2 line = pixelOf(f, {0, 1, -4});
    EXPECT_TRUE(pixelNear(img, line.x, line.y, {1, 1, 0}, 30));
    glm::ivec2 particle = pixelOf(f, {4, 2, 3});
    EXPECT_TRUE(pixelNear(img, particle.x, particle.y, {1, 0, 1}, 40));
    glm::ivec2 ui = pixelOf(f, {-4, 0, 3});
    EXPECT_TRUE(pixelNear(img, ui.x, ui.y, {1, 1, 1}, 12)) << "the health bar sits at its world point";
}

TEST_F(GlTest, TheFullDemoFrameDrawsWithoutGlErrorsAndLeavesTheCallerFrameAlone) {
    engine::RenderFrame f;
    platform::buildDemoFrame(f, {kWidth, kHeight}, {200, 200, true, 1.0f});
    f.camera.viewportSize = {1.0f, 1.0f};  // the renderer must fit the camera to the framebuffer itself
    // GetError hands back one recorded error per call, so the loop empties what earlier calls left
    // and the check below covers this frame alone.
    while (platform::gl::api.GetError() != GL_NO_ERROR) {
    }
    platform::Image img = render(f);
    EXPECT_EQ(platform::gl::api.GetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The renderer may not write its fitted size into the frame it was given; the 1 by 1 viewport
    // set above must still be there.
    EXPECT_EQ(f.camera.viewportSize, glm::vec2(1.0f, 1.0f));
    EXPECT_GT(renderer->stats().meshesDrawn, 200);
    // The hero stands in the middle of the three-quarter view, wearing the friendly blue.
    int blue = 0;
    // A block of 40 by 40 pixels around the image centre, of which more than 20 must be clearly
    // more blue than red.
    for (int y = 100; y < 140; ++y)
        for (int x = 140; x < 180; ++x) {
            auto p = img.at(x, y);
            blue += p[2] > p[0] + 60 ? 1 : 0;
        }
    EXPECT_GT(blue, 20);
}

TEST_F(GlTest, ScreenshotWritesAPngOfTheFramebuffer) {
    engine::RenderFrame f = topDownFrame();
    renderer->draw(f, {window->drawableWidth(), window->drawableHeight()});
    const std::string path = std::string(PS_BINARY_DIR) + "/render_test_screenshot.png";
    // Without this, a file left by an earlier run could pass the checks even if nothing was
    // written now.
    std::remove(path.c_str());
    std::string error;
    ASSERT_TRUE(renderer->writeScreenshot(path, &error)) << error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // 24 bytes reach just past the size in a PNG: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then width at 16 and height at 20.
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof(header), file), sizeof(header));
    std::fclose(file);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(header, signature, 8), 0);
    // PNG stores numbers with the highest byte first: 320 is 00 00 01 40, which gives 256 + 64.
    auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);
    // A directory that does not exist makes the write fail, which has to come back as false with a
    // message.
    EXPECT_FALSE(renderer->writeScreenshot("/nonexistent-dir/x.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// A pad lies on a toxic cover; beside it a conquered patch whose cover has
// dissolved, with a half-filled wait ring and a dashed guide line.
TEST_F(GlTest, PadOverTheCoverRingFillDissolvedCoverAndDashes) {
    engine::RenderFrame f = topDownFrame();
    const glm::vec3 green{0.2f, 0.7f, 0.2f}, purple{0.4f, 0.15f, 0.5f}, yellow{1.0f, 0.9f, 0.4f};
    for (float x : {-3.0f, 3.0f}) {
        // The layers are stacked by small height steps. The ground's top is at 0.06, the cover's
        // at 0.08 and the disc's at 0.145, with the ring at 0.16 and the line at 0.2. Keep this
        // order when moving one, or another layer hides it.
        f.addMesh(engine::Shape::Cube, engine::makeTransform({x, 0.01f, 0}, {}, {6.0f, 0.1f, 12.0f}),
                  engine::makeEmissiveMaterial({0, 0, 0, 1}, glm::vec4(green, 0)));
        engine::Material cover = engine::makeEmissiveMaterial({0, 0, 0, 1}, glm::vec4(purple, 0));
        // The right patch alone is dissolved. The property here is "_Dissolve", while the mesh
        // test above sets "_DissolveAmount".
        if (x > 0.0f) cover.setFloat("_Dissolve", 1.0f);
        f.addMesh(engine::Shape::Cube, engine::makeTransform({x, 0.03f, 0}, {}, {6.0f, 0.1f, 12.0f}), cover);
    }
    f.addMesh(engine::Shape::Cylinder, engine::makeTransform({-3, 0.12f, 0}, {}, {3.0f, 0.05f, 3.0f}),
              engine::makeEmissiveMaterial({0, 0, 0, 1}, glm::vec4(yellow, 0)));
    engine::RingItem ring;
    ring.world = engine::makeTransform({3, 0.16f, 0});
    // The samples below sit 1.3 from the centre, the middle of a band that runs inwards from 1.6
    // to 1.0.
    ring.radius = 1.6f;
    ring.width = 0.6f;
    ring.fill = 0.5f;
    ring.color = {0.0f, 0.3f, 1.0f, 1.0f};
    ring.backColor = {0.0f, 0.0f, 0.0f, 0.8f};
    f.rings.push_back(ring);
    engine::LineItem line;
    line.points = {{-5, 0.2f, -4.5f}, {5, 0.2f, -4.5f}};
    line.width = 0.8f;
    line.color = {1, 1, 1, 1};
    // One dash and one gap together take 2 units, so each is 1 long: 0.5 along the line falls in a
    // dash and 1.5 in a gap.
    line.dashPeriod = 2.0f;
    f.lines.push_back(line);
    const platform::Image img = render(f);

    // Lighting adds a little to every surface, so colours are told apart by their hue.
    auto at = [&](glm::vec3 w) { const glm::ivec2 p = pixelOf(f, w); return img.at(p.x, p.y); };
    auto isYellow = [](std::array<int, 4> c) { return c[0] > 200 && c[1] > 200 && c[2] < 180; };
    // The cover is about 102,38,128 before lighting, so blue leads green by 90 and red leads it by
    // 64, both well over the margins.
    auto isPurple = [](std::array<int, 4> c) { return c[2] > c[1] + 50 && c[0] > c[1] + 30; };
    auto isGreen = [](std::array<int, 4> c) { return c[1] > c[0] + 80 && c[1] > c[2] + 80; };
    EXPECT_TRUE(isYellow(at({-3, 0.15f, 0}))) << "the pad disc shows over the cover";
    // Z 3.5 is beyond the disc's radius of 1.5 and on the other side from the dashed line, so
    // nothing lies over the cover here.
    EXPECT_TRUE(isPurple(at({-3, 0.1f, 3.5f}))) << "the cover itself";
    EXPECT_TRUE(isGreen(at({3, 0.1f, 3.5f}))) << "a dissolved cover shows the ground beneath";
    // Clockwise from +Z seen from above: the first half of the ring is its +X side.
    const auto filled = at({3 + 1.3f, 0.16f, 0});
    EXPECT_GT(filled[2], filled[0] + 100) << "the filled half is the ring's colour";
    const auto track = at({3 - 1.3f, 0.16f, 0});
    // The track is 80 percent black, so about a fifth of the green beneath remains: 0.7 * 0.2 *
    // 255 is roughly 36.
    EXPECT_LT(track[1], 100) << "the rest is the dark track";
    EXPECT_LT(track[2], 100);
    // Dash then gap along the line, from its first point.
    const auto dash = at({-5 + 0.5f, 0.2f, -4.5f});
    // The lowest channel has to be high as well, which means white and not just a bright colour.
    EXPECT_GT(std::min({dash[0], dash[1], dash[2]}), 220) << "a dash";
    EXPECT_TRUE(isPurple(at({-5 + 1.5f, 0.2f, -4.5f}))) << "a gap";
}

}  // namespace
