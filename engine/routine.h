#pragma once
// Timed routines: C++20 coroutines that run on the main thread, owned by a
// component (or by nobody, for tasks), resumed by the Engine at fixed points
// of the frame (see engine/lifecycle.h).
//
//   engine::Routine Blink(Handle<Light> light) {
//       engine::WaitSeconds pause{0.5f};       // a wait object may be reused
//       while (true) { ...; co_await pause; }
//   }
//   routineHandle = startRoutine(Blink(light));
//
// Rules:
//  - starting runs the body synchronously up to its first co_await;
//  - WaitSeconds counts scaled time and never resumes in the frame it began
//    (a wait shorter than a frame resumes on the next one); under time scale
//    0 it never resumes; WaitRealSeconds counts unscaled time;
//  - NextFrame resumes in the next frame's routine slot, EndOfFrame after
//    rendering of this frame, NextPhysicsStep after the next physics step's
//    callbacks (none while the time scale is 0);
//  - WaitUntil / WaitWhile test their condition once per frame;
//  - co_await on a Routine value runs it as a child (stopped with its
//    parent); co_await on a RoutineHandle or TaskHandle waits until that one
//    has finished or was stopped;
//  - stopping a routine (even from deep inside its own step) is final: it is
//    never resumed again; the code of the current step runs on to its next
//    co_await, and the frame is freed at the end of the frame, never under a
//    running step.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/callback.h"

namespace engine {

class RoutineScheduler;

struct WaitSeconds { float seconds = 0.0f; };
struct WaitRealSeconds { float seconds = 0.0f; };
struct DelayMs { int milliseconds = 0; };  // real time, for asynchronous tasks
struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct WaitUntil { Callback<bool()> condition; };
struct WaitWhile { Callback<bool()> condition; };

// A routine or task that has been started. Reads as false once it finished
// or was stopped; safe to keep after that and after the Engine is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    bool operator==(const RoutineHandle&) const = default;
    void reset() { *this = RoutineHandle{}; }

    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t engineSerial = 0;
};

// An asynchronous task: a routine that is not stopped by deactivation, has
// a pollable completion and can be cancelled. Dropped (reads as cancelled)
// when its owner dies.
class TaskHandle {
public:
    enum class Status : std::uint8_t { Running, Completed, Cancelled };
    TaskHandle() = default;
    TaskHandle(RoutineHandle r, std::shared_ptr<Status> status) : routine_(r), status_(std::move(status)) {}
    bool isCompleted() const { return status_ && *status_ == Status::Completed; }
    bool isCancelled() const { return status_ && *status_ == Status::Cancelled; }
    bool isRunning() const { return status_ && *status_ == Status::Running && routine_.running(); }
    void cancel();
    RoutineHandle routine() const { return routine_; }

private:
    RoutineHandle routine_;
    std::shared_ptr<Status> status_;
};

class Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    enum class WaitKind : std::uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until, While, Routine };
    struct Wait {
        WaitKind kind = WaitKind::None;
        double until = 0.0;                // Seconds / RealSeconds: clock value to reach
        std::int64_t sinceFrame = 0;       // frame in which the wait began
        std::uint64_t sincePhysicsStep = 0;
        Callback<bool()> condition;   // Until / While
        RoutineHandle target;              // Routine
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t entry = 0;
        Wait wait;

        // Frames come from free lists by size (routine.cpp): a fight starts
        // and ends hundreds of routines a second, and a settled game should
        // not touch the heap for them.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        struct ChildAwaiter {
            promise_type* promise;
            Frame child;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<>);
            void await_resume() const noexcept {}
        };

        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitRealSeconds w);
        WaitAwaiter await_transform(DelayMs w);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(NextPhysicsStep);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(RoutineHandle h);
        WaitAwaiter await_transform(TaskHandle t) { return await_transform(t.routine()); }
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{this, child.release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : frame_(std::exchange(o.frame_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { destroy(); frame_ = std::exchange(o.frame_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(frame_); }
    // Hands the frame to the scheduler.
    Frame release() { return std::exchange(frame_, {}); }

private:
    explicit Routine(Frame f) : frame_(f) {}
    void destroy() {
        if (frame_) frame_.destroy();
        frame_ = {};
    }
    Frame frame_;
};

}  // namespace engine
