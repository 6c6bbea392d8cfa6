// Creation, enable/disable and first-frame calls (contract: lifecycle.h).
#include <algorithm>

#include "engine/engine.h"

namespace engine {

void Engine::beginBatch() { batchStack_.emplace_back(); }

void Engine::endBatch() {
    if (batchStack_.empty()) return;
    std::vector<ObjectId> batch = std::move(batchStack_.back());
    batchStack_.pop_back();
    if (!batchStack_.empty()) {
        // Nested: the outer batch takes these objects over.
        auto& outer = batchStack_.back();
        // Appending keeps creation order: an outer list of 1, 2 and an inner one of 3 give 1, 2,
        // 3. The objects stay marked pending, so no calls run until the outermost batch ends.
        outer.insert(outer.end(), batch.begin(), batch.end());
        return;
    }
    // One number for the whole batch lets runStarts order its components by startOrder_ among
    // themselves.
    const std::uint64_t batchId = nextBatch_++;
    // The pending marks are cleared on all objects before the first hook runs. Otherwise a hook
    // that activates or enables something later in the batch would be ignored by activeChanged and
    // componentEnabledChanged.
    for (ObjectId id : batch) {
        if (GameObject* o = object(id)) {
            o->pendingBatch_ = false;
            for (auto& c : o->components_) c->batch_ = batchId;
        }
    }
    // Every creation call of the batch first, then every enable call. Objects
    // and components are re-resolved each time: a call may destroy or
    // deactivate what comes later in the batch.
    for (ObjectId id : batch) {
        GameObject* o = object(id);
        // The size is read again on each turn because a hook may add components to this object.
        // Those have had their calls on being attached, and the flags in callAwake and callEnable
        // keep them from getting a second one.
        for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_ || o->destroyed_) break;
            Component& c = *o->components_[i];
            if (!c.destroyed_) callAwake(c);
            o = object(id);
        }
    }
    for (ObjectId id : batch) {
        GameObject* o = object(id);
        for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_ || o->destroyed_) break;
            Component& c = *o->components_[i];
            if (!c.destroyed_ && c.enabled_ && c.awoken_) callEnable(c);
            o = object(id);
        }
    }
}

void Engine::onComponentAttached(GameObject& owner, Component& c) {
    if (owner.destroyed_) {
        // Added by a hook while its object dies (or after, through a
        // reference held within the call): it never lives, gets no id and
        // goes with its object. A registered slot would outlive the memory.
        c.destroyed_ = true;
        return;
    }
    registerComponent(owner, c);
    if (owner.isTemplate_) return;
    // Inactive or disabled components join too; the update passes skip them until they are started
    // and active.
    joining_.push_back(c.id_);
    if (owner.pendingBatch_) return;  // the batch's pass will call it
    // A component added outside a batch gets a number of its own, so its startOrder_ does not move
    // it ahead of components added earlier.
    c.batch_ = nextBatch_++;
    if (!owner.activeInHierarchy_ || owner.destroyed_) return;
    ComponentId id = c.id_;
    callAwake(c);
    if (component(id) && !c.destroyed_ && c.enabled_ && owner.activeInHierarchy_) callEnable(c);
}

void Engine::callAwake(Component& c) {
    if (c.awoken_) return;
    // Set before the hook, so a hook that enables its own component cannot cause a second awake.
    c.awoken_ = true;
    c.awake();
}

void Engine::callEnable(Component& c) {
    if (c.enableCalled_ || c.destroyed_) return;
    c.enableCalled_ = true;
    // Queued before the hook runs, so what onEnable enables in turn gets a higher sequence number
    // and, with equal batch and order, starts after this one.
    queueStart(c);
    c.onEnable();
}

void Engine::callDisable(Component& c) {
    // Pairs each disable with an earlier enable, which is why destruction can call this on
    // components that were never enabled.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void Engine::queueStart(Component& c) {
    // Disabling and enabling again before the first start keeps the original queue entry rather
    // than adding another.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back({c.id_, c.batch_, 0, startSeq_++});
}

