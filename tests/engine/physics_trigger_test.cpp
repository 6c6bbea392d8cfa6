// Contact semantics of the physics step, as a table: each case builds a
// trigger sphere A at the origin and a second collider B, steps once, applies
// one change and checks exactly the events of the following step.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

// The owners differ because colliders of one object do not meet; the case for that rule gives B
// this owner as well.
constexpr ObjectId kOwnerA{1, 1};
constexpr ObjectId kOwnerB{2, 1};

struct Scene {
    PhysicsWorld world;
    ColliderId a, b;
    // Assigned only when the case asks for a body; changes that use it must set withBody.
    BodyId bodyB;

    // Starts from the current pose, so rotation and scale survive the move while y and z go to 0.
    void placeB(float x) {
        Pose p = world.pose(b);
        p.position = {x, 0.0f, 0.0f};
        world.setPose(b, p);
    }
};

// The order must match the names array in operator<<, which is indexed by the enum's value.
enum class Kind { Enter, Exit, Collide };

struct Seen {
    Kind kind;
    char self, other;
    // Needed for comparing whole vectors of events with EXPECT_EQ.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints a mismatch as, say, enter(A,B)
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    const char* names[] = {"enter", "exit", "collide"};
    return os << names[static_cast<int>(s.kind)] << '(' << s.self << ',' << s.other << ')';
}

// An unknown owner becomes '?', which matches no expected event, so it shows up as a failure.
char letter(ObjectId owner) { return owner == kOwnerA ? 'A' : owner == kOwnerB ? 'B' : '?'; }

// Keeps the order of the events, so the table checks which side is reported first as well as what
// happened. A kind that is neither trigger enter nor trigger exit counts as a collision.
std::vector<Seen> seen(const std::vector<ContactEvent>& events) {
    std::vector<Seen> out;
    for (const auto& e : events) {
        Kind k = e.kind == ContactEventKind::TriggerEnter  ? Kind::Enter
                 : e.kind == ContactEventKind::TriggerExit ? Kind::Exit
                                                           : Kind::Collide;
        out.push_back({k, letter(e.selfOwner), letter(e.otherOwner)});
    }
    return out;
}

struct BSetup {
    // At 5 the gap to A is 5 - 1 - 0.5 = 3.5 with the default sphere.
    float x = 5.0f;  // far unless a case says otherwise
    bool trigger = false;
    bool withBody = false;
    bool enabled = true;
    int layer = 0;
    LocalShape shape = LocalShape::sphere({0, 0, 0}, 0.5f);
    ObjectId owner = kOwnerB;
};

struct Case {
    std::string name;
    BSetup b;
    // Runs between the first and the second step. It may step the world itself, and the events of
    // such a step are dropped.
    std::function<void(Scene&)> change;
    std::vector<Seen> expected;
    // With velocity -200 and steps of 0.02, B moves 4 per step: 5 to 1, then 1 to -3. That last
    // move would bring an exit, so the quiet third step cannot be asked of that case.
    bool settles = true;  // false when B keeps moving after the change
};

// A comes first in each list because it is created first and so has the lower slot.
const std::vector<Seen> kEnterBoth{{Kind::Enter, 'A', 'B'}, {Kind::Enter, 'B', 'A'}};
const std::vector<Seen> kExitBoth{{Kind::Exit, 'A', 'B'}, {Kind::Exit, 'B', 'A'}};
const std::vector<Seen> kCollideBoth{{Kind::Collide, 'A', 'B'}, {Kind::Collide, 'B', 'A'}};
const std::vector<Seen> kNothing{};

// At x = 1 the spheres overlap, since their radii add up to 1.5. The setup is taken by value, so
// the caller's copy stays as it was.
BSetup inside(BSetup s = {}) {
    s.x = 1.0f;
    return s;
}

