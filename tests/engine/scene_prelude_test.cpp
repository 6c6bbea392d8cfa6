// The persistent prelude of the first scene: a run that starts in another
// scene gets the first scene's persistent objects first (awake before the
// scene's own), keeps them across later loads, and drops the rest of what
// the prelude built; a run that starts in the first scene never runs it.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;
using Log = std::vector<std::string>;

namespace {

class ScenePrelude : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto bootstrap = [this](engine::Engine& e) {
            ++preludeBuilds;
            engine::GameObject& manager = e.createObject("Manager");
            manager.addComponent<Recorder>("manager").onAwake = [](Recorder& r) {
                r.engine().markPersistent(r.gameObject());
            };
            e.createObject("Marker").addComponent<Recorder>("marker");
        };
        eng->scenes().registerScene(0, "bootstrap", bootstrap);
        eng->scenes().setPersistentPrelude(0, bootstrap);
        eng->scenes().registerScene(3, "world", [](engine::Engine& e) {
            e.createObject("World").addComponent<Recorder>("world");
        });
        eng->scenes().registerScene(4, "other", [](engine::Engine&) {});
    }
    std::vector<std::string> rootNames() const {
        std::vector<std::string> out;
        for (engine::GameObject* o : eng->rootObjects()) out.push_back(o->name());
        return out;
    }
    int preludeBuilds = 0;
};

TEST_F(ScenePrelude, AWorldStartedDirectlyGetsTheFirstScenesPersistentObjectsFirst) {
    eng->scenes().loadScene(3);
    const Log expected = {"manager.awake", "marker.awake", "manager.onEnable", "marker.onEnable",
                          "marker.onDisable", "marker.onDestroy",  // not persistent: gone again
                          "world.awake", "world.onEnable"};
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Manager", "World"}));
    eng->runFrames(1);
    eng->scenes().loadScene(4);
    eng->scenes().loadScene(3);
    EXPECT_EQ(preludeBuilds, 1) << "once per run";
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Manager", "World"}));
}

TEST_F(ScenePrelude, ARunStartingInTheFirstSceneBuildsItOnlyOnce) {
    eng->scenes().loadScene(0);
    eng->scenes().loadScene(3);
    EXPECT_EQ(preludeBuilds, 1);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Manager", "World"}));
}

}  // namespace
