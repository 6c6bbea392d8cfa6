/*
 * Owns the tables of game objects and components, and builds, looks up, copies and tears down
 * object trees. Objects and components are named by slot index plus generation, and a look-up
 * gives null once either no longer matches. New non-template objects join the innermost open
 * batch. Instantiating copies a tree inside such a batch, then redirects handles within the copy,
 * then applies active flags and pose, and only then closes the batch if it opened it. One Engine
 * exists at a time, reachable through current() and get().
 */
#include "engine/engine.h"

#include <cassert>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/free_slots.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
// Starts at 1, so a default delayed-call handle, whose serial is 0, matches no Engine.
std::uint32_t gNextSerial = 1;
}  // namespace

Engine::Engine(std::unique_ptr<FrameClock> clock)
    : serial_(gNextSerial++), clock_(std::move(clock)), routines_(serial_), delayedCalls_(serial_), scenes_(*this) {
    // Thrown before gCurrent is written: the destructor does not run for a failed constructor, so
    // the existing Engine stays current.
    if (gCurrent) throw std::logic_error("engine::Engine: only one Engine may exist at a time");
    gCurrent = this;
    if (!clock_) clock_ = std::make_unique<FixedFrameClock>();
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Roots are gathered first, because destroying objects can run hooks that change
    // creationOrder_ during a walk. Templates are included.
    std::vector<ObjectId> roots;
    for (ObjectId id : creationOrder_) {
        GameObject* o = object(id);
        if (o && !o->parent()) roots.push_back(id);
    }
    // Objects go while the systems are still attached and current() still answers, so their
    // destroy hooks can use both. Clearing gCurrent earlier would break hooks that call get().
    destroyNow(roots);
    for (auto& s : systems_) s->detached(*this);
    systems_.clear();
    routines_.clear();
    delayedCalls_.clear();
    reclaim();
    gCurrent = nullptr;
}

Engine* Engine::current() { return gCurrent; }

Engine& Engine::get() {
    assert(gCurrent && "no engine::Engine exists");
    return *gCurrent;
}

ObjectId Engine::allocateObject(std::string name) {
    const std::uint32_t index = takeFreeSlot(objects_, freeObjects_);
    ObjectSlot& s = objects_[index];
    ObjectId id{index, s.generation};
    s.object = std::make_unique<GameObject>(*this, id, std::move(name));
    s.alive = true;
    creationOrder_.push_back(id);
    return id;
}

GameObject* Engine::object(ObjectId id) const {
    if (id.index >= objects_.size()) return nullptr;
    // The generation tells a reused slot from the one the id was made for: an id with generation 3
    // finds nothing once the slot holds generation 4.
    const ObjectSlot& s = objects_[id.index];
    return s.alive && s.generation == id.generation ? s.object.get() : nullptr;
}

