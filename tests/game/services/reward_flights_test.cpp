// Flying reward icons and the toast: timings, landings, sounds.
#include <gtest/gtest.h>

#include <vector>

#include "audio_test_support.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"
#include "game/services/flying_object.h"
#include "game/services/flyobject_manager.h"
#include "game/services/toast_message_manager.h"

namespace {

using Pellan::Model::FlyingObject;

// Adds a fixed screen, a UI system and two named clips to the audio fixture. The tests count
// sounds by those clip names, "Drop" and "Alert".
class RewardFlightTest : public servicestest::AudioServicesTest {
protected:
    void SetUp() override {
        AudioServicesTest::SetUp();
        engine::UiScreen::setSize({1080.0f, 1920.0f});
        engine::UiSystem::of(*eng);
        AudioManagerSetup setup = testSetup();
        setup.pairs.push_back({Sound::FlyObjectDrop, servicestest::testClip("Drop", 0.1), 0.6f});
        setup.pairs.push_back({Sound::ErrorAlert, servicestest::testClip("Alert", 0.1), 0.6f});
        // Default preferences are installed before the audio manager is created, so the sounds do
        // not depend on stored settings.
        PreferenceSource::install([] { return PreferenceData{}; });
        createAudioManager(*eng, setup);
        eng->step();
    }
    // Constant pixel size makes the scale exactly the given factor. A scale derived from the
    // screen size would upset the positions the tests work out.
    engine::Canvas& canvas(const char* name, float scaleFactor) {
        engine::GameObject& o = eng->createObject(name);
        o.addComponent<engine::RectTransform>();
        auto& c = o.addComponent<engine::Canvas>();
        c.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        c.constantScaleFactor = scaleFactor;
        return c;
    }
    // The position is in the canvas's own units, not in pixels, so the same numbers mean different
    // screen points on canvases of different scale.
    engine::RectTransform& rectAt(engine::Canvas& c, glm::vec2 position) {
        return engine::createUiElement(*eng, "Rect", c.gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, position, {80, 80});
    }
    // Unscaled time, so measured intervals do not depend on the time scale.
    double now() const { return eng->time().unscaledTime(); }
};

TEST_F(RewardFlightTest, AFlightToItsOwnStartTakesOneSecondAndLandsOnceBeforeItGoesWithItsSound) {
    engine::Canvas& c = canvas("Canvas", 1.0f);
    engine::RectTransform& rect = rectAt(c, {300, 400});
    FlyingObject& icon = rect.gameObject().addComponent<FlyingObject>();
    // The icon destroys its own object after landing. The handle can still be asked then, while
    // the rect reference must no longer be used.
    engine::ObjectHandle object(rect.gameObject());
    int landings = 0;
    bool aliveAtLanding = false;
    // Starts at a value the test does not expect, so reading 0 later proves that the landing
    // action ran and stored its count.
    std::size_t soundsAtLanding = 99;
    // The destination is the icon's own position, so the flight covers no distance and still has
    // to take its full second.
    icon.Fly(rect.worldPosition(), [&] {
        ++landings;
        aliveAtLanding = object.get() != nullptr;
        soundsAtLanding = plays("Drop");
    });
    runSeconds(0.3);
    EXPECT_NEAR(rect.transform().localScale().x, FlyingObject::kPopScale, 0.02f) << "popped up";
    // The checks fall at 0.3 s, 0.9 s and 1.05 s, which brackets the landing at one second: none
    // at 0.9, one at 1.05.
    runSeconds(0.6);
    EXPECT_EQ(landings, 0);
    runSeconds(0.15);
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(aliveAtLanding);
    EXPECT_EQ(soundsAtLanding, 0u) << "the sound follows the landing action";
    EXPECT_EQ(plays("Drop"), 1u);
    eng->runFrames(1);
    EXPECT_EQ(object.get(), nullptr) << "removed itself";
    runSeconds(1.0);
    EXPECT_EQ(landings, 1);
}

TEST_F(RewardFlightTest, TheIconBacksOffFirstAndEndsExactlyOnItsDestination) {
    engine::Canvas& c = canvas("Canvas", 1.0f);
    engine::RectTransform& rect = rectAt(c, {100, 100});
    FlyingObject& icon = rect.gameObject().addComponent<FlyingObject>();
    glm::vec3 atLanding{0.0f};
    // The position is copied inside the landing action because the icon removes itself soon
    // afterwards, and reading rect at the end of the test would be too late.
    icon.Fly({700, 100, 0}, [&] { atLanding = rect.worldPosition(); });
    runSeconds(0.25);
    EXPECT_LT(rect.worldPosition().x, 100.0f) << "in-back: away from the target first";
    runSeconds(1.0);
    EXPECT_NEAR(atLanding.x, 700.0f, 0.01f);
    EXPECT_NEAR(atLanding.y, 100.0f, 0.01f);
}

TEST_F(RewardFlightTest, ABatchLaunchesOneByOneEndsBeforeTheLandingsAndLandsEveryIconOnTheTarget) {
    eng->createObject("Fly").addComponent<FlyobjectManager>();
    FlyobjectManager& manager = *FlyobjectManager::GetInstance();
    // Start and target on canvases of different scales: the icon must still
    // land on the target as seen on the screen.
    engine::Canvas& a = canvas("A", 1.0f);
    // At scale 0.5 the target's {1600, 3000} is pixel {800, 1500}. Using its canvas numbers
    // unconverted would send the icons off the 1080 by 1920 screen.
    engine::Canvas& b = canvas("B", 0.5f);
    engine::RectTransform& start = rectAt(a, {200, 300});
    engine::RectTransform& target = rectAt(b, {1600, 3000});
    const double t0 = now();
    double completedAt = -1.0;
    std::vector<double> landings;
    std::vector<glm::vec2> landedAt;
    // The first action runs once per landed icon, the second once for the whole batch. Both store
    // times relative to t0.
    manager.CreateFlyObjects(10, start, target, REWARD_TYPE::COIN, [&] { landings.push_back(now() - t0); }, [&] {
        completedAt = now() - t0;
    });
    EXPECT_EQ(manager.FlyingCount(), 1) << "one launched at once, the rest wait";
    // The icons are children of the manager. Each may start up to 20 units from the start point on
    // either axis, so the check allows a range.
    for (engine::GameObject* child : manager.gameObject().children()) {
        const glm::vec2 p = child->getComponent<engine::RectTransform>()->canvasPosition();
        EXPECT_LE(std::abs(p.x - 200.0f), 20.0f);
        EXPECT_LE(std::abs(p.y - 300.0f), 20.0f);
    }
    runSeconds(2.5);
    ASSERT_EQ(landings.size(), 10u);
    EXPECT_GE(completedAt, 0.09);
    EXPECT_LE(completedAt, 1.0);
    EXPECT_LT(completedAt, landings.front()) << "the task does not wait for the landings";
    EXPECT_GE(landings.front(), 1.0);
    // The last launch comes by 1.0 s and a flight takes one second, which leaves 0.1 s of slack.
    EXPECT_LE(landings.back(), 2.1);
    EXPECT_EQ(manager.FlyingCount(), 0);
    // Both points are turned into screen pixels first, since the target's canvas and the manager's
    // canvas need not share units.
    const glm::vec2 targetPixel = b.canvasToScreen(target.canvasRect().center());
    const glm::vec2 landedPixel = manager.canvas.get()->canvasToScreen(manager.CanvasPointOf(target));
    EXPECT_NEAR(landedPixel.x, targetPixel.x, 0.5f);
    EXPECT_NEAR(landedPixel.y, targetPixel.y, 0.5f);
}

TEST_F(RewardFlightTest, ABatchWhoseTargetIsDestroyedMidwayStillCreditsEveryIcon) {
    eng->createObject("Fly").addComponent<FlyobjectManager>();
    engine::Canvas& a = canvas("A", 1.0f);
    engine::RectTransform& start = rectAt(a, {200, 300});
    engine::RectTransform& target = rectAt(a, {800, 300});
    int credited = 0;
    FlyobjectManager::GetInstance()->CreateFlyObjects(4, start, target, REWARD_TYPE::COIN, [&] { ++credited; }, {});
    // After 0.2 s no icon can have landed, as a flight takes a second. All four credits must
    // therefore come after both ends are gone.
    runSeconds(0.2);
    eng->destroy(target.gameObject());
    eng->destroy(start.gameObject());
    runSeconds(2.0);
    EXPECT_EQ(credited, 4);
}

TEST_F(RewardFlightTest, ANewToastTakesOverTheTextAndRestartsTheTimerAlsoWithTheClockStopped) {
    eng->createObject("Toast").addComponent<ToastMessageManager>();
    ToastMessageManager& toast = *ToastMessageManager::GetInstance();
    eng->time().setTimeScale(0.0f);
    // Left alone, this toast would hide at 1.5 s. The second one, shown at 1.0 s, moves that to
    // 2.5 s, so the checks at 2.0 s and 2.8 s fall on either side.
    toast.ShowToastMessage("Not Enough Coin!", 1.5f);
    runSeconds(1.0);
    EXPECT_TRUE(toast.IsShowing());
    toast.ShowToastMessage("Not Enough Fragment!", 1.5f);
    EXPECT_EQ(toast.CurrentMessage(), "Not Enough Fragment!");
    runSeconds(1.0);
    EXPECT_TRUE(toast.IsShowing()) << "the first toast's hide was cancelled";
    runSeconds(0.8);
    EXPECT_FALSE(toast.IsShowing());
    // Each message plays its own alert, including the one that replaces a toast still showing.
    EXPECT_EQ(plays("Alert"), 2u);
    eng->createObject("Second").addComponent<ToastMessageManager>();
    eng->runFrames(1);
    EXPECT_EQ(ToastMessageManager::GetInstance(), &toast) << "the first instance stays";
}

}  // namespace
