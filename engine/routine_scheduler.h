#pragma once
// Runs the routines and tasks of one Engine. Game code reaches it through
// Component::startRoutine / runTask; the Engine calls the resume slots.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object_id.h"
#include "engine/routine.h"

namespace engine {

class RoutineScheduler {
public:
    enum class Kind : std::uint8_t { Routine, Task };

    explicit RoutineScheduler(std::uint32_t engineSerial);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the body synchronously to its first wait. ownerObject groups the
    // routine for stopping on deactivation (routines only).
    RoutineHandle start(Routine body, ComponentRef owner, Kind kind, ObjectId ownerObject = {});
    TaskHandle startTask(Routine body, ComponentRef owner);
    void stop(RoutineHandle handle);
    void stopAllOf(const ComponentRef& owner);     // routines, not tasks
    void stopAllOnObject(ObjectId object);          // deactivation: routines, not tasks
    void dropOwner(const ComponentRef& owner);      // destruction: routines and tasks
    bool running(RoutineHandle handle) const;
    std::size_t runningCount() const;

    void setClocks(double scaledNow, double realNow, std::int64_t frame) {
        scaledNow_ = scaledNow; realNow_ = realNow; frame_ = frame;
    }
    void resumeAfterPhysicsStep();
    void resumeFrame();
    void resumeEndOfFrame();
    // Frees the frames of ended routines; never called under a running step.
    void collect();
    void clear();

    // The scheduler of the live Engine (handles resolve through it).
    static RoutineScheduler* current(std::uint32_t engineSerial);
    std::uint32_t engineSerial() const { return engineSerial_; }

    // Used by the awaiters in routine.h.
    void recordWait(Routine::promise_type& promise);
    bool startChild(Routine::promise_type& parent, Routine::Frame child);
    bool isStopped(std::uint32_t entry) const;

private:
    enum class State : std::uint8_t { Free, Suspended, Finished, Stopped };
    struct Entry {
        Routine::Frame frame;
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Routine;
        bool executing = false;
        ComponentRef owner;
        ObjectId ownerObject;
        RoutineHandle parent;  // set for children awaited by value
        std::shared_ptr<TaskHandle::Status> taskStatus;
        // Suspended children awaited by value, and whether any routine has
        // waited on this one: an entry with neither ends without a scan.
        std::uint32_t liveChildren = 0;
        bool awaited = false;
    };

    RoutineHandle allocate(Routine::Frame frame, ComponentRef owner, Kind kind, ObjectId ownerObject);
    RoutineHandle handleOf(std::uint32_t index) const {
        RoutineHandle h;
        h.index = index;
        h.generation = entries_[index].generation;
        h.engineSerial = engineSerial_;
        return h;
    }
    // Resumes one step; afterwards wakes the routines waiting on it if it ended.
    void resume(std::uint32_t index);
    void markEnded(std::uint32_t index, State state);
    bool ready(const Entry& e) const;
    template <class Pred> void resumeWhere(Pred pred);

    std::uint32_t engineSerial_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;  // live entries in start order
    // Suspended entries by the index of their owning object (routines only)
    // and of their owning component: deactivating or destroying something
    // that owns none (most objects) skips the walk over every routine.
    std::vector<std::uint32_t> liveOnObject_;
    std::vector<std::uint32_t> liveOfOwner_;
    void countLive(const Entry& e, int delta);
    static bool mayOwn(const std::vector<std::uint32_t>& counts, std::uint32_t index);
    double scaledNow_ = 0.0;
    double realNow_ = 0.0;
    std::int64_t frame_ = 0;
    std::uint64_t physicsStep_ = 0;
    int phase_ = 0;  // which resume slot is running (for waits begun inside it)
};

}  // namespace engine
