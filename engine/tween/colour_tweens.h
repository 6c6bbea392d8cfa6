#pragma once
// Colour helpers over any getter/setter pair (image colours, material colours,
// particle start colours). Colours are glm::vec4 (r, g, b, a).
#include <glm/glm.hpp>

#include "engine/tween/tween_manager.h"

namespace engine {

// Fades only the alpha. The colour's r, g, b are re-read at every write, so a
// tint applied while the fade runs is kept.
TweenRef tweenAlpha(TweenManager& tweens, TweenManager::Getter<glm::vec4> getter,
                    TweenManager::Setter<glm::vec4> setter, float alpha, float duration);

}  // namespace engine
