#pragma once
// The enabled components of one kind, for the systems that visit them every
// frame (animators, renderers, particle effects) without scanning every
// object. Components add themselves in onEnable and remove themselves in
// onDisable; entries are ids, so a visit never touches a freed component.
//
// T keeps its place in a member `registrySlot_` (-1 = absent; reset in its
// copy constructor) and befriends ComponentRegistry<T>.
//
// Order: enable order, with a removal moving the last entry into the gap.
// That depends only on the sequence of enables and disables, never on
// addresses, so two runs visit in the same order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"

namespace engine {

template <class T> class ComponentRegistry {
public:
    void add(T& component) {
        if (component.registrySlot_ >= 0) return;
        component.registrySlot_ = static_cast<std::int32_t>(entries_.size());
        entries_.push_back(component.id());
    }
    void remove(const Engine& engine, T& component) {
        const std::int32_t slot = component.registrySlot_;
        component.registrySlot_ = -1;
        if (slot < 0 || static_cast<std::size_t>(slot) >= entries_.size()) return;
        const auto index = static_cast<std::size_t>(slot);
        if (index + 1 != entries_.size()) {
            entries_[index] = entries_.back();
            if (auto* moved = dynamic_cast<T*>(engine.component(entries_[index]))) moved->registrySlot_ = slot;
        }
        entries_.pop_back();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The first live, active and enabled entry that `pred` accepts. The
    // predicate must not enable or disable components of this kind.
    template <class Pred> T* findFirst(const Engine& engine, Pred&& pred) const {
        for (const ComponentId id : entries_) {
            Component* c = engine.component(id);
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (pred(static_cast<T&>(*c))) return static_cast<T*>(c);
        }
        return nullptr;
    }

    // Visits a snapshot, so the visitor may enable, disable or destroy any
    // component (its own included); components disabled or destroyed during
    // the visit are skipped, ones enabled during it wait for the next visit.
    // Not re-entrant for the same registry.
    template <class Fn> void forEach(const Engine& engine, Fn&& fn) {
        snapshot_.assign(entries_.begin(), entries_.end());
        for (std::size_t i = 0; i < snapshot_.size(); ++i) {
            Component* c = engine.component(snapshot_[i]);
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            fn(static_cast<T&>(*c));
        }
    }

private:
    std::vector<ComponentId> entries_;
    std::vector<ComponentId> snapshot_;
};

}  // namespace engine
