#pragma once
// Components: the game's behaviour, attached to GameObjects. Derive through
// ComponentOf<Self> (or ComponentOf<Self, SomeAbstractBase>) so instantiate
// can copy them; override only the hooks you need. The order and meaning of
// the hooks is the contract in engine/lifecycle.h.
#include <memory>
#include <string>
#include <string_view>
#include <functional>
#include <type_traits>

#include "engine/callback.h"
#include "engine/delayed_calls.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Collider;  // physics; delivered by the physics system's bridge
class GameObject;
class Transform;
class Engine;
class FieldList;
// The fields T declares (engine/authored_fields.h), or nullptr.
template <class T> const FieldList* declaredFields();
void copyDeclaredFields(const FieldList& fields, const Component& from, Component& to);

class Component {
public:
    Component() = default;
    // Copies the authored state only (enabled flag, start order); identity
    // and lifecycle progress belong to the original.
    Component(const Component& other) : enabled_(other.enabled_), startOrder_(other.startOrder_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Deep copy for instantiate (ComponentOf implements it): the copy
    // constructor, then every declared field (describeFields) copied through
    // its declaration. The copy constructor copies run-time fields too:
    // copying a live object copies its routine and delayed-call handles,
    // which still name the original's; templates never run any, so copies of
    // templates start clean.
    virtual std::unique_ptr<Component> clone() const = 0;
    // The class's declared fields (ComponentOf implements it), or nullptr.
    virtual const FieldList* fieldList() const { return nullptr; }
    // Offer the handles that are not declared fields (run-time ones) to the
    // visitor (handle.accept(v), or visitAll(v, a, b, list)) so copies of a
    // tree point into the copy; declared fields are visited from their list.
    virtual void visitHandles(HandleVisitor&) {}

    // Hooks. A call from other code into a component whose awake has not run
    // yet must be safe: constructors leave the component usable.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Contact changes, called by the physics system after its step (see
    // physics_system.h). There is no "stay" or collision-end call: the
    // physics reports changes only, so a settled world costs nothing per
    // contact; a component that needs "while inside" keeps its own set from
    // enter and exit.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collider&) {}

    // The per-frame hooks the class overrides (ComponentOf works them out):
    // the engine walks a component only in the passes it takes part in, so
    // the many that have none (renderers, colliders, holders of data) cost
    // nothing per frame.
    enum FrameHook : unsigned { kFixedUpdateHook = 1u, kUpdateHook = 2u, kLateUpdateHook = 4u };
    virtual unsigned frameHooks() const { return kFixedUpdateHook | kUpdateHook | kLateUpdateHook; }

    bool enabled() const { return enabled_; }
    // Runs onEnable/onDisable synchronously when the object is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;  // inline, in game_object.h

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    ComponentId id() const { return id_; }

    // First-frame order among the components that start in the same frame
    // and batch (a scene load, an instantiate): lower first, then authored.
    int startOrder() const { return startOrder_; }
    void setStartOrder(int order) { startOrder_ = order; }

    // Lifecycle progress, for assertions and tests.
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }
    // Its disable and destroy calls have run (handles to it read empty).
    bool isDestroyed() const { return destroyed_; }

    // Routines owned by this component (stopped when the object is
    // deactivated or destroyed, not when only this component is disabled).
    // Starting on an inactive object returns an empty handle and runs nothing.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    // A task owned by this component: survives deactivation, dropped with
    // the component.
    TaskHandle runTask(Routine body);

    // Delayed calls owned by this component. Not cancelled by
    // stopAllRoutines nor by deactivation; dropped when it is destroyed.
    DelayedCallHandle invoke(std::string_view name, float seconds, Callback<void()> fn,
                             TimeKind kind = TimeKind::Scaled);
    DelayedCallHandle invokeRepeating(std::string_view name, float seconds, float every,
                                      Callback<void()> fn, TimeKind kind = TimeKind::Scaled);
    DelayedCallHandle after(float seconds, Callback<void()> fn, TimeKind kind = TimeKind::Scaled);
    void cancelInvoke(std::string_view name);
    void cancelInvoke(DelayedCallHandle handle);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

    // Look-ups on the own object (shortcuts).
    template <class T> T* getComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;  // set on attach; the object owns us
    ComponentId id_;
    bool enabled_ = true;
    int startOrder_ = 0;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;  // disable/destroy calls have run
    std::uint64_t batch_ = 0;  // creation batch, orders first-frame calls
};

// CRTP helper: gives T a clone() made with its copy constructor and its
// declared fields, and the list of those fields.
template <class T, class Base = Component> class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        auto copy = std::make_unique<T>(static_cast<const T&>(*this));
        if (const FieldList* fields = declaredFields<T>()) copyDeclaredFields(*fields, *this, *copy);
        return copy;
    }
    const FieldList* fieldList() const override { return declaredFields<T>(); }
    // A hook is overridden when the class that declares the one T inherits
    // is not Component itself.
    unsigned frameHooks() const override {
        using Hook = void (Component::*)();
        return (std::is_same_v<decltype(&T::fixedUpdate), Hook> ? 0u : Component::kFixedUpdateHook) |
               (std::is_same_v<decltype(&T::update), Hook> ? 0u : Component::kUpdateHook) |
               (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0u : Component::kLateUpdateHook);
    }
};

}  // namespace engine

// declaredFields<T> is defined there; every user of ComponentOf needs it.
#include "engine/authored_fields.h"