void Engine::runStarts() {
    if (startQueue_.empty()) return;
    startScratch_.clear();
    // Start hooks that enable more components fill the now empty queue, and those entries wait for
    // the next runStarts. Swapping also reuses both buffers.
    std::swap(startScratch_, startQueue_);
    for (auto& e : startScratch_) {
        // Read here rather than when queued, so a startOrder_ changed in between still counts.
        if (Component* c = component(e.id)) e.order = c->startOrder_;
    }
    // For example, (batch 5, order 10, seq 0), (5, -1, 1) and (6, -100, 2) start as second, first,
    // third: order counts only within a batch.
    std::stable_sort(startScratch_.begin(), startScratch_.end(), [](const StartEntry& a, const StartEntry& b) {
        if (a.batch != b.batch) return a.batch < b.batch;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (std::size_t i = 0; i < startScratch_.size(); ++i) {
        Component* c = component(startScratch_[i].id);
        if (!c) continue;
        // Cleared before the checks below, so a component skipped for being disabled can be queued
        // again.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_) continue;
        // Disabled meanwhile: its next onEnable queues it again.
        if (!c->enabled_ || !c->owner_->activeInHierarchy_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->start();
    }
    startScratch_.clear();
}

// Depth first with parents ahead of children: root 1 with children 2 and 3, and 4 under 2, gives
// 1, 2, 4, 3. activeChanged relies on this to refresh a parent's flag before those of its
// children.
void Engine::collectSubtree(const GameObject& root, std::vector<ObjectId>& out) const {
    out.push_back(root.id_);
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        if (GameObject* c = object(root.children_[i])) collectSubtree(*c, out);
    }
}

void Engine::activeChanged(GameObject& changed, bool wasActive) {
    changed.refreshActiveInHierarchy();
    // Nothing changes for an object whose hierarchy state stays the same, such as one switched on
    // under an inactive parent.
    if (changed.activeInHierarchy_ == wasActive) {
        return;
    }
    const bool nowActive = changed.activeInHierarchy_;
    // Borrow this level's pair of lists; they are moved out, so the pool may
    // grow under nested calls without invalidating them.
    const std::size_t level = scratchIdDepth_++;
    // Level 0 uses slots 0 and 1, level 1 uses slots 2 and 3, and so on.
    if (scratchIdPool_.size() < 2 * (level + 1)) scratchIdPool_.resize(2 * (level + 1));
    std::vector<ObjectId> subtree = std::move(scratchIdPool_[2 * level]);
    std::vector<ObjectId> flipped = std::move(scratchIdPool_[2 * level + 1]);
    subtree.clear();
    flipped.clear();
    struct GiveBack {
        Engine& e;
        std::size_t level;
        std::vector<ObjectId>& a;
        std::vector<ObjectId>& b;
        // Runs on every way out, including the template return below, so the lists keep their
        // capacity and the depth counter stays balanced.
        ~GiveBack() {
            e.scratchIdPool_[2 * level] = std::move(a);
            e.scratchIdPool_[2 * level + 1] = std::move(b);
            --e.scratchIdDepth_;
        }
    } giveBack{*this, level, subtree, flipped};
    // Recompute the subtree and note which objects actually changed.
    collectSubtree(changed, subtree);
    for (ObjectId id : subtree) {
        GameObject* o = object(id);
        bool before = o->activeInHierarchy_;
        o->refreshActiveInHierarchy();
        // The changed object was already refreshed at the top, so its flag shows no difference
        // here and it must be added by id.
        if (id == changed.id_ || before != o->activeInHierarchy_) flipped.push_back(id);
    }
    if (changed.isTemplate_) return;
    if (nowActive) {
        for (ObjectId id : flipped) {
            GameObject* o = object(id);
            for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
                // Objects of an open batch are left to endBatch, which makes their calls.
                if (o->pendingBatch_ || !o->activeInHierarchy_ || o->destroyed_) break;
                if (!o->components_[i]->destroyed_) callAwake(*o->components_[i]);
                o = object(id);
            }
        }
        for (ObjectId id : flipped) {
            GameObject* o = object(id);
            for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
                if (o->pendingBatch_ || !o->activeInHierarchy_ || o->destroyed_) break;
                Component& c = *o->components_[i];
                if (c.enabled_ && c.awoken_) callEnable(c);
                o = object(id);
            }
        }
    } else {
        for (ObjectId id : flipped) {
            GameObject* o = object(id);
            // An earlier disable hook may have switched this object on again; it then keeps its
            // enable state and its routines.
            if (!o || o->activeInHierarchy_) continue;
            for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
                callDisable(*o->components_[i]);
                o = object(id);
            }
            // After the disable hooks, so routines they start on this object are stopped as well.
            routines_.stopAllOnObject(id);
        }
    }
    for (ObjectId id : flipped) {
        GameObject* o = object(id);
        // Objects that a hook flipped back are not reported with a state they no longer have.
        if (o && o->activeInHierarchy_ == nowActive)
            forEachSystem([id, nowActive](FrameSystem& s) { s.onObjectActiveChanged(id, nowActive); });
    }
}

void Engine::componentEnabledChanged(Component& c, bool enabled) {
    GameObject& o = *c.owner_;
    if (o.isTemplate_ || o.pendingBatch_ || c.destroyed_) return;
    if (o.activeInHierarchy_) {
        ComponentId id = c.id_;
        if (enabled) {
            callAwake(c);
            if (component(id) && c.enabled_) callEnable(c);
        } else {
            callDisable(c);
        }
        // The hook may have destroyed the component, and systems must not be handed one whose id
        // is gone.
        if (!component(id)) return;
    }
    // Also reached when the object is inactive: no hooks run then, but systems still learn of the
    // new flag.
    forEachSystem([&c, enabled](FrameSystem& s) { s.onComponentEnabledChanged(c, enabled); });
}

}  // namespace engine
