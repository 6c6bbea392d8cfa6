#pragma once
// Templates by id: object trees read from the template files, instantiated
// at run time (enemies, pickups, projectiles). Each is built once per Engine
// as a never-live template object; instantiate copies that object, so the
// copies' references point into the copy.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/authored_tree.h"
#include "engine/handle.h"

namespace engine {

class GameObject;

class TemplateLibrary {
public:
    // Replaces a template of the same id (and drops its built object).
    void add(std::string id, ObjectDef root);
    bool has(std::string_view id) const { return definitions_.find(id) != definitions_.end(); }
    const ObjectDef* definition(std::string_view id) const;
    std::vector<std::string> ids() const;

    // The template object of the live Engine, built on first use. Throws
    // std::out_of_range for an unknown id, std::runtime_error when the
    // definition cannot be built (the loaders check it before it gets here).
    GameObject& templateObject(std::string_view id);
    // A live copy under `parent` (nullptr: a root of the active scene), its
    // creation and enable calls run inside (or at the end of the open batch).
    GameObject& instantiate(std::string_view id, GameObject* parent = nullptr);
    GameObject& instantiate(std::string_view id, GameObject* parent, const glm::vec3& position,
                            const glm::quat& rotation);

    // Forgets every template (also done by resetStatics()).
    void clear();

private:
    std::map<std::string, ObjectDef, std::less<>> definitions_;
    std::map<std::string, ObjectHandle, std::less<>> built_;
};

// The game's templates.
TemplateLibrary& templates();

}  // namespace engine
