#pragma once
// Authored fields: each component type declares, once and in the class, the
// fields scene and template files may set. That one list drives everything
// that must know the fields: the loader reads values by the declared type and
// writes them through the declaration (references are kept as text until the
// whole tree exists), instantiate copies them into the copy and points their
// handles into the copied tree, and the checker and `component-fields` list
// them with their defaults (read from a default-constructed instance).
//
//   static void describeFields(engine::ComponentFields<PathComponent>& f) {
//       f.field("closed", &PathComponent::closed_)
//        .property<float>("duration", [](const Self& c) { return c.anim.duration(); },
//                         [](Self& c, float v) { c.anim.setDuration(v); });
//   }
//   registry.add<PathComponent>("PathComponent");   // makes it placeable by name
//
// A field kept out of the list is run-time state: the copy constructor copies
// it (write one only when a member cannot be copied as it is, and say why) and
// visitHandles offers its handles. Records (plain structs with their own
// describeFields(RecordFields<R>&)) are written as JSON objects; data assets
// held by value (AssetKindName<R> and an `assetId`) are written by id.
//
// Registration is an explicit call, not a static initialiser: object files of
// a static library that nothing else references are dropped by the linker,
// and their registrations with them.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/layers.h"
#include "engine/random.h"

namespace engine {

enum class FieldKind : std::int32_t {
    Bool, Int, Float, String, Enum, Vec2, Vec3, Vec4, Quat, Colour,
    ObjectRef, ComponentRef, TemplateRef, AssetRef, SpriteRef, ClipRef, MaterialRef, Record
};
std::string_view fieldKindName(FieldKind kind);

// A template named by id; instantiate it with templates().instantiate(ref.id, ...).
struct TemplateRef {
    std::string id;
    bool operator==(const TemplateRef&) const = default;
};
// Sprites, sound clips and materials are named; the game's catalogues check the names.
struct SpriteName { std::string name; bool operator==(const SpriteName&) const = default; };
struct ClipName { std::string name; bool operator==(const ClipName&) const = default; };
struct MaterialName { std::string name; bool operator==(const MaterialName&) const = default; };

// Answers for the names that authored files use but the engine does not own:
// data assets (the game's database) and sprite, clip and material names.
class AuthoredNameResolver {
public:
    virtual ~AuthoredNameResolver() = default;
    // The asset record of this kind and id, or nullptr.
    virtual const void* findAsset(std::string_view kind, std::string_view id) const = 0;
    // Whether a sprite, clip or material of that name exists.
    virtual bool hasNamed(FieldKind kind, std::string_view name) const = 0;
};
// Installed by the game (nullptr removes it). Without one, asset references
// read as nothing and every name is accepted.
void setAuthoredNameResolver(std::shared_ptr<const AuthoredNameResolver> resolver);
const AuthoredNameResolver* authoredNameResolver();

// The kind under which assets of record type T are found; the game defines
// AssetKindName<EnemyData> and the like (`static constexpr std::string_view name`).
template <class T> struct AssetKindName;
// The enumeration name of E in the registry; defined by the game for its
// enumerations (`static constexpr std::string_view name`).
template <class E> struct EnumFieldName;

// A data asset named by id. Looked up on each get(), so a reloaded database
// never leaves a dangling pointer behind.
template <class T> struct AssetRef {
    std::string id;
    const T* get() const {
        const AuthoredNameResolver* r = authoredNameResolver();
        return r && !id.empty() ? static_cast<const T*>(r->findAsset(AssetKindName<T>::name, id)) : nullptr;
    }
    bool operator==(const AssetRef&) const = default;
};

// A value read from a file, on its way into a component. References keep
// their text (a "#localId" or a path) until the tree is built; the builder
// then fills `object` or `component`. A list holds its elements in `items`,
// a record its members in declaration order.
struct FieldValue {
    bool boolean = false;
    std::int64_t integer = 0;
    float number = 0.0f;
    std::string text;
    glm::vec4 vector{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ObjectHandle object;
    ComponentRef component;
    std::vector<FieldValue> items;
};

struct RecordMember;

struct FieldType {
    FieldKind kind = FieldKind::Int;
    bool list = false;
    // Enum: the enumeration's name; AssetRef: the asset kind; Record: the record's name.
    std::string target;
    // ComponentRef: the C++ type referred to (a component class or an interface).
    std::type_index targetType = typeid(void);
    // ComponentRef: whether a component fits the field.
    std::function<bool(const Component&)> accepts;
    // Record: its members.
    std::shared_ptr<const std::vector<RecordMember>> members;
    // AssetRef held by value: the value of the asset found (the file names it by id).
    std::function<FieldValue(const void* asset)> assetValue;
};

inline FieldType fieldType(FieldKind kind) {
    FieldType t;
    t.kind = kind;
    return t;
}

// One member of a record; `record` points at the record (type erased so that
// records of every type share the reader and the checker).
struct RecordMember {
    std::string name;
    FieldType type;
    FieldValue defaultValue;
    std::function<void(void* record, const FieldValue&)> assign;
    std::function<FieldValue(const void* record)> read;
    // Empty when the member holds no handle.
    std::function<void(void* record, HandleVisitor&)> visitHandles;
};

struct FieldDeclaration {
    std::string name;
    FieldType type;
    // What a component built by its type holds when the file leaves the
    // field out (read from a default-constructed instance).
    std::optional<FieldValue> defaultValue;
    std::function<void(Component&, const FieldValue&)> assign;
    // The value the component holds now (references in `object`/`component`).
    std::function<FieldValue(const Component&)> read;
    // Copies the field from one component of the type to another.
    std::function<void(const Component& from, Component& to)> copy;
    // Offers the field's handles; empty when it holds none.
    std::function<void(Component&, HandleVisitor&)> visitHandles;
};

// The declared fields of one component class, in declaration order.
class FieldList {
public:
    const std::vector<FieldDeclaration>& all() const { return fields_; }
    const FieldDeclaration* find(std::string_view name) const;
    // Replaces a field of the same name.
    void add(FieldDeclaration declaration);
    void copy(const Component& from, Component& to) const;
    void visitHandles(Component& component, HandleVisitor& visitor) const;

private:
    std::vector<FieldDeclaration> fields_;
};

template <class R> class RecordFields;
template <class T> class ComponentFields;

// Plain values: nothing to visit.
struct PlainFieldValue {
    static constexpr bool hasHandles = false;
    template <class X> static void visit(X&, HandleVisitor&) {}
};

// How values of one C++ type are read from and written to FieldValue.
template <class V, class = void> struct FieldTraits;

template <> struct FieldTraits<bool> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Bool); }
    static bool read(const FieldValue& v) { return v.boolean; }
    static FieldValue write(bool x) { FieldValue v; v.boolean = x; return v; }
};
template <> struct FieldTraits<std::int32_t> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Int); }
    static std::int32_t read(const FieldValue& v) { return static_cast<std::int32_t>(v.integer); }
    static FieldValue write(std::int32_t x) { FieldValue v; v.integer = x; return v; }
};
template <> struct FieldTraits<float> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Float); }
    static float read(const FieldValue& v) { return v.number; }
    static FieldValue write(float x) { FieldValue v; v.number = x; return v; }
};
template <> struct FieldTraits<std::string> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::String); }
    static std::string read(const FieldValue& v) { return v.text; }
    static FieldValue write(const std::string& x) { FieldValue v; v.text = x; return v; }
};
template <> struct FieldTraits<glm::vec2> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Vec2); }
    static glm::vec2 read(const FieldValue& v) { return glm::vec2(v.vector); }
    static FieldValue write(glm::vec2 x) { FieldValue v; v.vector = glm::vec4(x, 0.0f, 0.0f); return v; }
};
template <> struct FieldTraits<glm::vec3> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Vec3); }
    static glm::vec3 read(const FieldValue& v) { return glm::vec3(v.vector); }
    static FieldValue write(glm::vec3 x) { FieldValue v; v.vector = glm::vec4(x, 0.0f); return v; }
};
template <> struct FieldTraits<glm::vec4> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Vec4); }
    static glm::vec4 read(const FieldValue& v) { return v.vector; }
    static FieldValue write(glm::vec4 x) { FieldValue v; v.vector = x; return v; }
};
template <> struct FieldTraits<glm::quat> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::Quat); }
    static glm::quat read(const FieldValue& v) { return v.rotation; }
    static FieldValue write(glm::quat x) { FieldValue v; v.rotation = x; return v; }
};
template <> struct FieldTraits<ObjectHandle> {
    static constexpr bool hasHandles = true;
    static FieldType type() { return fieldType(FieldKind::ObjectRef); }
    static ObjectHandle read(const FieldValue& v) { return v.object; }
    // The text stays empty: defaults of references are "none" in a file.
    static FieldValue write(const ObjectHandle& x) { FieldValue v; v.object = x; return v; }
    static void visit(ObjectHandle& x, HandleVisitor& visitor) { x.accept(visitor); }
};
template <class T> struct FieldTraits<Handle<T>> {
    static constexpr bool hasHandles = true;
    static FieldType type() {
        FieldType t = fieldType(FieldKind::ComponentRef);
        t.targetType = typeid(T);
        // Any component fits a plain Component field (and the cast would be a
        // no-op that the compiler flags as a pointless null test).
        if constexpr (std::is_same_v<T, Component>) t.accepts = [](const Component&) { return true; };
        else t.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return t;
    }
    static Handle<T> read(const FieldValue& v) {
        Component* c = v.component.get();
        return Handle<T>(c ? dynamic_cast<T*>(c) : nullptr);
    }
    static FieldValue write(const Handle<T>& x) { FieldValue v; v.component = x.ref(); return v; }
    static void visit(Handle<T>& x, HandleVisitor& visitor) { x.accept(visitor); }
};
template <> struct FieldTraits<TemplateRef> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::TemplateRef); }
    static TemplateRef read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const TemplateRef& x) { FieldValue v; v.text = x.id; return v; }
};
template <> struct FieldTraits<SpriteName> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::SpriteRef); }
    static SpriteName read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const SpriteName& x) { FieldValue v; v.text = x.name; return v; }
};
template <> struct FieldTraits<ClipName> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::ClipRef); }
    static ClipName read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const ClipName& x) { FieldValue v; v.text = x.name; return v; }
};
template <> struct FieldTraits<MaterialName> : PlainFieldValue {
    static FieldType type() { return fieldType(FieldKind::MaterialRef); }
    static MaterialName read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const MaterialName& x) { FieldValue v; v.text = x.name; return v; }
};
template <class T> struct FieldTraits<AssetRef<T>> : PlainFieldValue {
    static FieldType type() {
        FieldType t = fieldType(FieldKind::AssetRef);
        t.target = std::string(AssetKindName<T>::name);
        return t;
    }
    static AssetRef<T> read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const AssetRef<T>& x) { FieldValue v; v.text = x.id; return v; }
};
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldValue {
    static FieldType type() {
        FieldType t = fieldType(FieldKind::Enum);
        t.target = std::string(EnumFieldName<E>::name);
        return t;
    }
    static E read(const FieldValue& v) { return static_cast<E>(v.integer); }
    static FieldValue write(E x) { FieldValue v; v.integer = static_cast<std::int64_t>(x); return v; }
};
// Read as a list of the "Layer" enumeration (registerLayerNames).
template <> struct FieldTraits<LayerSet> : PlainFieldValue {
    static FieldType type() {
        FieldType t = fieldType(FieldKind::Enum);
        t.target = "Layer";
        t.list = true;
        return t;
    }
    static LayerSet read(const FieldValue& v) {
        LayerSet m;
        for (const FieldValue& item : v.items) m.bits |= Layers::bit(static_cast<int>(item.integer));
        return m;
    }
    static FieldValue write(LayerSet m) {
        FieldValue v;
        for (int layer = 0; layer < Layers::kMaxLayers; ++layer) {
            if ((m.bits & Layers::bit(layer)) == 0) continue;
            FieldValue item;
            item.integer = layer;
            v.items.push_back(item);
        }
        return v;
    }
};
template <class V> struct FieldTraits<std::vector<V>> {
    static constexpr bool hasHandles = FieldTraits<V>::hasHandles;
    static FieldType type() {
        FieldType t = FieldTraits<V>::type();
        t.list = true;
        return t;
    }
    static std::vector<V> read(const FieldValue& v) {
        std::vector<V> out;
        out.reserve(v.items.size());
        for (const FieldValue& item : v.items) out.push_back(FieldTraits<V>::read(item));
        return out;
    }
    static FieldValue write(const std::vector<V>& x) {
        FieldValue v;
        for (const V& item : x) v.items.push_back(FieldTraits<V>::write(item));
        return v;
    }
    static void visit(std::vector<V>& x, HandleVisitor& visitor) {
        if constexpr (hasHandles) {
            for (V& item : x) FieldTraits<V>::visit(item, visitor);
        }
    }
};

