/*
 * Lends out hidden copies of templates and takes them back, at once or after a delay. The queue
 * for each name and the held set change together: a take removes from both, a store adds to both.
 * Timed returns wait in a PooledReturnTimer on the object and end in HideAndStoreObject.
 */
#include "game/services/object_pool.h"

#include "engine/engine.h"

bool outlivesFrame(const engine::GameObject* o) {
    if (!o) return false;
    for (const engine::GameObject* p = o; p; p = p->parent()) {
        if (p->isDestroyQueued()) return false;
    }
    return true;
}

void ObjectPool::onDestroy() {
    // A newer pool may already have taken over instance, so only the registered pool clears it.
    if (instance.get() == this) instance = nullptr;
}

engine::GameObject& ObjectPool::GetObject(const engine::GameObject& obj) {
    auto it = objectsPool_.find(obj.name());
    if (it != objectsPool_.end()) {
        HandleQueue& queue = it->second;
        while (!queue.empty()) {
            engine::ObjectHandle h = queue.front();
            queue.pop_front();
            // Cleared before the liveness test, so a dropped entry leaves no mark and a taken copy
            // can be stored again later.
            held_.erase(h.id());
            if (engine::GameObject* stored = h.get(); outlivesFrame(stored)) return *stored;
        }
    }
    engine::GameObject& copy = engine().instantiate(obj);
    copy.setActive(false);
    // The name is the queue key on return, so it must match the template's.
    copy.setName(obj.name());
    return copy;
}

void ObjectPool::ReturnToPool(engine::GameObject* obj, float killTime, std::function<void()> Reset) {
    if (!obj) return;
    if (Reset) Reset();
    if (killTime <= 0.0f || !obj->activeInHierarchy()) {
        // An object that is already hidden has nothing left to show: store it now.
        HideAndStoreObject(obj);
        return;
    }
    PooledReturnTimer* timer = obj->getComponent<PooledReturnTimer>();
    if (!timer) timer = &obj->addComponent<PooledReturnTimer>();
    timer->schedule(engine::Handle<ObjectPool>(this), killTime);
}

void ObjectPool::HideAndStoreObject(engine::GameObject* obj) {
    if (!outlivesFrame(obj)) return;
    obj->setActive(false);  // also stops a pending timed return of it
    if (!held_.insert(obj->id())) return;
    objectsPool_[obj->name()].push_back(obj->handle());
}

std::size_t ObjectPool::storedCount(const std::string& name) const {
    auto it = objectsPool_.find(name);
    return it == objectsPool_.end() ? 0 : it->second.size();
}

void PooledReturnTimer::schedule(engine::Handle<ObjectPool> pool, float seconds) {
    if (timer_) stopRoutine(timer_);
    // The values are passed as parameters because the coroutine keeps its own copies; captures
    // would die with the temporary lambda.
    timer_ = startRoutine([](engine::Handle<ObjectPool> pool, engine::ObjectHandle self, float seconds) -> engine::Routine {
        co_await engine::WaitSeconds{seconds};
        if (ObjectPool* p = pool.get()) p->HideAndStoreObject(self.get());
    }(pool, gameObject().handle(), seconds));
}
