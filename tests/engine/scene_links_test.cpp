// The per-scene link registry: providers add themselves in awake and leave
// in onDestroy; look-ups never return a provider that is gone.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "test_support.h"

namespace {

using enginetest::EngineTest;

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Id() const = 0;
};

class Counter {
public:
    virtual ~Counter() = default;
};

// Provides Greeter the way game components do.
class GreeterComponent : public engine::ComponentOf<GreeterComponent>, public Greeter, public Counter {
public:
    int id = 0;
    bool leaveOnDestroy = true;
    int Id() const override { return id; }
    void awake() override { engine().links().add<Greeter>(*this); }
    void onDestroy() override {
        if (leaveOnDestroy) engine().links().remove<Greeter>(*this);
    }
};

GreeterComponent& makeGreeter(engine::Engine& e, int id) {
    auto& g = e.createObject("greeter").addComponent<GreeterComponent>();
    g.id = id;
    return g;
}

class SceneLinksTest : public EngineTest {};

TEST_F(SceneLinksTest, FindsProvidersInRegistrationOrderAndOnlyByTheirInterface) {
    EXPECT_EQ(engine::findLink<Greeter>(), nullptr);
    GreeterComponent& first = makeGreeter(*eng, 1);
    GreeterComponent& second = makeGreeter(*eng, 2);
    first.engine().links().add<Greeter>(first);  // a second add keeps one entry

    ASSERT_NE(engine::findLink<Greeter>(), nullptr);
    EXPECT_EQ(engine::findLink<Greeter>()->Id(), 1);
    EXPECT_EQ(engine::findLink<Counter>(), nullptr);  // implemented but never provided

    std::vector<int> seen;
    eng->links().forEach<Greeter>([&](Greeter& g) { seen.push_back(g.Id()); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    eng->destroy(first.gameObject());
    eng->step();
    EXPECT_EQ(engine::findLink<Greeter>(), &static_cast<Greeter&>(second));
}

// A provider that forgets to leave, or whose scene is unloaded under it,
// must never be handed out: its memory is gone.
TEST_F(SceneLinksTest, AProviderDestroyedWithoutLeavingIsNeverReturned) {
    GreeterComponent& careless = makeGreeter(*eng, 7);
    careless.leaveOnDestroy = false;
    eng->destroyImmediate(careless.gameObject());
    eng->step();
    EXPECT_EQ(engine::findLink<Greeter>(), nullptr);

    eng->scenes().registerScene(1, "with-greeter", [](engine::Engine& e) { makeGreeter(e, 3).leaveOnDestroy = false; });
    eng->scenes().registerScene(2, "empty", [](engine::Engine&) {});
    eng->scenes().loadScene(1);
    eng->step();
    ASSERT_NE(engine::findLink<Greeter>(), nullptr);
    EXPECT_EQ(engine::findLink<Greeter>()->Id(), 3);
    eng->scenes().loadScene(2);
    eng->step();
    EXPECT_EQ(engine::findLink<Greeter>(), nullptr);
}

TEST_F(SceneLinksTest, EachEngineHasItsOwnRegistry) {
    makeGreeter(*eng, 1);
    eng.reset();
    EXPECT_EQ(engine::findLink<Greeter>(), nullptr);  // no Engine at all
    eng = std::make_unique<engine::Engine>();
    EXPECT_EQ(engine::findLink<Greeter>(), nullptr);
}

}  // namespace
