#pragma once
// Generation-checked references. Every reference kept beyond one call (a
// component field naming another object, a singleton's instance, what a
// routine or event handler captures) is one of these: once the target is
// destroyed get() returns nullptr instead of a dangling pointer, and a handle
// taken under one Engine reads as empty under the next one.
#include <compare>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/object_id.h"

namespace engine {

class Component;
class GameObject;

// Identity of a live component: slot + generation, like ObjectId.
struct ComponentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = none
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr auto operator<=>(const ComponentId&) const = default;
};

namespace detail {
// Implemented by the Engine; both answer nullptr when no Engine exists, the
// serial belongs to an Engine that is gone, or the target was destroyed.
GameObject* resolveObject(ObjectId id, std::uint32_t engineSerial);
Component* resolveComponent(ComponentId id, std::uint32_t engineSerial);
}  // namespace detail

// Untyped component reference; the part a HandleVisitor rewrites.
struct ComponentRef {
    ComponentId id;
    std::uint32_t engineSerial = 0;

    ComponentRef() = default;
    explicit ComponentRef(const Component* component);
    Component* get() const { return id ? detail::resolveComponent(id, engineSerial) : nullptr; }
    bool operator==(const ComponentRef& o) const { return id == o.id && engineSerial == o.engineSerial; }
};

class ObjectHandle;
template <class T> class Handle;

// Rewrites handles when a template is instantiated: handles into the copied
// tree are pointed at the copies, handles to outside objects stay as they are.
class HandleVisitor {
public:
    virtual ~HandleVisitor() = default;
    virtual void visit(ObjectHandle& handle) = 0;
    virtual void visit(ComponentRef& ref) = 0;
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(std::nullptr_t) {}
    ObjectHandle(const GameObject* object);  // NOLINT: implicit, like assigning a reference
    ObjectHandle(const GameObject& object) : ObjectHandle(&object) {}

    GameObject* get() const { return id_ ? detail::resolveObject(id_, engineSerial_) : nullptr; }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    std::uint32_t engineSerial() const { return engineSerial_; }
    void reset() { *this = ObjectHandle{}; }
    void accept(HandleVisitor& v) { v.visit(*this); }

    bool operator==(const ObjectHandle& o) const { return id_ == o.id_ && engineSerial_ == o.engineSerial_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const GameObject* o) const { return get() == o; }
    auto operator<=>(const ObjectHandle& o) const {
        if (auto c = engineSerial_ <=> o.engineSerial_; c != 0) return c;
        return id_ <=> o.id_;
    }

    // Used by the Engine when it remaps handles during instantiate.
    void assign(ObjectId id, std::uint32_t serial) { id_ = id; engineSerial_ = serial; }

private:
    ObjectId id_;
    std::uint32_t engineSerial_ = 0;
};

// T is a component class or an interface that components implement (looked
// up with dynamic_cast, so interfaces need a virtual destructor).
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { set(target); }  // NOLINT: implicit, like assigning a reference
    Handle(T& target) { set(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Handle(const Handle<U>& other) { set(other.get()); }

    T* get() const { return ref_.get() ? typed_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ref_ = ComponentRef{}; typed_ = nullptr; }
    const ComponentRef& ref() const { return ref_; }

    void accept(HandleVisitor& v) {
        v.visit(ref_);
        Component* c = ref_.get();
        typed_ = c ? dynamic_cast<T*>(c) : nullptr;
        if (!typed_) ref_ = ComponentRef{};
    }

    bool operator==(const Handle& o) const { return ref_ == o.ref_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    void set(T* target) {
        typed_ = target;
        if constexpr (std::is_base_of_v<Component, T>) {
            ref_ = ComponentRef(static_cast<const Component*>(target));
        } else {
            ref_ = ComponentRef(target ? dynamic_cast<const Component*>(target) : nullptr);
        }
        if (!ref_.id) typed_ = nullptr;
    }

    ComponentRef ref_;
    T* typed_ = nullptr;  // only read after ref_ proved the target alive
};

// Visits a list of handles in one call: visitAll(v, target, owner, list...).
template <class... Hs> void visitAll(HandleVisitor& v, Hs&... handles) { (handles.accept(v), ...); }
template <class H, class A> void visitAll(HandleVisitor& v, std::vector<H, A>& list) {
    for (auto& h : list) h.accept(v);
}

}  // namespace engine
