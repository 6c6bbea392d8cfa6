#include "engine/routine.h"

#include <array>
#include <exception>
#include <new>
#include <vector>

#include "engine/routine_scheduler.h"

namespace engine {

using Promise = Routine::promise_type;

namespace {
// Frames of up to kLargest bytes, in steps of kStep, kept for reuse once
// freed; larger ones go straight to the heap. Per thread, and given back to
// the heap when the thread ends.
// Under AddressSanitizer frames go back to the heap, so a routine frame
// used after it was freed is still reported instead of hidden by reuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif
constexpr std::size_t kStep = 64;
constexpr std::size_t kLargest = 4096;
struct FrameStore {
    std::array<std::vector<void*>, kLargest / kStep> freeBySize;
    ~FrameStore() {
        for (auto& list : freeBySize)
            for (void* p : list) ::operator delete(p);
    }
};
FrameStore& frameStore() {
    static thread_local FrameStore store;
    return store;
}
std::size_t sizeClass(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
}  // namespace

void* Promise::operator new(std::size_t size) {
    if (!kReuseFrames || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t c = sizeClass(size);
    std::vector<void*>& list = frameStore().freeBySize[c];
    if (list.empty()) return ::operator new((c + 1) * kStep);
    void* p = list.back();
    list.pop_back();
    return p;
}

void Promise::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kReuseFrames || size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    std::vector<void*>& list = frameStore().freeBySize[sizeClass(size)];
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);  // no room to keep it: give it back
    }
}

void Promise::unhandled_exception() {
    // A routine has no caller to report to: an escaping exception is a bug
    // in the routine, so fail loudly instead of resuming in a broken state.
    std::terminate();
}

bool Promise::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    return promise->scheduler ? (promise->scheduler->recordWait(*promise), true) : true;
}

bool Promise::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    if (!promise->scheduler) {
        if (child) child.destroy();
        return true;
    }
    return promise->scheduler->startChild(*promise, child);
}

namespace {
Promise::WaitAwaiter waitOf(Promise* p, Routine::WaitKind kind) {
    p->wait.kind = kind;
    return Promise::WaitAwaiter{p};
}
}  // namespace

Promise::WaitAwaiter Promise::await_transform(WaitSeconds w) {
    wait.until = w.seconds;  // relative here; recordWait makes it absolute
    return waitOf(this, WaitKind::Seconds);
}
Promise::WaitAwaiter Promise::await_transform(WaitRealSeconds w) {
    wait.until = w.seconds;
    return waitOf(this, WaitKind::RealSeconds);
}
Promise::WaitAwaiter Promise::await_transform(DelayMs w) {
    wait.until = w.milliseconds / 1000.0;
    return waitOf(this, WaitKind::RealSeconds);
}
Promise::WaitAwaiter Promise::await_transform(NextFrame) { return waitOf(this, WaitKind::NextFrame); }
Promise::WaitAwaiter Promise::await_transform(EndOfFrame) { return waitOf(this, WaitKind::EndOfFrame); }
Promise::WaitAwaiter Promise::await_transform(NextPhysicsStep) { return waitOf(this, WaitKind::PhysicsStep); }
Promise::WaitAwaiter Promise::await_transform(WaitUntil w) {
    wait.condition = std::move(w.condition);
    return waitOf(this, WaitKind::Until);
}
Promise::WaitAwaiter Promise::await_transform(WaitWhile w) {
    wait.condition = std::move(w.condition);
    return waitOf(this, WaitKind::While);
}
Promise::WaitAwaiter Promise::await_transform(RoutineHandle h) {
    wait.target = h;
    return waitOf(this, WaitKind::Routine);
}

bool RoutineHandle::running() const {
    RoutineScheduler* s = RoutineScheduler::current(engineSerial);
    return s && generation != 0 && s->running(*this);
}

void TaskHandle::cancel() {
    if (RoutineScheduler* s = RoutineScheduler::current(routine_.engineSerial)) s->stop(routine_);
    if (status_ && *status_ == Status::Running) *status_ = Status::Cancelled;
}

}  // namespace engine
