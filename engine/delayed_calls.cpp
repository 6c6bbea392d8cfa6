#include "engine/delayed_calls.h"

#include <algorithm>

#include "engine/free_slots.h"

namespace engine {

DelayedCallHandle DelayedCalls::schedule(Request request) {
    const std::uint32_t index = takeFreeSlot(calls_, free_);
    Call& c = calls_[index];
    c.live = true;
    c.serial = nextSerial_++;
    double now = request.kind == TimeKind::Scaled ? scaledNow_ : realNow_;
    c.due = now + std::max(0.0f, request.seconds);
    c.request = std::move(request);
    return {index, c.generation, engineSerial_};
}

void DelayedCalls::release(std::uint32_t index) {
    Call& c = calls_[index];
    if (!c.live) return;
    c.live = false;
    c.request = {};
    ++c.generation;
    if (c.generation == 0) c.generation = 1;
    free_.push_back(index);
}

bool DelayedCalls::isPending(DelayedCallHandle h) const {
    return h.engineSerial == engineSerial_ && h.index < calls_.size() && calls_[h.index].live &&
           calls_[h.index].generation == h.generation;
}

void DelayedCalls::cancel(DelayedCallHandle h) {
    if (isPending(h)) release(h.index);
}

void DelayedCalls::cancel(const ComponentRef& owner, std::string_view name) {
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (c.live && c.request.owner == owner && c.request.name == name) release(i);
    }
}

void DelayedCalls::cancelAll(const ComponentRef& owner) {
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].live && calls_[i].request.owner == owner) release(i);
    }
}

bool DelayedCalls::isPending(const ComponentRef& owner, std::string_view name) const {
    for (const Call& c : calls_) {
        if (c.live && c.request.owner == owner && c.request.name == name) return true;
    }
    return false;
}

std::size_t DelayedCalls::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.live; }));
}

void DelayedCalls::runDue() {
    dueScratch_.clear();
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (!c.live) continue;
        double now = c.request.kind == TimeKind::Scaled ? scaledNow_ : realNow_;
        // Same slack as the routine waits: float durations must not miss their frame.
        if (now + 1e-6 >= c.due) dueScratch_.push_back({i, c.generation, engineSerial_});
    }
    std::sort(dueScratch_.begin(), dueScratch_.end(), [this](DelayedCallHandle a, DelayedCallHandle b) {
        if (calls_[a.index].due != calls_[b.index].due) return calls_[a.index].due < calls_[b.index].due;
        return calls_[a.index].serial < calls_[b.index].serial;
    });
    // Work from handles: a call may cancel or schedule others, and schedule()
    // may grow calls_ or reuse a cancelled slot, so nothing here holds a
    // reference across a call.
    for (std::size_t k = 0; k < dueScratch_.size(); ++k) {
        const DelayedCallHandle due = dueScratch_[k];
        if (!isPending(due)) continue;  // cancelled by an earlier call of this pass
        Call& c = calls_[due.index];
        if (c.request.owner.id && !c.request.owner.get()) {
            release(due.index);  // owner gone
            continue;
        }
        if (c.request.repeatEvery > 0.0f) {
            // Lent out for the call and put back, never copied: a repeating
            // call costs no allocation per firing. The call may cancel itself
            // (the slot may even be taken by a new call): then it is dropped.
            c.due += c.request.repeatEvery;
            Callback<void()> fn = std::move(c.request.fn);
            if (fn) fn();
            if (isPending(due)) calls_[due.index].request.fn = std::move(fn);
        } else {
            Callback<void()> fn = std::move(c.request.fn);
            release(due.index);
            if (fn) fn();
        }
    }
}

void DelayedCalls::clear() {
    calls_.clear();
    free_.clear();
}

}  // namespace engine
