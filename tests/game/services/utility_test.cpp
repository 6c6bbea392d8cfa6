// Collection helpers, the silent logger, the inverted mask and the JSON wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>

#include "game/services/inverse_mask.h"
#include "game/services/logger.h"
#include "game/services/utility_extensions.h"
#include "services_test_support.h"

using Ostrel::Utils::Extensions;
using Ostrel::Utils::Logger;
using Ostrel::Utils::LogColor;
using Ostrel::Utils::LogStyle;
using servicestest::ServicesTest;

namespace {

// IsNullOrEmpty takes both a pointer and a reference, and a null pointer counts as empty.
TEST(UtilityExtensions, NullOrEmptyAndHasIndex) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<int> none;
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(Extensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(none));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(three));
    struct Case {
        const std::vector<int>* list;
        long long index;
        bool expected;
    };
    // The last valid index is size minus one, so with three elements 2 is in and 3 is out. The
    // index is signed, so -1 is simply refused and does not wrap to a huge position. An empty list
    // has no valid index, and a null list answers false.
    const Case cases[] = {{&three, -1, false}, {&three, 0, true}, {&three, 2, true},
                          {&three, 3, false},  {&none, 0, false}, {missing, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(Extensions::HasIndex(c.list, c.index), c.expected) << c.index;
    // A linked list has no operator[], so the index check must also work for containers without
    // random access.
    const std::list<int> linked{4, 5};
    EXPECT_TRUE(Extensions::HasIndex(linked, 1));
}

TEST(UtilityExtensions, RandomPicksComeFromTheSequenceAndFollowTheSeed) {
    const std::vector<int> items{10, 20, 30, 40, 50};
    EXPECT_THROW(Extensions::GetRandomItem(std::vector<int>{}), std::out_of_range);

    // Two generators with the same seed must give the same twenty draws. That holds only while
    // GetRandomItem takes all its randomness from the generator passed in.
    engine::Random a(7), b(7);
    std::vector<int> drawsA, drawsB;
    for (int i = 0; i < 20; ++i) {
        drawsA.push_back(Extensions::GetRandomItem(items, a));
        drawsB.push_back(Extensions::GetRandomItem(items, b));
    }
    EXPECT_EQ(drawsA, drawsB);
    for (int v : drawsA) EXPECT_NE(std::find(items.begin(), items.end(), v), items.end());

    // The values in items all differ, so two unequal values prove two different positions were
    // picked.
    const std::vector<int> two = Extensions::GetRandomItems(items, 2, a);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    // A count above the size is cut to the size: 9 of 5 gives 5. A count of 0 gives an empty
    // result here, while GetUniqueRandomItems throws for it.
    EXPECT_EQ(Extensions::GetRandomItems(items, 9, a).size(), 5u);
    EXPECT_TRUE(Extensions::GetRandomItems(items, 0, a).empty());
}

TEST(UtilityExtensions, UniqueRandomItemsNeverRepeatAPosition) {
    engine::resetStatics();
    const std::vector<std::string> three{"a", "b", "c"};
    // Asking for 5 of 3 must hand out each element once. The order is random, so the result is
    // sorted before it is compared.
    std::vector<std::string> all = Extensions::GetUniqueRandomItems(three, 5);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, three);
    // Equal values at different positions are both handed out.
    EXPECT_EQ(Extensions::GetUniqueRandomItems(std::vector<int>{7, 7}, 2), (std::vector<int>{7, 7}));
    // A try block is used because the message text is checked as well as the exception type.
    try {
        Extensions::GetUniqueRandomItems(three, 0);
        FAIL() << "count 0 must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Count must be greater than 0");
    }
}

TEST(UtilityExtensions, RandomVector3StaysInsideTheBoxInEitherOrder) {
    engine::Random random(3);
    for (int i = 0; i < 200; ++i) {
        // One call covers three kinds of range: x has its bounds reversed (1 to -1), y has them in
        // order (-2 to 2), and z has no width (5 to 5), so z must come back as exactly 5.
        const glm::vec3 v = Ostrel::Utils::Utils::GetRandomVector3({1, -2, 5}, {-1, 2, 5}, random);
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= -2 && v.y <= 2) << v.x << "," << v.y;
        EXPECT_EQ(v.z, 5.0f);
    }
}

struct Loadout {
    std::string name;
    std::vector<int> levels;
    bool operator==(const Loadout&) const = default;
};
// The macro must stand in the same namespace as Loadout, so that the JSON library finds the
// generated functions. A new field has to be listed here too, or Clone would lose it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Loadout, name, levels)

