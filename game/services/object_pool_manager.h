#pragma once
// The pool that lives for the whole run: one ObjectPooler per template name,
// each filled with a few copies up front and capped. The audio service takes
// its effect players from it.
#include <map>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "game/services/handle_queue.h"
#include "game/services/object_pool.h"
#include "game/services/singleton_behaviour.h"

// One template's copies, children of the manager's object.
class ObjectPooler {
public:
    // Makes initialPoolSize hidden, queued copies at once.
    ObjectPooler(const engine::GameObject& objectToPool, engine::GameObject* parent, int initialPoolSize = 3);

    // None when not initiated, or when the queue is empty and the cap is
    // reached; otherwise the oldest stored copy or a new one, hidden.
    engine::GameObject* GetObject();
    // Queues and hides the object; one already held is only hidden again.
    void ReturnObject(engine::GameObject& obj);
    // The next copy, refused once poolCounter exceeds _maxPoolSize: at most
    // _maxPoolSize + 1 copies are ever made (101 with the default).
    engine::GameObject* CreatePooledObject();
    bool holds(const engine::GameObject& obj) const { return held_.contains(obj.id()); }

    engine::ObjectHandle objectToPoolInstance;
    engine::ObjectHandle parentTransformInstance;
    int initialPoolSize = 3;
    bool poolerHasBeenInitiated = false;
    int _maxPoolSize = 100;
    int poolCounter = 0;
    HandleQueue PooledObjects;
    int _currentPoolCounter = 0;  // authored; nothing reads it

private:
    HeldObjects held_;
};

class ObjectPoolManager : public Ostrel::DontDestroySingletonBehaviour<ObjectPoolManager> {
public:
    ObjectPoolManager() = default;
    // A copy owns no poolers: theirs are children of the original.
    ObjectPoolManager(const ObjectPoolManager& other) : DontDestroySingletonBehaviour<ObjectPoolManager>(other) {}

    // The live manager; one is found in the scene or made (on a new
    // persistent object "ObjectPoolManager") when none exists. None only
    // when there is no Engine.
    static ObjectPoolManager* GetInstance();

    // From the template's pooler, made with 3 copies on first use; none at the cap.
    engine::GameObject* GetObject(const engine::GameObject& _gameObject);
    template <class T> T* GetComponent(const engine::GameObject& _gameObject) {
        engine::GameObject* copy = GetObject(_gameObject);
        return copy ? copy->getComponent<T>() : nullptr;
    }
    // Into the pooler of the object's name (made empty if missing), hidden.
    void ReturnToPool(engine::GameObject* _gameObject);
    // Every child of the manager's object goes back to its pooler.
    void ReturnAllPooledObjects();
    void SetMaxPoolSize(const engine::GameObject& _gameObject, int _counter);
    // A fresh pooler for the template with that many copies, replacing one
    // registered under the same name.
    void SetMaxInitialSize(const engine::GameObject& _gameObject, int initialPoolSize);

    ObjectPooler* pooler(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<ObjectPooler>>& PooledObjects() const { return pooledObjects_; }

private:
    ObjectPooler& poolerFor(const engine::GameObject& templateObject, int initialCopies);

    std::map<std::string, std::unique_ptr<ObjectPooler>> pooledObjects_;
};
