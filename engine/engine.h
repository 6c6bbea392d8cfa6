#pragma once
// The Engine owns everything of one run: the objects, the scenes, the clock,
// the routines, the delayed calls and the plug-in systems. Exactly one exists
// at a time; Engine::current() reaches it from game code. Tests construct
// one, step frames exactly and destroy it; a fresh one starts from nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/cached_cast.h"
#include "engine/delayed_calls.h"
#include "engine/frame_system.h"
#include "engine/game_object.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_links.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace engine {

class Engine {
public:
    // Throws std::logic_error when another Engine exists.
    explicit Engine(std::unique_ptr<FrameClock> clock = std::make_unique<FixedFrameClock>());
    // Runs the disable and destroy calls of every object still alive (so
    // hooks must not reach for test locals that are gone by then), then
    // detaches the systems and frees everything.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live Engine, or nullptr. get() requires one.
    static Engine* current();
    static Engine& get();
    // Distinguishes Engines over the life of the process (handles keep it).
    std::uint32_t serial() const { return serial_; }

    // --- objects -------------------------------------------------------
    // A new object in the active scene (or under parent). Outside a batch
    // its components get their creation calls as they are added.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A template (prefab): never live, only copied by instantiate. Its
    // children are created with createObject(name, templateRoot).
    GameObject& createTemplate(std::string name);
    // Deep copy of source's tree; handles into the tree are remapped to the
    // copies. Creation and enable calls run inside.
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // The copy of `component` in the new tree. It is valid memory until the
    // end of the frame even when a hook of the copy destroyed it at once.
    template <class T> T& instantiate(const T& component, GameObject* parent = nullptr) {
        ComponentCopy wanted{&component};
        instantiateTree(component.gameObject(), parent, nullptr, &wanted);
        return *dynamic_cast<T*>(wanted.copy);
    }
    template <class T> T& instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation,
                                      GameObject* parent = nullptr) {
        ComponentCopy wanted{&component};
        const Pose at{position, rotation};
        instantiateTree(component.gameObject(), parent, &at, &wanted);
        return *dynamic_cast<T*>(wanted.copy);
    }

    // Deferred to the end of the frame; the object stays readable until then.
    void destroy(GameObject& object);
    void destroy(GameObject& object, float delaySeconds);
    void destroy(Component& component);
    // At once: disable and destroy calls run now and handles read empty
    // afterwards; the memory is reclaimed at the end of the frame, so the
    // caller's own frame (a component destroying itself) stays valid.
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Component& component);
    // Survives scene changes with its children (applies to the root).
    void markPersistent(GameObject& object);

    GameObject* object(ObjectId id) const;
    Component* component(ComponentId id) const;
    // The first enabled T on an active object, templates excluded, in
    // creation order of the objects.
    template <class T> T* findFirstActive() const {
        for (ObjectId id : creationOrder_) {
            GameObject* o = object(id);
            if (!o || o->isTemplate() || !o->activeInHierarchy() || o->destroyed_) continue;
            for (const auto& c : o->components()) {
                if (!c->enabled() || c->destroyed_) continue;
                if (T* t = cachedCast<T>(c.get())) return t;
            }
        }
        return nullptr;
    }
    template <class T> void findAllActive(std::vector<T*>& out) const {
        for (ObjectId id : creationOrder_) {
            GameObject* o = object(id);
            if (!o || o->isTemplate() || !o->activeInHierarchy() || o->destroyed_) continue;
            o->getComponents<T>(out);
        }
    }
    // Root objects of the loaded scene and the persistent ones, in creation order.
    std::vector<GameObject*> rootObjects() const;
    std::size_t liveObjectCount() const;

    // Goes up whenever any object's layer changes: a reader that copied
    // layers (the physics) reads them again only then.
    std::uint64_t layerVersion() const { return layerVersion_; }

    // --- parts -----------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }
    // Interfaces components provide for others to find (scene_links.h).
    SceneLinks& links() { return links_; }
    const SceneLinks& links() const { return links_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    // A task with no owner (lives until it ends, is cancelled or the Engine goes).
    TaskHandle runTask(Routine body) { return routines_.startTask(std::move(body), {}); }
    void setClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }

    // Systems are called in registration order within each slot.
    template <class T> T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        ref.attached(*this);
        return ref;
    }
    template <class T> T* findSystem() const {
        for (const auto& s : systems_) {
            if (T* t = cachedCast<T>(s.get())) return t;
        }
        return nullptr;
    }

    // --- frames ----------------------------------------------------------
    // One frame; not re-entrant (a hook must not call it).
    void step();
    void runFrames(int frames);
    bool inFrame() const { return inFrame_; }

    // Batch building: objects created between begin and end get their
    // creation calls (all of them, in order) and then their enable calls at
    // endBatch. Scene builders run inside one; nested batches are allowed.
    void beginBatch();
    void endBatch();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    struct ComponentCopy {
        const Component* original = nullptr;
        Component* copy = nullptr;
    };
    GameObject& instantiateTree(const GameObject& source, GameObject* parent, const Pose* at, ComponentCopy* wanted);

    ObjectId allocateObject(std::string name);
    void registerComponent(GameObject& owner, Component& component);
    void onComponentAttached(GameObject& owner, Component& component);
    void activeChanged(GameObject& object, bool wasActiveInHierarchy);
    void componentEnabledChanged(Component& component, bool enabled);
    void runEnableSubtree(GameObject& root, std::vector<ObjectId>& order);
    void collectSubtree(const GameObject& root, std::vector<ObjectId>& out) const;
    void callAwake(Component& c);
    void callEnable(Component& c);
    void callDisable(Component& c);
    void queueStart(Component& c);
    void runStarts();
    void destroyNow(const std::vector<ObjectId>& roots);
    void destroyComponentNow(Component& c);
    void processDestroyQueue();
    void reclaim();
    void joinNewComponents();
    void unloadSceneObjects();
    template <class Hook> void forEachUpdatable(const std::vector<ComponentId>& list, Hook hook);
    template <class Hook> void forEachSystem(Hook hook);

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
        bool alive = false;
    };
    struct ComponentSlot {
        Component* component = nullptr;  // owned by its GameObject
        std::uint32_t generation = 1;
        bool alive = false;
    };
    struct StartEntry {
        ComponentId id;
        std::uint64_t batch;
        int order;
        std::uint64_t seq;
    };

    std::uint32_t serial_;
    std::uint64_t layerVersion_ = 0;
    std::unique_ptr<FrameClock> clock_;
    Time time_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    SceneManager scenes_;
    SceneLinks links_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;

    std::vector<ObjectSlot> objects_;
    std::vector<std::uint32_t> freeObjects_;
    std::vector<ObjectId> creationOrder_;
    std::vector<ComponentSlot> components_;
    std::vector<std::uint32_t> freeComponents_;

    // Joined components, in join order, one list per per-frame hook: only
    // those whose class overrides the hook (Component::frameHooks).
    std::vector<ComponentId> fixedUpdateList_;
    std::vector<ComponentId> updateList_;
    std::vector<ComponentId> lateUpdateList_;
    std::vector<ComponentId> joining_;      // added this frame, join at its end
    std::vector<StartEntry> startQueue_;
    std::vector<StartEntry> startScratch_;
    std::uint64_t startSeq_ = 0;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ComponentId> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;   // destroyed, freed at reclaim()
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<ObjectId> ownersWithDeadComponents_;
    std::vector<std::vector<ObjectId>> batchStack_;
    std::uint64_t nextBatch_ = 1;
    std::uint64_t currentBatch_ = 0;
    // Id lists lent to activeChanged, a pair per nesting level (an onEnable
    // may activate further objects), so pooled objects toggle without allocating.
    std::vector<std::vector<ObjectId>> scratchIdPool_;
    std::size_t scratchIdDepth_ = 0;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
};

template <class Hook> void Engine::forEachUpdatable(const std::vector<ComponentId>& list, Hook hook) {
    // Components that join during this pass wait for the end of the frame;
    // the list itself only grows there, so indices stay valid.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = component(list[i]);
        if (!c || c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        hook(*c);
    }
}

template <class Hook> void Engine::forEachSystem(Hook hook) {
    for (std::size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i]);
}

// Shortcuts for game code.
inline Time& time() { return Engine::get().time(); }

}  // namespace engine
