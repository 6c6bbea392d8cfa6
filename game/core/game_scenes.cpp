/*
 * Builds the start-up scene in code and registers it under index 0. Small helpers do the repeated
 * work: place creates an object at a position, addShape and addHealthBar hang visuals on it, and
 * the add functions combine them into trees, raiders, the payload and the turret.
 * buildBootstrapScene then creates the remaining objects and links them: the walker gets the
 * stick, camera and body, the camera and the coin field get the hero, and the HUD gets the coin
 * field. An object therefore has to exist before the one that refers to it is set up.
 */
#include "game/core/game_scenes.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/joystick_component.h"
#include "game/core/scene_colors.h"
#include "game/core/test_scene_components.h"

namespace {

using engine::GameObject;
using engine::Shape;
using glm::vec3;

// Each call adds one more ShapeRenderer with its own material, so a figure is built by calling
// this several times on the same object, with offsets to set the parts apart.
ShapeRenderer& addShape(GameObject& o, Shape shape, glm::vec4 color, vec3 offset, vec3 scale, vec3 euler = vec3(0.0f)) {
    return o.addComponent<ShapeRenderer>(shape, engine::makeColorMaterial(color), offset, scale, euler);
}

// Callers pass a height of 0 and lift the visible parts through the shape offsets, so an object's
// position is its spot on the ground.
GameObject& place(engine::Engine& engine, const char* name, vec3 at, float yawDegrees = 0.0f) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
    return o;
}

// `fill` is a share from 0 to 1 and `height` raises the bar above the object's position. The
// caller picks colour and icon together, so that the bar's meaning does not rest on colour alone.
WorldBadge& addHealthBar(GameObject& o, float fill, glm::vec4 color, engine::Icon icon, float height) {
    WorldBadge& badge = o.addComponent<WorldBadge>();
    badge.item.kind = engine::WorldUiKind::HealthBar;
    badge.item.fill = fill;
    badge.item.color = color;
    badge.item.icon = icon;
    badge.item.size = {86.0f, 11.0f};
    badge.offset = {0.0f, height, 0.0f};
    return badge;
}

void addTree(engine::Engine& engine, vec3 at, float size) {
    GameObject& tree = place(engine, "Tree", at);
    // Offsets and scales are all multiplied by `size`, which keeps the proportions. At 1.3 the
    // trunk is centred at 0.65 and the crown at 2.47.
    addShape(tree, Shape::Cylinder, colors::kBark, {0.0f, 0.5f * size, 0.0f}, {0.4f * size, size, 0.4f * size});
    addShape(tree, Shape::Cone, colors::kLeaves, {0.0f, 1.9f * size, 0.0f}, {1.8f * size, 2.4f * size, 1.8f * size});
}

void addRaider(engine::Engine& engine, vec3 at, float fill) {
    GameObject& raider = place(engine, "Raider", at);
    raider.addComponent<Wanderer>();
    addShape(raider, Shape::Cube, colors::kHostile, {0.0f, 0.7f, 0.0f}, {1.0f, 1.1f, 0.8f});
    addShape(raider, Shape::Cone, colors::rgb(90, 40, 20), {0.0f, 1.6f, 0.0f}, vec3(0.7f));
    addShape(raider, Shape::Cube, colors::kInk, {0.0f, 0.95f, 0.42f}, {0.6f, 0.16f, 0.1f});
    // The colour is chosen once, from the starting fill: 0.35 gives a vermillion bar, 0.7 and 1.0
    // a green one. The cross marks a foe in both cases.
    addHealthBar(raider, fill, fill < 0.5f ? colors::kVermillion : colors::kBluishGreen, engine::Icon::Cross, 2.6f);
}

