/*
 * Draws a fixed test scene by refilling one RenderFrame from scratch for each picture. The run
 * loop polls input, advances its own clock, has buildDemoFrame turn that time into meshes, lines,
 * particles, world labels and the HUD, then shifts the camera and hands the frame to the renderer.
 * Nothing in the scene is remembered between frames: movement is computed from the time, and
 * scattered positions come from a generator restarted with the same seed. The small helpers above
 * buildDemoFrame append to the frame they are given and keep no state.
 */
#include "tools/render_demo/render_demo.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string>

#include "engine/render/palette.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace platform {

namespace {

using engine::Icon;
using engine::Shape;
using glm::vec3;
using glm::vec4;
namespace pal = engine::palette;

// A tiny deterministic generator so the scene is the same on every run.
struct Lcg {
    std::uint32_t state;
    float next() {
        // Relies on unsigned arithmetic wrapping at 32 bits, so the type must stay unsigned and 32
        // bits wide.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2 to the
        // 24th gives 0 up to just below 1: the largest value is 16777215 / 16777216.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

void hero(engine::RenderFrame& f, vec3 at, float t) {
    // The absolute value makes a hop from 0 to 0.08 that never dips below the ground position. The
    // same offset goes to body, head and gun, which keeps them together.
    float bob = std::abs(std::sin(t * 6.0f)) * 0.08f;
    f.addMesh(Shape::Capsule, engine::makeTransform(at + vec3(0, 0.9f + bob, 0), {}, {1.6f, 1.6f, 1.6f}),
              engine::makeColorMaterial(pal::kBlue));
    f.addMesh(Shape::Sphere, engine::makeTransform(at + vec3(0, 1.95f + bob, 0), {}, vec3(0.62f)),
              engine::makeColorMaterial(pal::rgb(238, 200, 170)));
    f.addMesh(Shape::Cube, engine::makeTransform(at + vec3(0.45f, 1.1f + bob, 0.35f), {0, 0, 0}, {0.18f, 0.18f, 0.9f}),
              engine::makeColorMaterial(pal::kInk));
}

void enemy(engine::RenderFrame& f, vec3 at, float yaw, float dissolve) {
    engine::Material body = engine::makeColorMaterial(pal::kVermillion);
    engine::Material dark = engine::makeColorMaterial(pal::rgb(90, 40, 20));
    // Both materials get the same amount so that body and top vanish together. At 0 the property
    // is left unset.
    if (dissolve > 0.0f) {
        body.setFloat("_DissolveAmount", dissolve);
        dark.setFloat("_DissolveAmount", dissolve);
    }
    f.addMesh(Shape::Cube, engine::makeTransform(at + vec3(0, 0.7f, 0), {0, yaw, 0}, {1.0f, 1.1f, 0.8f}), body);
    f.addMesh(Shape::Cone, engine::makeTransform(at + vec3(0, 1.6f, 0), {0, yaw, 0}, {0.7f, 0.7f, 0.7f}), dark);
}

void turret(engine::RenderFrame& f, vec3 at, float yaw) {
    f.addMesh(Shape::Cylinder, engine::makeTransform(at + vec3(0, 0.4f, 0), {}, {2.0f, 0.8f, 2.0f}),
              engine::makeColorMaterial(pal::rgb(120, 128, 140)));
    f.addMesh(Shape::Sphere, engine::makeTransform(at + vec3(0, 1.1f, 0), {}, vec3(1.3f)),
              engine::makeColorMaterial(pal::kSkyBlue));
    // The barrel is long in y, and the 90 degree pitch lays it flat before the yaw turns it.
    f.addMesh(Shape::Cylinder, engine::makeTransform(at + vec3(0, 1.2f, 0), {90, yaw, 0}, {0.35f, 1.6f, 0.35f}),
              engine::makeEmissiveMaterial(pal::kInk, vec4(0.05f, 0.1f, 0.2f, 0)));
}

// Offsets grow with the sizes, so a larger tree still stands on the ground and its crown still
// overlaps the trunk.
void tree(engine::RenderFrame& f, vec3 at, float scale) {
    f.addMesh(Shape::Cylinder, engine::makeTransform(at + vec3(0, 0.5f * scale, 0), {}, {0.35f * scale, scale, 0.35f * scale}),
              engine::makeColorMaterial(pal::rgb(110, 78, 50)));
    f.addMesh(Shape::Cone, engine::makeTransform(at + vec3(0, 1.8f * scale, 0), {}, {1.6f * scale, 2.2f * scale, 1.6f * scale}),
              engine::makeColorMaterial(pal::rgb(46, 110, 70)));
}

void payload(engine::RenderFrame& f, vec3 at) {
    engine::Material hull = engine::makeColorMaterial(pal::rgb(70, 84, 104));
    f.addMesh(Shape::Cube, engine::makeTransform(at + vec3(0, 0.9f, 0), {}, {2.6f, 1.0f, 4.2f}), hull);
    f.addMesh(Shape::Cube, engine::makeTransform(at + vec3(0, 1.7f, 1.1f), {}, {2.2f, 0.8f, 1.4f}),
              engine::makeColorMaterial(pal::kBlue));
    for (float x : {-1.35f, 1.35f}) {
        for (float z : {-1.4f, 0.0f, 1.4f}) {
            // Turned 90 degrees about z so that the axle points sideways. A height of 0.45 is half
            // the 0.9 diameter, which puts the wheels on the ground.
            f.addMesh(Shape::Cylinder, engine::makeTransform(at + vec3(x, 0.45f, z), {0, 0, 90}, {0.9f, 0.3f, 0.9f}),
                      engine::makeColorMaterial(pal::kInk));
        }
    }
}

void hud(engine::RenderFrame& f, glm::vec2 size, float t) {
    // Layout numbers below are pixels on a 720 high screen, multiplied by s. A height of 1080
    // gives 1.5; a height of 360 would give 0.5 but is held at 0.6. The user's scale is applied
    // after that floor.
    const float s = std::max(0.6f, size.y / 720.0f) * f.uiScale;
    engine::CanvasList& c = f.canvas;
    auto text = [&](engine::Rect r, std::string str, float px, vec4 color, engine::HorizontalAlign a, bool bold) {
        engine::CanvasText tx;
        tx.rect = r;
        tx.text = std::move(str);
        tx.size = px;
        tx.color = color;
        tx.align = a;
        tx.verticalAlign = engine::VerticalAlign::Middle;
        tx.bold = bold;
        tx.wrap = false;
        tx.shadowColor = vec4(0, 0, 0, 0.5f);
        c.text(tx);
    };
    // Resources, top left.
    float y = 16 * s;
    for (int i = 0; i < 2; ++i) {
        engine::Rect pill{{16 * s + static_cast<float>(i) * 190 * s, y}, {170 * s, 48 * s}};
        c.panel({pill, pal::kPanel, 24 * s});
        c.image({{pill.position + glm::vec2(8 * s), glm::vec2(32 * s)}, i == 0 ? Icon::RingedDisc : Icon::Bolt,
                 i == 0 ? pal::kYellow : pal::kBluishGreen});
        text({pill.position + glm::vec2(50 * s, 0), {110 * s, 48 * s}}, i == 0 ? "12 450" : "38", 26 * s, pal::kText,
             engine::HorizontalAlign::Left, true);
    }
    // Level progress, top centre.
    engine::Rect bar{{size.x * 0.5f - 180 * s, y + 6 * s}, {360 * s, 36 * s}};
    c.panel({bar, pal::kPanel, 18 * s});
    // Inset by 5 on each side, hence 10 less in size. The fill of 0.62 and the "62%" in the text
    // below are separate constants and have to be changed together.
    c.image({{bar.position + glm::vec2(5 * s), bar.size - glm::vec2(10 * s)}, Icon::None, pal::kBluishGreen, 13 * s, 0,
             engine::FillMethod::Horizontal, 0.62f});
    text(bar, "<color=#F0E442>AREA 3</color>  62%", 20 * s, pal::kText, engine::HorizontalAlign::Center, true);
    // Settings, top right.
    engine::Rect gear{{size.x - 72 * s, y}, {56 * s, 56 * s}};
    c.panel({gear, pal::kPanel, 14 * s});
    c.image({{gear.position + glm::vec2(10 * s), glm::vec2(36 * s)}, Icon::Gear, pal::kText});
    // Danger banner with a pulsing warning shape.
    float pulse = 0.75f + 0.25f * std::sin(t * 6.0f);
    engine::Rect banner{{size.x * 0.5f - 230 * s, 90 * s}, {460 * s, 54 * s}};
    c.panel({banner, vec4(glm::vec3(pal::kVermillion), 0.85f * pulse), 10 * s});
    c.image({{banner.position + glm::vec2(12 * s, 9 * s), glm::vec2(36 * s)}, Icon::TriangleUp, pal::kYellow});
    text({banner.position + glm::vec2(56 * s, 0), {banner.size.x - 68 * s, banner.size.y}},
         "Base under attack! <color=#FFFFFF>Defend it</color>", 24 * s, pal::kText, engine::HorizontalAlign::Left, true);
    // Power-up cards with radial recharge, bottom right.
    const Icon powerIcons[3] = {Icon::Shield, Icon::Star, Icon::Heart};
    for (int i = 0; i < 3; ++i) {
        // Cards are counted from the right edge: a step of 92 for a width of 80 leaves gaps of 12,
        // and the first card ends 16 from the edge.
        engine::Rect card{{size.x - (96 + static_cast<float>(i) * 92) * s, size.y - 112 * s}, {80 * s, 96 * s}};
        c.panel({card, pal::kPanelLight, 14 * s});
        // The clip cuts the oversized recharge shade below to the inside of the card.
        c.pushClip({card.position + glm::vec2(4 * s), card.size - glm::vec2(8 * s)});
        c.image({{card.position + glm::vec2(12 * s, 10 * s), glm::vec2(56 * s)}, powerIcons[i], pal::kBlue});
        float recharge = i == 1 ? 0.35f : 1.0f;
        if (recharge < 1.0f) {
            // The shade extends 20 past the card on each side so that its sweep also covers the
            // corners. It shows what is still missing: a recharge of 0.35 fills 0.65 of the
            // circle.
            c.image({{card.position + glm::vec2(-20 * s), card.size + glm::vec2(40 * s)}, Icon::None, vec4(0, 0, 0, 0.45f), 0, 0,
                     engine::FillMethod::Radial360, 1.0f - recharge});
        }
        // Ends before the label is drawn, because the label's box reaches 94 down the card while
        // the clip stops at 92.
        c.popClip();
        text({card.position + glm::vec2(0, 66 * s), {card.size.x, 28 * s}}, i == 1 ? "35%" : "READY", 16 * s, pal::kInk,
             engine::HorizontalAlign::Center, true);
    }
    // The on-screen joystick, bottom left.
    glm::vec2 centre(130 * s, size.y - 130 * s);
    c.image({{centre - glm::vec2(90 * s), glm::vec2(180 * s)}, Icon::Ring, vec4(1, 1, 1, 0.35f)});
    // The knob circles 30 from the centre; with its own radius of 36 it reaches 66 and stays
    // inside the ring's 90.
    glm::vec2 knob = centre + glm::vec2(std::cos(t), std::sin(t)) * 30.0f * s;
    c.image({{knob - glm::vec2(36 * s), glm::vec2(72 * s)}, Icon::Circle, vec4(1, 1, 1, 0.8f)});
    text({{0, size.y - 34 * s}, {size.x, 30 * s}}, "Payload Siege  -  WASD / arrows / stick to move, Esc to quit", 16 * s,
         pal::kTextDim, engine::HorizontalAlign::Center, false);
}

}  // namespace

// Replaces the frame's contents with the scene at the given time. The camera is computed anew on
// each call, so a caller that wants to move it has to do so afterwards.
void buildDemoFrame(engine::RenderFrame& f, glm::ivec2 framebuffer, const DemoSceneOptions& o) {
    f.clear();
    const float t = o.time;
    glm::vec2 size(static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
    const vec3 heroAt(std::sin(t * 0.5f) * 2.0f, 0, std::cos(t * 0.5f) * 1.0f);
    f.camera = engine::makeThreeQuarterCamera(heroAt, 22.0f, 0.0f, -16.0f, size, 45.0f);
    f.clearColor = pal::kSky;
    f.ground.color = pal::kGround;
    f.ground.lineColor = pal::kGroundLine;
    f.ground.extent = 120.0f;

    hero(f, heroAt, t);
    enemy(f, {6, 0, 6}, 200.0f + t * 20.0f, 0.0f);
    enemy(f, {9, 0, 3}, 230.0f, 0.0f);
    enemy(f, {-7, 0, 8}, 160.0f, 0.45f + 0.3f * std::sin(t));  // dissolving as it dies
    turret(f, {-6, 0, -1}, 40.0f + t * 30.0f);
    payload(f, {1, 0, 10});
    for (int i = 0; i < 6; ++i) {
        // Steps of 1.05 radians are close to a sixth of a turn, which spreads the six discs over
        // one full cycle. Doubling the angle in the height makes each bob twice per circle.
        float a = static_cast<float>(i) * 1.05f + t;
        f.addMesh(Shape::Cylinder, engine::makeTransform({3.5f + std::cos(a) * 0.6f, 0.5f + 0.15f * std::sin(a * 2), -3.0f + static_cast<float>(i) * 0.9f},
                                                         {90, a * 60.0f, 0}, {0.7f, 0.12f, 0.7f}),
                  engine::makeEmissiveMaterial(pal::kYellow, vec4(0.25f, 0.2f, 0.0f, 0)));
    }
    // The force field around the hero: a fresnel shell.
    engine::Material field = engine::makeColorMaterial(pal::kSkyBlue);
    field.setFloat("_FresnelPower", 2.5f);
    field.setInt("_IsActive", 1);
    f.addMesh(Shape::Sphere, engine::makeTransform(heroAt + vec3(0, 1.2f, 0), {}, vec3(3.6f)), field);
    // A translucent toxic pool.
    engine::Material toxic = engine::makeColorMaterial(pal::rgb(40, 150, 90));
    toxic.setFloat("_Alpha", 0.6f);
    // A centre at 0.03 with a thickness of 0.05 lifts the underside 0.005 above the ground, so the
    // two surfaces do not coincide.
    f.addMesh(Shape::Cylinder, engine::makeTransform({-10, 0.03f, -6}, {}, {7.0f, 0.05f, 5.0f}), toxic);

    // Restarted with the same seed on each call, so trees and particle paths stay put from frame
    // to frame. Later users depend on how many numbers earlier ones took: an added draw, or
    // another count of extra objects, shifts whatever follows.
    Lcg rng{12345u};
    for (int i = 0; i < 14; ++i) {
        float a = static_cast<float>(i) / 14.0f * 6.283f;
        // Trees stand at even angles on an uneven ring, 18 to 26 out in x and 14 to 22 in z,
        // centred on z = 6.
        tree(f, {std::cos(a) * rng.range(18, 26), 0, std::sin(a) * rng.range(14, 22) + 6}, rng.range(0.8f, 1.4f));
    }
    for (int i = 0; i < o.extraObjects; ++i) {
        vec3 at(rng.range(-60, 60), 0, rng.range(-30, 70));
        // The cast drops the fraction, so the upper limit of 4.99 yields whole numbers from 0 to
        // 4.
        auto shape = static_cast<Shape>(static_cast<int>(rng.range(0, 4.99f)));
        vec4 color = i % 3 == 0 ? pal::kBlue : i % 3 == 1 ? pal::kOrange : pal::rgb(150, 150, 160);
        float scale = rng.range(0.5f, 1.5f);
        f.addMesh(shape, engine::makeTransform(at + vec3(0, scale * 0.5f, 0), {0, rng.range(0, 360) + t * 20, 0}, vec3(scale)),
                  engine::makeColorMaterial(color));
    }

    // The payload's path and a bullet tracer.
    engine::LineItem path;
    // Thirteen points from z = 10 to z = 46. The first lies at the payload's own x and z, and the
    // height of 0.06 keeps the line just above the ground.
    for (int i = 0; i <= 12; ++i) path.points.push_back({1.0f + std::sin(static_cast<float>(i) * 0.5f) * 3.0f, 0.06f, 10.0f + static_cast<float>(i) * 3.0f});
    path.width = 0.35f;
    path.color = vec4(1, 1, 1, 0.55f);
    f.lines.push_back(path);
    // Ends at the point where the sparks below start, at the first enemy's x and z, so the two
    // have to move together.
    f.lines.push_back({{heroAt + vec3(0.45f, 1.1f, 0.8f), {6, 1.2f, 6}}, 0.12f, pal::kYellow, false});

    // Sparks where the tracer hits and smoke from the turret.
    for (int i = 0; i < o.particles; ++i) {
        float k = static_cast<float>(i);
        if (i % 2 == 0) {
            vec3 dir(rng.range(-1, 1), rng.range(0.2f, 1.2f), rng.range(-1, 1));
            // Age comes from the clock instead of stored state: fmod restarts each spark after 1 /
            // 1.5 = 0.67 s, and k spreads the starts. For t = 1 and k = 2 the sum is 1.76, so life
            // is 0.76, the size 0.11 and the opacity 0.24.
            float life = std::fmod(t * 1.5f + k * 0.13f, 1.0f);
            f.particles.push_back({vec3(6, 1.2f, 6) + dir * life * 1.5f, 0.25f * (1.0f - life) + 0.05f,
                                   vec4(1.0f, 0.75f, 0.3f, 1.0f - life), true});
        } else {
            // The same scheme, slower: a puff lives 2.5 s, rises from height 2 to 6, grows from
            // 0.6 to 2.0 and fades out before it restarts.
            float life = std::fmod(t * 0.4f + k * 0.071f, 1.0f);
            f.particles.push_back({vec3(-6 + rng.range(-0.3f, 0.3f), 2.0f + life * 4.0f, -1 + rng.range(-0.3f, 0.3f)),
                                   0.6f + life * 1.4f, vec4(0.45f, 0.45f, 0.5f, 0.55f * (1.0f - life)), false});
        }
    }

    // World-space UI.
    auto bar = [&](vec3 at, float fill, vec4 color, Icon icon) {
        engine::WorldUiItem b;
        b.kind = engine::WorldUiKind::HealthBar;
        b.worldPosition = at;
        b.fill = fill;
        b.color = color;
        b.icon = icon;
        b.size = {90, 12};
        f.worldUi.push_back(b);
    };
    bar(heroAt + vec3(0, 3.0f, 0), 0.8f, pal::kBluishGreen, Icon::Shield);
    // These positions repeat the x and z passed to the enemy and payload calls above, so moving a
    // model means moving its bar too.
    bar({6, 2.6f, 6}, 0.3f, pal::kVermillion, Icon::Cross);
    bar({9, 2.6f, 3}, 1.0f, pal::kBluishGreen, Icon::Cross);
    bar({1, 3.0f, 10}, 0.55f, pal::kBluishGreen, Icon::Shield);
    engine::WorldUiItem dmg;
    dmg.kind = engine::WorldUiKind::DamageNumber;
    // Rises by one unit each second, then starts again at 3.2.
    dmg.worldPosition = {6, 3.2f + std::fmod(t, 1.0f), 6};
    dmg.text = "-125";
    dmg.color = pal::kYellow;
    dmg.textSize = 26;
    f.worldUi.push_back(dmg);
    engine::WorldUiItem label;
    label.kind = engine::WorldUiKind::Label;
    label.worldPosition = {-6, 3.0f, -1};
    label.text = "Cannon  Lv 3";
    label.color = pal::kText;
    label.textSize = 18;
    f.worldUi.push_back(label);
    engine::WorldUiItem waypoint;
    waypoint.kind = engine::WorldUiKind::Marker;
    waypoint.worldPosition = {70, 0, 40};
    waypoint.icon = Icon::Star;
    waypoint.color = pal::kOrange;
    waypoint.size = {40, 40};
    waypoint.clampToScreen = true;
    f.worldUi.push_back(waypoint);

    if (o.hud) hud(f, size, t);
}

// Runs until the frame limit, the close request or Escape; a limit of 0 means no limit. Returns 1
// with a message when the window, the renderer or the screenshot fails.
int runRenderDemo(const DemoRunOptions& options) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.vsync = options.vsync;
    config.msaaSamples = options.msaaSamples;
    config.preferGles = options.preferGles;
    std::string error;
    auto window = Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "render demo: %s\n", error.c_str());
        return 1;
    }
    auto renderer = Renderer::create(window->isGles(), &error);
    if (!renderer) {
        std::fprintf(stderr, "render demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("render demo: %s%s\n", window->glVersion().c_str(), window->hasVsync() ? ", vsync" : "");
    engine::InputState input;
    engine::RenderFrame frame;
    float time = 0.0f;
    for (int n = 1; options.frames == 0 || n <= options.frames; ++n) {
        window->pollEvents(input);
        if (input.quitRequested || input.wasPressed(engine::Key::Escape)) break;
        if (!input.paused) time += 1.0f / 60.0f;  // the demo's own clock stops while minimised or unfocused
        // Set before the build, since hud multiplies its layout by this value.
        frame.uiScale = input.uiScale;
        glm::ivec2 fb{window->drawableWidth(), window->drawableHeight()};
        buildDemoFrame(frame, fb, {0, 40, true, time});
        glm::vec2 move = input.movementAxes();
        // Added after the build, which has just reset the camera. The offset therefore does not
        // add up: holding a direction shifts the view by up to 4 units per axis, and letting go
        // brings it back.
        frame.camera.position += glm::vec3(move.x, 0.0f, move.y) * 4.0f;
        renderer->draw(frame, fb);
        // Taken between draw and present, on the last counted frame.
        if (!options.screenshotPath.empty() && n == options.frames) {
            if (!renderer->writeScreenshot(options.screenshotPath, &error)) {
                std::fprintf(stderr, "render demo: %s\n", error.c_str());
                return 1;
            }
        }
        window->present();
    }
    return 0;
}

}  // namespace platform
