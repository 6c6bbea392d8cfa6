/*
 * Stores controllers in a sorted map and hands out shared ownership, so a controller already
 * fetched stays alive after it is replaced or cleared here.
 */
#include "engine/animation/animator_controller_registry.h"

namespace engine {

void AnimatorControllerRegistry::add(std::string name, std::shared_ptr<const AnimatorController> controller) {
    controllers_[std::move(name)] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllerRegistry::find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimatorControllerRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(controllers_.size());
    for (const auto& entry : controllers_) out.push_back(entry.first);
    return out;
}

}  // namespace engine
