#pragma once
// Animator controllers by name, as the data refers to them ("pistol-hero-anims").
// Filled once from the authored controller files; animators take their
// controller from here. Names are kept sorted, so listing them is stable.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace engine {

class AnimatorControllerRegistry {
public:
    // Replaces a controller of the same name.
    void add(std::string name, std::shared_ptr<const AnimatorController> controller);
    // nullptr when no controller has that name.
    std::shared_ptr<const AnimatorController> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    std::size_t size() const { return controllers_.size(); }
    void clear() { controllers_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
