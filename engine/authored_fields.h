#pragma once
// Authored fields: each component type that scene and template files may
// place declares, once and next to the class, the fields those files set.
// The loader reads values by the declared type and writes them through the
// declaration; references are kept as text until the whole tree exists.
//
//   static void describeFields(engine::ComponentFields<PathComponent>& f) {
//       f.field("closed", &PathComponent::closed_);
//   }
//   registry.add<PathComponent>("PathComponent");   // calls describeFields
//
// Registration is an explicit call, not a static initialiser: object files of
// a static library that nothing else references are dropped by the linker,
// and their registrations with them.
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

namespace engine {

enum class FieldKind : std::int32_t {
    Bool, Int, Float, String, Enum, Vec2, Vec3, Vec4, Quat, Colour,
    ObjectRef, ComponentRef, TemplateRef, AssetRef, SpriteRef, ClipRef, MaterialRef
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
// then fills `object` or `component`.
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

struct FieldType {
    FieldKind kind = FieldKind::Int;
    bool list = false;
    // Enum: the enumeration's name; AssetRef: the asset kind.
    std::string target;
    // ComponentRef: the C++ type referred to (a component class or an interface).
    std::type_index targetType = typeid(void);
    // ComponentRef: whether a component fits the field.
    std::function<bool(const Component&)> accepts;
};

inline FieldType fieldType(FieldKind kind) {
    FieldType t;
    t.kind = kind;
    return t;
}

struct FieldDeclaration {
    std::string name;
    FieldType type;
    // What a component built by its type holds when the file leaves the
    // field out (read from a default-constructed instance, or declared with
    // the property); empty when not known.
    std::optional<FieldValue> defaultValue;
    std::function<void(Component&, const FieldValue&)> assign;
};

// How values of one C++ type are read from FieldValue.
template <class V, class = void> struct FieldTraits;

template <> struct FieldTraits<bool> {
    static FieldType type() { return fieldType(FieldKind::Bool); }
    static bool read(const FieldValue& v) { return v.boolean; }
    static FieldValue write(bool x) { FieldValue v; v.boolean = x; return v; }
};
template <> struct FieldTraits<std::int32_t> {
    static FieldType type() { return fieldType(FieldKind::Int); }
    static std::int32_t read(const FieldValue& v) { return static_cast<std::int32_t>(v.integer); }
    static FieldValue write(std::int32_t x) { FieldValue v; v.integer = x; return v; }
};
template <> struct FieldTraits<float> {
    static FieldType type() { return fieldType(FieldKind::Float); }
    static float read(const FieldValue& v) { return v.number; }
    static FieldValue write(float x) { FieldValue v; v.number = x; return v; }
};
template <> struct FieldTraits<std::string> {
    static FieldType type() { return fieldType(FieldKind::String); }
    static std::string read(const FieldValue& v) { return v.text; }
    static FieldValue write(const std::string& x) { FieldValue v; v.text = x; return v; }
};
template <> struct FieldTraits<glm::vec2> {
    static FieldType type() { return fieldType(FieldKind::Vec2); }
    static glm::vec2 read(const FieldValue& v) { return glm::vec2(v.vector); }
    static FieldValue write(glm::vec2 x) { FieldValue v; v.vector = glm::vec4(x, 0.0f, 0.0f); return v; }
};
template <> struct FieldTraits<glm::vec3> {
    static FieldType type() { return fieldType(FieldKind::Vec3); }
    static glm::vec3 read(const FieldValue& v) { return glm::vec3(v.vector); }
    static FieldValue write(glm::vec3 x) { FieldValue v; v.vector = glm::vec4(x, 0.0f); return v; }
};
template <> struct FieldTraits<glm::vec4> {
    static FieldType type() { return fieldType(FieldKind::Vec4); }
    static glm::vec4 read(const FieldValue& v) { return v.vector; }
    static FieldValue write(glm::vec4 x) { FieldValue v; v.vector = x; return v; }
};
template <> struct FieldTraits<glm::quat> {
    static FieldType type() { return fieldType(FieldKind::Quat); }
    static glm::quat read(const FieldValue& v) { return v.rotation; }
    static FieldValue write(glm::quat x) { FieldValue v; v.rotation = x; return v; }
};
template <> struct FieldTraits<ObjectHandle> {
    static FieldType type() { return fieldType(FieldKind::ObjectRef); }
    static ObjectHandle read(const FieldValue& v) { return v.object; }
    // Defaults of references are "none": nothing is named before a tree exists.
    static FieldValue write(const ObjectHandle&) { return {}; }
};
template <class T> struct FieldTraits<Handle<T>> {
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
    static FieldValue write(const Handle<T>&) { return {}; }
};
template <> struct FieldTraits<TemplateRef> {
    static FieldType type() { return fieldType(FieldKind::TemplateRef); }
    static TemplateRef read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const TemplateRef& x) { FieldValue v; v.text = x.id; return v; }
};
template <> struct FieldTraits<SpriteName> {
    static FieldType type() { return fieldType(FieldKind::SpriteRef); }
    static SpriteName read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const SpriteName& x) { FieldValue v; v.text = x.name; return v; }
};
template <> struct FieldTraits<ClipName> {
    static FieldType type() { return fieldType(FieldKind::ClipRef); }
    static ClipName read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const ClipName& x) { FieldValue v; v.text = x.name; return v; }
};
template <> struct FieldTraits<MaterialName> {
    static FieldType type() { return fieldType(FieldKind::MaterialRef); }
    static MaterialName read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const MaterialName& x) { FieldValue v; v.text = x.name; return v; }
};
template <class T> struct FieldTraits<AssetRef<T>> {
    static FieldType type() {
        FieldType t = fieldType(FieldKind::AssetRef);
        t.target = std::string(AssetKindName<T>::name);
        return t;
    }
    static AssetRef<T> read(const FieldValue& v) { return {v.text}; }
    static FieldValue write(const AssetRef<T>& x) { FieldValue v; v.text = x.id; return v; }
};
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() {
        FieldType t = fieldType(FieldKind::Enum);
        t.target = std::string(EnumFieldName<E>::name);
        return t;
    }
    static E read(const FieldValue& v) { return static_cast<E>(v.integer); }
    static FieldValue write(E x) { FieldValue v; v.integer = static_cast<std::int64_t>(x); return v; }
};
template <class V> struct FieldTraits<std::vector<V>> {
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
};

