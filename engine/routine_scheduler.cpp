/*
 * Owns the frames of started routines and decides when each runs again. Starting one takes a slot
 * in entries_, appends it to order_ and runs the body to its first wait; the physics, frame and
 * end-of-frame passes then walk order_ and resume those whose wait is over. Ending a routine only
 * changes its state, because its code may still be on the call stack. collect() later destroys the
 * frames and raises the slot's generation, so that old handles stop matching.
 */
#include "engine/routine_scheduler.h"

#include "engine/free_slots.h"

namespace engine {
namespace {
RoutineScheduler* gCurrent = nullptr;
constexpr int kPhaseNone = 0;
constexpr int kPhasePhysics = 1;
constexpr int kPhaseEndOfFrame = 2;
// Durations are authored as floats (0.1f is slightly above 0.1); without
// a little slack a 0.1 s wait would miss the frame at which 0.1 s is up.
constexpr double kClockTolerance = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(std::uint32_t engineSerial) : engineSerial_(engineSerial) {
    // The first scheduler keeps this place while it lives; one built meanwhile does not displace
    // it and is not found by current().
    if (!gCurrent) gCurrent = this;
}

RoutineScheduler::~RoutineScheduler() {
    // Runs while current() still answers, since destroying frames runs the destructors of their
    // locals.
    clear();
    if (gCurrent == this) gCurrent = nullptr;
}

RoutineScheduler* RoutineScheduler::current(std::uint32_t engineSerial) {
    return gCurrent && gCurrent->engineSerial_ == engineSerial ? gCurrent : nullptr;
}

// Every field left from the slot's last use is reset here except the generation, which collect()
// has already advanced. The promise must know its scheduler and slot before the first resume,
// because its awaiters use both.
RoutineHandle RoutineScheduler::allocate(Routine::Frame frame, ComponentRef owner, Kind kind, ObjectId ownerObject) {
    const std::uint32_t index = takeFreeSlot(entries_, free_);
    Entry& e = entries_[index];
    e.frame = frame;
    e.state = State::Suspended;
    e.kind = kind;
    e.executing = false;
    e.owner = owner;
    e.ownerObject = ownerObject;
    e.parent = {};
    e.taskStatus.reset();
    e.liveChildren = 0;
    e.awaited = false;
    countLive(e, +1);
    frame.promise().scheduler = this;
    frame.promise().entry = index;
    frame.promise().wait = {};
    order_.push_back(index);
    return handleOf(index);
}

// Called with +1 in allocate and -1 in markEnded, so kind and owners must not change in between or
// the counts drift. Tasks count for their owner component but not for an object.
void RoutineScheduler::countLive(const Entry& e, int delta) {
    auto add = [delta](std::vector<std::uint32_t>& counts, std::uint32_t index) {
        if (index >= counts.size()) counts.resize(index + 1, 0);
        counts[index] = static_cast<std::uint32_t>(static_cast<int>(counts[index]) + delta);
    };
    if (e.kind == Kind::Routine && e.ownerObject) add(liveOnObject_, e.ownerObject.index);
    if (e.owner.id) add(liveOfOwner_, e.owner.id.index);
}

// Counts go by index alone, so a non-zero one may belong to another holder of that index. It only
// saves a useless scan; the callers still compare full ids.
bool RoutineScheduler::mayOwn(const std::vector<std::uint32_t>& counts, std::uint32_t index) {
    return index < counts.size() && counts[index] != 0;
}

RoutineHandle RoutineScheduler::start(Routine body, ComponentRef owner, Kind kind, ObjectId ownerObject) {
    Routine::Frame frame = body.release();
    if (!frame) return {};
    RoutineHandle h = allocate(frame, owner, kind, ownerObject);
    // Set before the first resume, as the body may finish there and markEnded has to report it.
    if (kind == Kind::Task) entries_[h.index].taskStatus = std::make_shared<TaskHandle::Status>(TaskHandle::Status::Running);
    resume(h.index);
    return h;
}

TaskHandle RoutineScheduler::startTask(Routine body, ComponentRef owner) {
    Routine::Frame frame = body.release();
    if (!frame) return {};
    RoutineHandle h = allocate(frame, owner, Kind::Task, {});
    auto status = std::make_shared<TaskHandle::Status>(TaskHandle::Status::Running);
    entries_[h.index].taskStatus = status;
    resume(h.index);
    // The local `status` keeps the result readable after collect() has cleared the slot, and a
    // body that never waits yields a handle that is already completed.
    return TaskHandle(h, status);
}

bool RoutineScheduler::running(RoutineHandle h) const {
    if (h.engineSerial != engineSerial_ || h.index >= entries_.size()) return false;
    const Entry& e = entries_[h.index];
    // Suspended here means not ended: a routine in the middle of its own step still counts as
    // running, and `executing` tells the two apart.
    return e.generation == h.generation && e.state == State::Suspended;
}

bool RoutineScheduler::isStopped(std::uint32_t entry) const {
    return entry < entries_.size() && entries_[entry].state == State::Stopped;
}

std::size_t RoutineScheduler::runningCount() const {
    std::size_t n = 0;
    for (std::uint32_t i : order_) n += entries_[i].state == State::Suspended ? 1 : 0;
    return n;
}

void RoutineScheduler::recordWait(Routine::promise_type& p) {
    Routine::Wait& w = p.wait;
    // Tells resume() that a search for waiters is worthwhile when the target finishes.
    if (w.kind == Routine::WaitKind::Routine && w.target.index < entries_.size()) entries_[w.target.index].awaited = true;
    w.sinceFrame = frame_;
    w.sincePhysicsStep = physicsStep_;
    // Turns a duration into a clock value: 0.5 awaited at 12.0 becomes 12.5.
    if (w.kind == Routine::WaitKind::Seconds) w.until += scaledNow_;
    if (w.kind == Routine::WaitKind::RealSeconds) w.until += realNow_;
    // A routine woken by another's end may wait for EndOfFrame before the current pass reaches its
    // place in order_. Dating the wait to the next frame keeps that pass from resuming it a second
    // time.
    if (w.kind == Routine::WaitKind::EndOfFrame && phase_ == kPhaseEndOfFrame) w.sinceFrame = frame_ + 1;
}

// The result goes straight back to await_suspend: true leaves the parent suspended, false lets it
// carry on at once. The child inherits owner, object and kind, so whatever stops the parent by
// owner finds the child too.
bool RoutineScheduler::startChild(Routine::promise_type& parent, Routine::Frame child) {
    if (!child) return false;
    std::uint32_t parentIndex = parent.entry;
    Entry& pe = entries_[parentIndex];
    RoutineHandle parentHandle = handleOf(parentIndex);
    // Copied out because allocate may grow entries_, after which `pe` may no longer be valid.
    ComponentRef owner = pe.owner;
    ObjectId ownerObject = pe.ownerObject;
    Kind kind = pe.kind;
    RoutineHandle ch = allocate(child, owner, kind, ownerObject);
    entries_[ch.index].parent = parentHandle;
    entries_[ch.index].awaited = true;
    ++entries_[parentIndex].liveChildren;
    // The parent must not be woken by the child ending inside this call.
    entries_[parentIndex].frame.promise().wait = {};
    // The child runs to its first wait inside the parent's own step, so it may finish, or stop the
    // parent, before this returns.
    resume(ch.index);
    if (isStopped(parentIndex)) return true;  // stopped from inside the child: never resumes
    if (!running(ch)) return false;           // child done already: carry on at once
    Routine::Wait& w = entries_[parentIndex].frame.promise().wait;
    w.kind = Routine::WaitKind::Routine;
    w.target = ch;
    w.sinceFrame = frame_;
    return true;
}

// Runs one step. The entry must be suspended and not executing, which callers check, since
// resuming a running or finished coroutine is undefined behaviour.
void RoutineScheduler::resume(std::uint32_t index) {
    entries_[index].executing = true;
    entries_[index].frame.promise().wait = {};
    entries_[index].frame.resume();
    // Looked up again because the step may have started routines and grown entries_.
    Entry& e = entries_[index];
    e.executing = false;
    // A routine that stopped itself during the step stays Stopped, even if its body then ran to
    // the end.
    if (e.state == State::Suspended && e.frame.done()) markEnded(index, State::Finished);
    // Only a finish wakes waiters at once; those waiting on a stopped routine are let go by
    // ready() in the next frame pass.
    if (e.state != State::Finished || !e.awaited) return;
    // Wake the routines that wait on this one, in start order.
    RoutineHandle self = handleOf(index);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        std::uint32_t w = order_[i];
        Entry& we = entries_[w];
        if (we.state != State::Suspended || we.executing) continue;
        const Routine::Wait& wait = we.frame.promise().wait;
        if (wait.kind == Routine::WaitKind::Routine && wait.target == self) resume(w);
    }
}

// Acts only on the first call for an entry, so counts drop once and a later stop cannot turn
// Finished into Stopped. The frame is left for collect().
void RoutineScheduler::markEnded(std::uint32_t index, State state) {
    Entry& e = entries_[index];
    if (e.state != State::Suspended) return;
    e.state = state;
    countLive(e, -1);
    // The generation check keeps the child from touching a newer routine that has taken over its
    // parent's slot.
    if (e.parent.index < entries_.size() && entries_[e.parent.index].generation == e.parent.generation &&
        entries_[e.parent.index].liveChildren > 0)
        --entries_[e.parent.index].liveChildren;
    if (e.taskStatus && *e.taskStatus == TaskHandle::Status::Running) {
        *e.taskStatus = state == State::Finished ? TaskHandle::Status::Completed : TaskHandle::Status::Cancelled;
    }
    if (state != State::Stopped || entries_[index].liveChildren == 0) return;
    // Children awaited by value go with their parent.
    RoutineHandle self = handleOf(index);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        std::uint32_t c = order_[i];
        // Recursion carries the stop down the chain: if A awaits B and B awaits C, stopping A ends
        // all three.
        if (entries_[c].state == State::Suspended && entries_[c].parent == self) markEnded(c, State::Stopped);
    }
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (running(h)) markEnded(h.index, State::Stopped);
}

