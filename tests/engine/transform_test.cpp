// World poses are cached: every change anywhere up the chain must reach the
// cached pose of every descendant, however the change is made.
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;
using engine::GameObject;

namespace {

// The world matrix from the local values alone, walking the chain afresh.
glm::mat4 composed(const GameObject& o) {
    const engine::Transform& t = o.transform();
    // Translation times rotation, with scale multiplied in last, so a point is scaled first, then
    // turned, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
    m = glm::scale(m, t.localScale());
    // The parent's matrix goes on the left, and the recursion ends at an object without a parent.
    return o.parent() ? composed(*o.parent()) * m : m;
}

// glm matrices are indexed column first, so a failure message names the column and then the row.
void expectNear(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    GameObject& root = eng->createObject("root");
    GameObject& mid = eng->createObject("mid", &root);
    GameObject& leaf = eng->createObject("leaf", &mid);
    GameObject& other = eng->createObject("other");
    other.transform().setLocalPosition({0, 5, 0});
    other.transform().setLocalEulerAngles({0, 90, 0});
    root.transform().setLocalPosition({1, 0, 0});
    mid.transform().setLocalPosition({0, 2, 0});
    // Nothing above the leaf is turned or scaled yet, so its world position starts at (1, 2, 3).
    leaf.transform().setLocalPosition({0, 0, 3});

    struct Change {
        std::string what;
        std::function<void()> apply;
    };
    // The changes share one scene and build on each other, so their order matters: each starts
    // from the pose the previous one left.
    const std::vector<Change> changes = {
        {"root moved", [&] { root.transform().setPosition({4, 0, 0}); }},
        {"root turned", [&] { root.transform().rotateWorld(engine::eulerDegrees(0, 45, 0)); }},
        {"mid scaled", [&] { mid.transform().setLocalScale({2, 2, 2}); }},
        {"mid turned twice", [&] {
             // Two changes with no read between them: the second arrives while the cached pose is
             // already out of date and must still win.
             mid.transform().setLocalEulerAngles({30, 0, 0});
             mid.transform().setLocalEulerAngles({0, 0, 60});
         }},
        {"mid moved under another parent, local kept", [&] { mid.setParent(&other, false); }},
        {"mid back, world kept", [&] { mid.setParent(&root, true); }},
        {"leaf itself placed in the world", [&] { leaf.transform().setPosition({-2, 1, 7}); }},
        {"root detached from nothing and moved", [&] { other.transform().translate({0, -1, 0}); root.transform().translate({0, 0, 1}); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Reading here fills the cache, so a change that fails to reach the leaf would show up as
        // this old matrix.
        const glm::mat4 before = leaf.transform().localToWorldMatrix();  // cache filled
        const std::uint64_t version = leaf.transform().worldVersion();
        c.apply();
        expectNear(leaf.transform().localToWorldMatrix(), composed(leaf));
        // Column 3 of the composed matrix holds the world position.
        EXPECT_NEAR(glm::distance(leaf.transform().position(), glm::vec3(composed(leaf)[3])), 0.0f, 1e-4f);
        const glm::vec3 axis = leaf.transform().rotation() * glm::vec3(0, 0, 1);
        // A w of 0 leaves the translation out, and normalising removes the scale. Comparing with
        // rotation() works because the scales used here are uniform.
        const glm::vec3 expectedAxis = glm::normalize(glm::vec3(composed(leaf) * glm::vec4(0, 0, 1, 0)));
        EXPECT_NEAR(glm::distance(axis, expectedAxis), 0.0f, 1e-4f);
        // A new version is required only when the matrix really differs; reparenting with the
        // world pose kept may leave it as it was.
        if (composed(leaf) != before) {
            EXPECT_NE(leaf.transform().worldVersion(), version);
        }
    }
    // Reads alone leave the version where it is.
    const std::uint64_t settled = leaf.transform().worldVersion();
    (void)leaf.transform().position();
    (void)leaf.transform().lossyScale();
    EXPECT_EQ(leaf.transform().worldVersion(), settled);
}

}  // namespace