// A record: a plain struct that declares its members with
// `static void describeFields(engine::RecordFields<R>&)` and is written as a
// JSON object (members left out keep the record's defaults).
template <class R> concept AuthoredRecord = requires(RecordFields<R>& f) { R::describeFields(f); };

// The members of R, built once from a default-constructed R.
template <AuthoredRecord R> const std::shared_ptr<const std::vector<RecordMember>>& recordMembers();

template <AuthoredRecord R> struct FieldTraits<R> {
    // Members may hold handles; visiting costs one pass over them.
    static constexpr bool hasHandles = true;
    static FieldType type() {
        FieldType t = fieldType(FieldKind::Record);
        t.target = std::string(R::recordName);
        t.members = recordMembers<R>();
        return t;
    }
    static R read(const FieldValue& v) {
        R out{};
        const auto& members = *recordMembers<R>();
        for (std::size_t i = 0; i < members.size() && i < v.items.size(); ++i) members[i].assign(&out, v.items[i]);
        return out;
    }
    static FieldValue write(const R& x) {
        FieldValue v;
        for (const RecordMember& m : *recordMembers<R>()) v.items.push_back(m.read(&x));
        return v;
    }
    static void visit(R& x, HandleVisitor& visitor) {
        for (const RecordMember& m : *recordMembers<R>()) {
            if (m.visitHandles) m.visitHandles(&x, visitor);
        }
    }
};

