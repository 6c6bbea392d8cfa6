#pragma once
// A timeline of tweens, intervals and callbacks placed at fixed times. The
// sequence owns its children's slots (their handles stay valid while it runs)
// and scrubs them to its own time, so loops, yoyo and kill-with-complete work
// on the whole timeline at once.
#include <cstdint>
#include <vector>

#include "engine/tween/tween_node.h"

namespace engine {

class Sequence final : public TweenNode {
public:
    Sequence() { ease = Ease::Linear; }

    double duration() const override { return total_; }

    // Placement; `childSpan` is the child's delay plus all its loops.
    void place(std::uint32_t childSlot, double at, double childSpan, bool setsJoinPoint);
    double appendPoint() const { return total_; }
    double joinPoint() const { return joinPoint_; }
    void extendTo(double time);
    // Moves everything placed so far later by `seconds`.
    void shift(double seconds);

    template <class Fn> void forEachChild(Fn&& fn) const {
        for (const Entry& e : entries_) fn(e.slot);
    }

protected:
    void render(int loop, double position, TweenNodeTable& table) override;

private:
    struct Entry {
        std::uint32_t slot;
        double start;
        double end;
    };

    void forward(double from, double to, TweenNodeTable& table);
    void backward(double from, double to, TweenNodeTable& table);
    void rewindAll(TweenNodeTable& table);

    std::vector<Entry> entries_;
    double total_ = 0.0;
    double joinPoint_ = 0.0;
    double lastTime_ = 0.0;
    int lastLoop_ = -1;
};

}  // namespace engine
