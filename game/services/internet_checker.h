#pragma once
// The internet check: pings the addresses of its setting in turn until one
// answers. This game never sends traffic off the machine: only loopback
// addresses are pinged (default "127.0.0.1", then "localhost"); any other
// entry is refused without a packet, as if it never answered.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/services/async_result.h"
#include "game/services/singleton_behaviour.h"

namespace Ostrel {

class InternetChecker : public SingletonBehaviour<InternetChecker> {
public:
    // Authored: the addresses tried, in order.
    std::vector<std::string> _theListOfIPs{"127.0.0.1", "localhost"};
    // Authored: port of the echo service at those addresses.
    std::uint16_t _echoPort = 7;
    int _counter = 0;
    // Authored: seconds of waiting per address, counted in real time (the
    // check runs while popups have the game clock stopped). Every address
    // of every check gets the whole budget.
    float Timeout = 1.0f;

    // False at once, without pinging, when the device reports no network;
    // otherwise the result of CheckPing.
    AsyncResult<bool> CheckNetwork();
    // Walks the address list from its start; false when the own object is
    // inactive (no routine can run there) or the walk is stopped.
    AsyncResult<bool> CheckPing();
    // The timed routine behind CheckPing; completes `task`.
    engine::Routine Ping(AsyncResult<bool> task);
};

// Runs one internet check on its first frame; the answer is kept, not used.
class InternetManager : public engine::ComponentOf<InternetManager> {
public:
    // Authored; when empty the registered checker is used.
    engine::Handle<::Ostrel::InternetChecker> InternetChecker;

    void start() override;
    static void describeFields(engine::ComponentFields<InternetManager>& f) {
        f.field("InternetChecker", &InternetManager::InternetChecker);
    }
    const AsyncResult<bool>& lastCheck() const { return lastCheck_; }

private:
    AsyncResult<bool> lastCheck_ = AsyncResult<bool>::completed(false);
};

}  // namespace Ostrel
