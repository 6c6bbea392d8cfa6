#pragma once
// Static multicast events (the game's cross-component notices).
//
// Dispatch rules, relied on by the game:
//  - raise() calls the handlers as the list stood when that raise began:
//    a handler added during the raise is first called by the next raise, and
//    a handler removed during the raise is still called by this one (the
//    list is a snapshot, as with multicast delegates) unless its subscriber
//    component has been destroyed meanwhile;
//  - handlers may add and remove handlers (themselves too), deactivate
//    objects and raise this or other events re-entrantly;
//  - a handler bound to a component is never called once that component is
//    destroyed (the binding holds a generation-checked handle);
//  - clear() empties the list; every Event is cleared by resetStatics().
//
// Subscribing and unsubscribing take no heap memory once the game is warm
// (handlers are Callbacks, entries come from the block store): objects that
// subscribe in onEnable and unsubscribe in onDisable come and go by the
// hundred in a fight.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/block_store.h"
#include "engine/callback.h"
#include "engine/handle.h"
#include "engine/static_reset.h"

namespace engine {

using EventToken = std::uint64_t;

template <class... Args> class Event {
public:
    Event() { resetToken_ = registerStaticReset([this] { clear(); }); }
    ~Event() { unregisterStaticReset(resetToken_); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A free handler; remove it with the returned token.
    EventToken add(Callback<void(Args...)> fn) { return push(ComponentRef{}, {}, std::move(fn)); }

    // A member handler bound to a component: skipped once the component is
    // destroyed, removable with remove(component, method) as with `-=`.
    template <class C> EventToken add(C* subscriber, void (C::*method)(Args...)) {
        Handle<C> h(subscriber);
        return push(h.ref(), keyOf(method), [h, method](Args... args) {
            if (C* c = h.get()) (c->*method)(std::forward<Args>(args)...);
        });
    }
    // A lambda bound to a component's lifetime.
    template <class C> EventToken add(C* subscriber, Callback<void(Args...)> fn) {
        Handle<C> h(subscriber);
        return push(h.ref(), {}, std::move(fn));
    }

    // Removes the most recently added matching handler, as `-=` does.
    void remove(EventToken token) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i]->token == token && !entries_[i]->removed) return removeAt(i);
        }
    }
    template <class C> void remove(C* subscriber, void (C::*method)(Args...)) {
        Handle<C> h(subscriber);
        MethodKey key = keyOf(method);
        for (std::size_t i = entries_.size(); i-- > 0;) {
            const Entry& e = *entries_[i];
            if (!e.removed && e.hasKey && e.owner == h.ref() && e.key == key) return removeAt(i);
        }
    }
    // Removes every handler bound to this subscriber.
    void removeAll(const Component* subscriber) {
        ComponentRef ref(subscriber);
        for (auto& e : entries_) {
            if (!e->removed && e->owner.id && e->owner == ref) markRemoved(*e);
        }
        if (raiseDepth_ == 0) compact();
    }

    void raise(Args... args) {
        const std::uint64_t addedBefore = nextSerial_;
        const std::uint64_t removalEpoch = removalEpoch_;
        ++raiseDepth_;
        // Index loop: handlers may append to entries_ while we walk it; each
        // Entry lives in its own allocation, so the one running stays put.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = *entries_[i];
            if (e.serial >= addedBefore) break;  // added during this raise
            if (e.removed && e.removedEpoch <= removalEpoch) continue;
            if (e.owner.id && !e.owner.get()) continue;  // subscriber destroyed
            e.fn(args...);
        }
        if (--raiseDepth_ == 0) compact();
    }
    void operator()(Args... args) { raise(std::forward<Args>(args)...); }

    // Inside a raise the remaining handlers of that raise are skipped too.
    void clear() {
        if (raiseDepth_ > 0) {
            for (auto& e : entries_) {
                e->removed = true;
                e->removedEpoch = 0;  // counts as removed before any running raise began
            }
        } else {
            entries_.clear();
        }
    }
    std::size_t handlerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }
    bool empty() const { return handlerCount() == 0; }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        EventToken token = 0;
        std::uint64_t serial = 0;
        ComponentRef owner;
        bool hasKey = false;
        MethodKey key{};
        bool removed = false;
        std::uint64_t removedEpoch = 0;
        Callback<void(Args...)> fn;

        static void* operator new(std::size_t size) { return takeBlock(size); }
        static void operator delete(void* p, std::size_t size) noexcept { giveBackBlock(p, size); }
    };

    template <class M> static MethodKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large for the key");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    static MethodKey keyOf() { return {}; }

    EventToken push(ComponentRef owner, MethodKey key, Callback<void(Args...)> fn, bool hasKey = true) {
        auto e = std::make_unique<Entry>();
        e->token = nextToken_++;
        e->serial = nextSerial_++;
        e->owner = owner;
        e->hasKey = hasKey && key != MethodKey{};
        e->key = key;
        e->fn = std::move(fn);
        EventToken t = e->token;
        entries_.push_back(std::move(e));
        return t;
    }
    void markRemoved(Entry& e) {
        e.removed = true;
        e.removedEpoch = ++removalEpoch_;
    }
    // Outside a raise an entry goes at once: a list that is added to and
    // removed from but seldom raised (a sweep at the end of a zone) must not
    // pile up removed entries.
    void removeAt(std::size_t i) {
        if (raiseDepth_ > 0) return markRemoved(*entries_[i]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    EventToken nextToken_ = 1;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t removalEpoch_ = 0;
    int raiseDepth_ = 0;
    StaticResetToken resetToken_ = 0;
};

}  // namespace engine
