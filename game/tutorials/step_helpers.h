#pragma once
// What the world steps share: the manager when a step is the current one,
// the guide arrow, the camera's focus, and the looping hand hint (a hand or
// finger that fades in, waits, fades out and waits again, on real time, so
// it runs under a slowed or stopped clock).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"

namespace engine {
class ParticleSystem;
}
class TutorialManager;

namespace tutorial_steps {

// The manager when the world sequence runs and `id` is its current step.
TutorialManager* ManagerIfCurrent(std::int32_t id);

void PointGuideArrowAt(const engine::GameObject& target);
void HideGuideArrow();

// Glides the camera to `target`, holds `seconds`, comes back; `onEnd` runs
// when it is back (or at once without a camera).
void FocusCamera(engine::GameObject& target, float seconds, std::function<void()> onEnd, bool withParticles);

// The looping hint on `hand` (its alpha; `particles` play while it shows),
// named `id` so that StopHint(id) ends it.
engine::TweenHandle LoopHint(engine::Graphic& hand, engine::ParticleSystem* particles, const std::string& id);
void StopHint(const std::string& id, engine::Graphic* hand, engine::ParticleSystem* particles);

}  // namespace tutorial_steps
