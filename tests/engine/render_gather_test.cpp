// The gather system turning a small scene into the frame the front end draws.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/material_properties.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "test_support.h"

namespace {

using namespace engine;

// Compares entry by entry with an absolute tolerance, which suits the small values in these
// scenes.
bool nearMatrix(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps) return false;
    return true;
}

class RenderGatherTest : public enginetest::EngineTest {
protected:
    // Makes an object with one cube part in a plain colour. The colour serves as its name in the
    // finished frame, so renderers that a test wants to tell apart need different ones.
    MeshRenderer& mesh(const std::string& name, glm::vec3 position, glm::vec4 color = glm::vec4(1.0f),
                       GameObject* parent = nullptr) {
        auto& o = eng->createObject(name, parent);
        o.transform().setPosition(position);
        return o.addComponent<MeshRenderer>(Shape::Cube, makeColorMaterial(color));
    }
    // Builds a new frame straight from the present scene without stepping the engine, so edits
    // made just before the call must show up.
    RenderFrame gather() {
        RenderFrame f;
        RenderGatherSystem::of(*eng).buildFrame(f);
        return f;
    }
    // The mesh items of one colour (the test's way of naming them).
    static std::vector<const MeshItem*> itemsOf(const RenderFrame& f, glm::vec4 color) {
        // The pointers lead into f.meshes, so the frame has to outlive them. Keep the result of
        // gather() in a variable before asking for its items.
        std::vector<const MeshItem*> out;
        for (const auto& m : f.meshes)
            if (m.material.color == color) out.push_back(&m);
        return out;
    }
};

// Items are found by exact comparison, which works because colours pass through unchanged unless a
// part has a tint.
const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1};

TEST_F(RenderGatherTest, ShownRenderersBecomeItemsAndHiddenOnesAreAbsent) {
    auto& shown = mesh("shown", {1, 0, 2}, kRed);
    auto& hidden = mesh("hidden", {0, 0, 0}, kGreen);
    hidden.setShown(false);
    mesh("inactive", {0, 0, 0}, kBlue).gameObject().setActive(false);
    auto& gone = mesh("dissolved", {0, 0, 0}, kGrey);
    // A dissolve amount of 1 means nothing is left to draw, so the item is dropped. The next
    // renderer at 0.4 is still drawn and carries its amount along.
    gone.material().setFloat("_DissolveAmount", 1.0f);
    auto& half = mesh("half", {3, 0, 0}, kWhite);
    half.material().setFloat("_DissolveAmount", 0.4f);

    RenderFrame f = gather();
    // Five renderers were made, and the hidden, inactive and fully dissolved ones must be missing.
    ASSERT_EQ(f.meshes.size(), 2u);
    ASSERT_EQ(itemsOf(f, kRed).size(), 1u);
    EXPECT_TRUE(nearMatrix(itemsOf(f, kRed)[0]->world, shown.transform().localToWorldMatrix()));
    ASSERT_EQ(itemsOf(f, kWhite).size(), 1u);
    EXPECT_FLOAT_EQ(itemsOf(f, kWhite)[0]->material.dissolveAmount(), 0.4f);

    // Shown again, it comes back; a destroyed one leaves for good.
    hidden.setShown(true);
    eng->destroy(shown.gameObject());
    // The step lets the destruction requested above take effect before the next frame is gathered.
    eng->step();
    f = gather();
    EXPECT_EQ(itemsOf(f, kRed).size(), 0u);
    EXPECT_EQ(itemsOf(f, kGreen).size(), 1u);
}

TEST_F(RenderGatherTest, CompositeModelPartsFollowTheObjectWithTheirTints) {
    auto& turret = mesh("turret", {0, 0, 5}, kGrey);
    // Removes the cube that mesh() added, so the model consists only of the two parts added below.
    turret.clearParts();
    turret.addPart(Shape::Cylinder, glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.5f, 1.0f)));
    const glm::mat4 barrel = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0.6f));
    // The tint multiplies the material's colour: 0.5 grey times 0.5 gives the 0.25 expected below,
    // while alpha stays 1.
    turret.addPart(Shape::Cube, barrel, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    turret.transform().setEulerAngles({0, 90, 0});

    RenderFrame f = gather();
    ASSERT_EQ(f.meshes.size(), 2u);
    EXPECT_EQ(f.meshes[0].shape, Shape::Cylinder);
    EXPECT_EQ(f.meshes[1].shape, Shape::Cube);
    // The part's own matrix is applied first and the object's second, so parts turn and move with
    // the object.
    EXPECT_TRUE(nearMatrix(f.meshes[1].world, turret.transform().localToWorldMatrix() * barrel));
    EXPECT_EQ(f.meshes[1].material.color, glm::vec4(0.25f, 0.25f, 0.25f, 1.0f));
    // The barrel points along the turned forward: +X after a quarter turn.
    EXPECT_NEAR(f.meshes[1].world[3].x, 0.6f, 1e-4f);
    const Bounds b = turret.bounds();
    // The point is the barrel's centre after the turn: its offset of 0.6 along Z now lies along X
    // from the object at (0, 0, 5).
    EXPECT_TRUE(b.contains({0.6f, 0.5f, 5.0f}));
}