// Leaves tasks alone; dropOwner is the one that ends those as well.
void RoutineScheduler::stopAllOf(const ComponentRef& owner) {
    if (!owner.id || !mayOwn(liveOfOwner_, owner.id.index)) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Entry& e = entries_[order_[i]];
        if (e.kind == Kind::Routine && e.owner.id && e.owner == owner) markEnded(order_[i], State::Stopped);
    }
}

void RoutineScheduler::stopAllOnObject(ObjectId object) {
    if (!object || !mayOwn(liveOnObject_, object.index)) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Entry& e = entries_[order_[i]];
        if (e.kind == Kind::Routine && e.ownerObject && e.ownerObject == object) markEnded(order_[i], State::Stopped);
    }
}

void RoutineScheduler::dropOwner(const ComponentRef& owner) {
    if (!owner.id || !mayOwn(liveOfOwner_, owner.id.index)) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Entry& e = entries_[order_[i]];
        if (e.owner.id && e.owner == owner) markEnded(order_[i], State::Stopped);
    }
}

// Timed and conditional waits need a later frame than the one they began in. A wait on another
// routine has no such test, so it can end in the same frame.
bool RoutineScheduler::ready(const Entry& e) const {
    const Routine::Wait& w = e.frame.promise().wait;
    switch (w.kind) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::NextFrame: return frame_ > w.sinceFrame;
        case Routine::WaitKind::Seconds: return frame_ > w.sinceFrame && scaledNow_ + kClockTolerance >= w.until;
        case Routine::WaitKind::RealSeconds: return frame_ > w.sinceFrame && realNow_ + kClockTolerance >= w.until;
        // An empty condition counts as met, here and for While, so the routine is not stuck for
        // good.
        case Routine::WaitKind::Until: return frame_ > w.sinceFrame && (!w.condition || w.condition());
        case Routine::WaitKind::While: return frame_ > w.sinceFrame && (!w.condition || !w.condition());
        case Routine::WaitKind::Routine: return !running(w.target);
        case Routine::WaitKind::EndOfFrame:
        case Routine::WaitKind::PhysicsStep: return false;  // their own slots
    }
    return false;
}

