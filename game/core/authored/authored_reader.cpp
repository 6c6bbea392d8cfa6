/*
 * Turns the JSON of template and scene files into the definitions the engine builds objects from,
 * reporting each fault at its place in the file. A file reader walks down through objects,
 * components and fields; readFieldValue converts a single value by its declared type and calls
 * itself for lists and records. Faults are reported through the JsonSpot instead of being thrown,
 * and reading goes on past them, so one run can list many. A caller must therefore look at the
 * reported problems before using the result, because a definition can come back with parts left
 * out. The context supplies the component registry and, optionally, the known template ids and
 * names.
 */
#include "game/core/authored/authored_reader.h"

#include <algorithm>
#include <initializer_list>

#include "engine/layers.h"
#include "engine/rotation.h"
#include "game/core/world_table.h"

namespace {

using engine::FieldKind;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The definitions keep this spot, so that work done after reading can still point at the place in
// the file. The spot's file must not be null.
engine::AuthoredSpot spotOf(const JsonSpot& spot) { return {*spot.file, spot.path}; }

// Keys that the reader of an object does not know are reported, one each.
void reportUnknownKeys(const Json& object, const JsonSpot& spot, std::initializer_list<std::string_view> known,
                       std::string_view what) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            spot.child(item.key()).problem("unknown field " + inQuotes(item.key()) + " of " + std::string(what));
        }
    }
}

bool expectObject(const Json& value, const JsonSpot& spot) {
    if (value.is_object()) return true;
    spot.problem("expected an object, found " + describeJsonType(value));
    return false;
}

// Shape and element types are tested before anything is written, so a failed read leaves out as it
// was. Components past count also keep their old values, and count can be at most 4, the size of
// out.
bool readNumbers(const Json& value, const JsonSpot& spot, std::size_t count, glm::vec4& out) {
    bool ok = value.is_array() && value.size() == count;
    for (std::size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
    if (!ok) {
        spot.problem("expected an array of " + std::to_string(count) + " numbers, found " + describeJsonType(value));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) out[static_cast<int>(i)] = value[i].get<float>();
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a hex text or an array. Array numbers are taken as they stand and not divided by 255, so
// they are meant on the same scale as the results of the hex form, where FF becomes 1.
bool readColour(const Json& value, const JsonSpot& spot, glm::vec4& out) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1 and stays there when the array has three numbers.
        out = glm::vec4(1.0f);
        return readNumbers(value, spot, value.size(), out);
    }
    // A value that is not a string becomes empty text, which fails the length test below and so
    // reaches the shared problem report.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    const bool shaped = text.size() == 7 || text.size() == 9;
    bool ok = shaped && text[0] == '#';
    // Starts after the '#'. The loop ends at the first character that is not a hex digit.
    for (std::size_t i = 1; ok && i < text.size(); ++i) ok = hexDigit(text[i]) >= 0;
    if (!ok) {
        spot.problem("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers, found " +
                     (value.is_string() ? inQuotes(text) : describeJsonType(value)));
        return false;
    }
    out = glm::vec4(1.0f);
    // Each step of 2 reads the pair at i + 1 and i + 2 into component i / 2. "#FF8000" gives
    // 255/255 = 1, 128/255, about 0.502, and 0; at i = 6 the loop stops, since 7 is not below the
    // length 7, and alpha stays 1. With nine characters that step reads the alpha pair.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out[static_cast<int>(i / 2)] = static_cast<float>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])) / 255.0f;
    }
    return true;
}

