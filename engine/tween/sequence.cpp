#include "engine/tween/sequence.h"

#include <algorithm>

namespace engine {

void Sequence::place(std::uint32_t childSlot, double at, double childSpan, bool setsJoinPoint) {
    entries_.push_back(Entry{childSlot, at, at + childSpan});
    total_ = std::max(total_, at + childSpan);
    if (setsJoinPoint) joinPoint_ = at;
}

void Sequence::extendTo(double time) { total_ = std::max(total_, time); }

void Sequence::shift(double seconds) {
    for (Entry& e : entries_) {
        e.start += seconds;
        e.end += seconds;
    }
    total_ += seconds;
    joinPoint_ += seconds;
}

void Sequence::render(int loop, double position, TweenNodeTable& table) {
    // Linear timelines stay in double so that children placed at a time start
    // exactly there; an ease bends the sequence's own clock.
    const bool reversed = loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double t = ease == Ease::Linear ? (reversed ? total_ - position : position)
                                          : total_ * double{easedProgress(loop, position)};
    if (lastLoop_ < 0) {
        forward(0.0, t, table);
    } else if (loop == lastLoop_) {
        if (t >= lastTime_) {
            forward(lastTime_, t, table);
        } else {
            backward(lastTime_, t, table);
        }
    } else if (loopType == LoopType::Restart || loop < lastLoop_) {
        if (loop > lastLoop_) forward(lastTime_, total_, table);  // finish the round: its last callbacks
        rewindAll(table);
        forward(0.0, t, table);
    } else {
        // Yoyo turned around at one end of the timeline on the way to `t`.
        const bool wasReversed = (lastLoop_ % 2) == 1;
        if (wasReversed) {
            backward(lastTime_, 0.0, table);
            forward(0.0, t, table);
        } else {
            forward(lastTime_, total_, table);
            backward(total_, t, table);
        }
    }
    lastLoop_ = loop;
    lastTime_ = t;
}

// Children are looked up by slot on every visit: a callback may create tweens
// (the table can grow) or add to this very sequence (entries_ can grow).
void Sequence::forward(double from, double to, TweenNodeTable& table) {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = entries_[i];
        TweenNode* child = table[e.slot].get();
        if (child == nullptr || child->killed) continue;
        if (e.start <= to && e.end >= from) child->goTo(to - e.start, table);
    }
}

// Reverse order, so where children overlap the earliest one's value wins.
void Sequence::backward(double from, double to, TweenNodeTable& table) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry e = entries_[i];
        TweenNode* child = table[e.slot].get();
        if (child == nullptr || child->killed) continue;
        if (e.start <= from && e.end >= to) child->goTo(to - e.start, table);
    }
}

void Sequence::rewindAll(TweenNodeTable& table) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry e = entries_[i];
        TweenNode* child = table[e.slot].get();
        if (child == nullptr || child->killed || !child->started()) continue;
        child->goTo(-1.0, table);
    }
}

}  // namespace engine
