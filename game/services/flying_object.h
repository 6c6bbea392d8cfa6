#pragma once
// A reward icon in flight: it pops up where the reward is shown, flies to a
// counter or a card in one second (backing off a little first), shrinks as
// it arrives, tells the caller it has landed, removes itself and plays the
// drop sound. Several fly at once; each reports only its own landing.
//
// The waits are game time (the flight pauses with the game clock).
#include <functional>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace Pellan::Model {

class FlyingObject : public engine::ComponentOf<FlyingObject> {
public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kPopScale = 0.7f;
    static constexpr float kLandingScale = 0.5f;

    // `destination`: where the icon lands, in the space of its canvas (a
    // screen canvas's units; see RectTransform::worldPosition). The landing
    // action runs before the object is destroyed and before the sound.
    void Fly(const glm::vec3& destination, std::function<void()> onFlyComplete);

    bool IsFlying() const { return flying_; }

private:
    void Land();
    std::function<void()> onFlyComplete_;
    bool flying_ = false;
};

}  // namespace Pellan::Model
