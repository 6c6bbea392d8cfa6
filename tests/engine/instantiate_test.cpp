// Templates, deep copies and handle remapping; hierarchy look-ups.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;
using engine::GameObject;

namespace {

// A plain interface outside the component classes, used to show that look-ups and handles work
// through a base that is not a component.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void takeDamage(float amount) = 0;
};

struct Health : engine::ComponentOf<Health>, IDamageable {
    float health = 100.0f;  // authored
    int awakes = 0;
    void awake() override { ++awakes; }
    void takeDamage(float amount) override { health -= amount; }
};

// Holds one handle of each sort that a copy must treat differently: a component and an object
// inside the template, an object outside it, and a list of interface handles.
struct Turret : engine::ComponentOf<Turret> {
    engine::Handle<Health> ownHealth;   // inside the template
    engine::ObjectHandle muzzle;        // inside the template
    engine::ObjectHandle target;        // outside: must stay as it is
    std::vector<engine::Handle<IDamageable>> hits;
    float range = 5.0f;
    bool healthAwakeSeenInAwake = false;
    // Handles listed in this method are the ones a copy can redirect. A new handle field has to be
    // added here too, or nothing offers it to the visitor.
    void visitHandles(engine::HandleVisitor& v) override {
        engine::visitAll(v, ownHealth, muzzle, target);
        engine::visitAll(v, hits);
    }
    // True only if the handle already points at the copied Health and that component's awake has
    // run exactly once. Health is added to the template before Turret, so its awake comes first.
    void awake() override { healthAwakeSeenInAwake = ownHealth && ownHealth->awakes == 1; }
};

class InstantiateTest : public EngineTest {};

TEST_F(InstantiateTest, CopiesTheTreeAndPointsInnerHandlesAtTheCopies) {
    engine::Layers::define("Enemy");
    GameObject& outside = eng->createObject("Enemy");
    GameObject& tpl = eng->createTemplate("TurretTemplate");
    tpl.setTag("Turret");
    tpl.setLayer(std::string_view("Enemy"));
    GameObject& muzzle = eng->createObject("Muzzle", &tpl);
    muzzle.transform().setLocalPosition({0, 1, 0});
    Health& th = tpl.addComponent<Health>();
    th.health = 250.0f;
    Turret& tt = tpl.addComponent<Turret>();
    tt.ownHealth = &th;
    tt.muzzle = muzzle;
    tt.target = outside;
    tt.hits.push_back(&th);
    tt.range = 9.0f;
    EXPECT_TRUE(tpl.isTemplate());
    EXPECT_TRUE(muzzle.isTemplate());
    EXPECT_EQ(th.awakes, 0);  // templates are never live
    // The Turret on the template exists but must not be found, since templates do not count as
    // active objects.
    EXPECT_EQ(eng->findFirstActive<Turret>(), nullptr);

    // Instantiating a component copies its whole object tree and returns the matching component of
    // the copy.
    Turret& copy = eng->instantiate(tt, glm::vec3(10, 0, 0), engine::eulerDegrees(0, 90, 0));
    GameObject& root = copy.gameObject();
    EXPECT_FALSE(root.isTemplate());
    EXPECT_EQ(root.name(), "TurretTemplate");
    EXPECT_EQ(root.tag(), "Turret");
    // "Enemy" was the first layer defined, so its index is 1.
    EXPECT_EQ(root.layer(), 1);
    EXPECT_FLOAT_EQ(copy.range, 9.0f);
    Health* ch = root.getComponent<Health>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, &th);
    EXPECT_FLOAT_EQ(ch->health, 250.0f);
    EXPECT_EQ(copy.ownHealth.get(), ch);
    EXPECT_EQ(copy.muzzle.get(), root.child(0));
    EXPECT_EQ(copy.target.get(), &outside);
    ASSERT_EQ(copy.hits.size(), 1u);
    // The interface sits at a different address from the component, so the copy is cast to
    // IDamageable before the pointers are compared.
    EXPECT_EQ(copy.hits[0].get(), static_cast<IDamageable*>(ch));
    EXPECT_TRUE(copy.healthAwakeSeenInAwake);  // creation calls ran inside, in order
    // The muzzle sits at local (0,1,0). A 90 degree turn about Y leaves that offset alone, so
    // adding the root position (10,0,0) gives (10,1,0).
    glm::vec3 muzzleWorld = root.child(0)->transform().position();
    EXPECT_NEAR(muzzleWorld.x, 10.0f, 1e-5f);
    EXPECT_NEAR(muzzleWorld.y, 1.0f, 1e-5f);
    EXPECT_EQ(tt.ownHealth.get(), &th);  // the template is untouched

    // Interface look-up through the copy.
    IDamageable* d = root.getComponent<IDamageable>();
    ASSERT_NE(d, nullptr);
    d->takeDamage(50.0f);
    EXPECT_FLOAT_EQ(ch->health, 200.0f);
}

