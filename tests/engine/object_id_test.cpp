/*
 * Checks that a default ObjectId is none and that ids differing only in generation stay distinct.
 */
#include <gtest/gtest.h>
#include "engine/object_id.h"

TEST(ObjectId, DefaultIsNoneAndGenerationMatters) {
    engine::ObjectId none;
    EXPECT_TRUE(none.isNone());
    EXPECT_FALSE(static_cast<bool>(none));
    engine::ObjectId a{3, 1}, b{3, 2};
    EXPECT_NE(a, b);
    EXPECT_NE(a.packed(), b.packed());
}
