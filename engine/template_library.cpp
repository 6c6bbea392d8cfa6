/*
 * Stores object definitions by id and builds each into a template object the first time it is
 * needed, then copies that object for every instance. Definitions and built objects sit in
 * separate maps, the second holding only handles, so a built object can vanish with its Engine
 * while its definition remains.
 */
#include "engine/template_library.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/static_reset.h"

namespace engine {

void TemplateLibrary::add(std::string id, ObjectDef root) {
    if (auto found = built_.find(id); found != built_.end()) {
        // The old copy source would otherwise live as long as the Engine.
        if (GameObject* old = found->second.get()) Engine::get().destroyImmediate(*old);
        built_.erase(found);
    }
    definitions_.insert_or_assign(std::move(id), std::move(root));
}

const ObjectDef* TemplateLibrary::definition(std::string_view id) const {
    const auto found = definitions_.find(id);
    // The pointer leads into the map, so don't keep it across add() or clear().
    return found != definitions_.end() ? &found->second : nullptr;
}

std::vector<std::string> TemplateLibrary::ids() const {
    std::vector<std::string> out;
    for (const auto& [id, def] : definitions_) out.push_back(id);
    return out;
}

GameObject& TemplateLibrary::templateObject(std::string_view id) {
    const ObjectDef* def = definition(id);
    if (!def) throw std::out_of_range("no template \"" + std::string(id) + "\"");
    // A handle from an Engine that is gone reads empty: the template is
    // built again in the current one.
    if (auto found = built_.find(id); found != built_.end()) {
        if (GameObject* object = found->second.get()) return *object;
    }
    TreeBuilder builder(Engine::get(), *this);
    GameObject* root = builder.buildTemplate(*def);
    // Any problem rejects the whole template: the partial tree is destroyed before the throw and
    // nothing is cached, so the next request builds again.
    if (!builder.problems().empty()) {
        if (root) Engine::get().destroyImmediate(*root);
        throw std::runtime_error(builder.problems().front().text());
    }
    // Must overwrite, since a dead handle may still sit under this id.
    built_.insert_or_assign(std::string(id), ObjectHandle(root));
    return *root;
}

GameObject& TemplateLibrary::instantiate(std::string_view id, GameObject* parent) {
    return Engine::get().instantiate(templateObject(id), parent);
}

GameObject& TemplateLibrary::instantiate(std::string_view id, GameObject* parent, const glm::vec3& position,
                                         const glm::quat& rotation) {
    return Engine::get().instantiate(templateObject(id), position, rotation, parent);
}

void TemplateLibrary::clear() {
    definitions_.clear();
    // Drops the handles only; the built objects are not destroyed here.
    built_.clear();
}

TemplateLibrary& templates() {
    static TemplateLibrary library;
    // Being static, this registers the reset once, on the first call.
    static const StaticResetToken token = registerStaticReset([] { library.clear(); });
    (void)token;
    return library;
}

}  // namespace engine
