/*
 * Keeps the object tree and the state that depends on it. Links are ids resolved through the
 * engine at each use, so walks must cope with an id that gives no object. A child's parent_ and
 * its parent's children_ describe the same link and have to change together, which setParent does.
 * Changes to the active state are handed to the engine along with the old value.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/layers.h"

namespace engine {

GameObject::GameObject(Engine& engine, ObjectId id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    ++engine_->layerVersion_;
}

bool GameObject::setLayer(std::string_view layerName) {
    int l = Layers::nameToLayer(layerName);
    if (l < 0) return false;
    setLayer(l);
    return true;
}

// Recurses through the whole subtree, since a new link above this object alters the ancestor chain
// of every descendant as well.
void GameObject::markAncestryChanged() {
    ++ancestryVersion_;
    for (ObjectId id : children_)
        if (GameObject* c = engine_->object(id)) c->markAncestryChanged();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Only activeSelf_ changes here; the engine gets the earlier hierarchy state to compare with.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    engine_->activeChanged(*this, was);
}

GameObject* GameObject::parent() const { return parent_ ? engine_->object(parent_) : nullptr; }

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? engine_->object(children_[index]) : nullptr;
}

const GameObject* GameObject::childById(ObjectId id) const { return engine_->object(id); }

// Ids that no longer resolve are skipped, so the result can be shorter than childCount().
std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (ObjectId id : children_) {
        if (GameObject* c = engine_->object(id)) out.push_back(c);
    }
    return out;
}

// Starts at the parent, so an object is not its own child; setParent therefore tests for itself
// separately.
bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent(); p; p = p->parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (GameObject* p = o->parent()) o = p;
    return o;
}

// The flag counts only on the root, so a descendant's own value is ignored.
bool GameObject::isPersistent() const {
    const GameObject* o = this;
    while (const GameObject* p = o->parent()) o = p;
    return o->persistent_;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (destroyed_) return;
    if (newParent == this || (newParent && newParent->isChildOf(*this))) return;  // would make a cycle
    if (newParent && newParent->isTemplate_ != isTemplate_) return;  // live and template trees never mix
    if (newParent && newParent->destroyed_) return;  // it would be left behind, parentless, when it goes
    GameObject* old = parent();
    if (old == newParent) return;
    // The world pose must be read before parent_ changes; afterwards it would be composed through
    // the new parent.
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();
    if (old) std::erase(old->children_, id_);
    parent_ = newParent ? newParent->id_ : ObjectId{};
    markAncestryChanged();
    transform_.markWorldStale();  // the chain it composes through changed
    if (newParent) {
        newParent->children_.push_back(id_);
        sceneBuildIndex_ = newParent->root()->sceneBuildIndex_;
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's
        // scale is 0 no local value could restore it, so the world value is stored undivided.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_.setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // Comes last, once both sides of the link are in place, because the new parent may be inactive
    // where the old one was active, or the reverse.
    engine_->activeChanged(*this, activeInHierarchy_);
}

std::size_t GameObject::siblingIndex() const {
    const GameObject* p = parent();
    if (!p) return 0;
    auto it = std::find(p->children_.begin(), p->children_.end(), id_);
    return static_cast<std::size_t>(it - p->children_.begin());
}

void GameObject::setSiblingIndex(std::size_t index) {
    GameObject* p = parent();
    if (!p) return;
    std::erase(p->children_, id_);
    // The index counts the siblings without this object. In A, B, C, moving A to 1 gives B, A, C;
    // moving it to 9 is cut to 2 and gives B, C, A.
    index = std::min(index, p->children_.size());
    p->children_.insert(p->children_.begin() + static_cast<std::ptrdiff_t>(index), id_);
}

// An empty path returns this object. Each level takes the first child with the name and never goes
// back: if two children are called "a", "a/b" looks only under the first.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (ObjectId id : cur->children_) {
            const GameObject* c = engine_->object(id);
            if (c && c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set and the component listed before the engine is told, so both can be relied
    // on during that call. The reference stays valid as the list grows, because the component has
    // its own allocation.
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_->onComponentAttached(*this, c);
    return c;
}

// Reads the parent's stored flag rather than walking up, so within a subtree parents must be
// refreshed before their children.
void GameObject::refreshActiveInHierarchy() {
    const GameObject* p = parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->activeInHierarchy_);
}

}  // namespace engine