Component* Engine::component(ComponentId id) const {
    if (id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    return s.alive && s.generation == id.generation ? s.component : nullptr;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    ObjectId id = allocateObject(std::move(name));
    // The object lives on the heap, so this reference survives growth of objects_ when further
    // objects are created.
    GameObject& o = *object(id);
    if (parent) {
        o.isTemplate_ = parent->isTemplate_;
        o.parent_ = parent->id_;
        parent->children_.push_back(id);
        // The scene index is read from the root of the parent's tree, not from the active scene,
        // so a child belongs where its tree does.
        o.sceneBuildIndex_ = parent->root()->sceneBuildIndex_;
    } else {
        o.sceneBuildIndex_ = scenes_.activeSceneIndex();
    }
    o.refreshActiveInHierarchy();
    if (!o.isTemplate_ && !batchStack_.empty()) {
        o.pendingBatch_ = true;
        batchStack_.back().push_back(id);
    }
    // Under a parent that is being destroyed (a hook of the dying tree
    // creating a child): born destroyed, so it cannot outlive its parent.
    if (parent && parent->destroyed_) destroyNow({id});
    return o;
}

GameObject& Engine::createTemplate(std::string name) {
    ObjectId id = allocateObject(std::move(name));
    GameObject& o = *object(id);
    o.isTemplate_ = true;
    o.sceneBuildIndex_ = -2;
    return o;
}

void Engine::registerComponent(GameObject& owner, Component& c) {
    const std::uint32_t index = takeFreeSlot(components_, freeComponents_);
    ComponentSlot& s = components_[index];
    // The slot only points at the component; the GameObject owns it. The component must therefore
    // stay at this address while the slot is alive.
    s.component = &c;
    s.alive = true;
    c.id_ = ComponentId{index, s.generation};
    c.owner_ = &owner;
}

void Engine::markPersistent(GameObject& object) {
    // The flag is kept on the root, even when the call names a child. Templates are left unmarked.
    GameObject* r = object.root();
    if (r->isTemplate_) return;
    r->persistent_ = true;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    for (ObjectId id : creationOrder_) {
        GameObject* o = object(id);
        if (o && !o->destroyed_ && !o->isTemplate_ && !o->parent()) out.push_back(o);
    }
    return out;
}

std::size_t Engine::liveObjectCount() const {
    std::size_t n = 0;
    // Testing alive first keeps a slot without an object from being dereferenced.
    for (const auto& s : objects_) n += s.alive && !s.object->isTemplate_ ? 1 : 0;
    return n;
}

// --- instantiate -----------------------------------------------------------

namespace {
// Working state of one instantiate call: which objects may be copied, which copy stands for which
// original, and the component copies whose handles still need redirecting.
struct CopyMaps {
    std::set<ObjectId> source;  // the source tree as it was before copying began
    std::map<ObjectId, ObjectId> objects;
    std::map<ComponentId, ComponentId> components;
    std::vector<Component*> copies;
};

// Redirects handles that name something in the source tree to its copy. Handles to anything
// outside the tree are not in the maps and keep their target.
class RemapVisitor final : public HandleVisitor {
public:
    RemapVisitor(const CopyMaps& maps, std::uint32_t serial) : maps_(maps), serial_(serial) {}
    void visit(ObjectHandle& h) override {
        // Ids from another Engine could match a slot and generation here by chance, so they are
        // left alone.
        if (h.engineSerial() != serial_) return;
        auto it = maps_.objects.find(h.id());
        if (it != maps_.objects.end()) h.assign(it->second, serial_);
    }
    void visit(ComponentRef& r) override {
        if (r.engineSerial != serial_) return;
        auto it = maps_.components.find(r.id);
        if (it != maps_.components.end()) r.id = it->second;
    }

private:
    const CopyMaps& maps_;
    std::uint32_t serial_;
};
}  // namespace

static GameObject& copyTree(Engine& engine, const GameObject& src, GameObject* parent, CopyMaps& maps) {
    // The copy may be placed inside the source tree (under the source itself
    // or one of its children): only the objects that were there before the
    // copy began are copied, from a snapshot of each child list.
    const std::vector<ObjectId> children = src.childIds();
    GameObject& copy = engine.createObject(src.name(), parent);
    copy.setTag(src.tag());
    copy.setLayer(src.layer());
    copy.transform().setLocalPosition(src.transform().localPosition());
    copy.transform().setLocalRotation(src.transform().localRotation());
    copy.transform().setLocalScale(src.transform().localScale());
    maps.objects[src.id()] = copy.id();
    for (const auto& c : src.components()) {
        // instantiateTree counts components with this same test to pair originals with copies; the
        // two must stay in step.
        if (!c->id() || c->isDestroyed()) continue;
        Component& cc = copy.attach(c->clone());
        maps.components[c->id()] = cc.id();
        maps.copies.push_back(&cc);
    }
    for (ObjectId childId : children) {
        // Example: A has child B, and A is copied under B. B's list now also holds the new copy of
        // A, which is not in the source set; without this test the copying would never end.
        if (!maps.source.contains(childId)) continue;
        if (const GameObject* child = engine.object(childId)) copyTree(engine, *child, &copy, maps);
    }
    return copy;
}

GameObject& Engine::instantiate(const GameObject& source, GameObject* parent) {
    return instantiateTree(source, parent, nullptr, nullptr);
}

GameObject& Engine::instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    const Pose at{position, rotation};
    return instantiateTree(source, parent, &at, nullptr);
}

GameObject& Engine::instantiateTree(const GameObject& source, GameObject* parent, const Pose* at,
                                    ComponentCopy* wanted) {
    // Opened before the first copy is created, so the copies wait in the batch while the tree is
    // incomplete. Inside an already open batch they join that one, and whoever opened it closes
    // it.
    bool own = batchStack_.empty();
    if (own) beginBatch();
    CopyMaps maps;
    {
        std::vector<ObjectId> sourceIds;
        collectSubtree(source, sourceIds);
        maps.source.insert(sourceIds.begin(), sourceIds.end());
    }
    GameObject& root = copyTree(*this, source, parent, maps);
    if (wanted) {
        // Found now, before any hook of the copies runs and may reorder or
        // destroy components on either side.
        const auto& from = source.components();
        const auto& to = root.components();
        // Position among the components that were copied. If the source holds X, a destroyed one,
        // then Y, Y has index 1 in the copy, not 2.
        std::size_t copied = 0;
        for (const auto& c : from) {
            if (!c->id() || c->isDestroyed()) continue;
            if (c.get() == wanted->original && copied < to.size()) wanted->copy = to[copied].get();
            ++copied;
        }
    }
    // Runs after the whole tree is copied, since a handle may name an object or component that was
    // copied later than its holder.
    RemapVisitor remap(maps, serial_);
    for (Component* c : maps.copies) {
        if (const FieldList* fields = c->fieldList()) fields->visitHandles(*c, remap);
        c->visitHandles(remap);
    }
    // Active flags are applied last so that no copy sees a half-built tree.
    // A copy placed under a destroyed parent is born destroyed (no ids).
    std::vector<ObjectId> ids;
    collectSubtree(root, ids);
    // The map runs in id order, not tree order, so all flags are written first and activity is
    // worked out in a second pass that sees only final values.
    for (auto [src, dst] : maps.objects) {
        GameObject* d = object(dst);
        const GameObject* s = object(src);
        if (d && s) d->activeSelf_ = s->activeSelf_;
    }
    for (ObjectId id : ids)
        if (GameObject* o = object(id)) o->refreshActiveInHierarchy();
    // Comes after the copied local pose and replaces it for the root only; children keep their
    // local poses. Without a given pose the root keeps the source's local one under its new
    // parent.
    if (at) {
        root.transform().setPosition(at->position);
        root.transform().setRotation(at->rotation);
    }
    if (own) endBatch();
    return root;
}

}  // namespace engine
