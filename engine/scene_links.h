#pragma once
// The registry of the loaded scene's links: interfaces that components
// provide for others to find, so a lower part of the code can call a higher
// one without knowing its type. The Engine holds one (Engine::links()); it
// serves the loaded scene and the persistent objects.
//
//   class CameraLink { public: virtual ~CameraLink() = default; virtual void Shake() = 0; };
//   void Camera::awake()     { engine().links().add<CameraLink>(*this); }
//   void Camera::onDestroy() { engine().links().remove<CameraLink>(*this); }
//   if (CameraLink* camera = engine::findLink<CameraLink>()) camera->Shake();
//
// The provider must be a component (the entry keeps a generation-checked
// reference to it): a provider that is destroyed without removing itself is
// never returned, so a scene change cannot leave a dangling link behind.
// Several providers of one interface are answered in registration order.
// Look-ups are a vector index and a short walk: cheap enough for every frame.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/handle.h"

namespace engine {

namespace detail {
// A small number per interface type, handed out in first-use order. Type
// identities, not state: they stay valid across resetStatics().
std::size_t nextLinkTypeIndex();
template <class I> std::size_t linkTypeIndex() {
    static const std::size_t index = nextLinkTypeIndex();
    return index;
}
}  // namespace detail

class SceneLinks {
public:
    // Adding the same provider twice keeps one entry.
    template <class I> void add(I& link) {
        const ComponentRef owner = ownerOf(link);
        if (!owner.id) return;
        std::vector<Entry>& list = entries(detail::linkTypeIndex<I>());
        for (const Entry& e : list) {
            if (e.owner == owner) return;
        }
        list.push_back(Entry{owner, &link});
    }

    template <class I> void remove(I& link) {
        const std::size_t index = detail::linkTypeIndex<I>();
        if (index >= byType_.size()) return;
        const void* target = &link;
        std::erase_if(byType_[index], [target](const Entry& e) { return e.link == target || !e.owner.get(); });
    }

    // The first registered provider that is still alive, or nullptr.
    template <class I> I* find() const {
        const std::size_t index = detail::linkTypeIndex<I>();
        if (index >= byType_.size()) return nullptr;
        for (const Entry& e : byType_[index]) {
            if (e.owner.get()) return static_cast<I*>(e.link);
        }
        return nullptr;
    }

    // Every live provider, in registration order.
    template <class I, class Fn> void forEach(Fn&& fn) const {
        const std::size_t index = detail::linkTypeIndex<I>();
        if (index >= byType_.size()) return;
        for (const Entry& e : byType_[index]) {
            if (e.owner.get()) fn(*static_cast<I*>(e.link));
        }
    }

    void clear() { byType_.clear(); }

private:
    struct Entry {
        ComponentRef owner;
        void* link;  // only used after owner proved the provider alive
    };

    template <class I> static ComponentRef ownerOf(I& link) {
        if constexpr (std::is_base_of_v<Component, I>) {
            return ComponentRef(static_cast<const Component*>(&link));
        } else {
            return ComponentRef(dynamic_cast<const Component*>(&link));
        }
    }

    std::vector<Entry>& entries(std::size_t index) {
        if (index >= byType_.size()) byType_.resize(index + 1);
        return byType_[index];
    }

    std::vector<std::vector<Entry>> byType_;
};

namespace detail {
// The live Engine's registry, or nullptr.
SceneLinks* currentSceneLinks();
}  // namespace detail

// The live Engine's provider of I, or nullptr (no Engine, or none registered).
template <class I> I* findLink() {
    const SceneLinks* links = detail::currentSceneLinks();
    return links ? links->find<I>() : nullptr;
}

}  // namespace engine
