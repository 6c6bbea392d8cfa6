// The scene pool: FIFO reuse by template name, timed returns, the returning
// effects, and the guards against double storage and dead entries.
#include <gtest/gtest.h>

#include <set>

#include "game/services/object_pool.h"
#include "game/services/pooled_effects.h"
#include "services_test_support.h"

using engine::GameObject;
using servicestest::ServicesTest;

namespace {

// Exercises a pool that stores hidden objects in one queue per name and hands them out in the
// order they came back, making a new copy when none is usable. Returns can be immediate or timed,
// and hiding an object cancels its pending timer, so a later user does not lose it. The effects
// tests reuse the fixture with particle templates whose components bring the object back by
// themselves. GetObject gives a hidden copy, so a test has to show it before its timers or effects
// mean anything.
class ObjectPoolTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        pool = &eng->createObject("Pool").addComponent<ObjectPool>();
        bullet = &eng->createTemplate("Bullet");
    }
    // A copy taken from the pool and shown, as a caller does.
    GameObject& takeShown(const GameObject& tpl) {
        GameObject& o = pool->GetObject(tpl);
        o.setActive(true);
        return o;
    }
    ObjectPool* pool = nullptr;
    GameObject* bullet = nullptr;
};

TEST_F(ObjectPoolTest, CopiesAreHiddenNamedAsTheTemplateAndReusedOldestFirst) {
    GameObject& a = pool->GetObject(*bullet);
    GameObject& b = pool->GetObject(*bullet);
    GameObject& c = pool->GetObject(*bullet);
    EXPECT_EQ((std::set<GameObject*>{&a, &b, &c}).size(), 3u);
    for (GameObject* o : {&a, &b, &c}) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->name(), "Bullet");
        EXPECT_FALSE(o->isTemplate());
        // Shown again so that the hidden state checked after the return can only come from the
        // return.
        o->setActive(true);
    }
    // The return order b, c, a differs from the order of creation, so the takes below show which
    // of the two the queue follows.
    pool->ReturnToPool(&b);
    pool->ReturnToPool(&c);
    pool->ReturnToPool(&a);
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(pool->storedCount("Bullet"), 3u);
    EXPECT_EQ(&pool->GetObject(*bullet), &b);
    EXPECT_EQ(&pool->GetObject(*bullet), &c);
    EXPECT_EQ(&pool->GetObject(*bullet), &a);
    // The queue is empty by now, so a fourth object has to be made.
    GameObject& d = pool->GetObject(*bullet);
    EXPECT_TRUE(&d != &a && &d != &b && &d != &c);
}

// The queue is chosen by the object's name at the time of return, not by the template it came
// from. Renaming a copy therefore moves it to another queue, and the next Bullet request makes a
// new one.
TEST_F(ObjectPoolTest, ACopyGoesBackUnderItsCurrentName) {
    GameObject& a = takeShown(*bullet);
    a.setName("Renamed");
    pool->ReturnToPool(&a);
    EXPECT_EQ(pool->storedCount("Renamed"), 1u);
    EXPECT_EQ(pool->storedCount("Bullet"), 0u);
    EXPECT_NE(&pool->GetObject(*bullet), &a);
}

TEST_F(ObjectPoolTest, AnObjectStoredTwiceIsHandedOutOnce) {
    GameObject& a = takeShown(*bullet);
    pool->ReturnToPool(&a);
    pool->ReturnToPool(&a);
    // The direct storing call is guarded against duplicates too, not just ReturnToPool. A second
    // entry would let two users hold the same object.
    pool->HideAndStoreObject(&a);
    EXPECT_EQ(pool->storedCount("Bullet"), 1u);
    EXPECT_EQ(&pool->GetObject(*bullet), &a);
    EXPECT_NE(&pool->GetObject(*bullet), &a);
    EXPECT_FALSE(pool->holds(a));
}

