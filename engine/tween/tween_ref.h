#pragma once
// Short-lived builders over a tween handle, for chaining settings right after
// creation:  tweens.to<float>(get, set, 1.0f, 0.3f).setEase(Ease::OutQuint).setUnscaled();
// Keep the TweenHandle, not the builder: the builder refers to the manager.
// Every setter is a no-op on a tween that is gone.
#include <functional>
#include <string>

#include "engine/callback.h"
#include "engine/object_id.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class TweenManager;
class TweenNode;

template <class Self> class TweenRefBase {
public:
    TweenRefBase(TweenManager& manager, TweenHandle handle) : manager_(manager), handle_(handle) {}

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }  // NOLINT: builders read as handles

    Self& setEase(Ease ease);
    Self& setDelay(float seconds);
    // count: 1 plays once; kEndlessLoops until killed.
    Self& setLoops(int count, LoopType type = LoopType::Restart);
    Self& setUnscaled(bool unscaled = true);
    Self& setTimeScale(float scale);
    Self& setId(std::string id);
    Self& setId(ObjectId id);
    Self& setTarget(ObjectId target);
    Self& onStart(Callback<void()> fn);
    Self& onUpdate(Callback<void()> fn);
    Self& onComplete(Callback<void()> fn);

protected:
    TweenNode* node() const;
    Self& self() { return static_cast<Self&>(*this); }

    TweenManager& manager_;
    TweenHandle handle_;
};

class TweenRef : public TweenRefBase<TweenRef> {
public:
    using TweenRefBase::TweenRefBase;
    // The end value given at creation is added to the start value.
    TweenRef& setRelative(bool relative = true);
    // Turns a "to" tween around: runs from the given end (or current + end when
    // relative) back to the current value, which is replaced at once.
    TweenRef& from(bool relative = false);
    // Starts from `value` (shown at once) instead of the current value. T must
    // be the tween's value type (glm::vec3 for transform scales and positions).
    template <class T> TweenRef& startAt(const T& value);
};

// Children follow the sequence's clock: their own unscaled flag and time
// scale are ignored, and an endless child plays once. Set a child's delay and
// loops before adding it; its place on the timeline is fixed when added. A
// tween already in a sequence, the sequence itself, and a time-scale tween
// (time_scale_tween.h) into a sequence on the scaled clock are refused.
class SequenceRef : public TweenRefBase<SequenceRef> {
public:
    using TweenRefBase::TweenRefBase;
    // At the end of everything placed so far.
    SequenceRef& append(TweenHandle tween);
    // Starting together with the last appended, joined or inserted tween.
    SequenceRef& join(TweenHandle tween);
    SequenceRef& insert(float at, TweenHandle tween);
    SequenceRef& appendInterval(float seconds);
    SequenceRef& prependInterval(float seconds);
    SequenceRef& appendCallback(Callback<void()> action);
    SequenceRef& insertCallback(float at, Callback<void()> action);
};

extern template class TweenRefBase<TweenRef>;
extern template class TweenRefBase<SequenceRef>;

}  // namespace engine