void runCase(const Case& c) {
    SCOPED_TRACE(c.name);
    Scene s;
    ColliderDesc a;
    a.shape = LocalShape::sphere({0, 0, 0}, 1.0f);
    a.isTrigger = true;
    s.a = s.world.createCollider(kOwnerA, a);

    ColliderDesc b;
    b.shape = c.b.shape;
    b.isTrigger = c.b.trigger;
    b.enabled = c.b.enabled;
    b.layer = c.b.layer;
    b.pose.position = {c.b.x, 0.0f, 0.0f};
    s.b = s.world.createCollider(c.b.owner, b);
    if (c.b.withBody) {
        BodyDesc body;
        // Without this the body would fall during the steps and the case's change would not be the
        // sole cause of events.
        body.useGravity = false;
        // The body starts where its collider is, so attaching the two does not shift B before the
        // first step.
        body.pose.position = b.pose.position;
        s.bodyB = s.world.createBody(c.b.owner, body);
        s.world.attachToBody(s.b, s.bodyB);
    }
    // Set before the first step, so that a B starting inside A on layer 5 has no contact yet.
    s.world.setLayersMeet(0, 5, false);
    // Brings the world to its starting state. A B placed inside produces its enter events here,
    // and they are dropped so that the next step shows just the effect of the change.
    s.world.step(0.02f);
    c.change(s);
    EXPECT_EQ(seen(s.world.step(0.02f)), c.expected);
    // Nothing happens without a further change.
    if (c.settles) {
        EXPECT_EQ(seen(s.world.step(0.02f)), kNothing);
    }
}

auto moveB(float x) {
    // x is captured by value because the lambda runs long after moveB has returned.
    return [x](Scene& s) { s.placeB(x); };
}

}  // namespace

