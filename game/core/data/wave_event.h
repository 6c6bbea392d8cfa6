#pragma once
// The event shared by all waves of a scene (a wave started or ended), passing
// the wave's index. Listeners run in the order they subscribed; one that
// unsubscribes (itself or another) during a raise is not called after that.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class WaveEvent {
public:
    using Listener = std::function<void(std::int32_t waveIndex)>;
    using Handle = std::uint64_t;

    Handle Subscribe(Listener listener) {
        listeners_.emplace_back(++lastHandle_, std::move(listener));
        return lastHandle_;
    }

    void Unsubscribe(Handle handle) {
        std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
    }

    void Raise(std::int32_t waveIndex) {
        std::vector<Handle> order;
        order.reserve(listeners_.size());
        for (const auto& entry : listeners_) order.push_back(entry.first);
        for (const Handle handle : order) {
            for (const auto& entry : listeners_) {
                if (entry.first != handle) continue;
                const Listener listener = entry.second;  // a copy: the listener may unsubscribe itself
                listener(waveIndex);
                break;
            }
        }
    }

    std::size_t ListenerCount() const { return listeners_.size(); }
    void Reset() {
        listeners_.clear();
        lastHandle_ = 0;
    }

private:
    std::vector<std::pair<Handle, Listener>> listeners_;
    Handle lastHandle_ = 0;
};
