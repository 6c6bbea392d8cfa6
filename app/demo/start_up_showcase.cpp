/*
 * Builds a small demo scene wholly in code, from primitive shapes: a hero with a camera, coins, a
 * payload, a turret, raiders, a beacon, scenery and a HUD. The small helpers place an object, give
 * it an empty model and add tinted parts, and the add functions combine them into props.
 * addStartUpShowcase runs once to set everything up, and any later movement comes from the
 * components it attaches. The stick, hero and coins are made before whatever is handed a reference
 * to them.
 */
#include "app/demo/start_up_showcase.h"

#include "engine/ui/ui_elements.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/joystick_component.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick_area.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/palette.h"
#include "game/core/game_palette.h"
#include "app/demo/test_scene_components.h"
#include "game/services/transition_manager.h"

namespace {

using engine::GameObject;
using engine::Shape;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Takes the size before the angles, the reverse of makeTransform, because most parts need no turn.
glm::mat4 part(vec3 at, vec3 size, vec3 eulerDegrees = vec3(0.0f)) { return engine::makeTransform(at, eulerDegrees, size); }

// Position and yaw are in world space even under a parent, so callers add the parent's position
// themselves: the head of a turret at (-6.5, 0, 3) is placed at (-6.5, 1.1, 3).
GameObject& place(engine::Engine& engine, const std::string& name, vec3 at, float yawDegrees = 0.0f, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
    return o;
}

// A model of several shapes in one material; parts are tinted by their colour.
engine::MeshRenderer& model(GameObject& o, engine::Material material = engine::makeColorMaterial(vec4(1.0f))) {
    auto& renderer = o.addComponent<engine::MeshRenderer>(Shape::Cube, material);
    // The renderer is constructed with a cube. Without this call that cube would stay among the
    // parts added later.
    renderer.clearParts();
    return renderer;
}

// `fill` is the filled share of the bar, with 1 as full, and `height` lifts the bar above the
// object's origin.
void addHealthBar(GameObject& o, float fill, vec4 color, engine::Icon icon, float height) {
    WorldBadge& badge = o.addComponent<WorldBadge>();
    badge.item.kind = engine::WorldUiKind::HealthBar;
    badge.item.fill = fill;
    badge.item.color = color;
    badge.item.icon = icon;
    badge.item.size = {86.0f, 11.0f};
    badge.offset = {0.0f, height, 0.0f};
}

void addTree(engine::Engine& engine, vec3 at, float size) {
    auto& tree = model(place(engine, "Tree", at));
    // The trunk's centre sits at half its height, so its foot stays on the ground at any size.
    tree.addPart(Shape::Cylinder, part({0.0f, 0.5f * size, 0.0f}, {0.4f * size, size, 0.4f * size}), engine::palette::kBark);
    tree.addPart(Shape::Cone, part({0.0f, 1.9f * size, 0.0f}, {1.8f * size, 2.4f * size, 1.8f * size}), engine::palette::kLeaves);
}

void addRaider(engine::Engine& engine, vec3 at, float fill) {
    GameObject& raider = place(engine, "Raider", at);
    raider.addComponent<Wanderer>();
    auto& body = model(raider);
    body.addPart(Shape::Cube, part({0.0f, 0.7f, 0.0f}, {1.0f, 1.1f, 0.8f}), game_palette::kHostile);
    body.addPart(Shape::Cone, part({0.0f, 1.6f, 0.0f}, vec3(0.7f)), engine::palette::rgb(90, 40, 20));
    body.addPart(Shape::Cube, part({0.0f, 0.95f, 0.42f}, {0.6f, 0.16f, 0.1f}), engine::palette::kInk);
    // The colour changes below half: 0.35 gives vermillion, while 0.7 and exactly 0.5 give green.
    addHealthBar(raider, fill, fill < 0.5f ? engine::palette::kVermillion : engine::palette::kBluishGreen, engine::Icon::Cross, 2.6f);
}

void addPayload(engine::Engine& engine, vec3 at) {
    GameObject& truck = place(engine, "Payload", at, 18.0f);
    auto& hull = model(truck);
    hull.addPart(Shape::Cube, part({0.0f, 0.9f, 0.0f}, {2.6f, 1.0f, 4.2f}), engine::palette::rgb(70, 84, 104));
    hull.addPart(Shape::Cube, part({0.0f, 1.75f, 1.1f}, {2.2f, 0.8f, 1.4f}), engine::palette::kBlue);
    hull.addPart(Shape::Cube, part({0.0f, 1.6f, -0.9f}, {1.8f, 0.4f, 1.8f}), engine::palette::kOrange);
    for (float x : {-1.35f, 1.35f}) {
        // Six wheels, three to a side. A cylinder stands along y, so the 90 degrees about z lay it
        // along x like an axle, and its 0.3 height becomes the wheel's width.
        for (float z : {-1.4f, 0.0f, 1.4f}) hull.addPart(Shape::Cylinder, part({x, 0.45f, z}, {0.9f, 0.3f, 0.9f}, {0, 0, 90}), engine::palette::kInk);
    }
    WorldBadge& name = truck.addComponent<WorldBadge>();
    name.item.kind = engine::WorldUiKind::Label;
    name.item.text = "Payload";
    name.item.color = engine::palette::kText;
    name.item.textSize = 18.0f;
    name.offset = {0.0f, 3.2f, 0.0f};
}

void addTurret(engine::Engine& engine, vec3 at) {
    GameObject& turret = place(engine, "Turret", at);
    model(turret).addPart(Shape::Cylinder, part({0.0f, 0.4f, 0.0f}, {2.0f, 0.8f, 2.0f}), engine::palette::rgb(120, 128, 140));
    // The head is an object of its own so that it can spin while the base and the health bar stay
    // still.
    GameObject& head = place(engine, "Head", at + vec3(0.0f, 1.1f, 0.0f), 0.0f, &turret);
    head.addComponent<Spinner>().degreesPerSecond = 40.0f;
    auto& gun = model(head);
    gun.addPart(Shape::Sphere, part(vec3(0.0f), vec3(1.3f)), engine::palette::kSkyBlue);
    // Turned 90 degrees about x, the cylinder's 1.6 length runs along z. Centred at 0.8, it
    // reaches from the middle of the sphere out to 1.6.
    gun.addPart(Shape::Cylinder, part({0.0f, 0.1f, 0.8f}, {0.35f, 1.6f, 0.35f}, {90, 0, 0}), engine::palette::kInk);
    addHealthBar(turret, 1.0f, engine::palette::kBluishGreen, engine::Icon::Shield, 2.8f);
}

void addBeacon(engine::Engine& engine, vec3 at) {
    GameObject& beacon = place(engine, "Beacon", at);
    model(beacon).addPart(Shape::Cylinder, part({0.0f, 0.35f, 0.0f}, {1.6f, 0.7f, 1.6f}), engine::palette::kStone);
    GameObject& glow = place(engine, "Glow", at + vec3(0.0f, 1.0f, 0.0f), 0.0f, &beacon);
    glow.addComponent<engine::MeshRenderer>(Shape::Sphere, engine::makeEmissiveMaterial(engine::palette::kOrange, vec4(0.8f, 0.45f, 0.05f, 0.0f)))
        .clearParts();
    // The size goes into the part's matrix, which leaves the object's own scale at one.
    glow.getComponent<engine::MeshRenderer>()->addPart(Shape::Sphere, part(vec3(0.0f), vec3(0.7f)));

    // Sparks rising from the glow (cosmetic randomness only).
    GameObject& sparks = place(engine, "Sparks", at + vec3(0.0f, 1.2f, 0.0f), 0.0f, &beacon);
    sparks.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});  // the emitter's forward axis points up
    engine::ParticleSettings s;
    s.startLifetime = {1.0f, 1.8f};
    s.startSpeed = {1.4f, 2.6f};
    s.startSize = {0.22f, 0.36f};
    s.startColor = vec4(1.0f, 0.72f, 0.25f, 1.0f);
    // Alpha falls from 1 at birth to 0.7 at seventy percent of a spark's life and then to 0, so
    // sparks fade out instead of vanishing at once.
    s.colorOverLifetime = {{0.0f, vec4(1.0f)}, {0.7f, vec4(1.0f, 0.9f, 0.8f, 0.7f)}, {1.0f, vec4(1.0f, 0.8f, 0.6f, 0.0f)}};
    s.endSizeMultiplier = 0.2f;
    // At 40 a second and at most 1.8 seconds of life, about 72 sparks are alive together. That
    // stays under the cap of 80; raising the rate or the lifetime means raising the cap too.
    s.rateOverTime = 40.0f;
    s.maxParticles = 80;
    s.shape = engine::EmitterShape::Cone;
    s.shapeRadius = 0.3f;
    s.coneAngle = 22.0f;
    s.drag = 0.4f;
    s.additive = true;
    sparks.addComponent<engine::ParticleSystem>(s);
}

