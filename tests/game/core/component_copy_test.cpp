// Every placeable component type, engine and game alike: each declared field
// set to a value other than its default survives instantiate, and every
// reference into the template points into the copy. A new type is covered by
// being registered.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/static_reset.h"
#include "game/composition/component_types.h"
#include "game/core/authored/authored_types.h"

namespace {

using engine::FieldKind;
using engine::FieldType;
using engine::FieldValue;

// What a field is set to on the template: objects and components inside it.
struct Targets {
    // The object that ObjectRef fields are set to. It has to lie inside the template, because only
    // objects in that tree get an entry in CopyMap, which expectCopied needs.
    engine::GameObject* object = nullptr;
    // One component of every registered type, on its own child object.
    std::vector<engine::Component*> components;
};

// A value of `type` that differs from `initial`.
FieldValue otherValue(const FieldValue& initial, const FieldType& type, const engine::ComponentRegistry& registry,
                      const Targets& targets);

// Changes a single value and ignores type.list. It starts from a copy of `initial`, so whatever
// the switch leaves alone keeps its old content. Records recurse through otherValue, which in turn
// calls this for every scalar member and list element.
FieldValue otherElement(const FieldType& type, const engine::ComponentRegistry& registry, const Targets& targets,
                        const FieldValue& initial) {
    FieldValue v = initial;
    switch (type.kind) {
        case FieldKind::Bool: v.boolean = !initial.boolean; break;
        case FieldKind::Int: v.integer = initial.integer + 1; break;
        case FieldKind::Float: v.number = initial.number + 0.5f; break;
        case FieldKind::Enum: {
            // Takes the first registered value that differs from the current one. An enum with a
            // single value stays as it was, which the test then reports as a field it could not
            // change.
            for (std::int64_t n : registry.enumValues(type.target)) {
                if (n != initial.integer) {
                    v.integer = n;
                    break;
                }
            }
            break;
        }
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        // Four different offsets, so a zero default becomes (0.25, 0.5, 0.75, 1.0) with no two
        // components alike.
        case FieldKind::Vec4: v.vector = initial.vector + glm::vec4(0.25f, 0.5f, 0.75f, 1.0f); break;
        // Multiplying by a half-radian turn about Y, instead of adding to the components, keeps a
        // unit quaternion at unit length.
        case FieldKind::Quat: v.rotation = glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f)) * initial.rotation; break;
        case FieldKind::Colour:
            // A fixed colour keeps the channels between 0 and 1, where adding an offset might not.
            // The reversed one is used when the default already is the first.
            v.vector = initial.vector == glm::vec4(0.2f, 0.4f, 0.6f, 0.8f) ? glm::vec4(0.8f, 0.6f, 0.4f, 0.2f)
                                                                             : glm::vec4(0.2f, 0.4f, 0.6f, 0.8f);
            break;
        case FieldKind::ObjectRef: v.object = engine::ObjectHandle(targets.object); break;
        case FieldKind::ComponentRef:
            // The first component the field accepts wins. If none fits, the reference stays as it
            // was, and expectCopied skips it when it is null.
            for (engine::Component* c : targets.components) {
                if (type.accepts && type.accepts(*c)) {
                    v.component = engine::ComponentRef(c);
                    break;
                }
            }
            break;
        case FieldKind::Record:
            // Members are written by index, so `initial` must already hold one item per member.
            // Each new value is derived from the member's declared default, not from the item in
            // `initial`.
            for (std::size_t i = 0; i < type.members->size(); ++i) {
                const engine::RecordMember& m = (*type.members)[i];
                v.items[i] = otherValue(m.defaultValue, m.type, registry, targets);
            }
            break;
        default: v.text = initial.text + "probe"; break;  // names and ids
    }
    return v;
}

FieldValue otherValue(const FieldValue& initial, const FieldType& type, const engine::ComponentRegistry& registry,
                      const Targets& targets) {
    if (!type.list) return otherElement(type, registry, targets, initial);
    // Same type with the list flag off, so that otherElement and its record branch see a plain
    // element.
    FieldType element = type;
    element.list = false;
    FieldValue blank;
    if (element.kind == FieldKind::Record) {
        // A fresh record element has no items yet, and otherElement writes to them by index, so
        // they are filled with the member defaults first.
        for (const engine::RecordMember& m : *element.members) blank.items.push_back(m.defaultValue);
    }
    FieldValue v;
    // The default list's content is ignored. Two elements also catch a copy that handles only the
    // first.
    v.items = {otherElement(element, registry, targets, blank), otherElement(element, registry, targets, blank)};
    return v;
}

// Where a handle of the template leads in the copy.
struct CopyMap {
    // Both maps are keyed by the id in the template and hold the matching handle in the copy.
    std::map<engine::ObjectId, engine::ObjectHandle> objects;
    std::map<engine::ComponentId, engine::ComponentRef> components;
};

// Walks both trees side by side and pairs objects, components and children by position. It relies
// on instantiate keeping their order, and the copy must have at least as many components per
// object as the original. A child absent from the copy gets no entry, so a reference to it fails
// the lookup in expectCopied.
void mapTree(engine::GameObject& original, engine::GameObject& copy, CopyMap& map) {
    map.objects[original.id()] = engine::ObjectHandle(copy);
    for (std::size_t i = 0; i < original.components().size(); ++i) {
        map.components[original.components()[i]->id()] = engine::ComponentRef(copy.components()[i].get());
    }
    const auto a = original.children();
    const auto b = copy.children();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) mapTree(*a[i], *b[i], map);
}

