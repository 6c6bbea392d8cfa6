/*
 * Connects a coroutine's co_await to the scheduler that owns its frame. Each await_transform
 * writes what is awaited into the promise's wait record, and the awaiter's await_suspend then has
 * the scheduler stamp it, or start a child. The handle methods go the other way, finding the
 * scheduler by engine serial before asking it anything.
 */
#include "engine/routine.h"

#include <exception>

#include "engine/block_store.h"
#include "engine/routine_scheduler.h"

namespace engine {

using Promise = Routine::promise_type;

// Frames come from the block store (engine/block_store.h).
void* Promise::operator new(std::size_t size) { return takeBlock(size); }

// The sized form receives the frame size the compiler asked operator new for, so the block goes
// back with the size it was taken with.
void Promise::operator delete(void* frame, std::size_t size) noexcept { giveBackBlock(frame, size); }

void Promise::unhandled_exception() {
    // A routine has no caller to report to: an escaping exception is a bug
    // in the routine, so fail loudly instead of resuming in a broken state.
    std::terminate();
}

// Both branches return true: the coroutine suspends whether or not there is a scheduler to record
// the wait.
bool Promise::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    return promise->scheduler ? (promise->scheduler->recordWait(*promise), true) : true;
}

bool Promise::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    if (!promise->scheduler) {
        // The child was already released from its Routine, so without a scheduler nothing else
        // would free its frame.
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
    // The double divisor keeps fractions: 1500 ms becomes 1.5 s.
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
    // Generation 0 marks an empty handle.
    return s && generation != 0 && s->running(*this);
}

void TaskHandle::cancel() {
    if (RoutineScheduler* s = RoutineScheduler::current(routine_.engineSerial)) s->stop(routine_);
    // stop() has normally set this through the shared status already; this covers a scheduler that
    // is gone. A completed task stays completed.
    if (status_ && *status_ == Status::Running) *status_ = Status::Cancelled;
}

}  // namespace engine