// --- the HUD: a screen canvas laid out from a portrait reference ---------

engine::RectTransform& element(engine::Engine& engine, const std::string& name, GameObject& parent, vec2 anchorMin,
                               vec2 anchorMax, vec2 pivot, vec2 position, vec2 sizeDelta) {
    return engine::createUiElement(engine, name, parent, anchorMin, anchorMax, pivot, position, sizeDelta);
}

engine::Image& image(GameObject& o, engine::Icon icon, vec4 color, float cornerRadius = 0.0f) {
    return engine::addIconImage(o, icon, color, cornerRadius);
}

engine::Text& text(GameObject& o, std::string words, float size, vec4 color, engine::HorizontalAlign align, bool bold) {
    auto& t = o.addComponent<engine::Text>(std::move(words));
    t.fontSize = size;
    t.color = color;
    t.align = align;
    t.verticalAlign = engine::VerticalAlign::Middle;
    t.bold = bold;
    // Labels stay on one line unless the caller turns wrapping on afterwards, as the controls hint
    // does.
    t.wrap = false;
    t.shadowColor = vec4(0.0f, 0.0f, 0.0f, 0.55f);
    return t;
}

// Insets from the parent's edges: left, right (x) and bottom, top (y), for stretched anchors.
void inset(engine::RectTransform& rt, float left, float right, float bottom, float top) {
    rt.anchorMin = vec2(0.0f);
    rt.anchorMax = vec2(1.0f);
    rt.pivot = vec2(0.5f);
    // With stretched anchors sizeDelta is added to the parent's size, so insets go in as
    // negatives. The title's 105 left and 15 right make its box 120 narrower than the 525 plate
    // and move the centre 45 to the right, so it spans 105 to 510.
    rt.sizeDelta = {-(left + right), -(bottom + top)};
    rt.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void addHud(engine::Engine& engine, CoinField& coins, engine::JoystickComponent& stick) {
    using engine::HorizontalAlign;
    using engine::Icon;
    GameObject& root = engine.createObject("HUD");
    root.addComponent<engine::RectTransform>();
    // The 1080x1920 reference scaled by a blend of both sides: the HUD keeps
    // a readable size on a landscape desktop as on a portrait phone.
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.screenFit = engine::ScreenFit::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.5f;

    // The title plate, top left, with the friendly shield as its badge.
    GameObject& plate = element(engine, "Title", root, {0, 1}, {0, 1}, {0, 1}, {30, -30}, {525, 108}).gameObject();
    image(plate, Icon::None, engine::palette::kPanel, 27.0f);
    image(element(engine, "Badge", plate, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {21, 0}, {66, 66}).gameObject(), Icon::Shield,
          engine::palette::kSkyBlue);
    auto& titleBox = element(engine, "Text", plate, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    inset(titleBox, 105, 15, 0, 0);
    text(titleBox.gameObject(), "Payload Siege", 51.0f, engine::palette::kText, HorizontalAlign::Left, true);

    // Coins picked up, top right.
    GameObject& pill = element(engine, "Coins", root, {1, 1}, {1, 1}, {1, 1}, {-30, -39}, {264, 87}).gameObject();
    // A radius of 43 is just under half of the 87 height, which turns both ends into near half
    // circles.
    image(pill, Icon::None, engine::palette::kPanel, 43.0f);
    image(element(engine, "Icon", pill, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {13, 0}, {60, 60}).gameObject(), Icon::RingedDisc,
          game_palette::kCoin);
    auto& countBox = element(engine, "Count", pill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    inset(countBox, 90, 24, 0, 0);
    text(countBox.gameObject(), "0", 45.0f, engine::palette::kText, HorizontalAlign::Right, true);
    countBox.gameObject().addComponent<CoinCounter>().coins = coins;

    // The controls, along the bottom beside the stick (two lines on a narrow screen).
    GameObject& strip = element(engine, "Hint", root, {0, 0}, {1, 0}, {0.5f, 0}, {225, 30}, {-480, 100}).gameObject();
    image(strip, Icon::None, vec4(vec3(engine::palette::kPanel), 0.6f), 30.0f);
    auto& hintBox = element(engine, "Text", strip, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    inset(hintBox, 24, 24, 0, 0);
    auto& hint = text(hintBox.gameObject(), "Drag the stick, WASD / arrows or a gamepad stick to move  \u00b7  F11 full screen  \u00b7  Esc quit",
                      25.0f, engine::palette::kTextDim, HorizontalAlign::Center, false);
    hint.wrap = true;

    // The on-screen stick: a press anywhere in the lower left grabs it.
    GameObject& area = element(engine, "Joystick", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {720, 680}).gameObject();
    image(area, Icon::None, vec4(0.0f)).raycastTarget = true;  // invisible, but it catches the press
    auto& joystickArea = area.addComponent<engine::JoystickArea>();
    joystickArea.joystick = stick;
    // A knob of half-width 50 moved by the full 105 reaches 155, just within the base's half-width
    // of 156. Change the three sizes together.
    joystickArea.radius = 105.0f;
    joystickArea.deadZone = 0.08f;
    // Measured from the area's centre, which is (360, 340) for a 720x680 area, while the base and
    // knob below are placed at (255, 255) from its corner. Both describe the same spot, so a new
    // area size or resting place must be changed in both.
    joystickArea.restOffset = {255.0f - 360.0f, 255.0f - 340.0f};
    auto& base = element(engine, "Base", area, {0, 0}, {0, 0}, {0.5f, 0.5f}, {255, 255}, {312, 312});
    image(base.gameObject(), Icon::Circle, vec4(0.08f, 0.1f, 0.14f, 0.38f));
    auto& ring = element(engine, "Ring", base.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    image(ring.gameObject(), Icon::Ring, vec4(1.0f, 1.0f, 1.0f, 0.55f));
    // Arrow marks: the four ways the stick goes, shown by shape, not colour.
    const vec2 ways[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        auto& arrow = element(engine, "Arrow", base.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, ways[i] * 128.0f, {27, 27});
        // The quarter turns follow the order of `ways`: right, up, left, down. Reordering that
        // array would leave arrows pointing the wrong way.
        arrow.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(i)});
        image(arrow.gameObject(), Icon::Chevron, vec4(1.0f, 1.0f, 1.0f, 0.6f));
    }
    auto& knob = element(engine, "Knob", area, {0, 0}, {0, 0}, {0.5f, 0.5f}, {255, 255}, {100, 100});
    image(knob.gameObject(), Icon::Circle, vec4(0.97f, 0.97f, 1.0f, 0.92f));
    auto& knobRing = element(engine, "Ring", knob.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {60, 60});
    image(knobRing.gameObject(), Icon::Ring, vec4(vec3(game_palette::kFriendly), 0.85f));
    // Base and knob are siblings under the area, so each can be moved without the other. The ring
    // and arrows hang under the base and go along with it.
    joystickArea.baseImage = base;
    joystickArea.knobImage = knob;
}

}  // namespace

// Nothing here checks for an earlier call, so a second one would add another sun, hero, camera and
// HUD beside the first.
void addStartUpShowcase(engine::Engine& engine) {
    // The showcase is a scene of its own: scene 0 stays where it is instead
    // of moving on to the loading scene.
    if (SceneStarter* starter = engine.findFirstActive<SceneStarter>()) engine.destroyImmediate(starter->gameObject());
    GameObject& sun = engine.createObject("Sun");
    // The negative y makes the light shine downwards, slanted along x and z. The vector is not of
    // unit length as written, hence the normalize.
    sun.transform().setForward(glm::normalize(vec3(0.4f, -1.0f, 0.55f)));
    sun.addComponent<engine::Light>();
    auto& sky = sun.addComponent<SkyAndGround>();
    sky.skyColor = engine::palette::kSky;
    sky.ground.color = engine::palette::kGround;
    sky.ground.lineColor = engine::palette::kGroundLine;
    sky.ground.extent = 120.0f;

    GameObject& stickObject = engine.createObject("Stick");
    auto& stick = stickObject.addComponent<engine::JoystickComponent>();

    GameObject& hero = place(engine, "Hero", vec3(0.0f));
    // The figure is a child, and the walker gets it separately from the hero object, which carries
    // the health bar and is what the camera and the coins refer to.
    GameObject& body = engine.createObject("Body", &hero);
    auto& figure = model(body);
    figure.addPart(Shape::Capsule, part({0.0f, 0.9f, 0.0f}, vec3(1.6f)), game_palette::kFriendly);
    figure.addPart(Shape::Sphere, part({0.0f, 1.95f, 0.0f}, vec3(0.62f)), engine::palette::kSkin);
    figure.addPart(Shape::Cube, part({0.42f, 1.1f, 0.45f}, {0.18f, 0.18f, 0.95f}), engine::palette::kInk);
    addHealthBar(hero, 1.0f, engine::palette::kBluishGreen, engine::Icon::Shield, 3.0f);
    auto& walker = hero.addComponent<HeroWalker>();
    walker.stick = stick;
    walker.body = body;

    GameObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.addComponent<engine::CameraComponent>(engine::CameraRole::Main);
    cameraObject.addComponent<FollowCamera>().target = hero;

    GameObject& coinsObject = engine.createObject("Coins");
    auto& coins = coinsObject.addComponent<CoinField>();
    coins.hero = hero;
    for (int i = 0; i < 6; ++i) {
        GameObject& coin = engine.createObject("Coin", &coinsObject);
        coin.addComponent<engine::MeshRenderer>(Shape::Cylinder, engine::makeEmissiveMaterial(game_palette::kCoin, vec4(0.3f, 0.25f, 0.0f, 0.0f)))
            .clearParts();
        // The quarter turn about x stands the flat disc on its edge, so it shows its face like an
        // upright coin.
        coin.getComponent<engine::MeshRenderer>()->addPart(Shape::Cylinder, part(vec3(0.0f), {1.0f, 0.22f, 1.0f}, {90, 0, 0}));
        // The coins start 40 degrees apart, from 0 to 200, so they do not all spin in step. This
        // loop sets no positions.
        coin.transform().setEulerAngles({0.0f, static_cast<float>(i) * 40.0f, 0.0f});
        coin.addComponent<Spinner>().degreesPerSecond = 90.0f;
    }

    addPayload(engine, {6.0f, 0.0f, 8.0f});
    addTurret(engine, {-6.5f, 0.0f, 3.0f});
    addRaider(engine, {9.0f, 0.0f, -2.0f}, 0.35f);
    addRaider(engine, {-10.0f, 0.0f, 10.0f}, 1.0f);
    addRaider(engine, {2.0f, 0.0f, 14.0f}, 0.7f);
    addBeacon(engine, {-2.5f, 0.0f, 9.0f});

    // A ring of trees and rocks closes the field.
    for (int i = 0; i < 18; ++i) {
        // Eighteen steps of 20 degrees close the circle. The wobble is a sine of the index and not
        // a random number, so the ring comes out the same on every run; it moves a tree up to 2.5
        // in or out and varies its size from 0.7 to 1.3.
        const float a = static_cast<float>(i) / 18.0f * 6.2831853f;
        const float wobble = std::sin(static_cast<float>(i) * 2.7f);
        addTree(engine, {std::cos(a) * (19.0f + 2.5f * wobble), 0.0f, std::sin(a) * (16.0f + 2.5f * wobble) + 4.0f},
                1.0f + 0.3f * wobble);
    }
    for (int i = 0; i < 7; ++i) {
        // The angles run from 0.4 to 5.8 radians, short of a full turn, so the last rock does not
        // land on the first. The radii of 14 and 12 keep the rocks inside the trees.
        const float a = static_cast<float>(i) * 0.9f + 0.4f;
        GameObject& rock = place(engine, "Rock", {std::cos(a) * 14.0f, 0.0f, std::sin(a) * 12.0f + 5.0f}, static_cast<float>(i) * 37.0f);
        model(rock).addPart(Shape::Sphere, part({0.0f, 0.25f, 0.0f}, {1.4f, 0.8f, 1.1f}), engine::palette::kStone);
    }

    // The payload's way out of the field.
    std::vector<vec3> route;
    // Counting down gives the points behind the payload in travel order, from (3.6, -7) to (5.6,
    // 5.5) in x and z. The next loop starts at the payload's own place, (6, 8), because the sine
    // of 0 is 0, and then weaves up to 2.5 to either side until z 43. The height of 0.05 lifts the
    // line off the ground so the two surfaces do not flicker through each other.
    for (int i = 6; i >= 1; --i) route.push_back({6.0f - static_cast<float>(i) * 0.4f, 0.05f, 8.0f - static_cast<float>(i) * 2.5f});
    for (int i = 0; i <= 14; ++i) route.push_back({6.0f + std::sin(static_cast<float>(i) * 0.45f) * 2.5f, 0.05f, 8.0f + static_cast<float>(i) * 2.5f});
    auto& line = engine.createObject("Route").addComponent<engine::LineRenderer>();
    line.setPositions(std::move(route));
    line.width = 0.4f;
    line.material().color = vec4(1.0f, 1.0f, 1.0f, 0.5f);

    addHud(engine, coins, stick);
    engine.createObject("Ambient Music").addComponent<AmbientMusic>();
}

