// component-fields: the authoring reference for scene and template files.
// For every registered component type, its fields with their types and the
// values a component holds when a file leaves them out.
#include <cstdio>
#include <map>
#include <string>

#include "engine/authored_fields.h"
#include "game/composition/component_types.h"
#include "game/core/authored/authored_types.h"

namespace {

// Gives the text for the type column. The list flag is separate from the kind, so a list of
// records named Wave reads "list of Wave (an object, members below)".
std::string typeText(const engine::FieldType& type, const engine::ComponentRegistry& registry) {
    std::string out;
    switch (type.kind) {
        case engine::FieldKind::Enum: out = type.target; break;
        case engine::FieldKind::Record: out = type.target + " (an object, members below)"; break;
        case engine::FieldKind::AssetRef: out = type.target + " id"; break;
        case engine::FieldKind::ComponentRef: {
            // A target type the registry does not know is printed as "component reference" instead
            // of failing.
            const engine::ComponentType* target = registry.find(type.targetType);
            out = (target ? target->name() : std::string("component")) + " reference";
            break;
        }
        default: out = std::string(engine::fieldKindName(type.kind));
    }
    return type.list ? "list of " + out : out;
}

// Records met in the fields, each listed once after the types.
void collectRecords(const engine::FieldType& type, std::map<std::string, engine::FieldType>& out) {
    // Plain types, records without members and records already listed end the walk here.
    if (type.kind != engine::FieldKind::Record || !type.members || out.count(type.target)) return;
    // The record is stored before its members are visited, so one that contains itself is found by
    // the count test above and the recursion ends.
    out.emplace(type.target, type);
    for (const engine::RecordMember& m : *type.members) collectRecords(m.type, out);
}

}  // namespace

int main() {
    // Must run before the registry is read, since the tables below are made from the types
    // registered here.
    registerGameComponentTypes();
    const engine::ComponentRegistry& registry = engine::componentRegistry();
    std::map<std::string, engine::FieldType> records;
    for (const std::string& name : registry.typeNames()) {
        // The name comes from the registry's own list, so the lookup is dereferenced without a
        // test.
        const engine::ComponentType& type = *registry.find(name);
        std::printf("## %s\n\n| field | type | default |\n|---|---|---|\n", name.c_str());
        for (const engine::FieldDeclaration& field : type.fields()) {
            // A field without a stored default shows "(set by code)".
            const std::string initial =
                field.defaultValue ? engine::describeFieldValue(*field.defaultValue, field.type, registry) : "(set by code)";
            std::printf("| `%s` | %s | `%s` |\n", field.name.c_str(), typeText(field.type, registry).c_str(), initial.c_str());
            collectRecords(field.type, records);
        }
        std::printf("\n");
    }
    for (const auto& [name, type] : records) {
        std::printf("## record %s\n\n| member | type | default |\n|---|---|---|\n", name.c_str());
        // The pointer is set for each record here, because collectRecords stores none without
        // members.
        for (const engine::RecordMember& m : *type.members) {
            const std::string initial = engine::describeFieldValue(m.defaultValue, m.type, registry);
            std::printf("| `%s` | %s | `%s` |\n", m.name.c_str(), typeText(m.type, registry).c_str(), initial.c_str());
        }
        std::printf("\n");
    }
    return 0;
}