// A data asset held by value (a component keeps its own copy of the record):
// written by its `assetId`, copied from the database when the field is set.
// Without a database (the checker's dry build) only the id is kept.
template <class R> concept AssetRecord = !AuthoredRecord<R> && requires(const R& r) {
    { AssetKindName<R>::name } -> std::convertible_to<std::string_view>;
    { r.assetId } -> std::convertible_to<std::string>;
};

template <AssetRecord R> struct FieldTraits<R> : PlainFieldValue {
    static FieldType type() {
        FieldType t = fieldType(FieldKind::AssetRef);
        t.target = std::string(AssetKindName<R>::name);
        return t;
    }
    static R read(const FieldValue& v) {
        const AuthoredNameResolver* names = authoredNameResolver();
        const void* found = names && !v.text.empty() ? names->findAsset(AssetKindName<R>::name, v.text) : nullptr;
        if (found) return *static_cast<const R*>(found);
        R out{};
        out.assetId = v.text;
        return out;
    }
    static FieldValue write(const R& x) { FieldValue v; v.text = x.assetId; return v; }
};

// The declaration of R's members (see the top of this file).
template <class R> class RecordFields {
public:
    RecordFields(std::vector<RecordMember>& members, const R& prototype) : members_(members), prototype_(prototype) {}

    template <class V, class C> RecordFields& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        RecordMember m;
        m.name = std::move(name);
        m.type = FieldTraits<V>::type();
        m.defaultValue = FieldTraits<V>::write(prototype_.*member);
        m.assign = [member](void* r, const FieldValue& v) { static_cast<R*>(r)->*member = FieldTraits<V>::read(v); };
        m.read = [member](const void* r) { return FieldTraits<V>::write(static_cast<const R*>(r)->*member); };
        if constexpr (FieldTraits<V>::hasHandles) {
            m.visitHandles = [member](void* r, HandleVisitor& h) { FieldTraits<V>::visit(static_cast<R*>(r)->*member, h); };
        }
        members_.push_back(std::move(m));
        return *this;
    }

