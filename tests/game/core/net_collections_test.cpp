// The counters the save files expose, as the reference runtime keeps them.
#include "game/core/save/net_collections.h"

#include <gtest/gtest.h>

namespace {

using Dict = save::NetDictionary<std::int32_t, std::int32_t>;

// Collects the keys in forEach order; the slot tests below depend on that order following the
// slots, not the order of adding.
std::vector<std::int32_t> keys(const Dict& d) {
    std::vector<std::int32_t> out;
    d.forEach([&out](std::int32_t k, std::int32_t) { out.push_back(k); });
    return out;
}

TEST(NetDictionary, BucketsGrowThroughThePrimeTable) {
    Dict d;
    EXPECT_EQ(d.bucketCount(), 0);
    // Each pair is an entry count and the buckets expected once that many are in. Growth happens
    // on the add that finds the table full, and takes the first prime in the table at or above
    // double: 7 full buckets ask for 14 and get 17, 17 ask for 34 and get 37.
    const std::pair<int, int> growth[] = {{1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 17}, {17, 17}, {18, 37}, {38, 89}};
    int added = 0;
    for (const auto& [count, buckets] : growth) {
        while (added < count) d.add(added++, 0);
        EXPECT_EQ(d.bucketCount(), buckets) << count << " entries";
    }
    // A requested capacity is not doubled, only rounded up to the next prime, so 8 gives 11 here
    // where the eighth add above gives 17. Zero allocates no buckets.
    const std::pair<int, int> capacities[] = {{0, 0}, {1, 3}, {4, 7}, {8, 11}, {17, 17}};
    for (const auto& [capacity, buckets] : capacities) EXPECT_EQ(Dict::withCapacity(capacity).bucketCount(), buckets);
}

TEST(NetDictionary, VersionCountsEveryChangeIncludingClearOfEmpty) {
    Dict d;
    d.add(1, 1);                   // 1
    EXPECT_FALSE(d.add(1, 5));     // duplicate: no change
    d.set(1, 2);                   // overwrite counts: 2
    d.set(2, 2);                   // 3
    EXPECT_FALSE(d.remove(9));     // missing: no change
    EXPECT_TRUE(d.remove(2));      // 4
    (void)d.find(1);
    (void)d.contains(1);
    d.clear();                     // 5
    d.clear();                     // empty, still counts: 6
    EXPECT_EQ(d.version(), 6);
    EXPECT_EQ(d.bucketCount(), 3);  // clearing keeps the table
}

TEST(NetDictionary, FreedSlotsAreReusedLastFreedFirst) {
    Dict d;
    for (int k : {10, 11, 12}) d.add(k, k);
    d.remove(10);
    d.add(13, 13);
    EXPECT_EQ(keys(d), (std::vector<std::int32_t>{13, 11, 12}));
    d.remove(11);
    d.remove(12);
    d.add(14, 0);
    d.add(15, 0);
    // 12 was freed last, so 14 takes its slot and 15 then takes the older gap left by 11.
    EXPECT_EQ(keys(d), (std::vector<std::int32_t>{13, 15, 14}));
    EXPECT_EQ(d.bucketCount(), 3);  // reused slots never grow the table
}

TEST(NetDictionary, CopyAndRestoreStartFromTheirOwnCounters) {
    Dict d;
    for (int k = 0; k < 8; ++k) d.add(k, k);
    const Dict copy = Dict::copyOf(d);
    EXPECT_EQ(copy.version(), 8);
    EXPECT_EQ(copy.bucketCount(), 11);  // count as capacity, where adding would have given 17
    d.remove(3);
    EXPECT_EQ(Dict::copyOf(d).bucketCount(), 7);
    // The stored version is taken as it is: the two pairs do not raise 42 to 44.
    const auto restored = Dict::restore(42, 7, {{5, 1}, {6, 2}});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->version(), 42);
    EXPECT_EQ(restored->bucketCount(), 7);
    EXPECT_FALSE(Dict::restore(1, 3, {{5, 1}, {5, 2}}));
    // A table too small for its pairs grows as adding them would.
    EXPECT_EQ(Dict::restore(0, 3, {{1, 0}, {2, 0}, {3, 0}, {4, 0}})->bucketCount(), 7);
}

TEST(NetList, CapacityDoublesAndVersionCountsChanges) {
    save::NetList<int> l;
    const std::pair<int, int> growth[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {17, 32}};
    int added = 0;
    for (const auto& [count, capacity] : growth) {
        while (added < count) l.add(added++);
        EXPECT_EQ(l.capacity(), capacity);
    }
    l.set(0, 7);
    l.removeAt(1);
    // 17 adds, one set and one removeAt make 19.
    EXPECT_EQ(l.version(), 19);
    const auto copy = save::NetList<int>::copyOf({1, 2, 3});
    EXPECT_EQ(copy.capacity(), 3);
    EXPECT_EQ(copy.version(), 0);
}

}  // namespace
