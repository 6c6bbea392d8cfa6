/*
 * Keeps the tables that describe components to the code reading authored data: component types by
 * name with their declared fields, and enumerations by name with their values. A ComponentType
 * ties a factory and a prototype to a FieldList, whose declarations carry the functions that copy
 * a field or visit its handles. Registry and name resolver are process-wide statics that register
 * a reset on first use. describeFieldValue() turns a value back into text by following its
 * declared type, asking the registry for enumeration names.
 */
#include "engine/authored_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "engine/rotation.h"
#include "engine/static_reset.h"

namespace engine {

// The phrases carry their own article so they can stand inside a sentence. The final return covers
// a number outside the enumeration.
std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Enum: return "an enumeration value name";
        case FieldKind::Vec2: return "an array of 2 numbers";
        case FieldKind::Vec3: return "an array of 3 numbers";
        case FieldKind::Vec4: return "an array of 4 numbers";
        case FieldKind::Quat: return "an array of 3 Euler angles in degrees";
        case FieldKind::Colour: return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers)";
        case FieldKind::ObjectRef: return "an object reference (\"#localId\" or a path)";
        case FieldKind::ComponentRef: return "a component reference (\"#localId\" or a path)";
        case FieldKind::TemplateRef: return "a template id";
        case FieldKind::AssetRef: return "an asset id";
        case FieldKind::SpriteRef: return "a sprite name";
        case FieldKind::ClipRef: return "a clip name";
        case FieldKind::MaterialRef: return "a material name";
        case FieldKind::Record: return "an object of named members";
    }
    return "a value";
}

namespace {
// The reset is registered on the first call, together with the variable it clears; the lambda can
// name resolver without a capture because it is static.
std::shared_ptr<const AuthoredNameResolver>& installedResolver() {
    static std::shared_ptr<const AuthoredNameResolver> resolver;
    static const StaticResetToken token = registerStaticReset([] { resolver.reset(); });
    (void)token;
    return resolver;
}
}  // namespace

void setAuthoredNameResolver(std::shared_ptr<const AuthoredNameResolver> resolver) {
    installedResolver() = std::move(resolver);
}

// The pointer is borrowed: installing another resolver or a static reset may destroy its target,
// so fetch it anew instead of storing it. Null when none is installed.
const AuthoredNameResolver* authoredNameResolver() { return installedResolver().get(); }

// The result points into the list, so a later add() can invalidate it or change what it describes.
const FieldDeclaration* FieldList::find(std::string_view name) const {
    for (const FieldDeclaration& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

void FieldList::add(FieldDeclaration declaration) {
    for (FieldDeclaration& f : fields_) {
        if (f.name == declaration.name) {
            // Declaring a name again replaces the earlier declaration but keeps its position, so
            // names stay unique and the order stable.
            f = std::move(declaration);
            return;
        }
    }
    fields_.push_back(std::move(declaration));
}

void FieldList::copy(const Component& from, Component& to) const {
    // Runs in declaration order and calls copy for each field without a check, unlike the optional
    // visitHandles below.
    for (const FieldDeclaration& f : fields_) f.copy(from, to);
}

void FieldList::visitHandles(Component& component, HandleVisitor& visitor) const {
    for (const FieldDeclaration& f : fields_) {
        if (f.visitHandles) f.visitHandles(component, visitor);
    }
}

void copyDeclaredFields(const FieldList& fields, const Component& from, Component& to) { fields.copy(from, to); }

ComponentType::ComponentType(std::string name, std::type_index cppType,
                             std::function<std::unique_ptr<Component>()> factory, const FieldList* fields)
    : name_(std::move(name)), cppType_(cppType), factory_(std::move(factory)), fields_(fields) {
    const ObjectSeedPause quiet;  // registering must not move the gameplay stream
    // The factory runs once right here, so it must be usable at registration time. The pause above
    // has to come first to cover whatever the component's constructor does.
    prototype_ = factory_();
}

const std::vector<FieldDeclaration>& ComponentType::fields() const {
    // Types registered without a field list share this empty one, so the returned reference is
    // valid either way.
    static const std::vector<FieldDeclaration> none;
    return fields_ ? fields_->all() : none;
}

const FieldDeclaration* ComponentType::field(std::string_view name) const { return fields_ ? fields_->find(name) : nullptr; }

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    // The name is read before type is moved from. Registering a name again destroys the earlier
    // ComponentType, and pointers that find() gave out for it dangle.
    auto& slot = types_[type->name()];
    slot = std::move(type);
    return *slot;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    const auto found = types_.find(name);
    return found != types_.end() ? found->second.get() : nullptr;
}

const ComponentType* ComponentRegistry::find(std::type_index cppType) const {
    // A linear search, since the table is keyed by name. If one C++ type is registered under two
    // names, the first in table order is returned.
    for (const auto& [name, type] : types_) {
        if (type->cppType() == cppType) return type.get();
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

void ComponentRegistry::addEnum(std::string name, std::vector<std::pair<std::string, std::int64_t>> values) {
    auto& table = enums_[std::move(name)];
    // A second registration replaces the whole enumeration, so names dropped from the new list no
    // longer resolve.
    table.clear();
    for (auto& [valueName, number] : values) table.emplace(std::move(valueName), number);
}

std::vector<std::int64_t> ComponentRegistry::enumValues(std::string_view enumName) const {
    std::vector<std::int64_t> out;
    if (const auto table = enums_.find(enumName); table != enums_.end()) {
        for (const auto& [name, value] : table->second) out.push_back(value);
    }
    // The table is not ordered by number, so the values are sorted here. Two names for one number
    // give that number twice, and an unknown enumeration gives an empty list.
    std::sort(out.begin(), out.end());
    return out;
}

bool ComponentRegistry::hasEnum(std::string_view name) const { return enums_.find(name) != enums_.end(); }

// A pointer lets callers tell an unknown name from the value 0. It points into the table and does
// not survive addEnum() for that enumeration or clear().
const std::int64_t* ComponentRegistry::enumValue(std::string_view enumName, std::string_view valueName) const {
    const auto table = enums_.find(enumName);
    if (table == enums_.end()) return nullptr;
    const auto value = table->second.find(valueName);
    return value != table->second.end() ? &value->second : nullptr;
}

std::string ComponentRegistry::enumValueName(std::string_view enumName, std::int64_t number) const {
    const auto table = enums_.find(enumName);
    if (table == enums_.end()) return {};
    // When several names share a number, the first in table order is returned; an empty string
    // means no name was found.
    for (const auto& [name, value] : table->second) {
        if (value == number) return name;
    }
    return {};
}

void ComponentRegistry::clear() {
    types_.clear();
    enums_.clear();
}

namespace {
std::string number(float x) {
    // Shortest text that reads back the same float.
    char buffer[48];
    // Nine significant digits are enough for any float to read back exactly, so the loop finds a
    // match for every finite value; 0.1 already stops at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(x));
        if (std::strtof(buffer, nullptr) == x) break;
    }
    // "1e+02" reads worse than "100": whole-number magnitudes without exponent.
    const bool exponent = std::string_view(buffer).find('e') != std::string_view::npos;
    // 100 first comes out as 1e+02 and is printed again as 100, while 0.00001 keeps its exponent.
    // The upper bound keeps the plain form short.
    if (exponent && std::fabs(x) >= 1.0f && std::fabs(x) < 1.0e9f) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(x));
            if (std::strtof(buffer, nullptr) == x) break;
        }
    }
    return buffer;
}