private:
    std::vector<RecordMember>& members_;
    const R& prototype_;
};

template <AuthoredRecord R> const std::shared_ptr<const std::vector<RecordMember>>& recordMembers() {
    static const std::shared_ptr<const std::vector<RecordMember>> members = [] {
        auto out = std::make_shared<std::vector<RecordMember>>();
        const R prototype{};
        RecordFields<R> fields(*out, prototype);
        R::describeFields(fields);
        return std::shared_ptr<const std::vector<RecordMember>>(std::move(out));
    }();
    return members;
}

// The declaration of T's authored fields (see the top of this file).
template <class T> class ComponentFields {
public:
    ComponentFields(FieldList& list, const T& prototype) : list_(list), prototype_(prototype) {}

    // A data member of T (or of a base of T).
    template <class V, class C> ComponentFields& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        std::function<void(T&, HandleVisitor&)> visit;
        if constexpr (FieldTraits<V>::hasHandles) {
            visit = [member](T& c, HandleVisitor& v) { FieldTraits<V>::visit(c.*member, v); };
        }
        return add<V>(
            std::move(name), FieldTraits<V>::type().kind, [member](const T& c) -> const V& { return c.*member; },
            [member](T& c, V value) { c.*member = std::move(value); },
            [member](const T& from, T& to) { to.*member = from.*member; }, std::move(visit));
    }
    // A member of a struct member of T: field("radius", &Mover::shape, &Shape::radius).
    template <class V, class S, class C> ComponentFields& field(std::string name, S C::*outer, V S::*inner) {
        static_assert(std::is_base_of_v<C, T>);
        std::function<void(T&, HandleVisitor&)> visit;
        if constexpr (FieldTraits<V>::hasHandles) {
            visit = [outer, inner](T& c, HandleVisitor& v) { FieldTraits<V>::visit(c.*outer.*inner, v); };
        }
        return add<V>(
            std::move(name), FieldTraits<V>::type().kind, [outer, inner](const T& c) -> const V& { return c.*outer.*inner; },
            [outer, inner](T& c, V value) { c.*outer.*inner = std::move(value); },
            [outer, inner](const T& from, T& to) { to.*outer.*inner = from.*outer.*inner; }, std::move(visit));
    }
    // A value read and written through code (a setter, a nested member).
    template <class V> ComponentFields& property(std::string name, std::function<V(const T&)> get,
                                                 std::function<void(T&, V)> set) {
        return addProperty<V>(std::move(name), FieldTraits<V>::type().kind, std::move(get), std::move(set));
    }
    // A glm::vec4 written as a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]).
    template <class C> ComponentFields& colour(std::string name, glm::vec4 C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return add<glm::vec4>(
            std::move(name), FieldKind::Colour, [member](const T& c) -> const glm::vec4& { return c.*member; },
            [member](T& c, glm::vec4 value) { c.*member = value; },
            [member](const T& from, T& to) { to.*member = from.*member; }, {});
    }
    ComponentFields& colour(std::string name, std::function<glm::vec4(const T&)> get,
                            std::function<void(T&, glm::vec4)> set) {
        return addProperty<glm::vec4>(std::move(name), FieldKind::Colour, std::move(get), std::move(set));
    }

