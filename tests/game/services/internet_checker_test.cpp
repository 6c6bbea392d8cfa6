// The internet check never leaves loopback: other addresses are refused
// without a socket, a loopback listener answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/network.h"
#include "game/services/internet_checker.h"
#include "services_test_support.h"

using Ostrel::InternetChecker;
using servicestest::ServicesTest;

namespace {

// A listener of our own on an ephemeral loopback port, counting connections.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, backlog) == 0;
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackListener() {
        if (filler_ >= 0) ::close(filler_);
        if (fd_ >= 0) ::close(fd_);
    }
    // With a backlog of 0, fills the accept queue (nobody accepts): later
    // connection attempts stay unanswered, like a host that does not reply.
    void stall() {
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port_);
        ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    bool ok() const { return ok_; }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    int filler_ = -1;
    bool ok_ = false;
    std::uint16_t port_ = 0;
};

class InternetCheckerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        checker = &eng->createObject("Net").addComponent<InternetChecker>();
        engine::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Frames until the result arrives (a loopback answer takes a few).
    bool await(const AsyncResult<bool>& r, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !r.isCompleted(); ++i) {
            eng->step();
            if (!r.isCompleted()) ::usleep(200);
        }
        return r.isCompleted();
    }
    InternetChecker* checker = nullptr;
};

TEST_F(InternetCheckerTest, DefaultsToTheTwoLoopbackNames) {
    EXPECT_EQ(checker->_theListOfIPs, (std::vector<std::string>{"127.0.0.1", "localhost"}));
}

TEST_F(InternetCheckerTest, NoReachabilityAnswersFalseWithoutPinging) {
    engine::setInternetReachability(engine::NetworkReachability::NotReachable);
    const AsyncResult<bool> r = checker->CheckNetwork();
    ASSERT_TRUE(r.isCompleted());
    EXPECT_FALSE(r.result());
    EXPECT_EQ(eng->routines().runningCount(), 0u);
}

TEST_F(InternetCheckerTest, AddressesOutsideLoopbackAreRefusedWithoutWaiting) {
    checker->_theListOfIPs = {"8.8.8.8", "example.com", "10.0.0.1", "::ffff:8.8.8.8", "127.1"};
    const AsyncResult<bool> r = checker->CheckNetwork();
    // Nothing was sent, so nothing is waited for: the answer is there at once.
    ASSERT_TRUE(r.isCompleted());
    EXPECT_FALSE(r.result());
    EXPECT_EQ(checker->_counter, 5);
}

TEST_F(InternetCheckerTest, ALoopbackListenerAnswersAfterARefusedEntry) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    checker->_echoPort = listener.port();
    for (const char* address : {"127.0.0.1", "localhost"}) {
        checker->_theListOfIPs = {"1.1.1.1", address};
        const AsyncResult<bool> r = checker->CheckNetwork();
        ASSERT_TRUE(await(r)) << address;
        EXPECT_TRUE(r.result()) << address;
        EXPECT_EQ(checker->_counter, 1) << address;
    }
    // The budget is not used up by a check: a second one gets it whole.
    EXPECT_FLOAT_EQ(checker->Timeout, 1.0f);
}

TEST_F(InternetCheckerTest, UnansweredAddressesUseTheirBudgetEachThenFalse) {
    LoopbackListener listener(0);
    ASSERT_TRUE(listener.ok());
    listener.stall();
    checker->_echoPort = listener.port();
    checker->Timeout = 0.3f;
    const double start = eng->time().unscaledTime();
    const AsyncResult<bool> r = checker->CheckNetwork();
    ASSERT_TRUE(await(r));
    EXPECT_FALSE(r.result());
    EXPECT_EQ(checker->_counter, 2);
    // Both addresses waited their whole 0.3 s (polled every 0.1 s).
    const double waited = eng->time().unscaledTime() - start;
    EXPECT_GT(waited, 0.55);
    EXPECT_LT(waited, 0.8);
}

TEST_F(InternetCheckerTest, ACheckStoppedByDeactivationAnswersFalse) {
    LoopbackListener listener(0);
    ASSERT_TRUE(listener.ok());
    listener.stall();
    checker->_echoPort = listener.port();
    const AsyncResult<bool> r = checker->CheckNetwork();
    eng->step();
    ASSERT_FALSE(r.isCompleted());
    checker->gameObject().setActive(false);
    eng->step();
    ASSERT_TRUE(r.isCompleted());
    EXPECT_FALSE(r.result());
}

TEST_F(InternetCheckerTest, AnInactiveCheckerAnswersFalse) {
    checker->gameObject().setActive(false);
    const AsyncResult<bool> r = checker->CheckPing();
    ASSERT_TRUE(r.isCompleted());
    EXPECT_FALSE(r.result());
}

TEST_F(InternetCheckerTest, ManagerRunsOneCheckOnItsFirstFrame) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    checker->_echoPort = listener.port();
    auto& manager = eng->createObject("Manager").addComponent<Ostrel::InternetManager>();
    eng->step();
    EXPECT_TRUE(await(manager.lastCheck()));
    EXPECT_TRUE(manager.lastCheck().result());
}

}  // namespace
