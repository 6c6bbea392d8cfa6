#pragma once
// "After N seconds" calls. Separate from routines: stopping routines or
// deactivating the owner does not cancel them; destroying the owner drops
// them. Due calls run in their slot of the frame (engine/lifecycle.h) in
// order of due time, then of scheduling.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/callback.h"
#include "engine/handle.h"

namespace engine {

enum class TimeKind : std::uint8_t { Scaled, Real };

// Names one delayed call of one Engine: a handle kept from an earlier Engine
// never touches a call of the current one, even where slot and generation match.
struct DelayedCallHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t engineSerial = 0;
    bool operator==(const DelayedCallHandle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class DelayedCalls {
public:
    // engineSerial: the owning Engine's, stamped on every handle given out.
    explicit DelayedCalls(std::uint32_t engineSerial = 0) : engineSerial_(engineSerial) {}

    struct Request {
        float seconds = 0.0f;
        Callback<void()> fn;
        ComponentRef owner;      // empty: owned by nobody, only cancel stops it
        std::string name;        // for cancel/isPending by name
        TimeKind kind = TimeKind::Scaled;
        float repeatEvery = -1.0f;  // > 0: repeats at this period
    };

    DelayedCallHandle schedule(Request request);
    DelayedCallHandle after(float seconds, Callback<void()> fn, TimeKind kind = TimeKind::Scaled) {
        return schedule({seconds, std::move(fn), {}, {}, kind, -1.0f});
    }
    void cancel(DelayedCallHandle handle);
    void cancel(const ComponentRef& owner, std::string_view name);
    void cancelAll(const ComponentRef& owner);
    bool isPending(DelayedCallHandle handle) const;
    bool isPending(const ComponentRef& owner, std::string_view name) const;
    std::size_t pendingCount() const;

    // Driven by the Engine.
    void setClocks(double scaledNow, double realNow, std::int64_t frame) {
        scaledNow_ = scaledNow; realNow_ = realNow; frame_ = frame;
    }
    void runDue();
    void clear();

private:
    struct Call {
        std::uint32_t generation = 1;
        bool live = false;
        std::uint64_t serial = 0;
        double due = 0.0;
        Request request;
    };
    void release(std::uint32_t index);

    std::vector<Call> calls_;
    std::vector<std::uint32_t> free_;
    // Due calls of the pass, with the generation they had when it began: a
    // slot cancelled and handed to a new call during the pass is skipped.
    std::vector<DelayedCallHandle> dueScratch_;
    std::uint32_t engineSerial_;
    std::uint64_t nextSerial_ = 1;
    double scaledNow_ = 0.0;
    double realNow_ = 0.0;
    std::int64_t frame_ = 0;
};

}  // namespace engine