class ComponentType {
public:
    ComponentType(std::string name, std::type_index cppType, std::function<std::unique_ptr<Component>()> factory);

    const std::string& name() const { return name_; }
    std::type_index cppType() const { return cppType_; }
    std::unique_ptr<Component> create() const { return factory_(); }
    // A default-constructed instance, for checks that ask what the type is.
    const Component& prototype() const { return *prototype_; }
    const std::vector<FieldDeclaration>& fields() const { return fields_; }
    const FieldDeclaration* field(std::string_view name) const;
    // Replaces a field of the same name.
    void addField(FieldDeclaration declaration);

private:
    std::string name_;
    std::type_index cppType_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::unique_ptr<Component> prototype_;
    std::vector<FieldDeclaration> fields_;
};

// The declaration of T's authored fields (see the top of this file).
template <class T> class ComponentFields {
public:
    explicit ComponentFields(ComponentType& type) : type_(type) {}

    // A data member of T (or of a base of T).
    template <class V, class C> ComponentFields& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const V& initial = static_cast<const T&>(type_.prototype()).*member;
        return add<V>(std::move(name), FieldTraits<V>::type().kind,
                      [member](T& c, V value) { c.*member = std::move(value); }, FieldTraits<V>::write(initial));
    }
    // A value written through code (a setter, a nested member); `initial` is
    // what the component holds when the file leaves it out.
    template <class V> ComponentFields& property(std::string name, std::function<void(T&, V)> set,
                                                 std::optional<V> initial = std::nullopt) {
        std::optional<FieldValue> written;
        if (initial) written = FieldTraits<V>::write(*initial);
        return add<V>(std::move(name), FieldTraits<V>::type().kind, std::move(set), std::move(written));
    }
    // A glm::vec4 written as a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]).
    template <class C> ComponentFields& colour(std::string name, glm::vec4 C::*member) {
        const glm::vec4 initial = static_cast<const T&>(type_.prototype()).*member;
        return colour(std::move(name), std::function<void(T&, glm::vec4)>([member](T& c, glm::vec4 v) { c.*member = v; }),
                      initial);
    }
    ComponentFields& colour(std::string name, std::function<void(T&, glm::vec4)> set,
                            std::optional<glm::vec4> initial = std::nullopt) {
        std::optional<FieldValue> written;
        if (initial) written = FieldTraits<glm::vec4>::write(*initial);
        return add<glm::vec4>(std::move(name), FieldKind::Colour, std::move(set), std::move(written));
    }

private:
    template <class V> ComponentFields& add(std::string name, FieldKind kind, std::function<void(T&, V)> set,
                                            std::optional<FieldValue> initial) {
        FieldDeclaration declaration;
        declaration.name = std::move(name);
        declaration.defaultValue = std::move(initial);
        declaration.type = FieldTraits<V>::type();
        declaration.type.kind = kind;
        declaration.assign = [set = std::move(set)](Component& c, const FieldValue& v) {
            set(static_cast<T&>(c), FieldTraits<V>::read(v));
        };
        type_.addField(std::move(declaration));
        return *this;
    }
    ComponentType& type_;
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
        auto type = std::make_unique<ComponentType>(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
        ComponentFields<T> fields(*type);
        if constexpr (requires { T::describeFields(fields); }) T::describeFields(fields);
        return insert(std::move(type));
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

// The engine's own placeable components (paths, spline tracks, joysticks).
void registerEngineComponentTypes(ComponentRegistry& registry);

}  // namespace engine
