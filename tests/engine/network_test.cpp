/*
 * Tests the engine's network helpers: which address strings count as loopback, how echo requests
 * are refused or answered, and a settable reachability value. An echo is driven by calling isDone
 * until it returns true, after which time gives zero or more; a refused one never gets there and
 * its time stays at -1.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/network.h"

namespace {

TEST(Network, OnlyLiteralLoopbackAddressesCount) {
    struct Case {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},    {"127.255.3.4", true},  {"::1", true},          {"localhost", true},
        {"8.8.8.8", false},     {"128.0.0.1", false},   {"10.0.0.1", false},    {"126.255.255.255", false},
        {"127.1", false},       {"::ffff:127.0.0.1", false}, {"0:0:0:0:0:0:0:2", false},
        {"example.com", false}, {"localhost.", false},  {"", false},            {" 127.0.0.1", false},
        {"127.0.0.1:80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::isLoopbackAddress(c.address), c.loopback) << c.address;
    EXPECT_TRUE(engine::isLoopbackAddress("0:0:0:0:0:0:0:1"));  // ::1 spelled out
}

TEST(Network, EchoOutsideLoopbackIsRefusedAndNeverAnswers) {
    for (const char* address : {"8.8.8.8", "1.1.1.1", "2001:4860:4860::8888", "example.com"}) {
        engine::EchoRequest echo{address};
        EXPECT_TRUE(echo.wasRefused()) << address;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(echo.isDone()) << address;
        EXPECT_EQ(echo.time(), -1);
    }
}

TEST(Network, EchoToLoopbackIsAnswered) {
    // A listener of our own on an ephemeral loopback port.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Zeroing leaves sin_port at 0, which asks the kernel for a free port; getsockname reads the
    // choice back below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing here calls accept: the kernel completes the handshake for connections waiting in the
    // backlog, so listening is enough.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::uint16_t port = ntohs(addr.sin_port);

    for (const char* address : {"127.0.0.1", "localhost"}) {
        engine::EchoRequest echo{address, port};
        EXPECT_FALSE(echo.wasRefused());
        bool done = false;
        for (int i = 0; i < 1000 && !done; ++i) {
            done = echo.isDone();
            if (!done) ::usleep(1000);
        }
        EXPECT_TRUE(done) << address;
        EXPECT_GE(echo.time(), 0);
        engine::EchoRequest moved = std::move(echo);
        EXPECT_TRUE(moved.isDone());
    }
    ::close(listener);

    // A closed port answers with a refusal: the host is there all the same.
    engine::EchoRequest closed{"127.0.0.1", port};
    bool done = false;
    // A failure also ends the wait, leaving done false so that the check below reports it without
    // further polling.
    for (int i = 0; i < 1000 && !done && !closed.hasFailed(); ++i) {
        done = closed.isDone();
        if (!done) ::usleep(1000);
    }
    EXPECT_TRUE(done);
}

TEST(Network, ReachabilityDefaultsToNoneAndIsSettable) {
    // The value is shared between tests, so it is reset first for a known start and again at the
    // end.
    engine::resetNetwork();
    EXPECT_EQ(engine::internetReachability(), engine::NetworkReachability::NotReachable);
    engine::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(engine::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::resetNetwork();
    EXPECT_EQ(engine::internetReachability(), engine::NetworkReachability::NotReachable);
}

}  // namespace