TEST_F(ObjectPoolTest, MissingObjectDoesNothingAndResetRunsAtOnce) {
    int resets = 0;
    pool->ReturnToPool(nullptr, 0.0f, [&] { ++resets; });
    pool->ReturnToPool(nullptr, 1.0f, [&] { ++resets; });
    EXPECT_EQ(resets, 0);
    // A null return leaves no trace, not even an empty queue, and its reset callback is not run
    // with or without a delay.
    EXPECT_TRUE(pool->objectsPool().empty());

    GameObject& a = takeShown(*bullet);
    pool->ReturnToPool(&a, 1.0f, [&] { ++resets; });
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(a.activeSelf());  // the reset ran, the storing waits
}

TEST_F(ObjectPoolTest, TimedReturnStoresAfterItsDelay) {
    GameObject& a = takeShown(*bullet);
    pool->ReturnToPool(&a, 1.0f);
    // The checks at 0.9 and 1.1 seconds bracket the delay of 1 second, leaving room for whole
    // frames.
    runSeconds(0.9);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(pool->holds(a));
    runSeconds(0.2);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(pool->holds(a));
}

TEST_F(ObjectPoolTest, TimedReturnIsCancelledWhenTheObjectIsDeactivated) {
    // Stored early by another owner, taken again by a new user: the old
    // timer must not pull it out of that user's hands.
    GameObject& a = takeShown(*bullet);
    pool->ReturnToPool(&a, 1.0f);
    // The immediate return hides the object, and that hiding is what cancels the timer started
    // just before.
    pool->ReturnToPool(&a);
    GameObject& again = takeShown(*bullet);
    ASSERT_EQ(&again, &a);
    runSeconds(2.0);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(pool->holds(a));

    // Hidden by its user before the timer: also off.
    pool->ReturnToPool(&a, 1.0f);
    a.setActive(false);
    // Showing the object again does not revive the cancelled timer; 2 seconds later it is still in
    // use.
    a.setActive(true);
    runSeconds(2.0);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(pool->storedCount("Bullet"), 0u);
}

// The second call asks for 0.5 s in place of 5 s, so the object is stored by 0.6 s. It is then
// taken again and watched until 5.6 s, past the moment the first timer would have fired.
TEST_F(ObjectPoolTest, ALaterTimedReturnReplacesAPendingOne) {
    GameObject& a = takeShown(*bullet);
    pool->ReturnToPool(&a, 5.0f);
    pool->ReturnToPool(&a, 0.5f);
    runSeconds(0.6);
    EXPECT_TRUE(pool->holds(a));
    takeShown(*bullet);
    runSeconds(5.0);
    EXPECT_TRUE(a.activeSelf());
}

TEST_F(ObjectPoolTest, EntriesDestroyedWhileStoredAreSkipped) {
    GameObject& turret = eng->createObject("Turret");
    GameObject& a = takeShown(*bullet);
    // The two stored copies die in different ways: a goes with the parent it is still attached to,
    // b is destroyed directly. Both have to be skipped.
    a.setParent(&turret);
    GameObject& b = takeShown(*bullet);
    pool->ReturnToPool(&a);
    pool->ReturnToPool(&b);
    const engine::ObjectHandle bHandle = b.handle();
    eng->destroy(turret);
    eng->destroy(b);
    // Queued for the end of the frame: still readable, never handed out.
    GameObject& fresh = pool->GetObject(*bullet);
    EXPECT_NE(&fresh, &a);
    EXPECT_NE(&fresh, &b);
    // The take dropped both dying entries on its way instead of leaving them in the queue.
    EXPECT_EQ(pool->storedCount("Bullet"), 0u);
    eng->step();
    EXPECT_FALSE(bHandle);

    // Destroyed while stored, found dead at the next take.
    pool->ReturnToPool(&fresh);
    // Kept before the destruction, since the reference is no longer usable after the step.
    const engine::ObjectHandle freshHandle = fresh.handle();
    eng->destroy(fresh);
    eng->step();
    GameObject& next = pool->GetObject(*bullet);
    // Handles are compared and not addresses, because a new object may be given the memory of the
    // destroyed one.
    EXPECT_NE(next.handle(), freshHandle);
    EXPECT_EQ(pool->storedCount("Bullet"), 0u);
}