// A copy placed inside its own source (pooled parts re-parented under the
// object they were copied from) copies the tree as it was: it used to copy
// itself without end.
TEST_F(InstantiateTest, CopyPlacedInsideItsSourceCopiesTheTreeAsItWas) {
    GameObject& source = eng->createObject("source");
    GameObject& mid = eng->createObject("mid", &source);
    eng->createObject("leaf", &mid);
    // The copy is placed first directly under the source and then one level deeper, so in both
    // rounds the tree being copied is also the tree being added to.
    for (GameObject* parent : {&source, &mid}) {
        SCOPED_TRACE(parent->name());
        const std::size_t before = eng->liveObjectCount();
        GameObject& copy = eng->instantiate(source, parent);
        // The source tree has three objects: source, mid and leaf. Exactly three more means that
        // the copy did not include itself.
        EXPECT_EQ(eng->liveObjectCount(), before + 3);
        EXPECT_EQ(copy.parent(), parent);
        ASSERT_EQ(copy.childCount(), 1u);
        EXPECT_EQ(copy.child(0)->name(), "mid");
        EXPECT_EQ(copy.find("mid/leaf")->childCount(), 0u);
        // Removing the copy restores the three-object tree, so the second round starts from the
        // same source.
        eng->destroyImmediate(copy);
    }
}

// The tree is root with children a and b, and bb under b. Health starts on a and bb; a is then
// switched off to separate the searches that include inactive objects from those that don't.
TEST_F(InstantiateTest, LookUpsInChildrenAndParents) {
    GameObject& root = eng->createObject("root");
    GameObject& a = eng->createObject("a", &root);
    GameObject& b = eng->createObject("b", &root);
    GameObject& bb = eng->createObject("bb", &b);
    Health& ha = a.addComponent<Health>();
    Health& hbb = bb.addComponent<Health>();
    a.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Health>(), &hbb);           // inactive a skipped
    EXPECT_EQ(root.getComponentInChildren<Health>(true), &ha);        // depth first, sibling order
    std::vector<IDamageable*> all;
    root.getComponentsInChildren<IDamageable>(all, true);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(bb.getComponentInParent<Health>(), &hbb);                // self first
    // Added last, yet findFirstActive returns it below, because the order is that of the objects
    // and root was created first.
    Health& hroot = root.addComponent<Health>();
    EXPECT_EQ(b.getComponentInParent<Health>(), &hroot);              // the collider or its parent
    EXPECT_EQ(root.find("b/bb"), &bb);
    EXPECT_EQ(root.find("b/zz"), nullptr);
    EXPECT_EQ(eng->findFirstActive<Health>(), &hroot);                 // objects in creation order
    // With root's Health disabled and a inactive, bb holds the only one left that qualifies.
    hroot.setEnabled(false);
    EXPECT_EQ(eng->findFirstActive<Health>(), &hbb);                   // disabled and inactive skipped
}

// One way of attaching a child, with the world and local positions expected afterwards.
struct ReparentCase {
    bool keepWorldPose;
    glm::vec3 expectWorld;
    glm::vec3 expectLocal;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the words in place of the
// raw bytes of the struct.
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << (c.keepWorldPose ? "keep world pose" : "keep local pose"); }

