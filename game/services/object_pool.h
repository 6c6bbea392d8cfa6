#pragma once
// The gameplay pool of a world scene: reusable copies of templates, keyed by
// the template's name. Copies are hidden while stored and shown by whoever
// takes them; the pool never destroys one.
//
// Guards the callers rely on:
//  - an object the pool already holds is not stored a second time (several
//    owners may return the same blast or bullet), so it is never handed out
//    twice;
//  - a timed return belongs to the returned object and is cancelled when that
//    object is deactivated (stored by an earlier return, hidden by its user):
//    a late timer must not store a copy that has meanwhile been taken again;
//  - entries destroyed while stored (with a parent) are skipped;
//  - `instance` is emptied when its pool is destroyed.
#include <functional>
#include <map>
#include <algorithm>
#include <vector>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/static_handle.h"
#include "game/services/handle_queue.h"

// Alive and not queued for destruction at the end of this frame, itself or
// with an ancestor: the only objects a pool stores or hands out.
bool outlivesFrame(const engine::GameObject* o);

// The objects a pool holds, by object slot: a generation per slot instead
// of a tree node per return (a fight takes and gives back hundreds a second).
class HeldObjects {
public:
    bool insert(engine::ObjectId id) {  // false when already held
        if (id.index >= generationAt_.size()) generationAt_.resize(std::max<std::size_t>(id.index + 1, generationAt_.size() * 2), 0);
        if (generationAt_[id.index] == id.generation) return false;
        generationAt_[id.index] = id.generation;
        return true;
    }
    void erase(engine::ObjectId id) {
        if (contains(id)) generationAt_[id.index] = 0;
    }
    bool contains(engine::ObjectId id) const {
        return id.generation != 0 && id.index < generationAt_.size() && generationAt_[id.index] == id.generation;
    }

private:
    std::vector<std::uint32_t> generationAt_;  // 0: nothing held in that slot
};

class ObjectPool : public engine::ComponentOf<ObjectPool> {
public:
    ObjectPool() = default;
    // A copy starts empty: stored copies belong to one pool only.
    ObjectPool(const ObjectPool& other) : engine::ComponentOf<ObjectPool>(other) {}

    // The most recently created pool that still lives.
    static inline engine::StaticHandle<ObjectPool> instance;

    void awake() override { instance = this; }
    void onDestroy() override;

    // A stored copy of the template (oldest first) or a new one named exactly
    // as the template; hidden either way: the caller places and shows it.
    engine::GameObject& GetObject(const engine::GameObject& obj);
    // `Reset` runs at once; with killTime 0 the object is stored now,
    // otherwise killTime seconds later unless it is deactivated first (an
    // object that is already hidden is stored now). A later timed return
    // replaces a pending one. A missing object: nothing at all.
    void ReturnToPool(engine::GameObject* obj, float killTime = 0.0f, std::function<void()> Reset = {});
    // Hides and queues the object under its current name; nothing for a
    // missing or dying object, and only the hiding for one already held.
    void HideAndStoreObject(engine::GameObject* obj);

    // Stored copies under a name (dead entries included until the next take).
    std::size_t storedCount(const std::string& name) const;
    bool holds(const engine::GameObject& obj) const { return held_.contains(obj.id()); }
    const std::map<std::string, HandleQueue>& objectsPool() const { return objectsPool_; }

private:
    std::map<std::string, HandleQueue> objectsPool_;
    HeldObjects held_;
};

// Added to an object on its first timed return: owns the timer, so the timer
// stops with the object's deactivation (engine rule for routines) and dies
// with it.
class PooledReturnTimer : public engine::ComponentOf<PooledReturnTimer> {
public:
    // Replaces a timer already running on this object.
    void schedule(engine::Handle<ObjectPool> pool, float seconds);
    bool isPending() const { return static_cast<bool>(timer_); }

private:
    engine::RoutineHandle timer_;
};