void addPayload(engine::Engine& engine, vec3 at) {
    GameObject& truck = place(engine, "Payload", at, 18.0f);
    addShape(truck, Shape::Cube, colors::rgb(70, 84, 104), {0.0f, 0.9f, 0.0f}, {2.6f, 1.0f, 4.2f});
    addShape(truck, Shape::Cube, colors::kBlue, {0.0f, 1.75f, 1.1f}, {2.2f, 0.8f, 1.4f});
    addShape(truck, Shape::Cube, colors::kOrange, {0.0f, 1.6f, -0.9f}, {1.8f, 0.4f, 1.8f});
    // Two sides times three positions along the truck make six wheels. A cylinder stands upright
    // by default, so the 90 degrees about z lay its axis across the truck.
    for (float x : {-1.35f, 1.35f}) {
        for (float z : {-1.4f, 0.0f, 1.4f}) addShape(truck, Shape::Cylinder, colors::kInk, {x, 0.45f, z}, {0.9f, 0.3f, 0.9f}, {0, 0, 90});
    }
    WorldBadge& name = truck.addComponent<WorldBadge>();
    name.item.kind = engine::WorldUiKind::Label;
    name.item.text = "Payload";
    name.item.color = colors::kText;
    name.item.textSize = 18.0f;
    name.offset = {0.0f, 3.2f, 0.0f};
}

void addTurret(engine::Engine& engine, vec3 at) {
    GameObject& turret = place(engine, "Turret", at);
    addShape(turret, Shape::Cylinder, colors::rgb(120, 128, 140), {0.0f, 0.4f, 0.0f}, {2.0f, 0.8f, 2.0f});
    // The head is a child object so that the spinner turns it alone; the base and the health bar
    // belong to the turret and stay still.
    GameObject& head = engine.createObject("Head", &turret);
    head.transform().setLocalPosition({0.0f, 1.1f, 0.0f});
    // At 40 degrees per second a full turn takes 9 seconds.
    head.addComponent<Spinner>().degreesPerSecond = 40.0f;
    addShape(head, Shape::Sphere, colors::kSkyBlue, vec3(0.0f), vec3(1.3f));
    // Turned 90 degrees about x, the cylinder lies along z and sticks out of the sphere as a
    // barrel.
    addShape(head, Shape::Cylinder, colors::kInk, {0.0f, 0.1f, 0.8f}, {0.35f, 1.6f, 0.35f}, {90, 0, 0});
    addHealthBar(turret, 1.0f, colors::kBluishGreen, engine::Icon::Shield, 2.8f);
}

