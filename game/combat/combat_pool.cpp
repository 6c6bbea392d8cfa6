/*
 * Finds or creates the scene's object pool and passes template copies out of it and back in.
 */
#include "game/combat/combat_pool.h"

#include "engine/engine.h"
#include "engine/template_library.h"
#include "game/services/object_pool.h"

namespace combat_pool {

ObjectPool& Pool() {
    if (ObjectPool* pool = ObjectPool::instance.get()) return *pool;
    engine::GameObject& holder = engine::Engine::get().createObject("ObjectPool");
    return holder.addComponent<ObjectPool>();
}

engine::GameObject* Take(std::string_view templateId) {
    // Checked before Pool() runs, so an empty or unknown id returns without creating a pool.
    if (templateId.empty() || !engine::templates().has(templateId)) return nullptr;
    return &Pool().GetObject(engine::templates().templateObject(templateId));
}

void Return(engine::GameObject* object, float killTime) {
    if (object) Pool().ReturnToPool(object, killTime);
}

}  // namespace combat_pool
