#pragma once
// Owns every live tween and steps them once per frame, in creation order.
// Storage is a slot table reused through a free list; stepping touches no
// allocator (callbacks are Callbacks, nodes come from the block store,
// removals compact in place).
// Tweens created inside a callback start stepping on the next frame.
//
// Lifetime: a tween is killed when it completes, when killed by handle, id or
// target, or when its target object is destroyed. Killing only marks it: the
// node is freed after the current step or kill call returns, so a callback may
// kill its own tween (or anything else) safely.
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/callback.h"
#include "engine/object_id.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/value_curves.h"
#include "engine/tween/value_tween.h"

namespace engine {

class TweenRef;
class SequenceRef;

class TweenManager {
public:
    template <class T> using Getter = Callback<T()>;
    template <class T> using Setter = Callback<void(const T&)>;

    // engineSerial: the owning Engine's (TweenSystem passes it); stamped on
    // every handle, and handles with another serial name nothing here.
    explicit TweenManager(std::uint32_t engineSerial = 0);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the value from whatever the getter reads when the delay ends to
    // `end`. T: float, int, glm::vec2/3/4 (colours are vec4), glm::quat.
    template <class T>
    TweenRef to(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
                float duration);
    // Shows `from` at once and tweens back to the value read now.
    template <class T>
    TweenRef from(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T from,
                  float duration);

    // Offsets from the start value; the value comes back to the start at the end.
    TweenRef punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const PunchParams& params);
    TweenRef shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const ShakeParams& params);
    // Arcs from the start value to params.end.
    TweenRef jump(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const JumpParams& params);

    SequenceRef sequence();
    // Calls `action` after `delay` seconds (scaled time unless set unscaled).
    TweenRef delayedCall(float delay, Callback<void()> action);

    // A builder for an existing tween; works (doing nothing) on empty handles.
    TweenRef at(TweenHandle handle);

    // One frame. Each tween takes the delta of its own clock.
    void step(float scaledDelta, float unscaledDelta);

    // Active: the handle still names a tween (a sequence's children stay
    // active as long as their sequence). Done: gone, or a child that has played
    // to its end. A routine awaiting a tween polls `isDone`, e.g.
    // waitUntil([&] { return tweens.isDone(h); }).
    bool isActive(TweenHandle handle) const { return node(handle) != nullptr; }
    bool isDone(TweenHandle handle) const;

    // Each returns how many tweens it killed. By id, target or all: top-level
    // tweens and sequences only (children go with their sequence). With
    // `complete`, a tween first jumps to its end value and fires on-complete.
    int kill(TweenHandle handle, bool complete = false);
    int killById(std::string_view id, bool complete = false);
    int killById(ObjectId id, bool complete = false);
    int killTarget(ObjectId target, bool complete = false);
    int killAll(bool complete = false);

    // The engine calls this when an object is destroyed: tweens on it die
    // without completing; a sequence only loses the children that were on it.
    void onObjectDestroyed(ObjectId object);

    // Top-level tweens and sequences still running.
    int activeCount() const;

    // Node access for the builders.
    TweenNode* node(TweenHandle handle) const;
    // Moves a top-level tween into a sequence at `at`. False (nothing done)
    // when either is gone, the child already belongs to a sequence, or the
    // child is the sequence itself or one of its ancestors.
    bool adoptIntoSequence(TweenHandle sequence, TweenHandle child, double at, bool setsJoinPoint);
    TweenHandle createCallback(Callback<void()> action);
    void setTarget(TweenHandle handle, ObjectId target);

private:
    TweenHandle adopt(std::unique_ptr<TweenNode> node);
    void markKilled(std::uint32_t slot);
    void release(std::uint32_t slot);
    void killNode(std::uint32_t slot, bool complete);
    template <class Pred> int killMatching(Pred&& pred, bool complete);
    void flush();

    // Keeps frees until the outermost step/kill returns.
    struct Guard {
        explicit Guard(TweenManager& m) : manager(m) { ++manager.depth_; }
        ~Guard() {
            if (--manager.depth_ == 0) manager.flush();
        }
        TweenManager& manager;
    };

    std::uint32_t engineSerial_;
    TweenNodeTable nodes_;
    std::vector<std::uint32_t> generations_;
    // Each slot's target, side by side: a destroyed object is looked for in
    // one compact array instead of through every node.
    std::vector<ObjectId> targets_;
    // How many slots aim at each object, sorted by object: most destroyed
    // objects have no tweens and are dismissed with one binary search. A flat
    // list, so a warm game adds and drops targets without the heap.
    std::vector<std::pair<ObjectId, int>> targetCounts_;
    bool hasTweensOn(ObjectId target) const;
    void countTarget(ObjectId target, int delta);
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> active_;    // top-level slots in creation order
    std::vector<std::uint32_t> toFree_;
    int depth_ = 0;
    bool activeDirty_ = false;
};

}  // namespace engine

#include "engine/tween/tween_ref.h"

namespace engine {

template <class T>
TweenRef TweenManager::to(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
                          float duration) {
    return TweenRef(*this, adopt(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration)));
}

template <class T> TweenRef& TweenRef::startAt(const T& value) {
    auto* tween = dynamic_cast<ValueTween<T>*>(node());
    assert(node() == nullptr || tween != nullptr);  // the value type does not match the tween's
    if (tween != nullptr) tween->setStart(value);
    return *this;
}

template <class T>
TweenRef TweenManager::from(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T from,
                            float duration) {
    TweenRef ref = to<T>(std::move(getter), std::move(setter), from, duration);
    ref.from();
    return ref;
}

}  // namespace engine
