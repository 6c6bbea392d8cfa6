// Singleton bases and the cached component look-ups of CommonBehaviour.
#include <gtest/gtest.h>

#include "game/services/singleton_behaviour.h"
#include "services_test_support.h"

using engine::GameObject;
using servicestest::ServicesTest;

namespace {

// The scene-bound kind of singleton. Its counter shows whether Init ran once for the instance that
// registered.
struct Director : Ostrel::SingletonBehaviour<Director> {
    int inits = 0;
    void Init() override { ++inits; }
};
struct Keeper : Ostrel::DontDestroySingletonBehaviour<Keeper> {};

class SingletonTest : public ServicesTest {};

TEST_F(SingletonTest, SecondCopyDestroysItsObjectAtOnceAndTheFirstStays) {
    Director& first = eng->createObject("A").addComponent<Director>();
    // No frame has run yet, so registration and Init both happen while the component is being
    // added.
    EXPECT_EQ(Director::instance.get(), &first);
    EXPECT_EQ(first.inits, 1);

    // Built in one batch with a peer: the duplicate's object is gone before
    // the peer's enable call could run.
    eng->beginBatch();
    GameObject& dup = eng->createObject("B");
    // The handle is taken while the object exists. After the batch ends, the dup reference dangles
    // and only the handle may be asked.
    const engine::ObjectHandle dupHandle = dup.handle();
    dup.addComponent<Director>();
    auto& peer = dup.addComponent<enginetest::Recorder>("peer");
    (void)peer;
    eng->endBatch();
    EXPECT_FALSE(dupHandle);
    EXPECT_EQ(Director::instance.get(), &first);
    // The recorder logs entries as its name plus the event, so the missing "peer.onEnable" shows
    // that the peer was never enabled.
    for (const std::string& entry : enginetest::log()) EXPECT_NE(entry, "peer.onEnable");
    EXPECT_EQ(Director::Instance(), &first);
}

TEST_F(SingletonTest, InstanceSearchesTheSceneWhenEmptyAndAfterDestruction) {
    Director& a = eng->createObject("A").addComponent<Director>();
    Director::instance = nullptr;  // as after a reset with the object still there
    EXPECT_EQ(Director::Instance(), &a);

    // Immediate destruction needs no frame, so the next line checks that Instance gives null at
    // once and not a pointer to the dead component.
    eng->destroyImmediate(a.gameObject());
    EXPECT_EQ(Director::Instance(), nullptr);
    // Registered afresh once the old one is gone.
    Director& b = eng->createObject("B").addComponent<Director>();
    EXPECT_EQ(Director::Instance(), &b);
    EXPECT_EQ(b.inits, 1);
}

TEST_F(SingletonTest, PersistentVariantSurvivesSceneChanges) {
    Keeper& k = eng->createObject("Keeper").addComponent<Keeper>();
    EXPECT_TRUE(k.gameObject().isPersistent());
    // The new scene creates only a plain object, so a Keeper found after the change must be the
    // one made before it.
    eng->scenes().registerScene(2, "menu", [](engine::Engine& e) { e.createObject("X"); });
    eng->scenes().loadScene(2);
    eng->step();
    EXPECT_EQ(Keeper::Instance(), &k);
}

// Two types with the same short name in different namespaces.
namespace first { struct Marker : engine::ComponentOf<Marker> {}; }
namespace second { struct Marker : engine::ComponentOf<Marker> {}; }
// The smallest type that brings in CommonBehaviour, so the tests can call its look-ups on a real
// component.
struct Panel : engine::ComponentOf<Panel, Ostrel::CommonBehaviour> {};

// The panel sits on an active root with one inactive child, so a search can be tried both with and
// without inactive objects.
class CachedLookupTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        root = &eng->createObject("Root");
        panel = &root->addComponent<Panel>();
        hiddenChild = &eng->createObject("Hidden", root);
        hiddenChild->setActive(false);
    }
    GameObject* root = nullptr;
    Panel* panel = nullptr;
    GameObject* hiddenChild = nullptr;
};

TEST_F(CachedLookupTest, FindsInInactiveChildrenAndKeepsTheFoundComponent) {
    auto& inChild = hiddenChild->addComponent<first::Marker>();
    // Passing false leaves out inactive children. The default includes them, which is why the same
    // search succeeds two lines further down.
    EXPECT_EQ(panel->GetCachedComponentInChildren<first::Marker>(false), nullptr);
    EXPECT_EQ(panel->cachedComponentCount(), 0u);  // a failed search stores nothing
    EXPECT_EQ(panel->GetCachedComponentInChildren<first::Marker>(), &inChild);
    // A nearer one added later is not seen: the cache answers.
    root->addComponent<first::Marker>();
    EXPECT_EQ(panel->GetCachedComponentInChildren<first::Marker>(), &inChild);
}

TEST_F(CachedLookupTest, DestroyedEntryIsSearchedAgainAndReplaced) {
    auto& old = hiddenChild->addComponent<first::Marker>();
    ASSERT_EQ(panel->GetCachedComponentInChildren<first::Marker>(), &old);
    // Leaves the cache holding an entry for a dead component. The next look-up has to notice that
    // and search again, not hand back the old pointer.
    eng->destroyImmediate(old);
    EXPECT_EQ(panel->GetCachedComponentInChildren<first::Marker>(), nullptr);
    auto& replacement = root->addComponent<first::Marker>();
    EXPECT_EQ(panel->GetCachedComponentInChildren<first::Marker>(), &replacement);
    // The new component took over the old entry. A count of 2 would mean that dead entries pile
    // up.
    EXPECT_EQ(panel->cachedComponentCount(), 1u);
}

