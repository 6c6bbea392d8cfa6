#pragma once
// Object trees as the scene and template files describe them, already read
// and typed, and the builder that turns them into GameObjects.
//
// References in a file are written "#localId" (an "id" given to an object or
// a component of the same file) or as a path of object names: in a template
// the path starts below its root ("." is the root itself), in a scene its
// first name is one of the scene's top-level objects. A template placed in
// another file keeps its own ids and paths to itself; the placing file
// reaches inside it by path through the instance.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/authored_fields.h"

namespace engine {

class Engine;
class GameObject;
class TemplateLibrary;

// Where a definition stands in its file, for messages.
struct AuthoredSpot {
    std::string file;
    std::string path;  // JSON pointer
};

struct AuthoredProblem {
    AuthoredSpot spot;
    std::string message;
    // "<file>: <path>: <message>"
    std::string text() const;
};

struct ComponentDef {
    struct Field {
        const FieldDeclaration* declaration = nullptr;
        FieldValue value;
        AuthoredSpot spot;
    };
    const ComponentType* type = nullptr;
    std::string localId;
    std::optional<bool> enabled;
    // First-frame order among the components of the same batch (lower first).
    std::optional<int> startOrder;
    std::vector<Field> fields;
    AuthoredSpot spot;
};

struct ObjectDef {
    // Empty on a template instance: the template root's name is kept.
    std::string name;
    std::string localId;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    // Set on an instance of a template: the template's tree is built here,
    // then this node's values, components and children are added to it.
    std::string templateId;
    // Changes to objects inside the instance: each names its object by
    // `overridePath` (below the instance root, "." for the root); its
    // components change the fields of the components of that type already
    // there.
    std::vector<ObjectDef> overrides;
    std::string overridePath;
    AuthoredSpot spot;
};

// Builds trees from definitions. References are resolved once the whole
// tree exists and written before the batch ends, so every awake sees them.
class TreeBuilder {
public:
    TreeBuilder(Engine& engine, const TemplateLibrary& library) : engine_(engine), library_(library) {}

    // The objects of one file under `parent`: a scene's top-level objects
    // (asTemplate false, built inside one batch) or a template's root
    // (asTemplate true: a never-live template object, used by the checker
    // too because it runs no hooks; `parent` is then unused). Returns the
    // top-level objects.
    std::vector<GameObject*> buildScene(const std::vector<ObjectDef>& roots, GameObject* parent = nullptr);
    GameObject* buildTemplate(const ObjectDef& root, bool asTemplate = true, GameObject* parent = nullptr);

    // Everything that could not be built or resolved (unknown template,
    // reference to nothing, override of a missing object or component).
    const std::vector<AuthoredProblem>& problems() const { return problems_; }

private:
    // The ids and top-level objects of one file (a template instance opens
    // its own scope).
    struct Scope {
        std::map<std::string, ObjectHandle, std::less<>> objects;
        std::map<std::string, ComponentRef, std::less<>> components;
        std::vector<ObjectHandle> roots;
        bool templateScope = false;
    };
    // A field waiting for the whole tree: its references are resolved, then
    // it is written.
    struct Pending {
        ComponentRef target;
        const ComponentDef::Field* field;
        std::size_t scope;
    };
    std::vector<GameObject*> buildFile(const std::vector<ObjectDef>& roots, GameObject* parent, bool templateScope,
                                       bool asTemplate);
    GameObject* buildNode(const ObjectDef& def, GameObject* parent, std::size_t scope, bool asTemplateRoot);
    GameObject* buildInstance(const ObjectDef& def, GameObject* parent, std::size_t scope, bool asTemplateRoot);
    void applyObjectValues(GameObject& object, const ObjectDef& def);
    void addComponent(GameObject& object, const ComponentDef& def, std::size_t scope);
    void queueFields(Component& component, const ComponentDef& def, std::size_t scope);
    void applyOverride(GameObject& instanceRoot, const ObjectDef& change, std::size_t scope);
    void registerId(std::size_t scope, const std::string& id, const AuthoredSpot& spot, GameObject* object,
                    Component* component);
    void resolvePending();
    // `at`: the JSON pointer of the value below its field (list items,
    // record members), for messages.
    bool resolveValue(FieldValue& value, const FieldType& type, const Pending& pending, const std::string& at = {});
    void problem(const AuthoredSpot& spot, std::string message);

    Engine& engine_;
    const TemplateLibrary& library_;
    std::vector<Scope> scopes_;
    std::vector<Pending> pending_;
    std::vector<std::string> templateStack_;
    std::vector<AuthoredProblem> problems_;
};

}  // namespace engine