std::string numbers(const glm::vec4& v, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + number(v[i]);
    return out + "]";
}
}  // namespace

// Recurses through lists and records until it reaches single values. The type decides which member
// of value is read, so both must belong together.
std::string describeFieldValue(const FieldValue& value, const FieldType& type, const ComponentRegistry& registry) {
    if (type.list) {
        FieldType element = type;
        // Without this each element would be taken for a list again.
        element.list = false;
        std::string out = "[";
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            out += (i ? ", " : "") + describeFieldValue(value.items[i], element, registry);
        }
        return out + "]";
    }
    if (type.kind == FieldKind::Record && type.members) {
        std::string out = "{";
        const auto& members = *type.members;
        // Stops at the shorter of the two, so a value with fewer items than declared members
        // prints only those it has. Members and items are matched by position.
        for (std::size_t i = 0; i < members.size() && i < value.items.size(); ++i) {
            out += (i ? ", \"" : "\"") + members[i].name + "\": " + describeFieldValue(value.items[i], members[i].type, registry);
        }
        return out + "}";
    }
    switch (type.kind) {
        case FieldKind::Bool: return value.boolean ? "true" : "false";
        case FieldKind::Int: return std::to_string(value.integer);
        case FieldKind::Float: return number(value.number);
        case FieldKind::Enum: {
            const std::string name = registry.enumValueName(type.target, value.integer);
            // A number without a registered name is printed as it is, unquoted.
            return name.empty() ? std::to_string(value.integer) : "\"" + name + "\"";
        }
        case FieldKind::Vec2: return numbers(value.vector, 2);
        case FieldKind::Vec3: return numbers(value.vector, 3);
        case FieldKind::Vec4: return numbers(value.vector, 4);
        // Printed as three Euler angles, the form fieldKindName() gives for this kind; the added 0
        // only fills the vec4.
        case FieldKind::Quat: return numbers(glm::vec4(toEulerDegrees(value.rotation), 0.0f), 3);
        case FieldKind::Colour: {
            char buffer[16];
            auto byte = [&](int i) {
                // Clamping keeps each channel to two hex digits, which the fixed buffer relies on:
                // 1.0 gives FF, 0.5 rounds to 128 and gives 80, and 3.0 also gives FF.
                const float c = std::clamp(value.vector[i], 0.0f, 1.0f);
                return static_cast<unsigned>(std::lround(c * 255.0f));
            };
            std::snprintf(buffer, sizeof buffer, "\"#%02X%02X%02X%02X\"", byte(0), byte(1), byte(2), byte(3));
            return buffer;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return value.text.empty() ? "null" : "\"" + value.text + "\"";
        default: return "\"" + value.text + "\"";
    }
}

// The reset empties the registry but keeps the object, so a stored reference to the registry stays
// valid while pointers to its types do not.
ComponentRegistry& componentRegistry() {
    static ComponentRegistry registry;
    // Types a test registered (its probes, its recorders) must not be seen
    // by the next one; the loaders register what they need before reading.
    static const StaticResetToken token = registerStaticReset([] { registry.clear(); });
    (void)token;
    return registry;
}

}  // namespace engine
