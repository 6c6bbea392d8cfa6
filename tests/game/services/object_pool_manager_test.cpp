// The run-long pool: initial fill, cap, first manager wins, persistence.
#include <gtest/gtest.h>

#include "game/services/object_pool_manager.h"
#include "services_test_support.h"

using engine::GameObject;
using servicestest::ServicesTest;

namespace {

// Drives a pool manager that keeps one pooler per template name and parents the copies to its own
// object. A request takes the oldest stored copy or makes a new one until the cap refuses, and a
// return hides the object and stores it for reuse. The fixture sets up one manager and one
// template, and the sizes a test chooses must be set before the requests they are meant to affect.
// The later tests cover the single shared instance, which the first manager holds until it is
// destroyed.
class ObjectPoolManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        manager = &eng->createObject("Pools").addComponent<ObjectPoolManager>();
        source = &eng->createTemplate("SfxSource");
        source->transform().setPosition({1.0f, 2.0f, 3.0f});
    }
    ObjectPoolManager* manager = nullptr;
    GameObject* source = nullptr;
};

TEST_F(ObjectPoolManagerTest, InitialSizeCopiesWaitHiddenBeforeTheFirstRequest) {
    manager->SetMaxInitialSize(*source, 10);
    ObjectPooler* p = manager->pooler("SfxSource");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PooledObjects.size(), 10u);
    EXPECT_EQ(p->poolCounter, 10);
    ASSERT_EQ(manager->gameObject().childCount(), 10u);
    for (GameObject* c : manager->gameObject().children()) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->name(), "SfxSource");
        EXPECT_EQ(c->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    }
    // The first child was also the first stored, so the oldest copy goes out first.
    EXPECT_EQ(manager->GetObject(*source), manager->gameObject().child(0));
}

// With no initial size set, the first request fills the pooler with three copies and hands one
// out, leaving two.
TEST_F(ObjectPoolManagerTest, FirstRequestMakesAPoolerOfThreeAndTheCapStopsAtMaxPlusOne) {
    GameObject* first = manager->GetObject(*source);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->pooler("SfxSource")->poolCounter, 3);
    EXPECT_EQ(manager->pooler("SfxSource")->PooledObjects.size(), 2u);

    // A cap of 4 lets 5 copies exist: the refusal needs the counter above it.
    manager->SetMaxPoolSize(*source, 4);
    // Counts the copy already taken. Two stored copies bring it to 3, then new ones are made while
    // the counter is 3 and 4; at 5 it exceeds the cap of 4 and the request gives null.
    int handedOut = 1;
    while (manager->GetObject(*source)) ++handedOut;
    EXPECT_EQ(handedOut, 5);
    manager->ReturnToPool(first);
    // The cap limits making copies, not reuse: a returned copy still goes out when the counter is
    // above it, and the next request is refused again.
    EXPECT_EQ(manager->GetObject(*source), first);
    EXPECT_EQ(manager->GetObject(*source), nullptr);
}

TEST_F(ObjectPoolManagerTest, DefaultCapMakes101Copies) {
    // Starting from zero copies makes each one counted here a newly made one. The limit of 200 in
    // the loop only keeps the test from running on if the cap fails.
    manager->SetMaxInitialSize(*source, 0);
    int copies = 0;
    while (manager->GetObject(*source) && copies < 200) ++copies;
    EXPECT_EQ(copies, 101);
}

TEST_F(ObjectPoolManagerTest, ReturnsAreStoredOnceAndReturnAllSkipsStoredCopies) {
    manager->SetMaxInitialSize(*source, 2);
    GameObject* a = manager->GetObject(*source);
    GameObject* b = manager->GetObject(*source);
    a->setActive(true);
    b->setActive(true);
    manager->ReturnToPool(a);
    manager->ReturnToPool(a);
    manager->ReturnAllPooledObjects();  // a is held already; b comes back
    ObjectPooler* p = manager->pooler("SfxSource");
    EXPECT_EQ(p->PooledObjects.size(), 2u);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(manager->GetObject(*source), a);
    EXPECT_EQ(manager->GetObject(*source), b);
    // A null return has nothing to assert; it only has to pass without a crash.
    manager->ReturnToPool(nullptr);
}

TEST_F(ObjectPoolManagerTest, AReturnOfAnUnknownNameMakesAnEmptyPooler) {
    GameObject& stray = eng->createObject("Stray");
    manager->ReturnToPool(&stray);
    ObjectPooler* p = manager->pooler("Stray");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PooledObjects.size(), 1u);
    // The counter tracks copies the pooler made itself, so a stray that is merely stored leaves it
    // at 0.
    EXPECT_EQ(p->poolCounter, 0);
    EXPECT_FALSE(stray.activeSelf());
}

TEST_F(ObjectPoolManagerTest, APoolerNotInitiatedHandsOutNothing) {
    manager->SetMaxInitialSize(*source, 1);
    manager->pooler("SfxSource")->poolerHasBeenInitiated = false;
    // One copy is stored, yet the cleared flag alone is enough to refuse it.
    EXPECT_EQ(manager->GetObject(*source), nullptr);
}

TEST_F(ObjectPoolManagerTest, FirstManagerWinsSurvivesScenesAndIsClearedWhenDestroyed) {
    EXPECT_EQ(ObjectPoolManager::GetInstance(), manager);
    GameObject& second = eng->createObject("Pools2");
    // The handle is taken before the component is added, because adding it destroys the object and
    // leaves the reference dangling.
    const engine::ObjectHandle secondHandle = second.handle();
    second.addComponent<ObjectPoolManager>();
    EXPECT_FALSE(secondHandle);  // gone at once, not at the end of the frame
    EXPECT_EQ(ObjectPoolManager::GetInstance(), manager);

    GameObject* copy = manager->GetObject(*source);
    eng->scenes().registerScene(2, "menu", [](engine::Engine& e) { e.createObject("MenuThing"); });
    eng->scenes().loadScene(2);
    eng->step();
    EXPECT_EQ(ObjectPoolManager::GetInstance(), manager);
    // The copy outlives the scene change along with the manager it is parented to.
    EXPECT_NE(eng->object(copy->id()), nullptr);

    eng->destroyImmediate(manager->gameObject());
    EXPECT_FALSE(ObjectPoolManager::instance);
    // Asked for with none left: one is made, persistent too.
    ObjectPoolManager* made = ObjectPoolManager::GetInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "ObjectPoolManager");
    EXPECT_TRUE(made->gameObject().isPersistent());
}

TEST_F(ObjectPoolManagerTest, TypedRequestGivesTheCopysComponent) {
    struct Source : engine::ComponentOf<Source> {};
    GameObject& tpl = eng->createTemplate("Voice");
    tpl.addComponent<Source>();
    Source* s = manager->GetComponent<Source>(tpl);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->gameObject().isChildOf(manager->gameObject()));
    // A template without the requested component gives null instead of a component.
    EXPECT_EQ(manager->GetComponent<Source>(*source), nullptr);
}

}  // namespace
