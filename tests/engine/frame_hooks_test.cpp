// Each per-frame pass walks only the components whose class overrides its
// hook, wherever in the class tree the override sits; the others (most
// components) are never visited, and the calls keep their join order.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;

namespace {

struct NoHooks : engine::ComponentOf<NoHooks> {};
struct Ticks : engine::ComponentOf<Ticks> {
    void update() override { log().push_back("Ticks.update"); }
};
// Inherits the update of its base and adds a late one.
struct TicksLate : engine::ComponentOf<TicksLate, Ticks> {
    void lateUpdate() override { log().push_back("TicksLate.lateUpdate"); }
};
struct Steps : engine::ComponentOf<Steps> {
    void fixedUpdate() override { log().push_back("Steps.fixedUpdate"); }
};

class FrameHooksTest : public EngineTest {};

TEST_F(FrameHooksTest, ClassesDeclareTheHooksTheyOverride) {
    using C = engine::Component;
    const struct {
        const char* name;
        unsigned hooks;
        unsigned expected;
    } cases[] = {
        {"none", NoHooks().frameHooks(), 0u},
        {"update", Ticks().frameHooks(), C::kUpdateHook},
        {"inherited update + late", TicksLate().frameHooks(), C::kUpdateHook | C::kLateUpdateHook},
        {"fixed", Steps().frameHooks(), C::kFixedUpdateHook},
        {"all three", Recorder().frameHooks(), C::kFixedUpdateHook | C::kUpdateHook | C::kLateUpdateHook},
    };
    for (const auto& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.name;
}

TEST_F(FrameHooksTest, PassesCallOnlyTheirComponentsInJoinOrder) {
    eng.reset();
    eng = std::make_unique<engine::Engine>(std::make_unique<engine::FixedFrameClock>(0.02));  // one physics step a frame
    eng->createObject("a").addComponent<Ticks>();
    eng->createObject("b").addComponent<NoHooks>();
    eng->createObject("c").addComponent<TicksLate>();
    eng->createObject("d").addComponent<Steps>();
    eng->step();
    log().clear();
    eng->step();
    const std::vector<std::string> expected{"Steps.fixedUpdate", "Ticks.update", "Ticks.update",
                                            "TicksLate.lateUpdate"};
    EXPECT_EQ(log(), expected);
}

}  // namespace
