/*
 * Turns parsed definitions into objects in two passes. The first walks the definitions, creating
 * objects and components, recording ids in a scope per file or template instance and queuing
 * component fields; the second resolves the references in the queued fields and assigns them. The
 * passes meet in scopes_, which keeps its entries because a queued field looks up its scope by
 * index. What cannot be built or resolved is noted in problems_ and skipped, and the rest still
 * gets built.
 */
#include "engine/authored_tree.h"

#include <algorithm>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/template_library.h"

namespace engine {

std::string AuthoredProblem::text() const {
    return spot.file + ": " + (spot.path.empty() ? std::string("/") : spot.path) + ": " + message;
}

namespace {
std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool isExactly(const Component& c, const ComponentType& type) { return std::type_index(typeid(c)) == type.cppType(); }
}  // namespace

void TreeBuilder::problem(const AuthoredSpot& spot, std::string message) {
    problems_.push_back(AuthoredProblem{spot, std::move(message)});
}

std::vector<GameObject*> TreeBuilder::buildScene(const std::vector<ObjectDef>& roots, GameObject* parent) {
    engine_.beginBatch();
    std::vector<GameObject*> out = buildFile(roots, parent, false, false);
    engine_.endBatch();
    return out;
}

GameObject* TreeBuilder::buildTemplate(const ObjectDef& root, bool asTemplate, GameObject* parent) {
    if (!asTemplate) engine_.beginBatch();
    // The braces copy root into a vector that lives until buildFile returns. That is long enough:
    // queued fields point into it, and buildFile uses them up before returning.
    std::vector<GameObject*> out = buildFile({root}, parent, true, asTemplate);
    if (!asTemplate) engine_.endBatch();
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> TreeBuilder::buildFile(const std::vector<ObjectDef>& roots, GameObject* parent,
                                                bool templateScope, bool asTemplate) {
    // Kept as an index, since nested template instances append to scopes_ and may move its
    // elements.
    const std::size_t scope = scopes_.size();
    scopes_.emplace_back();
    scopes_[scope].templateScope = templateScope;
    std::vector<GameObject*> out;
    for (const ObjectDef& def : roots) {
        if (GameObject* o = buildNode(def, parent, scope, asTemplate)) {
            out.push_back(o);
            scopes_[scope].roots.emplace_back(o);
        }
    }
    // buildInstance only queues, so this call also writes the fields of nested instances. It must
    // follow the loop, when the ids and roots are recorded.
    resolvePending();
    return out;
}

GameObject* TreeBuilder::buildNode(const ObjectDef& def, GameObject* parent, std::size_t scope, bool asTemplateRoot) {
    if (!def.templateId.empty()) return buildInstance(def, parent, scope, asTemplateRoot);
    GameObject& object = asTemplateRoot ? engine_.createTemplate(def.name) : engine_.createObject(def.name, parent);
    applyObjectValues(object, def);
    registerId(scope, def.localId, def.spot, &object, nullptr);
    for (const ComponentDef& c : def.components) addComponent(object, c, scope);
    for (const ObjectDef& child : def.children) buildNode(child, &object, scope, false);
    return &object;
}

GameObject* TreeBuilder::buildInstance(const ObjectDef& def, GameObject* parent, std::size_t scope,
                                       bool asTemplateRoot) {
    const ObjectDef* source = library_.definition(def.templateId);
    if (!source) {
        problem(def.spot, "unknown template " + inQuotes(def.templateId));
        return nullptr;
    }
    // The stack holds the templates being expanded right now. If A places B and B places A, it is
    // [A, B] when A comes up again, and the recursion stops here.
    if (std::find(templateStack_.begin(), templateStack_.end(), def.templateId) != templateStack_.end()) {
        problem(def.spot, "template " + inQuotes(def.templateId) + " contains itself");
        return nullptr;
    }
    // The template's own tree, in a scope of its own: its ids and paths are
    // its business, resolved when its part of the tree is complete.
    templateStack_.push_back(def.templateId);
    const std::size_t inner = scopes_.size();
    scopes_.emplace_back();
    scopes_[inner].templateScope = true;
    // The source may itself be an instance of another template; this call then comes back to
    // buildInstance and opens one more scope.
    GameObject* object = buildNode(*source, parent, inner, asTemplateRoot);
    // Popped before this node's own children are built: they belong to the placing file, so using
    // the same template among them is no cycle.
    templateStack_.pop_back();
    if (!object) return nullptr;
    scopes_[inner].roots.emplace_back(object);

    applyObjectValues(*object, def);
    registerId(scope, def.localId, def.spot, object, nullptr);
    // Overrides run before this node adds anything, so they see only what the template supplied,
    // not the components and children added next.
    for (const ObjectDef& change : def.overrides) applyOverride(*object, change, scope);
    for (const ComponentDef& c : def.components) addComponent(*object, c, scope);
    for (const ObjectDef& child : def.children) buildNode(child, object, scope, false);
    return object;
}

// Unset values and an empty name leave the object as it is, which lets instances and overrides lay
// a few changes over the template's values.
void TreeBuilder::applyObjectValues(GameObject& object, const ObjectDef& def) {
    if (!def.name.empty()) object.setName(def.name);
    if (def.tag) object.setTag(*def.tag);
    if (def.layer) object.setLayer(*def.layer);
    if (def.position) object.transform().setLocalPosition(*def.position);
    if (def.rotation) object.transform().setLocalRotation(*def.rotation);
    if (def.scale) object.transform().setLocalScale(*def.scale);
    if (def.active) object.setActive(*def.active);
}

void TreeBuilder::addComponent(GameObject& object, const ComponentDef& def, std::size_t scope) {
    std::unique_ptr<Component> made = def.type->create();
    // Set before attach: without an owner, setEnabled changes the flag without notifying the
    // engine.
    if (def.enabled) made->setEnabled(*def.enabled);
    if (def.startOrder) made->setStartOrder(*def.startOrder);
    Component& component = object.attach(std::move(made));
    registerId(scope, def.localId, def.spot, nullptr, &component);
    queueFields(component, def, scope);
}

void TreeBuilder::queueFields(Component& component, const ComponentDef& def, std::size_t scope) {
    // Stores a pointer to the field, so the definition must stay in place until resolvePending has
    // run.
    for (const ComponentDef::Field& field : def.fields) pending_.push_back(Pending{ComponentRef(&component), &field, scope});
}

void TreeBuilder::applyOverride(GameObject& instanceRoot, const ObjectDef& change, std::size_t scope) {
    GameObject* target = change.overridePath == "." ? &instanceRoot : instanceRoot.find(change.overridePath);
    if (!target) {
        problem(change.spot, "no object at " + inQuotes(change.overridePath) + " in this template instance");
        return;
    }
    applyObjectValues(*target, change);
    // Registered in the placing file's scope, so that file can refer to an object inside the
    // instance by #id.
    registerId(scope, change.localId, change.spot, target, nullptr);
    for (const ComponentDef& c : change.components) {
        Component* existing = nullptr;
        for (const auto& candidate : target->components()) {
            // The class must match exactly, so a component derived from the wanted type is passed
            // over; the first match is the one changed.
            if (isExactly(*candidate, *c.type)) {
                existing = candidate.get();
                break;
            }
        }
        if (!existing) {
            problem(c.spot, "no " + c.type->name() + " on " + inQuotes(change.overridePath) + " to override");
            continue;
        }
        if (c.enabled) existing->setEnabled(*c.enabled);
        if (c.startOrder) existing->setStartOrder(*c.startOrder);
        registerId(scope, c.localId, c.spot, nullptr, existing);
        // Queued after the template's own fields and therefore assigned later, so the override
        // wins: a template value of 3 is written first, then the override's 5.
        queueFields(*existing, c, scope);
    }
}

void TreeBuilder::registerId(std::size_t scope, const std::string& id, const AuthoredSpot& spot, GameObject* object,
                             Component* component) {
    if (id.empty()) return;
    Scope& s = scopes_[scope];
    // Objects and components share one set of ids per scope. The first holder keeps a repeated id;
    // the later one still exists but cannot be reached by it.
    if (s.objects.count(id) || s.components.count(id)) {
        problem(spot, "duplicate id " + inQuotes(id));
        return;
    }
    if (object) s.objects.emplace(id, ObjectHandle(object));
    if (component) s.components.emplace(id, ComponentRef(component));
}

void TreeBuilder::resolvePending() {
    // Fields are written in authored order; the ones queued by templates
    // placed inside this file were written when their own part was done.
    std::vector<Pending> work;
    work.swap(pending_);
    for (const Pending& p : work) {
        Component* target = p.target.get();
        if (!target) continue;
        // Resolved on a copy: a template's definition can be built many times, and each instance
        // needs its own targets.
        FieldValue value = p.field->value;
        // One failed reference keeps the whole field from being assigned, so the component keeps
        // the value it had.
        if (resolveValue(value, p.field->declaration->type, p)) p.field->declaration->assign(*target, value);
    }
}

bool TreeBuilder::resolveValue(FieldValue& value, const FieldType& type, const Pending& pending, const std::string& at) {
    if (type.list) {
        FieldType element = type;
        element.list = false;
        bool ok = true;
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            // The recursive call stands before "&& ok", so later items are still checked and
            // reported after a failure. Item 2 of a field at /a is reported at /a/2.
            ok = resolveValue(value.items[i], element, pending, at + "/" + std::to_string(i)) && ok;
        }
        return ok;
    }
    if (type.kind == FieldKind::Record && type.members) {
        bool ok = true;
        const auto& members = *type.members;
        for (std::size_t i = 0; i < members.size() && i < value.items.size(); ++i) {
            ok = resolveValue(value.items[i], members[i].type, pending, at + "/" + members[i].name) && ok;
        }
        return ok;
    }
    if (type.kind != FieldKind::ObjectRef && type.kind != FieldKind::ComponentRef) return true;
    if (value.text.empty()) return true;  // an empty reference is authored "none"
    const Scope& scope = scopes_[pending.scope];
    const AuthoredSpot spot{pending.field->spot.file, pending.field->spot.path + at};
    GameObject* object = nullptr;
    Component* component = nullptr;
    if (value.text.front() == '#') {
        const std::string_view id = std::string_view(value.text).substr(1);
        if (auto o = scope.objects.find(id); o != scope.objects.end()) object = o->second.get();
        if (auto c = scope.components.find(id); c != scope.components.end()) component = c->second.get();
        if (!object && !component) {
            problem(spot, "reference " + inQuotes(value.text) + " names nothing in this file");
            return false;
        }
        // A component's id also serves an object reference, which then means the object it sits
        // on.
        if (component) object = &component->gameObject();
    } else if (value.text == "." && scope.templateScope && !scope.roots.empty()) {
        object = scope.roots.front().get();
    } else if (scope.templateScope) {
        if (!scope.roots.empty() && scope.roots.front()) object = scope.roots.front()->find(value.text);
    } else {
        // For Level/Door/Handle, Level picks the top-level object and Door/Handle is looked up
        // below it. Among equal names the first is used, even if the rest of the path is not found
        // there.
        const std::string_view path = value.text;
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (const ObjectHandle& root : scope.roots) {
            GameObject* r = root.get();
            if (!r || r->name() != first) continue;
            object = slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
            break;
        }
    }
    if (!object) {
        problem(spot, "path " + inQuotes(value.text) + " leads to no object in this file");
        return false;
    }
    if (type.kind == FieldKind::ObjectRef) {
        value.object = ObjectHandle(object);
        return true;
    }
    // An id may name a component of an unfitting type; the search then falls back to the first
    // fitting component on the same object.
    if (component && !(type.accepts && type.accepts(*component))) component = nullptr;
    if (!component) {
        for (const auto& candidate : object->components()) {
            if (type.accepts && type.accepts(*candidate)) {
                component = candidate.get();
                break;
            }
        }
    }
    if (!component) {
        const ComponentType* wanted = componentRegistry().find(type.targetType);
        problem(spot, "reference " + inQuotes(value.text) + " has no " + (wanted ? wanted->name() : "fitting component") +
                          " for field " + inQuotes(pending.field->declaration->name));
        return false;
    }
    value.component = ComponentRef(component);
    return true;
}

}  // namespace engine