TEST_F(CachedLookupTest, SameShortNameInTwoNamespacesGetsTwoEntries) {
    auto& a = root->addComponent<first::Marker>();
    auto& b = hiddenChild->addComponent<second::Marker>();
    EXPECT_EQ(panel->GetCachedComponentInChildren<first::Marker>(), &a);
    EXPECT_EQ(panel->GetCachedComponentInChildren<second::Marker>(), &b);
    // Both types shorten to the same text, so a cache keyed on the short name alone would answer
    // one look-up with the other type's component.
    EXPECT_EQ(Ostrel::CommonBehaviour::GetCachedTypeName<first::Marker>(), "Marker");
    EXPECT_EQ(Ostrel::CommonBehaviour::GetCachedTypeName<second::Marker>(), "Marker");
    // Only the qualifier before the outermost name goes; template arguments keep theirs. Cutting
    // at the last "::" would leave just "E>".
    EXPECT_EQ(Ostrel::ShortTypeName("a::Holder<b::C, d::E>"), "Holder<b::C, d::E>");
}

TEST_F(CachedLookupTest, CancellingTheInitialisationSignalsAndEmptiesTheSource) {
    // A panel that has no source yet already counts as cancelled. Asking for the source creates
    // one and turns the answer to false.
    EXPECT_TRUE(panel->IsOperationCanceled());
    // A stop token shares the stop state with its source, so it can still report the request after
    // the panel has dropped that source.
    std::stop_token token = panel->initCancellationTokenSource().get_token();
    EXPECT_FALSE(panel->IsOperationCanceled());
    panel->CancelPreviousInitOperation();
    EXPECT_TRUE(token.stop_requested());
    EXPECT_TRUE(panel->IsOperationCanceled());
    panel->CancelPreviousInitOperation();  // nothing left to cancel

    // Asking again after a cancel yields a fresh source. Destroying the root must signal this one
    // too, so work tied to the panel's start-up learns that the panel is gone.
    std::stop_token second = panel->initCancellationTokenSource().get_token();
    eng->destroyImmediate(*root);
    EXPECT_TRUE(second.stop_requested());
}

// Notes the frame of each rebuild as well as the count, so the test can tell two rebuilds in
// successive frames from two in one frame.
struct Layout : engine::ComponentOf<Layout>, Ostrel::ILayoutGroup {
    int rebuilds = 0;
    std::vector<std::int64_t> frames;
    void RebuildLayoutImmediate() override {
        ++rebuilds;
        frames.push_back(engine().time().frameCount());
    }
};
struct Screen : engine::ComponentOf<Screen, Ostrel::CommonUIBehaviour> {};

TEST_F(CachedLookupTest, LayoutRebuildRunsTwiceAtFrameEndsOnActiveGroupsOnly) {
    GameObject& ui = eng->createObject("UI");
    auto& screen = ui.addComponent<Screen>();
    auto& own = ui.addComponent<Layout>();
    auto& child = eng->createObject("Row", &ui).addComponent<Layout>();
    GameObject& off = eng->createObject("Off", &ui);
    auto& hidden = off.addComponent<Layout>();
    off.setActive(false);

    eng->step();
    screen.RebuildAllRects();
    EXPECT_EQ(own.rebuilds, 0);  // waits for the end of the frame
    // Two frames are enough for both rebuilds. The third is there to expose one too many.
    eng->runFrames(3);
    EXPECT_EQ(own.rebuilds, 2);
    EXPECT_EQ(child.rebuilds, 2);
    EXPECT_EQ(hidden.rebuilds, 0);
    // The passes fall in consecutive frames, so code that reads the layout after the first pass
    // may still see it change a frame later.
    EXPECT_EQ(own.frames[1], own.frames[0] + 1);

    ui.setActive(false);
    // A request made while the UI is inactive is dropped, not postponed: the object is active
    // again before the next frame, yet the count stays at 2.
    screen.RebuildAllRects();
    ui.setActive(true);
    eng->runFrames(3);
    EXPECT_EQ(own.rebuilds, 2);
}

TEST_F(CachedLookupTest, RectTransformIsFoundInAnInactiveChild) {
    GameObject& ui = eng->createObject("UI");
    auto& screen = ui.addComponent<Screen>();
    // No RectTransform exists yet, so this look-up fails. It is made first so that the later
    // success shows the search being repeated.
    EXPECT_EQ(screen.RectTransform(), nullptr);
    GameObject& panel = eng->createObject("Panel", &ui);
    panel.setActive(false);
    auto& rect = panel.addComponent<engine::RectTransform>();
    EXPECT_EQ(screen.RectTransform(), &rect) << "a failed look-up is not remembered";
}

TEST_F(CachedLookupTest, ResetCanvasHidesAndShowsAgain) {
    GameObject& ui = eng->createObject("UI");
    auto& screen = ui.addComponent<Screen>();
    // The object goes inactive within the call and comes back by itself during the next two
    // frames, so callers must expect it to be hidden for a short while.
    screen.ResetCanvas();
    EXPECT_FALSE(ui.activeSelf());
    eng->runFrames(2);
    EXPECT_TRUE(ui.activeSelf());
}

}  // namespace
