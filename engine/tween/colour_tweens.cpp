#include "engine/tween/colour_tweens.h"

#include <memory>
#include <utility>

namespace engine {

TweenRef tweenAlpha(TweenManager& tweens, TweenManager::Getter<glm::vec4> getter,
                    TweenManager::Setter<glm::vec4> setter, float alpha, float duration) {
    // Both closures need the getter; it is shared rather than copied, since a
    // copy of a capturing getter may hold state of its own.
    auto read = std::make_shared<TweenManager::Getter<glm::vec4>>(std::move(getter));
    return tweens.to<float>([read] { return (*read)().a; },
                            [read, set = std::move(setter)](const float& a) {
                                glm::vec4 colour = (*read)();
                                colour.a = a;
                                set(colour);
                            },
                            alpha, duration);
}

}  // namespace engine
