/*
 * Reuses game objects so that a request need not build a new one. The manager maps an object's
 * name to a pooler; a request takes the oldest stored copy or clones the template, and a return
 * hides the object and queues it again. The name is the link between a copy and its pooler, so a
 * renamed object goes back to a different one. The queue and the set of held ids change together,
 * which keeps an object from being queued twice.
 */
#include "game/services/object_pool_manager.h"

#include "engine/engine.h"
#include "game/services/object_pool.h"

ObjectPooler::ObjectPooler(const engine::GameObject& objectToPool, engine::GameObject* parent, int initialPoolSize)
    : objectToPoolInstance(objectToPool), parentTransformInstance(parent), initialPoolSize(initialPoolSize) {
    poolerHasBeenInitiated = true;
    for (int i = 0; i < initialPoolSize; ++i) {
        engine::GameObject* copy = CreatePooledObject();
        // The cap is still the default 100 here, so asking for 150 copies stops at 101; a template
        // that is gone ends the loop too.
        if (!copy) break;
        ReturnObject(*copy);
    }
}

engine::GameObject* ObjectPooler::CreatePooledObject() {
    const engine::GameObject* source = objectToPoolInstance.get();
    if (!source || poolCounter > _maxPoolSize) return nullptr;
    ++poolCounter;
    // The copy keeps the template's world pose under its new parent.
    engine::GameObject& copy = source->engine().instantiate(*source, source->transform().position(),
                                                             source->transform().rotation(),
                                                             parentTransformInstance.get());
    copy.setActive(false);
    // ReturnToPool finds the pooler by name, so the copy must carry the template's.
    copy.setName(source->name());
    return &copy;
}

engine::GameObject* ObjectPooler::GetObject() {
    if (!poolerHasBeenInitiated) return nullptr;
    while (!PooledObjects.empty()) {
        engine::ObjectHandle h = PooledObjects.front();
        PooledObjects.pop_front();
        // If the id stayed in the set, a later ReturnObject would hide the object but not queue
        // it.
        held_.erase(h.id());
        engine::GameObject* stored = h.get();
        if (outlivesFrame(stored)) return stored;
    }
    return CreatePooledObject();
}

void ObjectPooler::ReturnObject(engine::GameObject& obj) {
    obj.setActive(false);
    if (held_.insert(obj.id())) PooledObjects.push_back(obj.handle());
}

ObjectPoolManager* ObjectPoolManager::GetInstance() {
    if (ObjectPoolManager* live = Instance()) return live;
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    return &e->createObject("ObjectPoolManager").addComponent<ObjectPoolManager>();
}

ObjectPooler* ObjectPoolManager::pooler(const std::string& name) const {
    auto it = pooledObjects_.find(name);
    return it == pooledObjects_.end() ? nullptr : it->second.get();
}

ObjectPooler& ObjectPoolManager::poolerFor(const engine::GameObject& templateObject, int initialCopies) {
    // Templates of the same name share one pooler, and initialCopies counts only when that pooler
    // is first made.
    std::unique_ptr<ObjectPooler>& slot = pooledObjects_[templateObject.name()];
    if (!slot) slot = std::make_unique<ObjectPooler>(templateObject, &gameObject(), initialCopies);
    return *slot;
}

engine::GameObject* ObjectPoolManager::GetObject(const engine::GameObject& _gameObject) {
    return poolerFor(_gameObject, 3).GetObject();
}

void ObjectPoolManager::ReturnToPool(engine::GameObject* _gameObject) {
    if (!outlivesFrame(_gameObject)) return;
    // A pooler first made by a return copies nothing up front: its template
    // is the returned object itself, which may be in any state.
    poolerFor(*_gameObject, 0).ReturnObject(*_gameObject);
}

void ObjectPoolManager::ReturnAllPooledObjects() {
    for (engine::GameObject* child : gameObject().children()) ReturnToPool(child);
}

void ObjectPoolManager::SetMaxPoolSize(const engine::GameObject& _gameObject, int _counter) {
    // A cap of 1 on a new template still leaves its three first copies: poolCounter is 3, and only
    // a fourth is refused.
    poolerFor(_gameObject, 3)._maxPoolSize = _counter;
}

void ObjectPoolManager::SetMaxInitialSize(const engine::GameObject& _gameObject, int initialPoolSize) {
    // The new pooler starts with the default cap, so a SetMaxPoolSize call has to come after this
    // one to last.
    pooledObjects_[_gameObject.name()] = std::make_unique<ObjectPooler>(_gameObject, &gameObject(), initialPoolSize);
}