TEST_F(RenderGatherTest, MaterialSwapShowsTheFlashAndComesBack) {
    auto& body = mesh("unit", {0, 0, 0}, kRed);
    // The test keeps the shared pointer, so the same instance can be put back after the flash and
    // edited from outside.
    const std::shared_ptr<Material> normal = body.sharedMaterial();
    auto flash = std::make_shared<Material>(makeEmissiveMaterial(kWhite, kWhite));

    body.setMaterial(flash);
    EXPECT_FALSE(body.showsMaterial(normal));
    EXPECT_EQ(gather().meshes.at(0).material.color, kWhite);
    body.setMaterial(normal);
    EXPECT_TRUE(body.showsMaterial(normal));
    // The edit goes through the kept pointer, not the renderer, and must reach the frame because
    // the renderer holds that same instance.
    normal->setFloat("_DissolveAmount", 0.25f);  // edits of the kept instance show
    setTextureScale(*normal, "_MainTex", {3.0f, 1.0f});
    const MeshItem shown = gather().meshes.at(0);
    EXPECT_FLOAT_EQ(shown.material.dissolveAmount(), 0.25f);
    EXPECT_EQ(textureScale(shown.material, "_MainTex"), glm::vec2(3.0f, 1.0f));
    // A texture without a scale of its own reads as 1 by 1, and setting one texture's scale leaves
    // the others alone.
    EXPECT_EQ(textureScale(shown.material, "_Noise"), glm::vec2(1.0f, 1.0f));

    // Copies of a template each get their own instance.
    auto& tmpl = eng->createTemplate("tmpl");
    tmpl.addComponent<MeshRenderer>(Shape::Sphere, makeColorMaterial(kBlue));
    auto& a = eng->instantiate(tmpl);
    auto& b = eng->instantiate(tmpl);
    // Changing one copy's material must reach neither the other copy nor the template, or one
    // unit's effect would show on all of its kind.
    a.getComponent<MeshRenderer>()->material().setFloat("_Alpha", 0.5f);
    EXPECT_FALSE(b.getComponent<MeshRenderer>()->material().hasFloat("_Alpha"));
    EXPECT_FALSE(tmpl.getComponent<MeshRenderer>()->material().hasFloat("_Alpha"));
    // Both copies are drawn, the template never; only one is see-through.
    const RenderFrame f = gather();
    ASSERT_EQ(itemsOf(f, kBlue).size(), 2u);
    EXPECT_NE(itemsOf(f, kBlue)[0]->material.effectiveColor().a, itemsOf(f, kBlue)[1]->material.effectiveColor().a);
}

