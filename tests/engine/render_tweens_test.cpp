// Tweens on materials, cameras and particle colours.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tween_system.h"
#include "test_support.h"

namespace {

using namespace engine;

// Each frame lasts exactly 0.05 s here, so frame counts turn into tween time: 10 frames are 0.5 s
// and 20 frames are 1 s.
class RenderTweensTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng->setClock(std::make_unique<FixedFrameClock>(0.05));
    }
};

TEST_F(RenderTweensTest, MaterialPropertiesByName) {
    auto& body = eng->createObject("unit").addComponent<MeshRenderer>(Shape::Capsule);
    body.material().setFloat("_DissolveAmount", 1.0f);
    auto& t = tweens();
    tweenMaterialFloat(t, body, "_DissolveAmount", 0.0f, 1.0f).setEase(Ease::Linear);
    // This one lasts 0.5 s, half as long as the others, so it is at its end value when they are
    // halfway.
    tweenMaterialFloat(t, body, "_FresnelPower", 1.5f, 0.5f).setEase(Ease::Linear);  // unset: from 0
    tweenMaterialColor(t, body, "_Color", glm::vec4(0, 0, 0, 1), 1.0f).setEase(Ease::Linear);
    tweenMaterialColor(t, body, "_EmissionColor", glm::vec4(1, 1, 1, 0), 1.0f).setEase(Ease::Linear);
    // 10 frames are 0.5 s: _DissolveAmount has gone linearly from 1 to 0.5, and _FresnelPower has
    // arrived at 1.5.
    eng->runFrames(10);
    EXPECT_NEAR(body.material().getFloat("_DissolveAmount"), 0.5f, 1e-4f);
    EXPECT_NEAR(body.material().getFloat("_FresnelPower"), 1.5f, 1e-4f);
    // Tweening "_Color" by name has to show up in the material's color field, not just in a named
    // property.
    EXPECT_NEAR(body.material().color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(body.material().getColor("_EmissionColor").g, 0.5f, 1e-4f);

    // Destroying the object ends its tweens; a tween on a freed material writes nothing.
    eng->destroy(body.gameObject());
    // destroy() is given a step to take effect before the tweens are counted.
    eng->step();
    EXPECT_EQ(t.activeCount(), 0);
    auto loose = std::make_shared<Material>();
    tweenMaterialFloat(t, loose, "_Alpha", 0.0f, 1.0f);
    // The tween was started on a live material; dropping this reference must not leave it writing
    // to freed memory.
    loose.reset();
    eng->runFrames(30);
    EXPECT_EQ(t.activeCount(), 0);
}

TEST_F(RenderTweensTest, CameraZoomAndParticleAlpha) {
    auto& cam = eng->createObject("camera").addComponent<CameraComponent>();
    cam.fieldOfView = 40.0f;
    cam.orthographicSize = 10.0f;
    tweenFieldOfView(tweens(), cam, 60.0f, 0.5f).setEase(Ease::Linear);
    tweenOrthographicSize(tweens(), cam, 20.0f, 0.5f).setEase(Ease::Linear);
    auto& splash = eng->createObject("splash").addComponent<ParticleSystem>();
    // The start alpha is neither 0 nor 1, so the halfway value 0.425 shows that the tween began
    // from the current alpha. Red must stay at 1.
    splash.setStartColor({1, 1, 1, 0.85f});
    tweenStartColorAlpha(tweens(), splash, 0.0f, 0.5f).setEase(Ease::Linear);
    eng->runFrames(5);
    EXPECT_NEAR(cam.fieldOfView, 50.0f, 1e-3f);
    EXPECT_NEAR(cam.orthographicSize, 15.0f, 1e-3f);
    EXPECT_NEAR(splash.startColor().a, 0.425f, 1e-4f);
    EXPECT_EQ(splash.startColor().r, 1.0f);
    eng->runFrames(5);
    EXPECT_NEAR(cam.fieldOfView, 60.0f, 1e-4f);
    // The value has to reach the object behind camera() as well as the component's own field.
    EXPECT_NEAR(cam.camera().fieldOfView, 60.0f, 1e-4f);
}

}  // namespace
