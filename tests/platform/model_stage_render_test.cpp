// A model stage drawn by the real renderer into the interface: the model
// shows inside the element that names the stage, lit, over the element's
// background, and nowhere in the main view even where the main camera looks
// straight at it.
#include "gl_fixture.h"

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/model_stage.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace {

// Compares channels by ratio, so a shaded face still counts: 100,20,20 passes, while a greyish
// 100,60,60 does not.
bool reddish(std::array<int, 4> p) { return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }

class ModelStageRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base only returns from the base SetUp, so this override has to stop by
        // itself. The window is null then, and the lines below use it.
        if (IsSkipped()) return;
        // Statics are cleared before the engine is made and again after it is destroyed, so that
        // one test's state does not reach the next.
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
        engine::UiScreen::setSize({static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight())});
        engine::RenderGatherSystem::of(*eng).setBuildsFrames(true);
        ui = &engine::UiSystem::of(*eng);

        // The main camera looks at the stage's cube from the other side.
        engine::GameObject& mainCam = eng->createObject("MainCamera");
        mainCam.addComponent<engine::CameraComponent>();
        // The stage's cube sits at the origin, six units in front of this camera, so a cube that
        // leaked into the main view would be seen.
        mainCam.transform().setPosition({0, 0, -6});

        engine::GameObject& stage = eng->createObject("Stage");
        stageComponent = &stage.addComponent<engine::ModelStage>();
        engine::GameObject& cube = eng->createObject("Cube", &stage);
        cube.addComponent<engine::MeshRenderer>(engine::Shape::Cube, engine::makeColorMaterial({0.9f, 0.1f, 0.1f, 1.0f}));
        // The tilt shows several faces of the cube instead of one flat square.
        cube.transform().setLocalEulerAngles({20, 30, 0});
        engine::GameObject& camObject = eng->createObject("StageCamera", &stage);
        auto& cam = camObject.addComponent<engine::CameraComponent>(engine::CameraRole::Other);
        camObject.transform().setPosition({0, 0, 4});
        camObject.transform().setEulerAngles({0, 180, 0});  // back towards the cube
        stageComponent->camera = cam;

        engine::GameObject& canvas = eng->createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& holder = eng->createObject("Picture", &canvas);
        auto& rt = holder.addComponent<engine::RectTransform>();
        // Anchors and pivot are all the top left corner, so a zero anchored position puts the
        // element's corner in the corner of the canvas.
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.pivot = {0.0f, 1.0f};
        rt.anchoredPosition = {0.0f, 0.0f};
        // This size is in canvas units and not in pixels; the test reads the rectangle on screen
        // back from the canvas commands.
        rt.sizeDelta = {600.0f, 600.0f};
        picture = &holder.addComponent<engine::ModelImage>();
        picture->stage = stage;
    }
    void TearDown() override {
        // The engine is destroyed before the statics are reset, and the window and renderer go
        // last. After a skipped SetUp the pointer is empty and the reset does nothing.
        eng.reset();
        engine::resetStatics();
        GlTest::TearDown();
    }
    platform::Image frame() {
        // The step has to come first, as it fills the frame and the canvas list that are drawn
        // below.
        eng->step();
        engine::RenderFrame& f = engine::RenderGatherSystem::of(*eng).frame();
        // With the ground hidden and a black clear colour, the cube is the one thing in the scene
        // that can pass as reddish.
        f.ground.visible = false;
        f.clearColor = {0, 0, 0, 1};
        renderer->draw(f, {window->drawableWidth(), window->drawableHeight()}, {&ui->canvasList()});
        return renderer->readPixels();
    }
    std::unique_ptr<engine::Engine> eng;
    // These three do not own what they point to. They were obtained through the engine and must
    // not be used once TearDown has reset it.
    engine::UiSystem* ui = nullptr;
    engine::ModelStage* stageComponent = nullptr;
    engine::ModelImage* picture = nullptr;
};

// The right and bottom edges are excluded, so a rectangle from 0 to 10 covers ten pixels on that
// axis.
int countWhere(const platform::Image& img, int x0, int y0, int x1, int y1, bool (*pred)(std::array<int, 4>)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}

TEST_F(ModelStageRenderTest, TheModelShowsInItsElementOnlyAndFollowsItsStage) {
    platform::Image img = frame();
    const engine::RenderFrame& f = engine::RenderGatherSystem::of(*eng).frame();
    EXPECT_TRUE(f.meshes.empty()) << "the stage's cube is not part of the main view";
    ASSERT_EQ(f.stages.size(), 1u);
    EXPECT_EQ(f.stages[0].meshes.size(), 1u);

    // Where the element lies on screen (top-left, its canvas size scaled).
    const auto commands = ui->canvasList().commands;
    // Stays null if the canvas holds no stage image, which the assertion after the loop reports
    // before the rectangle is read.
    const engine::CanvasStageImage* shown = nullptr;
    for (const auto& c : commands)
        if (const auto* s = std::get_if<engine::CanvasStageImage>(&c)) shown = s;
    ASSERT_NE(shown, nullptr);
    const int x0 = static_cast<int>(shown->rect.position.x), y0 = static_cast<int>(shown->rect.position.y);
    const int x1 = static_cast<int>(shown->rect.position.x + shown->rect.size.x);
    const int y1 = static_cast<int>(shown->rect.position.y + shown->rect.size.y);
    ASSERT_GT(x1 - x0, 10);
    const int inside = countWhere(img, x0, y0, x1, y1, reddish);
    // The threshold is a twentieth of the area: a picture of 200 by 200 pixels needs more than
    // 2000 reddish ones.
    EXPECT_GT(inside, (x1 - x0) * (y1 - y0) / 20) << "the cube fills part of its picture";
    EXPECT_LT(inside, (x1 - x0) * (y1 - y0)) << "over a clear background";
    const int everywhere = countWhere(img, 0, 0, img.width, img.height, reddish);
    // The whole image includes the picture, so equal counts mean that no reddish pixel lies
    // outside it.
    EXPECT_EQ(everywhere, inside) << "nothing red outside the picture, though the main camera faces the cube";

    // Turning the stage's camera away leaves the picture empty; a hidden
    // stage draws nothing at all.
    stageComponent->camera->transform().setEulerAngles({0, 0, 0});
    // At zero rotation the camera at Z 4 looks along +Z, away from the cube at the origin.
    EXPECT_EQ(countWhere(frame(), 0, 0, img.width, img.height, reddish), 0);
    stageComponent->camera->transform().setEulerAngles({0, 180, 0});
    // Turning back has to bring the cube back, or the zero after hiding the stage would prove
    // nothing.
    EXPECT_GT(countWhere(frame(), 0, 0, img.width, img.height, reddish), 0);
    stageComponent->gameObject().setActive(false);
    EXPECT_EQ(countWhere(frame(), 0, 0, img.width, img.height, reddish), 0);
}

}  // namespace
