#pragma once
// Scene objects: name, tag, layer, hierarchy, active flags, transform and
// components. Created, copied and destroyed only through the Engine, which
// owns every object; keep ObjectHandle / Handle<T> beyond one call, never a
// pointer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cached_cast.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object_id.h"
#include "engine/transform.h"

namespace engine {

class Engine;

class GameObject {
public:
    GameObject(Engine& engine, ObjectId id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectId id() const { return id_; }
    ObjectHandle handle() const { return ObjectHandle(this); }
    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Unknown names leave the layer unchanged and return false.
    bool setLayer(std::string_view layerName);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Enable/disable calls run synchronously inside (objects of a batch
    // that is still being built get theirs when the batch completes).
    void setActive(bool active);

    GameObject* parent() const;
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const;
    const std::vector<ObjectId>& childIds() const { return children_; }
    std::vector<GameObject*> children() const;
    // keepWorldPose: the world position, rotation and scale stay as they
    // are; otherwise the local values are kept. nullptr makes it a root.
    // Refused (nothing changes) under itself or a descendant, across live and
    // template trees, and under an object already destroyed.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    void detach(bool keepWorldPose = true) { setParent(nullptr, keepWorldPose); }
    // Goes up when the chain of ancestors of this object may have changed
    // for a reader that cached something found along it: a new parent of it
    // or of an ancestor, or whatever markAncestryChanged() is called for (the
    // physics does when a body comes or goes above it).
    std::uint64_t ancestryVersion() const { return ancestryVersion_; }
    void markAncestryChanged();
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    GameObject* root();
    bool isChildOf(const GameObject& ancestor) const;
    // A descendant by a "a/b/c" path of names; nullptr when absent.
    GameObject* find(std::string_view path) const;

    template <class T, class... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes an already built component (data loaders build them by type name).
    Component& attach(std::unique_ptr<Component> component);

    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (T* t = cachedCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (T* t = cachedCast<T>(c.get())) out.push_back(t);
        }
    }
    // Self first, then depth first in sibling order.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (ObjectId id : children_) {
            if (const GameObject* c = childById(id)) {
                if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
            }
        }
        return nullptr;
    }
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents<T>(out);
        for (ObjectId id : children_) {
            if (const GameObject* c = childById(id)) c->getComponentsInChildren<T>(out, includeInactive);
        }
    }
    // Self first, then the parent chain ("the collider or its parent").
    template <class T> T* getComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent()) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A template (prefab) is never live: no lifecycle calls, not found by
    // look-ups across scenes, only copied by instantiate.
    bool isTemplate() const { return isTemplate_; }
    bool isPersistent() const;
    int sceneBuildIndex() const { return sceneBuildIndex_; }
    bool isDestroyQueued() const { return destroyQueued_; }

private:
    friend class Engine;
    friend class Transform;
    const GameObject* childById(ObjectId id) const;
    void refreshActiveInHierarchy();

    Engine* engine_;  // owns us and outlives us
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool persistent_ = false;  // on the root only
    bool pendingBatch_ = false;  // built but its batch's lifecycle calls are still to come
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    int sceneBuildIndex_ = -1;
    ObjectId parent_;
    std::uint64_t ancestryVersion_ = 0;
    std::vector<ObjectId> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }
// Inline: the systems ask it of every listed component every frame.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

}  // namespace engine