private:
    template <class V> ComponentFields& addProperty(std::string name, FieldKind kind, std::function<V(const T&)> get,
                                                    std::function<void(T&, V)> set) {
        std::function<void(T&, HandleVisitor&)> visit;
        if constexpr (FieldTraits<V>::hasHandles) {
            visit = [get, set](T& c, HandleVisitor& v) {
                V value = get(c);
                FieldTraits<V>::visit(value, v);
                set(c, std::move(value));
            };
        }
        auto copy = [get, set](const T& from, T& to) { set(to, get(from)); };
        return add<V>(std::move(name), kind, get, set, copy, std::move(visit));
    }

    template <class V, class Get, class Set, class Copy>
    ComponentFields& add(std::string name, FieldKind kind, Get get, Set set, Copy copy,
                         std::function<void(T&, HandleVisitor&)> visit) {
        FieldDeclaration declaration;
        declaration.name = std::move(name);
        declaration.type = FieldTraits<V>::type();
        declaration.type.kind = kind;
        declaration.defaultValue = FieldTraits<V>::write(get(prototype_));
        declaration.assign = [set](Component& c, const FieldValue& v) { set(static_cast<T&>(c), FieldTraits<V>::read(v)); };
        declaration.read = [get](const Component& c) { return FieldTraits<V>::write(get(static_cast<const T&>(c))); };
        declaration.copy = [copy](const Component& from, Component& to) {
            copy(static_cast<const T&>(from), static_cast<T&>(to));
        };
        if (visit) {
            declaration.visitHandles = [visit = std::move(visit)](Component& c, HandleVisitor& v) {
                visit(static_cast<T&>(c), v);
            };
        }
        list_.add(std::move(declaration));
        return *this;
    }

    FieldList& list_;
    const T& prototype_;
};