// The copy holds the original's value, its references moved into the copy.
void expectCopied(const FieldValue& original, const FieldValue& copy, const FieldType& type, const CopyMap& map,
                  const engine::ComponentRegistry& registry, const std::string& where) {
    // Lists and records both keep their parts in `items`. A list of records passes here twice:
    // once for the list, then once per element with the list flag cleared.
    if (type.list || type.kind == FieldKind::Record) {
        // Guards the indexing below. A failed ASSERT leaves only this call, so the remaining
        // fields are still compared.
        ASSERT_EQ(copy.items.size(), original.items.size()) << where;
        FieldType element = type;
        element.list = false;
        for (std::size_t i = 0; i < original.items.size(); ++i) {
            const bool record = !type.list;
            const FieldType& itemType = record ? (*type.members)[i].type : element;
            // Builds a path such as Type.field/0/member, so a failure deep in nested data names
            // its exact place.
            const std::string at = where + "/" + (record ? (*type.members)[i].name : std::to_string(i));
            expectCopied(original.items[i], copy.items[i], itemType, map, registry, at);
        }
        return;
    }
    if (type.kind == FieldKind::ObjectRef) {
        // Without this, an unset reference on both sides could compare equal and prove nothing.
        ASSERT_TRUE(original.object.get()) << where << ": the test set no object";
        const auto to = map.objects.find(original.object.id());
        ASSERT_NE(to, map.objects.end()) << where;
        EXPECT_EQ(copy.object, to->second) << where << ": does not point into the copy";
        return;
    }
    if (type.kind == FieldKind::ComponentRef) {
        if (!original.component.get()) return;  // no registered type fits this interface
        const auto to = map.components.find(original.component.id);
        ASSERT_NE(to, map.components.end()) << where;
        EXPECT_EQ(copy.component, to->second) << where << ": does not point into the copy";
        return;
    }
    // The remaining kinds are compared by their printed form, so one check serves them all and a
    // failure shows readable values.
    EXPECT_EQ(engine::describeFieldValue(copy, type, registry), engine::describeFieldValue(original, type, registry))
        << where;
}

class ComponentCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so it is reset before the types are
        // registered and again in TearDown, to keep tests independent of each other.
        engine::resetStatics();
        registerGameComponentTypes();
    }
    void TearDown() override { engine::resetStatics(); }
};

TEST_F(ComponentCopy, EveryDeclaredFieldOfEveryTypeReachesTheCopyAndPointsIntoIt) {
    const engine::ComponentRegistry& registry = engine::componentRegistry();
    for (const std::string& name : registry.typeNames()) {
        SCOPED_TRACE(name);
        const engine::ComponentType& type = *registry.find(name);
        // A new engine per type. The pointers in `targets` refer to its objects and are valid for
        // this iteration only.
        engine::Engine eng;
        engine::GameObject& root = eng.createTemplate("Template");
        Targets targets;
        targets.object = &eng.createObject("Target", &root);
        // Every registered type gets an instance below the root, so a ComponentRef field can find
        // any type that fits it, and the target is copied along with the template.
        for (const std::string& other : registry.typeNames()) {
            engine::GameObject& holder = eng.createObject("Holds" + other, &root);
            targets.components.push_back(&holder.attach(registry.find(other)->create()));
        }
        // Attached to the root last, which is what lets the copy be found below with
        // components().back().
        engine::Component& original = root.attach(type.create());
        for (const engine::FieldDeclaration& field : type.fields()) {
            const FieldValue initial = field.read(original);
            field.assign(original, otherValue(initial, field.type, registry, targets));
        }
        // A second pass after all assignments, so it also notices a field whose value was
        // overwritten by a later one. References are left out, lists of them too since `kind` is
        // that of the element: a component reference may have no fitting target.
        for (const engine::FieldDeclaration& field : type.fields()) {
            const std::string set = engine::describeFieldValue(field.read(original), field.type, registry);
            const std::string initial = engine::describeFieldValue(*field.defaultValue, field.type, registry);
            const bool reference = field.type.kind == FieldKind::ObjectRef || field.type.kind == FieldKind::ComponentRef;
            if (!reference) {
                EXPECT_NE(set, initial) << field.name << ": the test could not change it";
            }
        }

        // Copies are built under an inactive parent: no hook runs, only the copy.
        engine::GameObject& shelf = eng.createObject("Shelf");
        shelf.setActive(false);
        engine::GameObject& copyRoot = eng.instantiate(root, &shelf);
        CopyMap map;
        // The map can only be built once the copy exists, and expectCopied needs it for every
        // reference. One that still leads into the template differs from the mapped handle and
        // fails.
        mapTree(root, copyRoot, map);
        const engine::Component& copy = *copyRoot.components().back();
        for (const engine::FieldDeclaration& field : type.fields()) {
            expectCopied(field.read(original), field.read(copy), field.type, map, registry, name + "." + field.name);
        }
    }
}

}  // namespace
