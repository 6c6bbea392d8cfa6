/*
 * Moves the payload by tweening its track animation's normalised time; the jump and the drive both
 * go through RideTo and share one tween handle, so a new ride replaces the running one.
 */
#include "game/world/payload_ride.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween/tween_system.h"

namespace {
constexpr float kJumpSeconds = 0.01f;
}

void PayloadRide::awake() {
    if (!splineAnimate) splineAnimate = getComponent<engine::SplineTrackComponent>();
}

void PayloadRide::ResetPlayerBase(float trackPosition) { RideTo(trackPosition, kJumpSeconds); }

void PayloadRide::MoveToSplineValue(float trackPosition) { RideTo(trackPosition, driveSeconds); }

// Also true during the short jump of ResetPlayerBase, since both kinds of ride use the same
// handle.
bool PayloadRide::IsDriving() const {
    const engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    return tweens.isActive(ride);
}

void PayloadRide::RideTo(float trackPosition, float seconds) {
    engine::SplineTrackComponent* track = splineAnimate.get();
    if (!track) return;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.kill(ride);
    engine::Handle<engine::SplineTrackComponent> rider(track);
    // Starts from wherever the track stands now. Position 6 on a 24 s animation aims at 0.25.
    ride = tweens
               .to<float>([rider] { return rider ? rider->animation.normalizedTime() : 0.0f; },
                          [rider](const float& t) {
                              // Looked up on every step, as the track may be gone before the tween
                              // ends.
                              if (engine::SplineTrackComponent* r = rider.get()) r->animation.setNormalizedTime(t);
                          },
                          NormalizedTimeOf(trackPosition, track->animation), seconds)
               .setTarget(gameObject().id())
               .handle();
}
