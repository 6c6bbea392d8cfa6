#pragma once
// Reading template and scene files into object-tree definitions. Every
// mistake is reported with its file and JSON path; reading goes on so that
// one pass lists them all.
//
// A template file:  { "id": "EnemyZombie", "root": <object> }
// A scene file:     { "buildIndex": 0, "name": "Bootstrap", "objects": [<object>...] }
// An object:        { "name", "id", "tag", "layer" (by name), "active",
//                     "transform": { "position": [x,y,z], "rotation": [Euler degrees], "scale": [x,y,z] },
//                     "components": [ { "type", "id", "enabled", "startOrder", "fields": {...} } ],
//                     "children": [<object>...] }
// A template placed: the same with "template": "<id>" (then "name" is
// optional) and "overrides": [ { "path": "Body/Gun" or ".", and any of
// "id", "tag", "layer", "active", "transform", "components" } ], whose
// components change the fields of the components of that type already there.
//
// The fields of one component are written in name order (the parser keeps
// an object's keys sorted), so a setter must not depend on another field of
// the same component having been written first.
#include <set>
#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/authored_tree.h"
#include "game/core/data/json_reader.h"

struct AuthoredReadContext {
    const engine::ComponentRegistry* registry = nullptr;
    // Every template id of the game, for template fields and placements.
    const std::set<std::string, std::less<>>* templateIds = nullptr;
    // Asset ids and names; nullptr leaves them unchecked (no database).
    const engine::AuthoredNameResolver* names = nullptr;
};

struct TemplateFile {
    std::string file;
    std::string id;
    engine::ObjectDef root;
};

struct SceneFile {
    std::string file;
    int buildIndex = -1;
    std::string name;
    std::vector<engine::ObjectDef> objects;
};

// The template's id alone (first pass: all ids are known before any file is
// read in full). Empty when absent or not a string (reported by readTemplateFile).
std::string peekTemplateId(const Json& document);

void readTemplateFile(const Json& document, const JsonSpot& spot, const AuthoredReadContext& context, TemplateFile& out);
void readSceneFile(const Json& document, const JsonSpot& spot, const AuthoredReadContext& context, SceneFile& out);

// One field value of the given type (exposed for the tests of the formats).
bool readFieldValue(const Json& value, const JsonSpot& spot, const engine::FieldType& type,
                    const AuthoredReadContext& context, engine::FieldValue& out);
