/*
 * Turns an absolute time into a loop number and a position inside that loop, renders it, and fires
 * the start, update and complete callbacks in that order. goTo accepts times in any order, so a
 * tween moved back before its end can complete again.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kEndlessSpan = 1.0e12;
}

double TweenNode::span() const {
    if (loops < 0) return kEndlessSpan;
    return double{delay} + duration() * std::max(loops, 1);
}

float TweenNode::easedProgress(int loop, double position) const {
    const double d = duration();
    auto f = static_cast<float>(d > 0.0 ? position / d : 1.0);
    // Loops count from 0, so the odd ones run backwards: with two loops the last value shown is
    // the start.
    if (loopType == LoopType::Yoyo && (loop % 2) == 1) f = 1.0f - f;
    return evaluateEase(ease, f);
}

void TweenNode::goTo(double time, TweenNodeTable& table) {
    elapsed_ = time;
    if (time < delay) {
        if (started_) {
            completed_ = false;
            render(0, 0.0, table);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        captureStart();
        if (onStart) onStart();
    }
    const double run = time - delay;
    const double d = duration();
    const int loopCount = std::max(loops, 1);
    int loop = 0;
    double position = 0.0;
    bool done = false;
    if (d <= 0.0) {
        // A zero-length tween lands on its last loop at once, so an even yoyo count still ends at
        // the start.
        loop = loops < 0 ? 0 : loopCount - 1;
        done = loops >= 0;
    } else if (loops >= 0 && run >= d * loopCount) {
        loop = loopCount - 1;
        position = d;
        done = true;
    } else {
        // With a duration of 2, a run of 5 gives loop 2, position 1.
        loop = static_cast<int>(std::floor(run / d));
        position = run - loop * d;
    }
    render(loop, position, table);
    if (onUpdate) onUpdate();
    if (done) {
        if (!completed_) {
            completed_ = true;
            if (onComplete) onComplete();
        }
    } else {
        completed_ = false;
    }
}

void TweenNode::completeNow(TweenNodeTable& table) {
    if (completed_) return;
    if (loops >= 0) {
        goTo(span(), table);
        return;
    }
    // Captures the start value before the render below.
    if (!started_) goTo(delay, table);
    // An endless tween has no last loop: show the end of a forward loop.
    render(0, duration(), table);
    completed_ = true;
    if (onComplete) onComplete();
}

}  // namespace engine