class Reparent : public EngineTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalPose) {
    const ReparentCase& tc = GetParam();
    GameObject& parent = eng->createObject("parent");
    parent.transform().setPosition({5, 0, 0});
    parent.transform().setRotation(engine::eulerDegrees(0, 90, 0));
    parent.transform().setLocalScale(glm::vec3(2.0f));
    GameObject& child = eng->createObject("child");
    // The child has no parent yet, so its world and local positions are both (5,0,2) before it is
    // attached.
    child.transform().setPosition({5, 0, 2});
    // Keeping the world pose, the offset (0,0,2) is turned back by 90 degrees and halved for the
    // scale, giving local (-1,0,0). Keeping the local pose, (5,0,2) is doubled to (10,0,4), turned
    // to (4,0,-10) and moved by the parent to (9,0,-10).
    child.setParent(&parent, tc.keepWorldPose);
    glm::vec3 w = child.transform().position();
    glm::vec3 l = child.transform().localPosition();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w[i], tc.expectWorld[i], 1e-4f) << "world axis " << i;
        EXPECT_NEAR(l[i], tc.expectLocal[i], 1e-4f) << "local axis " << i;
    }
    EXPECT_EQ(parent.childCount(), 1u);
    child.detach();
    EXPECT_EQ(parent.childCount(), 0u);
    // Detaching must leave the child where it was in the world, in both cases.
    EXPECT_NEAR(glm::length(child.transform().position() - w), 0.0f, 1e-4f);
}

// Parent at (5,0,0) turned 90° about +Y (forward +Z becomes +X), scale 2.
INSTANTIATE_TEST_SUITE_P(Poses, Reparent,
                         ::testing::Values(ReparentCase{true, {5, 0, 2}, {-1, 0, 0}},
                                           ReparentCase{false, {9, 0, -10}, {5, 0, 2}}));

TEST(Rotation, HelpersAgreeOnAxes) {
    using namespace engine;
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(lookRotation({1, 0, 0}) * kForward, {1, 0, 0}));
    EXPECT_TRUE(near(lookRotation({1, 0, 0}) * kUp, {0, 1, 0}));
    EXPECT_TRUE(near(lookRotation({0, 1, 0}) * kForward, {0, 1, 0}));  // forward parallel to up
    // A zero direction has no heading, so the result must leave kForward unchanged and not produce
    // NaN.
    EXPECT_TRUE(near(lookRotation({0, 0, 0}) * kForward, kForward));
    EXPECT_TRUE(near(eulerDegrees(0, 90, 0) * kForward, {1, 0, 0}));
    // Opposite vectors have a zero cross product and so no unique turning axis; the helper still
    // has to find a half turn.
    EXPECT_TRUE(near(fromToRotation({0, 0, 1}, {0, 0, -1}) * kForward, {0, 0, -1}));
    EXPECT_TRUE(near(fromToRotation({1, 0, 0}, {0, 1, 0}) * kRight, {0, 1, 0}));
    glm::quat from = eulerDegrees(0, 0, 0), to = eulerDegrees(0, 90, 0);
    // The two rotations are 90 degrees apart, so a step of 30 ends 30 degrees from the start.
    EXPECT_NEAR(angleBetween(rotateTowards(from, to, 30.0f), from), 30.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(rotateTowards(from, to, 120.0f), to), 0.0f, 1e-2f);  // no overshoot
    EXPECT_NEAR(angleBetween(slerpRotation(from, to, 0.5f), from), 45.0f, 1e-2f);
    // Different angle triples can describe the same turn, so the round trip is compared by where
    // it sends kForward and not number by number.
    glm::vec3 e = toEulerDegrees(eulerDegrees(10, 200, 30));
    EXPECT_TRUE(near(eulerDegrees(e) * kForward, eulerDegrees(10, 200, 30) * kForward));
    EXPECT_TRUE(near(moveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}));
    // The step of 3 is longer than the distance of 1, so the result stops on the target.
    EXPECT_TRUE(near(moveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), {1, 0, 0}));
}

}  // namespace
