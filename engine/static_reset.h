#pragma once
// Every piece of static state (events, singleton instances, pools, caches)
// registers a reset function here, so that one call puts the process back to
// a clean start between tests.
#include <cstdint>
#include <functional>

namespace engine {

using StaticResetToken = std::uint64_t;

// Registers fn; returns a token for unregisterStaticReset (owners that die
// before the end of the process, such as a function-local static, need it).
StaticResetToken registerStaticReset(std::function<void()> fn);
void unregisterStaticReset(StaticResetToken token);

// Calls every registered reset function, in registration order.
void resetStatics();

}  // namespace engine
