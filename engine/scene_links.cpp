#include "engine/scene_links.h"

#include <atomic>

#include "engine/engine.h"

namespace engine::detail {

std::size_t nextLinkTypeIndex() {
    // First uses may come from two threads (a worker building a scene).
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

SceneLinks* currentSceneLinks() {
    Engine* e = Engine::current();
    return e ? &e->links() : nullptr;
}

}  // namespace engine::detail
