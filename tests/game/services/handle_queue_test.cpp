// HandleQueue: the first-in, first-out list of a pool's stored copies.
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/services/handle_queue.h"

// Hand-outs keep the order of returns through the queue's compaction (which
// moves its entries), with returns arriving between takes.
TEST(HandleQueue, HandsOutInTheOrderOfReturnsThroughCompaction) {
    engine::Engine e;
    std::vector<engine::ObjectHandle> objects;
    for (int i = 0; i < 100; ++i) objects.emplace_back(e.createObject("copy"));
    HandleQueue queue;
    std::vector<engine::ObjectHandle> out, expected;
    std::size_t next = 0;
    for (int round = 0; round < 300; ++round) {
        // Two in, one out: the queue grows, its front moves past the
        // compaction point again and again.
        for (int k = 0; k < 2 && next < objects.size(); ++k) {
            queue.push_back(objects[next]);
            expected.push_back(objects[next++]);
        }
        if (queue.empty()) break;
        out.push_back(queue.front());
        queue.pop_front();
    }
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(queue.size(), 0u);
}
