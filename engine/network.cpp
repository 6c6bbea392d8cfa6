/*
 * Stores a settable reachability value and implements echo requests as non-blocking TCP connects
 * to loopback. An EchoRequest starts connecting in its constructor, and may already be settled
 * when that returns; otherwise the caller polls isDone until it is. Once an attempt is settled its
 * socket is closed, so an open socket means an attempt still in progress. The reachability value
 * is separate and plays no part in an echo.
 */
#include "engine/network.h"

#include "engine/static_reset.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace engine {
namespace {

NetworkReachability g_reachability = NetworkReachability::NotReachable;

std::int64_t steadyNs() {
    // The round-trip figure only; nothing in the simulation reads it.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool parseV4Loopback(std::string_view address, in_addr& out) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text{address};
    if (::inet_pton(AF_INET, text.c_str(), &out) != 1) return false;
    return (ntohl(out.s_addr) >> 24) == 127;
}

bool parseV6Loopback(std::string_view address, in6_addr& out) {
    const std::string text{address};
    if (::inet_pton(AF_INET6, text.c_str(), &out) != 1) return false;
    return std::memcmp(&out, &in6addr_loopback, sizeof out) == 0;
}

}  // namespace

NetworkReachability internetReachability() { return g_reachability; }
void setInternetReachability(NetworkReachability reachability) {
    // The static registers the reset once, on the first set; before that the value is still its
    // default.
    static const bool registered = (registerStaticReset(resetNetwork), true);
    (void)registered;
    g_reachability = reachability;
}
void resetNetwork() { g_reachability = NetworkReachability::NotReachable; }

bool isLoopbackAddress(std::string_view address) {
    if (address == "localhost") return true;
    in_addr v4{};
    in6_addr v6{};
    return parseV4Loopback(address, v4) || parseV6Loopback(address, v6);
}

EchoRequest::EchoRequest(std::string address, std::uint16_t port) : address_(std::move(address)) { start(port); }

EchoRequest::~EchoRequest() { closeSocket(); }

// The source's socket becomes -1, so one object owns the descriptor and the moved-from destructor
// closes nothing.
EchoRequest::EchoRequest(EchoRequest&& other) noexcept
    : address_(std::move(other.address_)),
      socket_(std::exchange(other.socket_, -1)),
      refused_(other.refused_),
      failed_(other.failed_),
      done_(other.done_),
      timeMs_(other.timeMs_),
      startedNs_(other.startedNs_) {}

EchoRequest& EchoRequest::operator=(EchoRequest&& other) noexcept {
    // Without this test, self-assignment would close the very socket the object has to keep.
    if (this != &other) {
        closeSocket();
        address_ = std::move(other.address_);
        socket_ = std::exchange(other.socket_, -1);
        refused_ = other.refused_;
        failed_ = other.failed_;
        done_ = other.done_;
        timeMs_ = other.timeMs_;
        startedNs_ = other.startedNs_;
    }
    return *this;
}

void EchoRequest::closeSocket() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

void EchoRequest::start(std::uint16_t port) {
    // The loopback test comes first and alone decides whether anything is
    // sent: keep every socket call below it.
    sockaddr_storage target{};
    socklen_t targetLength = 0;
    in_addr v4{};
    in6_addr v6{};
    if (address_ == "localhost" || parseV4Loopback(address_, v4)) {
        // The name skipped the parser, so v4 is still zero and needs its address here.
        if (address_ == "localhost") v4.s_addr = htonl(INADDR_LOOPBACK);
        auto* sa = reinterpret_cast<sockaddr_in*>(&target);
        sa->sin_family = AF_INET;
        sa->sin_port = htons(port);
        sa->sin_addr = v4;
        targetLength = sizeof(sockaddr_in);
    } else if (parseV6Loopback(address_, v6)) {
        auto* sa = reinterpret_cast<sockaddr_in6*>(&target);
        sa->sin6_family = AF_INET6;
        sa->sin6_port = htons(port);
        sa->sin6_addr = v6;
        targetLength = sizeof(sockaddr_in6);
    } else {
        refused_ = true;
        return;
    }
    // Non-blocking, so connect returns at once and the constructor does not wait for the
    // handshake.
    socket_ = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        failed_ = true;
        return;
    }
    startedNs_ = steadyNs();
    // errno is read only after connect has failed. EINPROGRESS sets no flag and leaves the socket
    // open for isDone to finish.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&target), targetLength) == 0 ||
        errno == ECONNREFUSED) {
        done_ = true;
    } else if (errno != EINPROGRESS) {
        failed_ = true;
    }
    if (done_ || failed_) {
        // Whole milliseconds, rounded down: 1,900,000 ns gives 1, and a quick loopback reply gives
        // 0, still distinct from the -1 of an unfinished request.
        if (done_) timeMs_ = static_cast<std::int32_t>((steadyNs() - startedNs_) / 1'000'000);
        closeSocket();
    }
}

bool EchoRequest::isDone() {
    // Refused and failed requests have no socket, so they keep returning false here.
    if (done_ || socket_ < 0) return done_;
    pollfd p{socket_, POLLOUT, 0};
    // The zero timeout makes this a pure check. Nothing ready, or a poll error, leaves the socket
    // open for the next call.
    if (::poll(&p, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
    // Writability only says the attempt has ended; SO_ERROR tells how, with 0 for connected.
    if (error == 0 || error == ECONNREFUSED) {
        done_ = true;
        timeMs_ = static_cast<std::int32_t>((steadyNs() - startedNs_) / 1'000'000);
    } else {
        failed_ = true;
    }
    closeSocket();
    return done_;
}

}  // namespace engine
