// Static events: snapshot dispatch, re-entrancy, destroyed subscribers, reset.
#include <gtest/gtest.h>

#include "engine/event.h"
#include "engine/layers.h"
#include "engine/static_handle.h"
#include "test_support.h"

using namespace enginetest;

namespace {

// These events live for the whole process, so a handler stays listed until it is removed or the
// event is cleared. Several handlers below capture test locals by reference, so they must not be
// raised after their test has returned.
engine::Event<int> OnHit;
engine::Event<> OnPopupEnabled;
engine::Event<> OnPlayerDead;

class EventTest : public EngineTest {};

// awake() stores the component in a static handle, which gives the reset test a piece of static
// state that is not an event.
struct Singleton : engine::ComponentOf<Singleton> {
    static inline engine::StaticHandle<Singleton> instance;
    void awake() override { instance = this; }
};

TEST_F(EventTest, RaiseUsesTheHandlerListAsItWasWhenItBegan) {
    std::vector<std::string> calls;
    // Both tokens are declared ahead of the lambda because it captures them by reference; second
    // gets its real value only after the first add(), but before the raise reads it.
    engine::EventToken second = 0, added = 0;
    engine::EventToken first = OnHit.add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        OnHit.remove(first);   // itself
        OnHit.remove(second);  // one still to come in this raise
        added = OnHit.add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = OnHit.add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    OnHit.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));  // snapshot: both still called
    calls.clear();
    // The first raise removed both original handlers and added one, so this raise reaches just
    // that one and the count is 1.
    OnHit.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
    EXPECT_EQ(OnHit.handlerCount(), 1u);
    (void)added;
}

struct HealthBar : engine::ComponentOf<HealthBar> {
    int hidden = 0;
    void onEnable() override { OnPopupEnabled.add(this, &HealthBar::hide); }
    // The owner and member function pair identifies the subscription, so no token has to be kept
    // for removal.
    void onDisable() override { OnPopupEnabled.remove(this, &HealthBar::hide); }
    void hide() {
        ++hidden;
        gameObject().setActive(false);  // unsubscribes itself inside the dispatch
    }
};

TEST_F(EventTest, ReentrantRaisesDeactivateListenersSynchronously) {
    // Death inside a hit opens the lost popup, which raises the popup event,
    // which hides the health bars; all before the hit's raise returns.
    HealthBar& barA = eng->createObject("barA").addComponent<HealthBar>();
    HealthBar& barB = eng->createObject("barB").addComponent<HealthBar>();
    std::vector<std::string> order;
    OnPlayerDead.add([&] {
        order.push_back("lost popup");
        OnPopupEnabled.raise();
    });
    OnHit.add([&](int hp) {
        order.push_back("hit");
        if (hp == 0) OnPlayerDead.raise();
        order.push_back("hit done");
    });
    // An hp of 0 runs the whole chain nested: "hit", then "lost popup", then both bars hide, and
    // only then does control return to the hit handler for "hit done".
    OnHit.raise(0);
    EXPECT_EQ(order, (std::vector<std::string>{"hit", "lost popup", "hit done"}));
    EXPECT_EQ(barA.hidden, 1);
    EXPECT_EQ(barB.hidden, 1);
    EXPECT_FALSE(barA.gameObject().activeSelf());
    EXPECT_EQ(OnPopupEnabled.handlerCount(), 0u);
    // Both bars unsubscribed through onDisable during the nested raise, so this one finds no
    // handler and the counter stays at 1.
    OnPopupEnabled.raise();
    EXPECT_EQ(barA.hidden, 1);
}

TEST_F(EventTest, DestroyedSubscriberIsNeverCalled) {
    struct Listener : engine::ComponentOf<Listener> {
        int* calls = nullptr;
        void onHit(int) { ++*calls; }
    };
    int calls = 0;
    Listener& l = eng->createObject("l").addComponent<Listener>();
    l.calls = &calls;
    OnHit.add(&l, &Listener::onHit);
    // A handler before it destroys it at once; the rest of the raise skips it.
    OnHit.add(&l, std::function<void(int)>([&](int) { ++calls; }));
    // The handle reads null once the component is gone, so the destroying handler can test it; the
    // plain reference l must not be used after that raise.
    engine::Handle<Listener> h(l);
    OnHit.raise(1);
    // The member function and the std::function share one owner, and each adds 1 while that owner
    // is alive.
    EXPECT_EQ(calls, 2);
    OnHit.clear();
    OnHit.add([&](int) { if (Listener* p = h.get()) p->engine().destroyImmediate(p->gameObject()); });
    OnHit.add(&l, &Listener::onHit);
    OnHit.raise(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(EventTest, ResetStaticsClearsEveryEventAndRegisteredState) {
    int calls = 0;
    OnHit.add([&](int) { ++calls; });
    OnPlayerDead.add([&] { ++calls; });
    // Index 0 belongs to "Default", as the mask check at the end shows, so the first defined name
    // gets 1.
    EXPECT_EQ(engine::Layers::define("Enemy"), 1);
    EXPECT_EQ(engine::Layers::define("Water"), 2);
    Singleton& s = eng->createObject("s").addComponent<Singleton>();
    EXPECT_EQ(Singleton::instance.get(), &s);
    engine::resetStatics();
    EXPECT_FALSE(Singleton::instance);
    EXPECT_TRUE(s.gameObject().activeSelf());  // only the reference is reset
    OnHit.raise(1);
    OnPlayerDead.raise();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::Layers::nameToLayer("Water"), -1);
    EXPECT_EQ(engine::Layers::nameToLayer("Enemy"), -1);
    EXPECT_EQ(engine::Layers::define("Water"), 1);  // the freed index is used again
    // Default is bit 0 and Water is bit 1, which gives 0b11; the unknown name adds no bit.
    EXPECT_EQ(engine::Layers::mask({"Default", "Water", "nope"}), 0b11u);
}

}  // namespace
