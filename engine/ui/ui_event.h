#pragma once
// Listener lists of UI widgets (a button's click, a slider's value change).
// Listeners are added in code, so a copied widget (instantiate) starts with
// none: a copy must never call back into the original's owners. Calling runs
// the list as it stood when the call began; a listener may remove itself or
// others, or add new ones (first called next time).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using UiListenerToken = std::uint64_t;

template <class... Args> class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    UiListenerToken addListener(std::function<void(Args...)> fn) {
        entries_.push_back({nextToken_, std::move(fn)});
        return nextToken_++;
    }
    void removeListener(UiListenerToken token) {
        std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
    }
    void removeAllListeners() { entries_.clear(); }
    std::size_t listenerCount() const { return entries_.size(); }

    void invoke(Args... args) {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (stillListed(e.token)) e.fn(args...);
        }
    }

private:
    struct Entry {
        UiListenerToken token;
        std::function<void(Args...)> fn;
    };
    bool stillListed(UiListenerToken token) const {
        for (const Entry& e : entries_) {
            if (e.token == token) return true;
        }
        return false;
    }
    std::vector<Entry> entries_;
    UiListenerToken nextToken_ = 1;
};

}  // namespace engine