template <class Pred> void RoutineScheduler::resumeWhere(Pred pred) {
    // Routines started during this pass already ran to their first wait and
    // sit past `count`; they are not resumed again in the same pass.
    const std::size_t count = order_.size();
    // Relies on order_ not shrinking during the pass, so collect() must not be called from a
    // routine's step. State is read afresh each turn, because one routine may stop a later one.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = order_[i];
        const Entry& e = entries_[index];
        if (e.state != State::Suspended || e.executing) continue;
        if (pred(e)) resume(index);
    }
}

void RoutineScheduler::resumeAfterPhysicsStep() {
    // Raised before the pass so that new waits belong to the next step. In step 7, waits stamped 7
    // or less resume, while one begun during the pass is stamped 8 and stays.
    const std::uint64_t step = physicsStep_++;
    phase_ = kPhasePhysics;
    resumeWhere([step](const Entry& e) {
        const Routine::Wait& w = e.frame.promise().wait;
        return w.kind == Routine::WaitKind::PhysicsStep && w.sincePhysicsStep <= step;
    });
    phase_ = kPhaseNone;
}

void RoutineScheduler::resumeFrame() {
    resumeWhere([this](const Entry& e) { return ready(e); });
}

void RoutineScheduler::resumeEndOfFrame() {
    phase_ = kPhaseEndOfFrame;
    resumeWhere([this](const Entry& e) {
        const Routine::Wait& w = e.frame.promise().wait;
        return w.kind == Routine::WaitKind::EndOfFrame && w.sinceFrame <= frame_;
    });
    phase_ = kPhaseNone;
}

// Compacts order_ in place, which keeps start order for the survivors. An entry stopped while
// executing is kept until a later call.
void RoutineScheduler::collect() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        std::uint32_t index = order_[i];
        Entry& e = entries_[index];
        if (e.state == State::Suspended || e.executing) {
            order_[kept++] = index;
            continue;
        }
        if (e.frame) e.frame.destroy();
        e.frame = {};
        e.state = State::Free;
        e.taskStatus.reset();
        e.owner = {};
        // Makes handles to the old routine stale before the slot is reused; 0 is skipped because
        // it marks an empty handle.
        ++e.generation;
        if (e.generation == 0) e.generation = 1;
        free_.push_back(index);
    }
    order_.resize(kept);
}

void RoutineScheduler::clear() {
    for (std::uint32_t index : order_) markEnded(index, State::Stopped);
    // collect() would otherwise keep these entries. Their frames are destroyed regardless, so
    // clear() must not be called from inside a routine's step.
    for (std::uint32_t index : order_) entries_[index].executing = false;
    collect();
}

}  // namespace engine
