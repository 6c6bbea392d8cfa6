#include "game/services/internet_checker.h"

#include "engine/network.h"

namespace Ostrel {
namespace {
// Completes the task with false if the routine ends any other way (stopped
// by deactivation, its object destroyed): nobody waits forever.
struct FailUnlessCompleted {
    AsyncResult<bool> task;
    ~FailUnlessCompleted() { task.complete(false); }
};
}  // namespace

AsyncResult<bool> InternetChecker::CheckNetwork() {
    const engine::NetworkReachability r = engine::internetReachability();
    if (r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
        r == engine::NetworkReachability::ReachableViaLocalAreaNetwork) {
        return CheckPing();
    }
    return AsyncResult<bool>::completed(false);
}

AsyncResult<bool> InternetChecker::CheckPing() {
    _counter = 0;
    AsyncResult<bool> task;
    if (!startRoutine(Ping(task))) task.complete(false);
    return task;
}

engine::Routine InternetChecker::Ping(AsyncResult<bool> task) {
    FailUnlessCompleted guard{task};
    constexpr float kPollSeconds = 0.1f;
    for (; _counter < static_cast<int>(_theListOfIPs.size()); ++_counter) {
        const std::string address = _theListOfIPs[static_cast<std::size_t>(_counter)];
        // Decided here, before any socket exists.
        if (!engine::isLoopbackAddress(address)) continue;
        engine::EchoRequest echo{address, _echoPort};
        float budget = Timeout;
        // The tolerance keeps float steps (0.3 - 3 x 0.1 > 0) from adding a poll.
        while (!echo.isDone() && budget > 1e-3f) {
            budget -= kPollSeconds;
            co_await engine::WaitRealSeconds{kPollSeconds};
        }
        if (echo.isDone()) {
            task.complete(true);
            co_return;
        }
    }
    task.complete(false);
}

void InternetManager::start() {
    ::Ostrel::InternetChecker* checker = InternetChecker.get();
    if (!checker) checker = ::Ostrel::InternetChecker::Instance();
    if (checker) lastCheck_ = checker->CheckNetwork();
}

}  // namespace Ostrel
