// Callback: the std::function stand-in the frame's handlers, tweens and
// delayed calls are kept in. Small captures live inside it, large ones in a
// block of their own; both must copy, move, call and free their capture
// exactly as std::function would.
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/callback.h"

using engine::Callback;

namespace {

// Captures a shared counter so the test sees every copy made and freed.
template <std::size_t Extra> struct Counted {
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::array<char, Extra> padding{};
    int operator()(int v) const { return ++*calls + v; }
};

template <class T> class CallbackCaptures : public ::testing::Test {};
// One capture that fits inside, one that does not.
using CaptureKinds = ::testing::Types<Counted<8>, Counted<200>>;
TYPED_TEST_SUITE(CallbackCaptures, CaptureKinds);

TYPED_TEST(CallbackCaptures, CopiesMovesAndFreesTheCaptureOnce) {
    TypeParam target;
    const std::weak_ptr<int> alive = target.calls;
    {
        Callback<int(int)> a = target;
        target = TypeParam{};  // only the callback holds the counter now
        EXPECT_EQ(a(10), 11);
        Callback<int(int)> b = a;  // a copy shares the captured counter
        EXPECT_EQ(b(10), 12);
        Callback<int(int)> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(c(0), 3);
        a = c;  // copy-assign into an emptied one
        EXPECT_EQ(a(0), 4);
        c = nullptr;
        EXPECT_FALSE(c);
        b = std::move(a);  // move-assign over a live one frees the old capture's share
        EXPECT_EQ(b(0), 5);
        EXPECT_EQ(alive.use_count(), 1);
    }
    EXPECT_TRUE(alive.expired());  // every copy freed its share
}

TEST(Callback, MutableLambdasKeepTheirStateAndEmptyTargetsStayEmpty) {
    Callback<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);
    const Callback<int()> copy = counter;  // the copy starts from the state it was copied in
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 3);

    std::function<void()> none;
    void (*nullFunction)() = nullptr;
    EXPECT_FALSE(Callback<void()>(none));
    EXPECT_FALSE(Callback<void()>(nullFunction));
    EXPECT_TRUE(Callback<void()>([] {}));
    EXPECT_THROW(Callback<void()>{}(), std::bad_function_call);

    // A std::function with a target wraps like any callable; references pass through.
    std::string log;
    Callback<void(std::string&)> append = std::function<void(std::string&)>([](std::string& s) { s += "x"; });
    append(log);
    append(log);
    EXPECT_EQ(log, "xx");
}

}  // namespace
