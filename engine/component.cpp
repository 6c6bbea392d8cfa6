/*
 * Forwards routines, tasks and delayed calls to the engine's schedulers, passing a reference to
 * this component along with what it starts. Without an owner object, starting returns an empty
 * handle and stopping does nothing; a destroyed component starts nothing either. transform() and
 * engine() use owner_ unchecked, so they need an attached component.
 */
#include "engine/component.h"

#include "engine/engine.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
    // Setting the same value again must not notify the engine of a change.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->engine().componentEnabledChanged(*this, enabled);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy() || owner_->isTemplate()) return {};
    return engine().routines().start(std::move(routine), ComponentRef(this), RoutineScheduler::Kind::Routine, owner_->id());
}

void Component::stopRoutine(RoutineHandle handle) {
    if (owner_) engine().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (owner_) engine().routines().stopAllOf(ComponentRef(this));
}

TaskHandle Component::runTask(Routine body) {
    // Unlike startRoutine, this does not ask whether the object is active or a template.
    if (!owner_ || destroyed_) return {};
    return engine().routines().startTask(std::move(body), ComponentRef(this));
}

DelayedCallHandle Component::invoke(std::string_view name, float seconds, Callback<void()> fn, TimeKind kind) {
    if (!owner_ || destroyed_) return {};
    // The -1 stands where invokeRepeating passes its interval, marking a call that does not
    // repeat.
    return engine().delayedCalls().schedule({seconds, std::move(fn), ComponentRef(this), std::string(name), kind, -1.0f});
}

DelayedCallHandle Component::invokeRepeating(std::string_view name, float seconds, float every,
                                             Callback<void()> fn, TimeKind kind) {
    if (!owner_ || destroyed_) return {};
    return engine().delayedCalls().schedule({seconds, std::move(fn), ComponentRef(this), std::string(name), kind, every});
}

DelayedCallHandle Component::after(float seconds, Callback<void()> fn, TimeKind kind) {
    // Passes no name, so keep the returned handle to cancel this one call.
    return invoke({}, seconds, std::move(fn), kind);
}

void Component::cancelInvoke(std::string_view name) {
    if (owner_) engine().delayedCalls().cancel(ComponentRef(this), name);
}

void Component::cancelInvoke(DelayedCallHandle handle) {
    if (owner_) engine().delayedCalls().cancel(handle);
}

void Component::cancelAllInvokes() {
    if (owner_) engine().delayedCalls().cancelAll(ComponentRef(this));
}

bool Component::isInvoking(std::string_view name) const {
    return owner_ && engine().delayedCalls().isPending(ComponentRef(this), name);
}

}  // namespace engine
