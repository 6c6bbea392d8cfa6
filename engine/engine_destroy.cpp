// Destruction: deferred, immediate and delayed (contract: lifecycle.h).
#include <algorithm>

#include "engine/engine.h"

namespace engine {

void Engine::destroy(GameObject& object) {
    if (object.destroyed_ || object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object.id_);
}

void Engine::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) return destroy(object);
    ObjectHandle h(object);
    delayedCalls_.after(delaySeconds, [h] {
        if (GameObject* o = h.get()) o->engine().destroy(*o);
    });
}

void Engine::destroy(Component& c) {
    if (c.destroyed_ || c.destroyQueued_) return;
    c.destroyQueued_ = true;
    componentDestroyQueue_.push_back(c.id_);
}

void Engine::destroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    destroyNow({object.id_});
}

void Engine::destroyImmediate(Component& c) { destroyComponentNow(c); }

void Engine::destroyNow(const std::vector<ObjectId>& roots) {
    std::vector<ObjectId> all;
    for (ObjectId r : roots) {
        GameObject* o = object(r);
        if (o && !o->destroyed_) collectSubtree(*o, all);
    }
    // Mark first: nothing reached from the calls below may destroy them twice.
    std::vector<ObjectId> mine;
    for (ObjectId id : all) {
        GameObject* o = object(id);
        if (!o || o->destroyed_) continue;
        o->destroyed_ = true;
        mine.push_back(id);
    }
    // Disable calls of the whole set, then destroy calls.
    for (ObjectId id : mine) {
        GameObject* o = object(id);
        for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
            callDisable(*o->components_[i]);
            o = object(id);
        }
        routines_.stopAllOnObject(id);
    }
    for (ObjectId id : mine) {
        GameObject* o = object(id);
        for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            if (c.awoken_) c.onDestroy();
            o = object(id);
        }
    }
    for (ObjectId id : mine) {
        forEachSystem([id](FrameSystem& s) { s.onObjectDestroyed(id); });
    }
    for (ObjectId id : mine) {
        GameObject* o = object(id);
        for (auto& c : o->components_) {
            if (component(c->id_) != c.get()) continue;  // destroyed on its own before
            ComponentRef ref(c.get());
            routines_.dropOwner(ref);
            delayedCalls_.cancelAll(ref);
            ComponentSlot& s = components_[c->id_.index];
            s.alive = false;
            s.component = nullptr;
            if (++s.generation == 0) s.generation = 1;
            freeComponents_.push_back(c->id_.index);
        }
    }
    for (ObjectId id : mine) {
        GameObject* o = object(id);
        if (GameObject* p = o->parent(); p && !p->destroyed_) std::erase(p->children_, id);
        ObjectSlot& s = objects_[id.index];
        graveyard_.push_back(std::move(s.object));
        s.alive = false;
        if (++s.generation == 0) s.generation = 1;
        freeObjects_.push_back(id.index);
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_ || !component(c.id_)) return;
    ComponentId id = c.id_;
    callDisable(c);
    if (!component(id) || c.destroyed_) return;
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
    // The hook may have destroyed its own object (or an ancestor) at once;
    // that freed this slot with the rest of the object. Freeing it again
    // would hand one slot to two later components.
    if (component(id) != &c) return;
    ComponentRef ref(&c);
    routines_.dropOwner(ref);
    delayedCalls_.cancelAll(ref);
    ComponentSlot& s = components_[id.index];
    s.alive = false;
    s.component = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeComponents_.push_back(id.index);
    // Stays in its object's list (marked) until reclaim(): loops over the
    // list may be running.
    ownersWithDeadComponents_.push_back(c.owner_->id_);
}

void Engine::processDestroyQueue() {
    // Destroy calls may queue more; those go in the same pass.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<ComponentId> comps;
        std::swap(comps, componentDestroyQueue_);
        for (ComponentId id : comps) {
            if (Component* c = component(id)) destroyComponentNow(*c);
        }
        std::vector<ObjectId> objs;
        std::swap(objs, destroyQueue_);
        destroyNow(objs);
    }
}

void Engine::reclaim() {
    // Routine frames first: their locals may still refer to the components
    // about to be freed.
    routines_.collect();
    // A frame that freed nothing leaves the lists as they are (walking them
    // would cost in proportion to the whole scene, every frame).
    if (ownersWithDeadComponents_.empty() && graveyard_.empty()) return;
    for (ObjectId id : ownersWithDeadComponents_) {
        if (GameObject* o = object(id)) {
            for (auto& c : o->components_) {
                if (c->destroyed_) componentGraveyard_.push_back(std::move(c));
            }
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c; });
        }
    }
    ownersWithDeadComponents_.clear();
    componentGraveyard_.clear();
    graveyard_.clear();
    std::erase_if(creationOrder_, [this](ObjectId id) { return object(id) == nullptr; });
    for (auto* list : {&fixedUpdateList_, &updateList_, &lateUpdateList_})
        std::erase_if(*list, [this](ComponentId id) { return component(id) == nullptr; });
    std::erase_if(joining_, [this](ComponentId id) { return component(id) == nullptr; });
}

void Engine::unloadSceneObjects() {
    // A disable or destroy hook of the old scene may create objects (an
    // effect left behind, a pooled copy): they belong to the old scene too
    // and go in a further pass, so nothing of it reaches the new one. The
    // passes are bounded against hooks that create objects without end.
    constexpr int kMaxPasses = 8;
    std::vector<ObjectId> roots;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        roots.clear();
        for (ObjectId id : creationOrder_) {
            GameObject* o = object(id);
            if (o && !o->destroyed_ && !o->isTemplate_ && !o->parent() && !o->persistent_) roots.push_back(id);
        }
        if (roots.empty()) return;
        destroyNow(roots);
    }
}

}  // namespace engine