TEST_F(RenderGatherTest, LinesSpritesTrailsParticlesCameraAndLight) {
    Screen::setSize({800, 600});
    auto& camObj = eng->createObject("camera");
    camObj.transform().setPosition({0, 20, -10});
    auto& cam = camObj.addComponent<CameraComponent>();
    cam.fieldOfView = 50.0f;
    // The position is set before this call, since the direction to the target depends on where the
    // camera stands.
    camObj.transform().lookAt({0, 0, 0});
    // This second camera has a very different field of view, so taking the wrong one for the frame
    // would show at once.
    eng->createObject("ui camera").addComponent<CameraComponent>(CameraRole::Ui).fieldOfView = 10.0f;
    auto& sun = eng->createObject("sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().intensity = 0.7f;

    auto& beamObj = eng->createObject("beam");
    beamObj.transform().setPosition({0, 1, 0});
    auto& beam = beamObj.addComponent<LineRenderer>();
    // The points are relative to the object at (0, 1, 0). The first stays at its default, the
    // origin, so the line runs from (0, 1, 0) to (0, 1, 4) in the frame.
    beam.useWorldSpace = false;
    beam.setPositionCount(2);
    beam.setPosition(1, {0, 0, 4});
    beam.material().color = kRed;

    auto& sprite = eng->createObject("marker").addComponent<SpriteRenderer>();
    sprite.size = {2, 3};
    sprite.color = kGreen;

    auto& fx = eng->createObject("sparks").addComponent<ParticleSystem>();
    // Automatic playing is off, so the frame holds exactly the seven particles emitted by hand.
    fx.settings().playOnAwake = false;
    fx.settings().additive = true;
    fx.setRandomSeed(5);
    fx.emit(7);

    RenderFrame f = gather();
    EXPECT_FLOAT_EQ(f.camera.fieldOfView, 50.0f);
    EXPECT_EQ(f.camera.viewportSize, glm::vec2(800, 600));
    EXPECT_NEAR(glm::distance(f.camera.position, glm::vec3(0, 20, -10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(f.light.direction, sun.transform().forward()), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.light.intensity, 0.7f);

    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points, (std::vector<glm::vec3>{{0, 1, 0}, {0, 1, 4}}));
    EXPECT_EQ(f.lines[0].color, kRed);
    ASSERT_EQ(itemsOf(f, kGreen).size(), 1u);
    // A sprite is delivered as a quad among the mesh items and has no list of its own.
    EXPECT_EQ(itemsOf(f, kGreen)[0]->shape, Shape::Quad);
    // A size of 2 by 3 about the origin reaches 1 to each side and 1.5 up and down, so (0.9, 1.4)
    // is inside and x = 1.1 is outside.
    EXPECT_TRUE(sprite.bounds().contains({0.9f, 1.4f, 0.0f}));
    EXPECT_FALSE(sprite.bounds().contains({1.1f, 0.0f, 0.0f}));
    ASSERT_EQ(f.particles.size(), 7u);
    EXPECT_TRUE(f.particles[0].additive);

    // A trail drops points while its object moves and emits.
    auto& shell = eng->createObject("shell");
    auto& trail = shell.addComponent<TrailRenderer>();
    // Each pass moves the object one unit and then steps, so the trail has a new place to record
    // in each frame.
    for (int i = 0; i < 5; ++i) {
        shell.transform().setPosition({static_cast<float>(i), 0, 0});
        eng->step();
    }
    f = gather();
    // The beam from before is still first in the list, and the trail follows as a second line.
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[1].points.size(), trail.points().size());
    trail.emitting = false;
    eng->runFrames(30);  // 0.5 s: every point has lived out its 0.3 s
    // With its points expired the trail gives no line at all, and only the beam remains.
    EXPECT_EQ(gather().lines.size(), 1u);
}

// A world's sun brings its sky and ground; once it is gone (the next scene
// has none) a frame kept across scenes goes back to the default look.
TEST_F(RenderGatherTest, TheSunsBackdropLastsOnlyAsLongAsTheSun) {
    auto& sunObject = eng->createObject("sun");
    Light& sun = sunObject.addComponent<Light>();
    sun.sky = {0.9f, 0.5f, 0.2f};
    sun.groundColor = {0.6f, 0.4f, 0.2f};
    sun.groundLineColor = {0.5f, 0.3f, 0.1f};
    sun.groundExtent = 320.0f;
    sun.ambient = {0.4f, 0.2f, 0.2f};
    // This frame is filled twice on purpose: the second build must put back defaults and not leave
    // the old sun's values in place.
    RenderFrame kept;
    RenderGatherSystem::of(*eng).buildFrame(kept);
    EXPECT_EQ(kept.clearColor, glm::vec4(0.9f, 0.5f, 0.2f, 1.0f));
    EXPECT_EQ(kept.ground.color, glm::vec4(0.6f, 0.4f, 0.2f, 1.0f));
    EXPECT_EQ(kept.ground.lineColor, glm::vec4(0.5f, 0.3f, 0.1f, 1.0f));
    EXPECT_FLOAT_EQ(kept.ground.extent, 320.0f);

    // The object goes at once, so no step is needed before the next build.
    eng->destroyImmediate(sunObject);
    RenderGatherSystem::of(*eng).buildFrame(kept);
    // An untouched frame supplies the expected values, so the test need not repeat them.
    const RenderFrame defaults;
    EXPECT_EQ(kept.clearColor, defaults.clearColor);
    EXPECT_EQ(kept.ground.color, defaults.ground.color);
    EXPECT_FLOAT_EQ(kept.ground.extent, defaults.ground.extent);
    EXPECT_EQ(kept.light.ambient, defaults.light.ambient);
}

TEST_F(RenderGatherTest, FramesAreBuiltOnlyWhenAFrontEndAsks) {
    mesh("cube", {0, 0, 0}, kRed);
    auto& gatherSystem = RenderGatherSystem::of(*eng);
    // A plain step leaves the frame empty, so a run without a display does not pay for gathering.
    eng->step();
    EXPECT_TRUE(gatherSystem.frame().meshes.empty());
    gatherSystem.setBuildsFrames(true);
    eng->step();
    EXPECT_EQ(gatherSystem.frame().meshes.size(), 1u);
    // Other producers' lists survive the rebuild.
    gatherSystem.frame().canvas.panel(CanvasPanel{});
    eng->step();
    // Exactly one command means the rebuild neither cleared the canvas list nor doubled it. The
    // mesh list is the gather system's own and is replaced each time, so it also stays at one.
    EXPECT_EQ(gatherSystem.frame().canvas.commands.size(), 1u);
    EXPECT_EQ(gatherSystem.frame().meshes.size(), 1u);
}

TEST_F(RenderGatherTest, AnimatedModelIsDrawnWithItsStatesMotion) {
    auto controller = std::make_shared<AnimatorController>("unit");
    controller->addState(0, "Walk", 1.0f, true);
    controller->addState(0, "Die", 1.0f, false);
    auto& unit = eng->createObject("unit");
    unit.transform().setPosition({4, 0, 4});
    auto& animator = unit.addComponent<Animator>(controller);
    // The body is a child of the object that has the animator, so the motion has to carry from the
    // parent to the renderers below it.
    auto& body = mesh("body", {4, 0.5f, 4}, kRed, &unit);
    // Taken before any animation, as the reference for the scene's real transform and for the
    // frame with motion switched off.
    const glm::mat4 rest = body.transform().localToWorldMatrix();

    animator.play("Die");
    eng->runFrames(60);  // long after the fall
    RenderFrame f = gather();
    ASSERT_EQ(f.meshes.size(), 1u);
    // Toppled about the feet: the body's centre has come down near the ground.
    EXPECT_LT(f.meshes[0].world[3].y, 0.2f);
    // The motion is applied only to the matrices in the frame, so game code that reads the
    // transform never sees the model topple or bob.
    EXPECT_TRUE(nearMatrix(body.transform().localToWorldMatrix(), rest));  // the scene itself is untouched

    animator.play("Walk");
    // The extremes start reversed, so the first sample sets both.
    glm::vec3 lowest(1e9f), highest(-1e9f);
    for (int i = 0; i < 30; ++i) {
        eng->step();
        const glm::vec3 p = gather().meshes[0].world[3];
        lowest = glm::min(lowest, p);
        highest = glm::max(highest, p);
    }
    // The spread over half a second is measured rather than a pose at one moment, which could
    // happen to match the rest height.
    EXPECT_GT(highest.y - lowest.y, 0.03f);  // the walk bobs

    RenderGatherSystem::of(*eng).setProceduralMotion(false);
    // The walk is still playing here, so the match with the rest matrix shows that the switch
    // alone removes the motion.
    EXPECT_TRUE(nearMatrix(gather().meshes[0].world, rest));
}

TEST_F(RenderGatherTest, CamerasByRoleAndScreenPoints) {
    EXPECT_EQ(CameraComponent::main(), nullptr);
    auto& mainObj = eng->createObject("main");
    auto& main = mainObj.addComponent<CameraComponent>();
    auto& ui = eng->createObject("ui").addComponent<CameraComponent>(CameraRole::Ui);
    ui.setOrthographic(true);
    EXPECT_EQ(CameraComponent::main(), &main);
    EXPECT_EQ(CameraComponent::ui(), &ui);
    main.setEnabled(false);
    // A disabled camera no longer counts, and the UI camera is not taken in its place.
    EXPECT_EQ(CameraComponent::main(), nullptr);
    main.setEnabled(true);

    Screen::setSize({1000, 500});
    mainObj.transform().setPosition({0, 10, -10});
    mainObj.transform().lookAt({0, 0, 0});
    const glm::vec3 s = main.worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 500.0f, 0.01f);
    EXPECT_NEAR(s.y, 250.0f, 0.01f);
    // The depth is the distance from (0, 10, -10) to the origin, the square root of 200 or about
    // 14.14.
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3f);
    const glm::vec3 back = main.screenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-3f);
    // No height is given, so the default plane is used, and the expected hit at the origin places
    // it at height 0.
    const auto ground = main.screenToPlane({500.0f, 250.0f});
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(glm::length(*ground), 0.0f, 1e-3f);
}

}  // namespace