// Reads the kinds that are stored as text. Null is accepted for object and component references;
// for the other kinds it is a problem like a wrong type.
bool readText(const Json& value, const JsonSpot& spot, const engine::FieldType& type, std::string& out) {
    if (value.is_null() && (type.kind == FieldKind::ObjectRef || type.kind == FieldKind::ComponentRef)) {
        out.clear();  // null is "none"
        return true;
    }
    if (!value.is_string()) {
        spot.problem("expected " + std::string(engine::fieldKindName(type.kind)) + ", found " + describeJsonType(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// Checks a name that readText has already stored. A context without template ids or without names
// skips the matching check, so files can be read before those lists exist.
bool checkNamed(const JsonSpot& spot, const engine::FieldType& type, const AuthoredReadContext& context,
                const std::string& text) {
    // Empty text means nothing is named, so there is nothing to look up.
    if (text.empty()) return true;
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Just the form of a reference is checked here; whether its target exists is not
            // looked at.
            if (text == "#") {
                spot.problem("reference \"#\" has no id after the #");
                return false;
            }
            return true;
        case FieldKind::TemplateRef:
            if (context.templateIds && context.templateIds->count(text) == 0) {
                spot.problem("unknown template " + inQuotes(text));
                return false;
            }
            return true;
        case FieldKind::AssetRef:
            if (context.names && !context.names->findAsset(type.target, text)) {
                spot.problem("no " + type.target + " with id " + inQuotes(text));
                return false;
            }
            return true;
        case FieldKind::SpriteRef:
        case FieldKind::ClipRef:
        case FieldKind::MaterialRef:
            if (context.names && !context.names->hasNamed(type.kind, text)) {
                const char* what = type.kind == FieldKind::SpriteRef ? "sprite" : type.kind == FieldKind::ClipRef ? "clip" : "material";
                spot.problem(std::string("unknown ") + what + " " + inQuotes(text));
                return false;
            }
            return true;
        default: return true;
    }
}

}  // namespace

// Returns true when the value and everything inside it was read. After a false, out may be partly
// filled, so use it only on true. The list test comes first because a list of records is a list
// whose elements then take the record branch.
bool readFieldValue(const Json& value, const JsonSpot& spot, const engine::FieldType& type,
                    const AuthoredReadContext& context, engine::FieldValue& out) {
    if (type.list) {
        if (!value.is_array()) {
            spot.problem("expected an array, found " + describeJsonType(value));
            return false;
        }
        // The element type is the list's own type with the list flag off; with the flag left on,
        // each element would be expected to be an array again.
        engine::FieldType element = type;
        element.list = false;
        bool ok = true;
        // Sized up front so that item i belongs to element i even when an earlier element fails.
        out.items.assign(value.size(), engine::FieldValue{});
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The read stands to the left of && on purpose: the other way round, the first bad
            // element would stop the rest from being read and reported.
            ok = readFieldValue(value[i], spot.child(i), element, context, out.items[i]) && ok;
        }
        return ok;
    }
    if (type.kind == FieldKind::Record && type.members) {
        if (!expectObject(value, spot)) return false;
        // Members left out keep the record's defaults.
        const auto& members = *type.members;
        out.items.clear();
        // Items run parallel to the declared members, not to the order in the file. With members a
        // and b and a file that gives just b, item 0 keeps a's default and item 1 takes the file's
        // value.
        for (const engine::RecordMember& m : members) out.items.push_back(m.defaultValue);
        bool ok = true;
        for (const auto& item : value.items()) {
            const auto member = std::find_if(members.begin(), members.end(),
                                             [&](const engine::RecordMember& m) { return m.name == item.key(); });
            if (member == members.end()) {
                spot.child(item.key()).problem("unknown field " + inQuotes(item.key()) + " of " + type.target);
                ok = false;
                continue;
            }
            const auto index = static_cast<std::size_t>(member - members.begin());
            // As with lists, the read comes before && ok so that later members are still read
            // after a failure.
            ok = readFieldValue(item.value(), spot.child(item.key()), member->type, context, out.items[index]) && ok;
        }
        return ok;
    }
    switch (type.kind) {
        case FieldKind::Bool: return readValue(value, spot, out.boolean);
        case FieldKind::Int: {
            std::int32_t n = 0;
            if (!readValue(value, spot, n)) return false;
            out.integer = n;
            return true;
        }
        case FieldKind::Float: return readValue(value, spot, out.number);
        case FieldKind::String: return readValue(value, spot, out.text);
        // Enumerations are written by name; a number in the file is refused. The registry is used
        // without a null test, so unlike the names and template ids it must be present in the
        // context.
        case FieldKind::Enum: {
            if (!value.is_string()) {
                spot.problem("expected a " + type.target + " name, found " + describeJsonType(value));
                return false;
            }
            const std::string name = value.get<std::string>();
            const std::int64_t* number = context.registry->enumValue(type.target, name);
            if (!number) {
                spot.problem("unknown " + type.target + " value " + inQuotes(name));
                return false;
            }
            out.integer = *number;
            return true;
        }
        case FieldKind::Vec2: return readNumbers(value, spot, 2, out.vector);
        case FieldKind::Vec3: return readNumbers(value, spot, 3, out.vector);
        case FieldKind::Vec4: return readNumbers(value, spot, 4, out.vector);
        // Files give three Euler angles in degrees, which are stored as a rotation.
        case FieldKind::Quat: {
            glm::vec4 degrees(0.0f);
            if (!readNumbers(value, spot, 3, degrees)) return false;
            out.rotation = engine::eulerDegrees(glm::vec3(degrees));
            return true;
        }
        case FieldKind::Colour: return readColour(value, spot, out.vector);
        // The remaining kinds are text. The name is checked only once the text itself was read.
        default: return readText(value, spot, type, out.text) && checkNamed(spot, type, context, out.text);
    }
}

namespace {

// Sets ok to false when the value is not an object or its type is missing or unknown, since such a
// component cannot be built. Other faults are reported and leave ok alone, so the component is
// kept without the faulty part.
void readComponent(const Json& json, const JsonSpot& spot, const AuthoredReadContext& context,
                   engine::ComponentDef& out, bool& ok) {
    out.spot = spotOf(spot);
    if (!expectObject(json, spot)) {
        ok = false;
        return;
    }
    reportUnknownKeys(json, spot, {"type", "id", "enabled", "startOrder", "fields"}, "a component");
    const auto typeJson = json.find("type");
    std::string typeName;
    if (typeJson == json.end()) {
        spot.problem("missing required field \"type\"");
    } else if (readValue(*typeJson, spot.child("type"), typeName)) {
        out.type = context.registry->find(typeName);
        if (!out.type) spot.child("type").problem("unknown component type " + inQuotes(typeName));
    }
    if (auto id = json.find("id"); id != json.end()) readValue(*id, spot.child("id"), out.localId);
    if (auto e = json.find("enabled"); e != json.end()) {
        bool enabled = true;
        // Assigned only when the file gives a readable value; otherwise the definition keeps its
        // own default. The same holds for startOrder below, and for tag, layer and active of an
        // object.
        if (readValue(*e, spot.child("enabled"), enabled)) out.enabled = enabled;
    }
    if (auto s = json.find("startOrder"); s != json.end()) {
        std::int32_t order = 0;
        if (readValue(*s, spot.child("startOrder"), order)) out.startOrder = order;
    }
    const auto fields = json.find("fields");
    // Without a type there are no declarations to look the fields up in, so they are passed over,
    // and the one problem reported is that of the type.
    if (fields == json.end() || !out.type) {
        ok = ok && out.type;
        return;
    }
    const JsonSpot fieldsSpot = spot.child("fields");
    if (!expectObject(*fields, fieldsSpot)) return;
    for (const auto& item : fields->items()) {
        const JsonSpot at = fieldsSpot.child(item.key());
        const engine::FieldDeclaration* declaration = out.type->field(item.key());
        if (!declaration) {
            at.problem("unknown field " + inQuotes(item.key()) + " of " + out.type->name());
            continue;
        }
        engine::ComponentDef::Field field{declaration, {}, spotOf(at)};
        // A field is taken whole or not at all: a list with one bad element is reported and the
        // complete field left out.
        if (readFieldValue(item.value(), at, declaration->type, context, field.value)) out.fields.push_back(std::move(field));
    }
}

// Override is an entry of a placed template's "overrides": it finds its object by path and has no
// name, children or template of its own.
enum class NodeKind { Object, Override };

// Declared ahead because readObjectList and readObject call each other, once for each level of
// children.
void readObject(const Json& json, const JsonSpot& spot, const AuthoredReadContext& context, NodeKind kind,
                engine::ObjectDef& out, bool& ok);

void readObjectList(const Json& json, const JsonSpot& spot, const AuthoredReadContext& context, NodeKind kind,
                    std::vector<engine::ObjectDef>& out) {
    if (!json.is_array()) {
        spot.problem("expected an array, found " + describeJsonType(json));
        return;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        engine::ObjectDef def;
        bool itemOk = true;
        readObject(json[i], spot.child(i), context, kind, def, itemOk);
        // A node that cannot be built is left out (its problem is reported);
        // its siblings and parent are still built, so the check of the
        // built tree looks at everything else.
        if (itemOk) out.push_back(std::move(def));
    }
}

// Each part stands alone: one that is missing or faulty leaves that part of out as it was, while
// the others are still read.
void readTransform(const Json& json, const JsonSpot& spot, engine::ObjectDef& out) {
    if (!expectObject(json, spot)) return;
    reportUnknownKeys(json, spot, {"position", "rotation", "scale"}, "a transform");
    // Shared by the three reads. Each successful read overwrites x, y and z, so nothing from an
    // earlier part is carried over.
    glm::vec4 v(0.0f);
    if (auto p = json.find("position"); p != json.end() && readNumbers(*p, spot.child("position"), 3, v)) out.position = glm::vec3(v);
    if (auto r = json.find("rotation"); r != json.end() && readNumbers(*r, spot.child("rotation"), 3, v)) {
        out.rotation = engine::eulerDegrees(glm::vec3(v));
    }
    if (auto s = json.find("scale"); s != json.end() && readNumbers(*s, spot.child("scale"), 3, v)) out.scale = glm::vec3(v);
}

// Reads one node of either kind. ok turns false when the value is not an object, when an override
// has no readable path, or when the template is unknown; the list reader then drops the node.
// Reading still goes on after the last two, so the node's remaining faults are reported in the
// same run. Faults in name, tag, layer or components are reported without dropping the node.
void readObject(const Json& json, const JsonSpot& spot, const AuthoredReadContext& context, NodeKind kind,
                engine::ObjectDef& out, bool& ok) {
    out.spot = spotOf(spot);
    if (!expectObject(json, spot)) {
        ok = false;
        return;
    }
    if (kind == NodeKind::Override) {
        reportUnknownKeys(json, spot, {"path", "id", "tag", "layer", "active", "transform", "components"}, "an override");
        const auto path = json.find("path");
        if (path == json.end()) {
            spot.problem("missing required field \"path\"");
            ok = false;
        } else if (!readValue(*path, spot.child("path"), out.overridePath)) {
            ok = false;
        }
    } else {
        reportUnknownKeys(json, spot,
                          {"name", "id", "tag", "layer", "active", "transform", "components", "children", "template", "overrides"},
                          "an object");
        if (auto t = json.find("template"); t != json.end() && readValue(*t, spot.child("template"), out.templateId)) {
            // Checked here and not through checkNamed, because an unknown template must also mark
            // the node as one that cannot be built.
            if (context.templateIds && context.templateIds->count(out.templateId) == 0) {
                spot.child("template").problem("unknown template " + inQuotes(out.templateId));
                ok = false;
            }
        }
        const auto name = json.find("name");
        if (name != json.end()) {
            readValue(*name, spot.child("name"), out.name);
        } else if (out.templateId.empty()) {
            spot.problem("missing required field \"name\"");
        }
    }
    if (auto id = json.find("id"); id != json.end()) readValue(*id, spot.child("id"), out.localId);
    if (auto t = json.find("tag"); t != json.end()) {
        std::string tag;
        if (readValue(*t, spot.child("tag"), tag)) out.tag = tag;
    }
    if (auto l = json.find("layer"); l != json.end()) {
        std::string layer;
        if (readValue(*l, spot.child("layer"), layer)) {
            const int number = engine::Layers::nameToLayer(layer);
            // A negative number is how the layer lookup says that the name is unknown.
            if (number < 0) {
                spot.child("layer").problem("unknown layer " + inQuotes(layer));
            } else {
                out.layer = number;
            }
        }
    }
    if (auto a = json.find("active"); a != json.end()) {
        bool active = true;
        if (readValue(*a, spot.child("active"), active)) out.active = active;
    }
    if (auto t = json.find("transform"); t != json.end()) readTransform(*t, spot.child("transform"), out);
    if (auto c = json.find("components"); c != json.end()) {
        const JsonSpot at = spot.child("components");
        if (!c->is_array()) {
            at.problem("expected an array, found " + describeJsonType(*c));
        } else {
            for (std::size_t i = 0; i < c->size(); ++i) {
                engine::ComponentDef def;
                bool componentOk = true;
                readComponent((*c)[i], at.child(i), context, def, componentOk);
                // A component that cannot be built is left out alone; the object and its other
                // components stay.
                if (componentOk) out.components.push_back(std::move(def));
            }
        }
    }
    // Children or nested overrides in an override were already reported as unknown fields above,
    // so they are not read.
    if (kind == NodeKind::Override) return;
    if (auto c = json.find("children"); c != json.end()) {
        readObjectList(*c, spot.child("children"), context, NodeKind::Object, out.children);
    }
    if (auto o = json.find("overrides"); o != json.end()) {
        // Overrides change objects inside a template, so without one there is nothing for their
        // paths to point into.
        if (out.templateId.empty()) {
            spot.child("overrides").problem("overrides belong to a placed template (no \"template\" here)");
        } else {
            readObjectList(*o, spot.child("overrides"), context, NodeKind::Override, out.overrides);
        }
    }
}

}  // namespace

// Gets the id without reading the rest of the document and reports nothing: a missing or wrong id
// gives empty text here, and readTemplateFile is what reports it.
std::string peekTemplateId(const Json& document) {
    if (!document.is_object()) return {};
    const auto id = document.find("id");
    return id != document.end() && id->is_string() ? id->get<std::string>() : std::string();
}

// Id and root are read independently, so a fault in the id does not hide those in the root.
void readTemplateFile(const Json& document, const JsonSpot& spot, const AuthoredReadContext& context, TemplateFile& out) {
    out.file = *spot.file;
    if (!expectObject(document, spot)) return;
    reportUnknownKeys(document, spot, {"id", "root"}, "a template file");
    const auto id = document.find("id");
    if (id == document.end()) {
        spot.problem("missing required field \"id\"");
    } else if (readValue(*id, spot.child("id"), out.id) && out.id.empty()) {
        spot.child("id").problem("a template id cannot be empty");
    }
    const auto root = document.find("root");
    if (root == document.end()) {
        spot.problem("missing required field \"root\"");
        return;
    }
    bool ok = true;
    readObject(*root, spot.child("root"), context, NodeKind::Object, out.root, ok);
    if (!ok) {
        // An empty stand-in keeps the files that place it from reporting
        // this file's fault again.
        out.root = engine::ObjectDef{};
        out.root.name = out.id;
        out.root.spot = spotOf(spot.child("root"));
    }
}

// The three required fields are checked one after another, so a file lacking several of them gets
// a problem for each.
void readSceneFile(const Json& document, const JsonSpot& spot, const AuthoredReadContext& context, SceneFile& out) {
    out.file = *spot.file;
    if (!expectObject(document, spot)) return;
    reportUnknownKeys(document, spot, {"buildIndex", "name", "objects"}, "a scene file");
    const auto index = document.find("buildIndex");
    // Only a place to read into: an index that is missing, unreadable or out of range never
    // reaches out, which keeps its own default.
    std::int32_t buildIndex = -1;
    if (index == document.end()) {
        spot.problem("missing required field \"buildIndex\"");
    } else if (readValue(*index, spot.child("buildIndex"), buildIndex)) {
        if (buildIndex < worlds::kBootstrapScene || buildIndex > worlds::kLastScene) {
            spot.child("buildIndex").problem("build index " + std::to_string(buildIndex) + " is outside " +
                                             std::to_string(worlds::kBootstrapScene) + ".." + std::to_string(worlds::kLastScene));
        } else {
            out.buildIndex = buildIndex;
        }
    }
    const auto name = document.find("name");
    if (name == document.end()) {
        spot.problem("missing required field \"name\"");
    } else {
        readValue(*name, spot.child("name"), out.name);
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) {
        spot.problem("missing required field \"objects\"");
        return;
    }
    // Objects that cannot be built are left out of the list, so it may be shorter than the file's
    // array and positions in the two need not match.
    readObjectList(*objects, spot.child("objects"), context, NodeKind::Object, out.objects);
}