TEST(UtilityExtensions, CloneIsADeepCopyThroughJson) {
    Loadout original{"rifle", {1, 2, 3}};
    Loadout copy = Extensions::Clone(original);
    EXPECT_EQ(copy, original);
    copy.levels.push_back(4);
    EXPECT_EQ(original.levels.size(), 3u);

    // The keys come out in alphabetical order, so levels precedes name although it is declared
    // after it.
    EXPECT_EQ(JsonUtility::ToJson(original), R"({"levels":[1,2,3],"name":"rifle"})");
    EXPECT_FALSE(JsonUtility::TryFromJson<Loadout>("{not json").has_value());
    // This is valid JSON of the wrong shape: name is a number and levels is missing. It gives no
    // value, just like text that does not parse, whereas FromJson below falls back to a default
    // Loadout.
    EXPECT_FALSE(JsonUtility::TryFromJson<Loadout>(R"({"name":3})").has_value());
    EXPECT_EQ(JsonUtility::FromJson<Loadout>("[]"), Loadout{});
}

class UtilityObjectsTest : public ServicesTest {};

TEST_F(UtilityObjectsTest, GlobalScaleUnderAScaledParent) {
    engine::GameObject& parent = eng->createObject("P");
    parent.transform().setLocalScale({2.0f, 4.0f, 2.0f});
    engine::GameObject& child = eng->createObject("C", &parent);
    // The local scale is the wanted global scale divided by the parent's, per axis: 1/2 = 0.5 and
    // 1/4 = 0.25. These fractions are exact in binary, so plain equality works.
    Extensions::SetGlobalScale(child.transform(), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(child.transform().localScale(), glm::vec3(0.5f, 0.25f, 0.5f));
    EXPECT_EQ(child.transform().lossyScale(), glm::vec3(1.0f));
}

TEST_F(UtilityObjectsTest, AddOrGetComponentAddsOnlyOnce) {
    struct Tag : engine::ComponentOf<Tag> {};
    engine::GameObject& o = eng->createObject("O");
    Tag& first = Extensions::AddOrGetComponent<Tag>(o);
    // Addresses are compared, since the second call must return the very same component and not an
    // equal one.
    EXPECT_EQ(&Extensions::AddOrGetComponent<Tag>(o), &first);
    EXPECT_EQ(o.components().size(), 1u);
}

TEST(Logger, TagsUseNamesAndNumbersAsGiven) {
    EXPECT_EQ(Logger::Color("hp", LogColor::Red), "<color=Red>hp</color>");
    EXPECT_EQ(Logger::Color("hp", LogColor::Green), "<color=Green>hp</color>");
    EXPECT_EQ(Logger::Size("hp", 12), "<size=12>hp</size>");
    EXPECT_EQ(Logger::Bold("x"), "<b>x</b>");
    EXPECT_EQ(Logger::Italic("x"), "<i>x</i>");
    // Only the style is applied; colour and size are not.
    EXPECT_EQ(Logger::Log("m", LogColor::Red, LogStyle::Bold, 30), "<b>m</b>");
    EXPECT_EQ(Logger::Log("m", LogColor::Blue, LogStyle::Italic), "<i>m</i>");
    EXPECT_EQ(Logger::Log("m"), "m");
}

TEST(Logger, TimesAreKeptPerNameAndUnknownNamesChangeNothing) {
    engine::resetStatics();
    // Asking for an unknown name returns a message and must not create an entry, so the count
    // stays 0.
    EXPECT_EQ(Logger::ShowTimeDifference("load"), "load is not set before!");
    EXPECT_EQ(Logger::StoredTimeCount(), 0u);
    EXPECT_EQ(Logger::SetTime("load"), "Task starts: load");
    Logger::SetTime("load");
    EXPECT_EQ(Logger::StoredTimeCount(), 1u);
    // rfind with position 0 tests for a prefix; the elapsed time after it differs from run to run.
    // Reading the time does not remove the entry, as the next check shows.
    EXPECT_EQ(Logger::ShowTimeDifference("load").rfind("Task finished: load - Time ", 0), 0u);
    EXPECT_TRUE(Logger::HasTime("load"));
    engine::resetStatics();
    EXPECT_EQ(Logger::StoredTimeCount(), 0u);
}

TEST(InverseMask, RendersWithAnInvertedStencilOnACopy) {
    Ostrel::UI::ImageMaterial normal;
    // Only _StencilComp may change, from 3 to 6. _Stencil is carried over, and the material passed
    // in must keep its 3.
    normal.intProperties = {{"_StencilComp", 3}, {"_Stencil", 1}};
    Ostrel::UI::InverseMask mask;
    const Ostrel::UI::ImageMaterial drawn = mask.materialForRendering(normal);
    EXPECT_EQ(drawn.getInt("_StencilComp"), 6);
    EXPECT_EQ(drawn.getInt("_Stencil"), 1);
    EXPECT_EQ(normal.getInt("_StencilComp"), 3);
}

}  // namespace
