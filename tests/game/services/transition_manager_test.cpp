// The cover of a scene change: the mask closes, the scene loads (here in one
// frame), the notice comes while the screen is still covered, the mask opens;
// a second change asked for meanwhile is ignored, and a paused clock runs again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/services/transition_manager.h"

namespace {

TEST(TransitionManagerTest, OneFrameLoadStillCoversAndUncoversAndIgnoresASecondChange) {
    engine::resetStatics();
    {
        engine::Engine eng;
        int built3 = 0, built4 = 0;
        eng.scenes().registerScene(2, "Menu", [](engine::Engine&) {});
        eng.scenes().registerScene(3, "World", [&](engine::Engine&) { ++built3; });
        eng.scenes().registerScene(4, "Other", [&](engine::Engine&) { ++built4; });
        eng.scenes().setLoadFrames(1);
        eng.scenes().loadScene(2);
        engine::GameObject& root = eng.createObject("Transition");
        root.addComponent<engine::RectTransform>();
        root.addComponent<engine::Canvas>();
        engine::RectTransform& mask = eng.createObject("Mask", &root).addComponent<engine::RectTransform>();
        auto& transition = root.addComponent<TransitionManager>();
        transition.maskImage = mask;
        eng.time().setTimeScale(0.0f);  // a popup paused the world

        float maskAtNotice = -1.0f;
        TransitionManager::OnLevelTransitionComplete.add([&] { maskAtNotice = mask.transform().localScale().x; });
        ASSERT_TRUE(transition.ChangeLevel(3));
        EXPECT_FLOAT_EQ(eng.time().timeScale(), 1.0f) << "the change runs on a running clock";
        EXPECT_FALSE(transition.ChangeLevel(4)) << "a second change while one runs is ignored";

        eng.runFrames(20);  // a third of a second: still covering
        EXPECT_EQ(built3, 0);
        EXPECT_GT(mask.transform().localScale().x, 1.0f);
        eng.runFrames(15);  // the cover is complete after 0.5 s, the load takes a frame or two
        EXPECT_EQ(built3, 1);
        EXPECT_FLOAT_EQ(maskAtNotice, static_cast<float>(TransitionManager::maskScaleFactor))
            << "the notice comes before the mask opens";
        EXPECT_TRUE(transition.IsChanging());
        eng.runFrames(32);
        EXPECT_FALSE(transition.IsChanging());
        EXPECT_FLOAT_EQ(mask.transform().localScale().x, 0.0f);
        EXPECT_FALSE(mask.gameObject().activeSelf());
        EXPECT_EQ(built4, 0);
        EXPECT_EQ(eng.scenes().activeSceneIndex(), 3);
    }
    engine::resetStatics();
}

}  // namespace