// The start-up scene: a small lit field with a hero stand-in to walk about,
// the on-screen stick, the HUD and a looping ambient track. Everything the
// scene holds is made here, in one place, so it can move to a data file.
void buildBootstrapScene(engine::Engine& engine) {
    engine.createObject("Bootstrap");

    SunLight& sun = engine.createObject("Sun").addComponent<SunLight>();
    sun.light.direction = {0.4f, -1.0f, 0.55f};
    sun.ground.color = colors::kGround;
    sun.ground.lineColor = colors::kGroundLine;
    sun.ground.extent = 120.0f;
    sun.skyColor = colors::kSky;

    GameObject& stickObject = engine.createObject("Joystick");
    auto& stick = stickObject.addComponent<engine::JoystickComponent>();
    stickObject.addComponent<StickControl>();

    GameObject& hero = place(engine, "Hero", vec3(0.0f));
    // The visible shapes sit on a child and not on the hero, which gives the walker a body it can
    // handle apart from the hero's own position. The health bar stays on the hero.
    GameObject& body = engine.createObject("Body", &hero);
    addShape(body, Shape::Capsule, colors::kFriendly, {0.0f, 0.9f, 0.0f}, vec3(1.6f));
    addShape(body, Shape::Sphere, colors::kSkin, {0.0f, 1.95f, 0.0f}, vec3(0.62f));
    addShape(body, Shape::Cube, colors::kInk, {0.42f, 1.1f, 0.45f}, {0.18f, 0.18f, 0.95f});
    addHealthBar(hero, 1.0f, colors::kBluishGreen, engine::Icon::Shield, 3.0f);

    auto& camera = engine.createObject("Main Camera").addComponent<FollowCamera>();
    // Camera and walker are linked both ways round the hero: the camera follows the hero, and the
    // walker is given that same camera below.
    camera.target = hero;
    auto& walker = hero.addComponent<HeroWalker>();
    walker.stick = stick;
    walker.camera = camera;
    walker.body = body;

    auto& coins = engine.createObject("Coins").addComponent<CoinField>();
    coins.hero = hero;

    addPayload(engine, {6.0f, 0.0f, 8.0f});
    addTurret(engine, {-6.5f, 0.0f, 3.0f});
    // The three fills show a low, a full and a partly drained bar side by side.
    addRaider(engine, {9.0f, 0.0f, -2.0f}, 0.35f);
    addRaider(engine, {-10.0f, 0.0f, 10.0f}, 1.0f);
    addRaider(engine, {2.0f, 0.0f, 14.0f}, 0.7f);

    GameObject& beacon = place(engine, "Beacon", {-2.5f, 0.0f, 9.0f});
    addShape(beacon, Shape::Cylinder, colors::kStone, {0.0f, 0.35f, 0.0f}, {1.6f, 0.7f, 1.6f});
    beacon.addComponent<ShapeRenderer>(Shape::Sphere,
                                       engine::makeEmissiveMaterial(colors::kOrange, glm::vec4(0.8f, 0.45f, 0.05f, 0.0f)),
                                       vec3(0.0f, 1.0f, 0.0f), vec3(0.7f));
    beacon.addComponent<SparkFountain>();

    // A ring of trees and rocks closes the field.
    for (int i = 0; i < 18; ++i) {
        // Eighteen trees stand 20 degrees apart. The wobble runs from -1 to 1 and varies the
        // radius by up to 2.5 and the size by up to 0.3, so trees farther out are also larger. It
        // comes from the index and not from a random source, so the ring is the same on each
        // build. Tree 0 has no wobble and stands at x 19, z 4 with size 1.
        const float a = static_cast<float>(i) / 18.0f * 6.2831853f;
        const float wobble = std::sin(static_cast<float>(i) * 2.7f);
        addTree(engine, {std::cos(a) * (19.0f + 2.5f * wobble), 0.0f, std::sin(a) * (16.0f + 2.5f * wobble) + 4.0f},
                1.0f + 0.3f * wobble);
    }
    for (int i = 0; i < 7; ++i) {
        // Steps of 0.9 radians, about 52 degrees, take seven rocks nearly once round a smaller
        // ellipse than the trees use.
        const float a = static_cast<float>(i) * 0.9f + 0.4f;
        // The changing yaw shows the uneven scale from another side, so the rocks do not all look
        // alike.
        GameObject& rock = place(engine, "Rock", {std::cos(a) * 14.0f, 0.0f, std::sin(a) * 12.0f + 5.0f}, static_cast<float>(i) * 37.0f);
        addShape(rock, Shape::Sphere, colors::kStone, {0.0f, 0.25f, 0.0f}, {1.4f, 0.8f, 1.1f});
    }

    // The payload's way out of the field.
    auto& route = engine.createObject("Route").addComponent<RouteLine>();
    // Fifteen points run from z 8 to z 43, with x swaying up to 2.5 either side of 6. The first
    // one lies where the payload stands, and the height of 0.05 lifts the line just off the
    // ground.
    for (int i = 0; i <= 14; ++i) {
        const float z = 8.0f + static_cast<float>(i) * 2.5f;
        route.points.push_back({6.0f + std::sin(static_cast<float>(i) * 0.45f) * 2.5f, 0.05f, z});
    }
    // Adds the stretch behind the payload. Inserting at the front reverses the loop order, so the
    // point for i = 6 (x 3.6, z -7) ends up first and the list still runs in one direction through
    // the payload to the far end.
    for (int i = 1; i <= 6; ++i) route.points.insert(route.points.begin(), {6.0f - static_cast<float>(i) * 0.4f, 0.05f, 8.0f - static_cast<float>(i) * 2.5f});

    auto& hud = engine.createObject("HUD").addComponent<TitleHud>();
    // The HUD refers to the coin field made earlier, so that one has to be created first.
    hud.coins = coins;
    hud.hint = "Drag the stick, WASD / arrows or a gamepad stick to move  \u00b7  F11 full screen  \u00b7  Esc quit";

    engine.createObject("Ambient Music").addComponent<AmbientMusic>();
}

}  // namespace

void registerGameScenes(engine::Engine& engine) {
    // Hands over the builder as a function and does not call it here, so registering creates no
    // objects by itself.
    engine.scenes().registerScene(0, "Bootstrap", buildBootstrapScene);
}
