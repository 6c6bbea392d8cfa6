#pragma once
// The timing every tween shares: start delay, loops, callbacks, ids. A node is
// moved to an absolute time (seconds since it was created or, inside a
// sequence, since its insertion point, delay included) and renders the value
// for that time. The same entry point serves the manager's per-frame advance
// and a sequence scrubbing its children back and forth.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/block_store.h"
#include "engine/callback.h"
#include "engine/object_id.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class TweenNode;
// The manager's slot storage, indexed by TweenHandle::index. Sequences reach
// their children through it by index, so no node keeps a pointer to another.
using TweenNodeTable = std::vector<std::unique_ptr<TweenNode>>;

inline constexpr std::uint32_t kNoParent = UINT32_MAX;

class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Nodes of every kind come from the block store: effects start and end
    // tweens by the hundred a second.
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* node, std::size_t size) noexcept { giveBackBlock(node, size); }

    // Settings; change them before the tween first runs.
    float delay = 0.0f;
    int loops = 1;  // kEndlessLoops for endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;  // advance on the unscaled clock (UI while paused)
    // Pinned to the unscaled clock (a tween of the time scale itself): the
    // unscaled flag can no longer be cleared.
    bool realTimeOnly = false;
    float timeScale = 1.0f;
    std::string stringId;
    ObjectId objectId;
    ObjectId target;  // write through TweenManager::setTarget (it keeps an index)
    Callback<void()> onStart;
    Callback<void()> onUpdate;
    Callback<void()> onComplete;

    // Bookkeeping owned by the manager.
    std::uint32_t slot = 0;
    std::uint32_t parent = kNoParent;
    bool killed = false;

    // One loop's length in seconds.
    virtual double duration() const = 0;
    // Delay plus every loop; endless tweens report a very large span.
    double span() const;

    // Moves to `time` and renders. Times before the delay put a tween that has
    // already run back at its start; times past the end complete it.
    void goTo(double time, TweenNodeTable& table);
    void advance(float delta, TweenNodeTable& table) { goTo(elapsed_ + double{delta} * timeScale, table); }
    // Jumps to the end and fires on-complete once (endless tweens: the end of
    // one forward loop).
    void completeNow(TweenNodeTable& table);

    bool started() const { return started_; }
    bool completed() const { return completed_; }
    double elapsed() const { return elapsed_; }

    // Relative end values and "from" starts exist only for value tweens.
    virtual void setRelative(bool) {}
    virtual void makeFrom(bool /*relative*/) {}

protected:
    // Called once, when the delay has passed for the first time.
    virtual void captureStart() {}
    // `position` is the time inside loop `loop` (0 .. duration()).
    virtual void render(int loop, double position, TweenNodeTable& table) = 0;

    // The normalised, eased progress for a loop position, yoyo included.
    float easedProgress(int loop, double position) const;

private:
    double elapsed_ = 0.0;
    bool started_ = false;
    bool completed_ = false;
};

}  // namespace engine
