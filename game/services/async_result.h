#pragma once
// The result of an asynchronous operation that completes on the main thread
// (an internet check, a layout pass): a shared slot that the operation fills
// once and any number of readers poll or await.
//
//   AsyncResult<bool> check = checker.CheckNetwork();
//   co_await check.wait();            // inside a routine
//   if (check.isCompleted() && check.result()) ...
#include <memory>
#include <optional>
#include <utility>

#include "engine/routine.h"

template <class T> class AsyncResult {
public:
    AsyncResult() : state_(std::make_shared<std::optional<T>>()) {}
    static AsyncResult completed(T value) {
        AsyncResult r;
        r.complete(std::move(value));
        return r;
    }

    bool isCompleted() const { return state_->has_value(); }
    // Only meaningful once completed; a pending result reads as T{}.
    T result() const { return state_->value_or(T{}); }
    // The first completion wins; later ones are ignored.
    void complete(T value) const {
        if (!state_->has_value()) *state_ = std::move(value);
    }
    // Resumes the awaiting routine in the first frame that sees it completed.
    engine::WaitUntil wait() const {
        return engine::WaitUntil{[state = state_] { return state->has_value(); }};
    }

private:
    std::shared_ptr<std::optional<T>> state_;
};
