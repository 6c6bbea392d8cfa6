// The remembered casts give what dynamic_cast gives, for every concrete
// class met, also where the wanted part does not sit at the start of the
// object, where the answer is "no", and after many classes filled the table.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/cached_cast.h"

namespace {

struct Base {
    virtual ~Base() = default;
    int b = 1;
};
struct Mark {
    virtual ~Mark() = default;
    int m = 2;
};
struct Other {
    virtual ~Other() = default;
    double o = 3;
};
// The Mark part lies after the Base (and Other) parts: a non-zero offset.
struct Marked : Base, Mark {};
struct MarkedLater : Other, Base, Mark {};
struct Plain : Base {};
template <int N> struct Many : Base, Mark {
    int n = N;
};

template <int... N> void fill(std::vector<std::unique_ptr<Base>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

TEST(CachedCast, AgreesWithDynamicCast) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<Marked>());
    objects.push_back(std::make_unique<MarkedLater>());
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Marked>());
    fill(objects, std::make_integer_sequence<int, 100>{});  // more classes than the table holds
    for (int round = 0; round < 3; ++round) {
        for (const auto& o : objects) {
            EXPECT_EQ(engine::cachedCast<Mark>(o.get()), dynamic_cast<Mark*>(o.get()));
            EXPECT_EQ(engine::cachedCast<Other>(o.get()), dynamic_cast<Other*>(o.get()));
            const Base* constant = o.get();
            EXPECT_EQ(engine::cachedCast<const Mark>(constant), dynamic_cast<const Mark*>(constant));
            EXPECT_EQ(engine::cachedCast<Base>(o.get()), o.get());
        }
    }
    EXPECT_EQ(engine::cachedCast<Mark>(static_cast<Base*>(nullptr)), nullptr);
    EXPECT_EQ(engine::cachedCast<Mark>(objects[1].get())->m, 2);
}

}  // namespace
