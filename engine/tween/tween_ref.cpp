/*
 * Every call looks the tween up again through its handle, changes it if it is found, and returns
 * the builder so that chains continue. Plain settings are written straight to the node, while
 * targets and sequence placement go through the manager. The sequence methods first get a time,
 * from the caller or from the sequence's append or join point, then hand both handles to
 * adoptIntoSequence().
 */
#include "engine/tween/tween_ref.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_manager.h"

namespace engine {

template <class Self> TweenNode* TweenRefBase<Self>::node() const { return manager_.node(handle_); }

template <class Self> Self& TweenRefBase<Self>::setEase(Ease ease) {
    if (TweenNode* n = node()) n->ease = ease;
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setDelay(float seconds) {
    if (TweenNode* n = node()) n->delay = std::max(seconds, 0.0f);
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setLoops(int count, LoopType type) {
    if (TweenNode* n = node()) {
        // Any negative count means endless, and 0 is raised to 1: -3 gives kEndlessLoops, 0 gives
        // 1, 4 stays 4.
        n->loops = count < 0 ? kEndlessLoops : std::max(count, 1);
        n->loopType = type;
    }
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setUnscaled(bool unscaled) {
    // A realTimeOnly node stays unscaled even when false is passed.
    if (TweenNode* n = node()) n->unscaled = unscaled || n->realTimeOnly;
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setTimeScale(float scale) {
    if (TweenNode* n = node()) n->timeScale = std::max(scale, 0.0f);
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setId(std::string id) {
    if (TweenNode* n = node()) n->stringId = std::move(id);
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setId(ObjectId id) {
    if (TweenNode* n = node()) n->objectId = id;
    return self();
}

template <class Self> Self& TweenRefBase<Self>::setTarget(ObjectId target) {
    // The manager handles this one itself, since it also ends tweens when the object they aim at
    // is destroyed.
    manager_.setTarget(handle_, target);
    return self();
}

template <class Self> Self& TweenRefBase<Self>::onStart(Callback<void()> fn) {
    if (TweenNode* n = node()) n->onStart = std::move(fn);
    return self();
}

template <class Self> Self& TweenRefBase<Self>::onUpdate(Callback<void()> fn) {
    if (TweenNode* n = node()) n->onUpdate = std::move(fn);
    return self();
}

template <class Self> Self& TweenRefBase<Self>::onComplete(Callback<void()> fn) {
    if (TweenNode* n = node()) n->onComplete = std::move(fn);
    return self();
}

// The member templates are defined only in this file, so these lines supply the code that the
// header's extern declarations promise. Another builder type needs its own line here or it will
// not link.
template class TweenRefBase<TweenRef>;
template class TweenRefBase<SequenceRef>;

TweenRef& TweenRef::setRelative(bool relative) {
    if (TweenNode* n = node()) n->setRelative(relative);
    return *this;
}

TweenRef& TweenRef::from(bool relative) {
    if (TweenNode* n = node()) n->makeFrom(relative);
    return *this;
}

namespace {
// Gives null both for a missing node and for one that is not a Sequence, so callers need a single
// test.
Sequence* asSequence(TweenNode* n) { return dynamic_cast<Sequence*>(n); }
}  // namespace

SequenceRef& SequenceRef::append(TweenHandle tween) {
    if (Sequence* s = asSequence(node())) manager_.adoptIntoSequence(handle_, tween, s->appendPoint(), true);
    return *this;
}

SequenceRef& SequenceRef::join(TweenHandle tween) {
    if (Sequence* s = asSequence(node())) manager_.adoptIntoSequence(handle_, tween, s->joinPoint(), true);
    return *this;
}

SequenceRef& SequenceRef::insert(float at, TweenHandle tween) {
    manager_.adoptIntoSequence(handle_, tween, at, true);
    return *this;
}

SequenceRef& SequenceRef::appendInterval(float seconds) {
    // With an append point of 2.0, an interval of 0.5 extends the sequence to 2.5; a negative
    // interval adds nothing.
    if (Sequence* s = asSequence(node())) s->extendTo(s->appendPoint() + std::max(seconds, 0.0f));
    return *this;
}

SequenceRef& SequenceRef::prependInterval(float seconds) {
    if (Sequence* s = asSequence(node())) s->shift(std::max(seconds, 0.0f));
    return *this;
}

SequenceRef& SequenceRef::appendCallback(Callback<void()> action) {
    // Tested before createCallback(), so that no callback tween is created when there is no
    // sequence to take it.
    if (Sequence* s = asSequence(node())) {
        manager_.adoptIntoSequence(handle_, manager_.createCallback(std::move(action)), s->appendPoint(), false);
    }
    return *this;
}

SequenceRef& SequenceRef::insertCallback(float at, Callback<void()> action) {
    // The cast serves only as a test here, because the time comes from the caller.
    if (asSequence(node()) != nullptr) {
        manager_.adoptIntoSequence(handle_, manager_.createCallback(std::move(action)), at, false);
    }
    return *this;
}

}  // namespace engine