TEST(PhysicsContacts, SemanticsTable) {
    BSetup trig;
    trig.trigger = true;
    BSetup disabledInside = inside();
    disabledInside.enabled = false;
    BSetup onBody;
    onBody.withBody = true;
    BSetup otherLayer = inside();
    otherLayer.layer = 5;
    BSetup sameOwner = inside();
    sameOwner.owner = kOwnerA;
    // The box spans x from 1.5 to 2.5, leaving 0.5 between it and A's surface at 1. Radius 1.6,
    // scale 1.6 or a centre moved to x = 1 each close that gap without touching B.
    BSetup nearBox;
    nearBox.x = 2.0f;
    nearBox.shape = LocalShape::box({0, 0, 0}, {1, 1, 1});
    BSetup solidStatic;
    BSetup solidAgainstTrigger = inside();

    // The cases separate two ways for a contact to end. Moving apart, shrinking or no longer
    // meeting by layer gives an exit; disabling, deactivating or destroying either collider drops
    // the contact without one. Touching is tested at x = 1.5, which equals the sum of the radii
    // exactly in floating point.
    const std::vector<Case> cases = {
        {"moved into overlap gives enter on both sides", {}, moveB(1.0f), kEnterBoth},
        {"moved out gives exit on both sides", inside(), moveB(5.0f), kExitBoth},
        {"moving inside the overlap gives nothing", inside(), moveB(0.5f), kNothing},
        {"touching counts as overlapping", {}, moveB(1.5f), kEnterBoth},
        {"trigger against trigger", trig, moveB(1.0f), kEnterBoth},
        {"disabling the other collider ends silently", inside(), [](Scene& s) { s.world.setEnabled(s.b, false); }, kNothing},
        {"disabling the trigger ends silently", inside(), [](Scene& s) { s.world.setEnabled(s.a, false); }, kNothing},
        {"deactivating the object ends silently", inside(), [](Scene& s) { s.world.setObjectActive(s.b, false); }, kNothing},
        {"destroying the collider ends silently", inside(), [](Scene& s) { s.world.destroyCollider(s.b); }, kNothing},
        {"destroying the trigger ends silently", inside(), [](Scene& s) { s.world.destroyCollider(s.a); }, kNothing},
        {"enabled inside gives enter", disabledInside, [](Scene& s) { s.world.setEnabled(s.b, true); }, kEnterBoth},
        {"activated inside gives enter",
         inside(),
         [](Scene& s) {
             s.world.setObjectActive(s.b, false);
             // This step lets the world see B inactive and drop the contact, so the activation
             // that follows counts as a new one.
             s.world.step(0.02f);
             s.world.setObjectActive(s.b, true);
         },
         kEnterBoth},
        {"disabled and re-enabled between steps enters afresh",
         inside(),
         [](Scene& s) {
             // No step runs while A is disabled, yet the old contact is forgotten: the next step
             // reports enters with no exit before them.
             s.world.setEnabled(s.a, false);
             s.world.setEnabled(s.a, true);
         },
         kEnterBoth},
        {"disabled and moved out ends silently",
         inside(),
         [](Scene& s) {
             // The order matters. Disabling first forgets the contact, so the move away has
             // nothing left to end; the same move on its own gives an exit.
             s.world.setEnabled(s.b, false);
             s.placeB(5.0f);
             s.world.setEnabled(s.b, true);
         },
         kNothing},
        {"radius grown into overlap gives enter", nearBox, [](Scene& s) { s.world.setRadius(s.a, 1.6f); }, kEnterBoth},
        {"scale grown into overlap gives enter",
         nearBox,
         [](Scene& s) {
             Pose p;
             // Scales A's radius from 1 to 1.6, just past the near face of the box at 1.5.
             p.scale = glm::vec3(1.6f);
             s.world.setPose(s.a, p);
         },
         kEnterBoth},
        {"shrunk out of overlap gives exit", inside(), [](Scene& s) { s.world.setRadius(s.a, 0.2f); }, kExitBoth},
        {"centre moved into overlap gives enter", nearBox, [](Scene& s) { s.world.setCenter(s.a, {1, 0, 0}); }, kEnterBoth},
        {"layers that do not meet never touch", {.layer = 5}, moveB(1.0f), kNothing},
        {"layer changed to one that does not meet gives exit", inside(), [](Scene& s) { s.world.setLayer(s.b, 5); }, kExitBoth},
        {"layer changed to one that meets gives enter", otherLayer, [](Scene& s) { s.world.setLayer(s.b, 0); }, kEnterBoth},
        {"matrix changed under an overlap gives exit", inside(), [](Scene& s) { s.world.setLayersMeet(0, 0, false); }, kExitBoth},
        {"colliders of one object never meet", sameOwner, moveB(0.5f), kNothing},
        {"two solids without a body do not collide",
         solidStatic,
         [](Scene& s) {
             // With A solid as well, the overlap at 0.5 involves neither a trigger nor a body, and
             // such a pair is expected to stay silent.
             s.world.setTrigger(s.a, false);
             s.placeB(0.5f);
         },
         kNothing},
        {"a solid on a body collides with a solid",
         onBody,
         [](Scene& s) {
             s.world.setTrigger(s.a, false);
             // Moves the body and not the collider; the collision is expected because B follows
             // its body to x = 1.
             s.world.setBodyPose(s.bodyB, {1, 0, 0}, glm::quat(1, 0, 0, 0));
         },
         kCollideBoth},
        {"a body carries its collider into the trigger",
         onBody,
         [](Scene& s) { s.world.setVelocity(s.bodyB, {-200.0f, 0, 0}); },  // 5 -> 1 in one step
         kEnterBoth,
         false},
        {"trigger turned solid leaves without a collision when nothing rides a body",
         solidAgainstTrigger,
         [](Scene& s) { s.world.setTrigger(s.a, false); },
         kExitBoth},
    };
    // Each case builds its own Scene, so no contact or layer setting carries over to the next.
    for (const auto& c : cases) runCase(c);
}