// A new pool takes over the shared instance, and destroying the older one must not clear it. Only
// the end of the current holder does.
TEST_F(ObjectPoolTest, InstanceIsTheNewestLivePoolAndIsClearedWithIt) {
    EXPECT_EQ(ObjectPool::instance.get(), pool);
    ObjectPool& second = eng->createObject("Pool2").addComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::instance.get(), &second);
    eng->destroy(pool->gameObject());
    eng->step();
    EXPECT_EQ(ObjectPool::instance.get(), &second);
    eng->destroyImmediate(second.gameObject());
    EXPECT_FALSE(ObjectPool::instance);
    // The stored id is reset as well, so the reference is truly empty and does not merely point at
    // something dead.
    EXPECT_EQ(ObjectPool::instance.ref().id, engine::ComponentId{});
}

class PooledEffectsTest : public ObjectPoolTest {
protected:
    GameObject& effectTemplate(const char* name, float duration, float lifetime) {
        GameObject& t = eng->createTemplate(name);
        t.addComponent<TimedParticleSystem>(duration, lifetime);
        return t;
    }
};

// The return comes after the duration of 2 s alone; the particle lifetime of 0.5 s is not added.
// The checks at 1.9 and 2.1 s would fail if it were.
TEST_F(PooledEffectsTest, DisposableParticlesReturnAfterTheDurationDetached) {
    GameObject& tpl = effectTemplate("Spark", 2.0f, 0.5f);
    tpl.addComponent<DisposableParticles>();
    GameObject& turret = eng->createObject("Turret");
    GameObject& spark = pool->GetObject(tpl);
    spark.setParent(&turret);
    spark.setActive(true);
    auto* system = spark.getComponent<TimedParticleSystem>();
    EXPECT_TRUE(system->isPlaying());
    runSeconds(1.9);
    EXPECT_TRUE(spark.activeSelf());
    EXPECT_EQ(spark.parent(), &turret);
    runSeconds(0.2);
    EXPECT_FALSE(spark.activeSelf());
    // Left under the turret, the stored effect would be destroyed along with it.
    EXPECT_EQ(spark.parent(), nullptr);
    EXPECT_TRUE(pool->holds(spark));
    EXPECT_FALSE(system->isPlaying());  // stopped when hidden
}

// Hiding the effect at 0.5 s cancels its return, and the 2 s that follow run well past the
// duration of 1 s. Whoever hides it early has to store it as well if it is to be reused.
TEST_F(PooledEffectsTest, DisposableParticlesHiddenEarlyStayOutOfThePool) {
    GameObject& tpl = effectTemplate("Spark", 1.0f, 0.5f);
    tpl.addComponent<DisposableParticles>();
    GameObject& spark = pool->GetObject(tpl);
    spark.setActive(true);
    runSeconds(0.5);
    spark.setActive(false);
    runSeconds(2.0);
    EXPECT_FALSE(pool->holds(spark));
}

TEST_F(PooledEffectsTest, AutoDestoryPSReturnsAfterLifetimePlusDuration) {
    GameObject& tpl = effectTemplate("Smoke", 1.0f, 0.5f);
    tpl.addComponent<AutoDestoryPS>();
    GameObject& smoke = pool->GetObject(tpl);
    // The copy was shown once inside GetObject (instantiate) and hidden at
    // once: that first timer is gone with the hiding.
    runSeconds(3.0);
    EXPECT_FALSE(pool->holds(smoke));

    smoke.setActive(true);
    // Each showing sets the time anew to duration plus lifetime, 1.0 + 0.5, unlike
    // DisposableParticles, which waits for the duration only.
    EXPECT_FLOAT_EQ(smoke.getComponent<AutoDestoryPS>()->timeLeft, 1.5f);
    runSeconds(1.4);
    EXPECT_TRUE(smoke.activeSelf());
    runSeconds(0.2);
    EXPECT_FALSE(smoke.activeSelf());
    EXPECT_TRUE(pool->holds(smoke));
    // The returned effect sits under its template's name, so the next request reuses it.
    EXPECT_EQ(&pool->GetObject(tpl), &smoke);
}

}  // namespace