template <class T> concept DeclaresFields = requires(ComponentFields<T>& f) { T::describeFields(f); };

// T's declared fields, built once from T::describeFields and a
// default-constructed T; nullptr when T declares none.
template <class T> const FieldList* declaredFields() {
    if constexpr (DeclaresFields<T>) {
        static const FieldList list = [] {
            FieldList out;
            const ObjectSeedPause quiet;
            T prototype;
            ComponentFields<T> fields(out, prototype);
            T::describeFields(fields);
            return out;
        }();
        return &list;
    } else {
        return nullptr;
    }
}

class ComponentType {
public:
    ComponentType(std::string name, std::type_index cppType, std::function<std::unique_ptr<Component>()> factory,
                  const FieldList* fields);

    const std::string& name() const { return name_; }
    std::type_index cppType() const { return cppType_; }
    std::unique_ptr<Component> create() const { return factory_(); }
    // A default-constructed instance, for checks that ask what the type is.
    const Component& prototype() const { return *prototype_; }
    const std::vector<FieldDeclaration>& fields() const;
    const FieldDeclaration* field(std::string_view name) const;

private:
    std::string name_;
    std::type_index cppType_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::unique_ptr<Component> prototype_;
    const FieldList* fields_;
};

// Component types and enumerations that files may name. Filled by explicit
// registration calls (engine types: registerEngineComponentTypes; the game
// adds its own). Registering the same class under the same name again keeps
// the type already there, so registering twice is harmless: trees read
// earlier (templates, registered scenes) point at that type and its fields.
// A name given to another class replaces the old type.
class ComponentRegistry {
public:
    template <class T> ComponentType& add(std::string name) {
        if (const auto known = types_.find(name); known != types_.end() && known->second->cppType() == typeid(T))
            return *known->second;
        return insert(std::make_unique<ComponentType>(std::move(name), typeid(T),
                                                      [] { return std::make_unique<T>(); }, declaredFields<T>()));
    }
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index cppType) const;
    std::vector<std::string> typeNames() const;

    // Value names in declaration order with their numbers.
    void addEnum(std::string name, std::vector<std::pair<std::string, std::int64_t>> values);
    bool hasEnum(std::string_view name) const;
    // The number of a value name, or nothing.
    const std::int64_t* enumValue(std::string_view enumName, std::string_view valueName) const;
    // The name of a value number, or empty.
    std::string enumValueName(std::string_view enumName, std::int64_t number) const;
    // Every value number of an enumeration, in value order.
    std::vector<std::int64_t> enumValues(std::string_view enumName) const;

    void clear();

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::map<std::string, std::map<std::string, std::int64_t, std::less<>>, std::less<>> enums_;
};

// A value as a file would write it (`[1, 0, 0]`, `"RARE"`, `"#FF8000FF"`),
// for listings of the fields and their defaults.
std::string describeFieldValue(const FieldValue& value, const FieldType& type, const ComponentRegistry& registry);

// The process-wide registry the loaders read.
ComponentRegistry& componentRegistry();

// The "Layer" enumeration from the layer names defined now; call again after
// defining more.
void registerLayerNames(ComponentRegistry& registry);

// The engine's own placeable components (paths, spline tracks, joysticks,
// cameras, renderers, colliders).
void registerEngineComponentTypes(ComponentRegistry& registry);

}  // namespace engine
