#pragma once
// Reachability status and echo (ping) requests, loopback only. The game
// never sends traffic off this machine: an echo to any address outside
// 127.0.0.0/8 and ::1 is refused before a socket exists, and its reply
// never arrives (to the caller it looks like an unreachable host). Only
// literal addresses are accepted, and "localhost", which is mapped to
// 127.0.0.1 here without asking a resolver (a name lookup is traffic too).
//
// The echo is a TCP connection attempt to the address (port 7, the echo
// service, unless given): a completed connection or a refusal both prove
// the host answered, which is all a ping tells.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// Defaults to NotReachable: this build reaches no network beyond loopback,
// so an internet check answers "no" without pinging. Tests set it.
NetworkReachability internetReachability();
void setInternetReachability(NetworkReachability reachability);
void resetNetwork();  // also run by engine::resetStatics()

// True for a literal IPv4 address in 127.0.0.0/8, for "::1" and for
// "localhost". Shorthand forms ("127.1"), mapped forms and other names are
// not loopback here.
bool isLoopbackAddress(std::string_view address);

class EchoRequest {
public:
    explicit EchoRequest(std::string address, std::uint16_t port = 7);
    ~EchoRequest();
    EchoRequest(EchoRequest&& other) noexcept;
    EchoRequest& operator=(EchoRequest&& other) noexcept;
    EchoRequest(const EchoRequest&) = delete;
    EchoRequest& operator=(const EchoRequest&) = delete;

    // Polls (never blocks): true once the reply has arrived.
    bool isDone();
    // Round trip in milliseconds once done, else -1.
    std::int32_t time() const { return timeMs_; }
    // Outside loopback: nothing was sent and the reply never comes.
    bool wasRefused() const { return refused_; }
    // A local failure (no sockets available): no reply will come either.
    bool hasFailed() const { return failed_; }
    const std::string& address() const { return address_; }

private:
    void start(std::uint16_t port);
    void closeSocket();

    std::string address_;
    int socket_ = -1;
    bool refused_ = false;
    bool failed_ = false;
    bool done_ = false;
    std::int32_t timeMs_ = -1;
    std::int64_t startedNs_ = 0;
};

}  // namespace engine