TEST(PhysicsContacts, SolidCollisionEntersOnceAndReportsLayers) {
    PhysicsWorld world;
    ColliderDesc ground;
    // The top face is at y = 0.5, so the rock with radius 0.5 touches it when its centre reaches y
    // = 1.
    ground.shape = LocalShape::box({0, 0, 0}, {20, 1, 20});
    ground.layer = 3;
    const ColliderId g = world.createCollider({1, 1}, ground);
    ColliderDesc rock;
    rock.shape = LocalShape::sphere({0, 0, 0}, 0.5f);
    rock.layer = 7;
    rock.pose.position = {0, 3, 0};
    const ColliderId r = world.createCollider({2, 1}, rock);
    BodyDesc fall;
    fall.pose.position = rock.pose.position;
    // Moves 0.5 per step, so the 2 units from y = 3 to contact take about four of the ten steps.
    fall.velocity = {0, -25, 0};
    fall.useGravity = false;
    // One body in the pair is enough for a collision; the ground has none.
    world.attachToBody(r, world.createBody({2, 1}, fall));

    int enters = 0;
    for (int i = 0; i < 10; ++i)
        for (const auto& e : world.step(0.02f)) {
            ASSERT_EQ(e.kind, ContactEventKind::CollisionEnter);
            ++enters;
            // The event carries the layer of the other side: the ground is told 7 and the rock 3.
            EXPECT_EQ(e.otherLayer, e.self == g ? 7 : 3);
            EXPECT_TRUE(e.self == g || e.self == r);
        }
    EXPECT_EQ(enters, 2);  // one contact, both sides, never repeated while it lasts
}

// Several contacts changing in one step: exits first, then enters, each in
// slot order with the lower slot's side first; identical runs give identical
// streams.
TEST(PhysicsContacts, EventOrderIsDeterministic) {
    // Builds a new world on each call, so the two streams compared below share no state.
    auto run = [] {
        PhysicsWorld world;
        std::vector<ColliderId> ids;
        for (std::uint32_t i = 0; i < 6; ++i) {
            ColliderDesc d;
            d.shape = LocalShape::sphere({0, 0, 0}, 0.6f);
            // Even spheres are triggers and odd ones solid, so each touching pair of neighbours
            // holds a trigger and needs no body.
            d.isTrigger = (i % 2 == 0);
            // Centres are 1 apart and two radii make 1.2, while the next but one is 2 away. That
            // gives five contacts in a row.
            d.pose.position = {static_cast<float>(i), 0, 0};  // neighbours touch
            ids.push_back(world.createCollider({i + 1, 1}, d));
        }
        std::vector<ContactEvent> all;
        auto keep = [&](const std::vector<ContactEvent>& evs) { all.insert(all.end(), evs.begin(), evs.end()); };
        keep(world.step(0.02f));
        Pose far;
        far.position = {2.5f, 10, 0};
        world.setPose(ids[2], far);  // leaves 1 and 3
        Pose near;
        // At 4.9 sphere 0 is 0.9 from sphere 4 and 0.1 from sphere 5, but 1.9 from sphere 3, out
        // of reach.
        near.position = {4.9f, 0, 0};
        world.setPose(ids[0], near);  // leaves 1, meets 4 and 5
        keep(world.step(0.02f));
        return all;
    };
    const auto first = run();
    const auto second = run();
    // ASSERT, because the loop indexes both streams by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].kind, second[i].kind);
        EXPECT_EQ(first[i].self, second[i].self);
        EXPECT_EQ(first[i].other, second[i].other);
    }

    // Second step only: skip the five enters (10 events) of the first.
    std::vector<std::pair<ContactEventKind, std::pair<std::uint32_t, std::uint32_t>>> second_step;
    // With fewer than 10 events the loop adds nothing, and the comparison below fails rather than
    // reading out of range.
    for (std::size_t i = 10; i < first.size(); ++i)
        second_step.push_back({first[i].kind, {first[i].self.index, first[i].other.index}});
    using K = ContactEventKind;
    // Contacts 3-4 and 4-5 persist and so are absent. The slot numbers equal the creation order in
    // a new world. Both sides of one contact stand together, then the next contact follows by
    // lower slot and then by higher.
    const decltype(second_step) expected = {
        {K::TriggerExit, {0, 1}}, {K::TriggerExit, {1, 0}},    {K::TriggerExit, {1, 2}},
        {K::TriggerExit, {2, 1}}, {K::TriggerExit, {2, 3}},    {K::TriggerExit, {3, 2}},
        {K::TriggerEnter, {0, 4}}, {K::TriggerEnter, {4, 0}},  {K::TriggerEnter, {0, 5}},
        {K::TriggerEnter, {5, 0}},
    };
    EXPECT_EQ(second_step, expected);
}
