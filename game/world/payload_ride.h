#pragma once
// The payload's ride along its track: where the area controller puts it on
// the scene's first frame and where it drives it. A track position is in
// the track animation's seconds; the payload's normalised time on the track
// is that position divided by the animation's duration. Everything else the
// payload does (guns, health, the camera's focus while it drives) is not
// part of this.
#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/spline_track.h"
#include "engine/spline_track_component.h"
#include "engine/tween/tween_handle.h"
#include "game/core/links/hero_links.h"

class PayloadRide : public engine::ComponentOf<PayloadRide>, public PlayerBaseLink {
public:
    // Authored: the payload's track animation (found on its object when left out).
    engine::Handle<engine::SplineTrackComponent> splineAnimate;
    float driveSeconds = 8.0f;

    // The normalised time of a track position on this animation.
    static float NormalizedTimeOf(float trackPosition, const engine::SplineTrackAnimation& animation) {
        return trackPosition / animation.duration();
    }

    void awake() override;
    static void describeFields(engine::ComponentFields<PayloadRide>& f) {
        f.field("splineAnimate", &PayloadRide::splineAnimate).field("driveSeconds", &PayloadRide::driveSeconds);
    }
    // Jumps there (a tween of 0.01 s).
    void ResetPlayerBase(float trackPosition) override;
    // Drives there over `driveSeconds`.
    void MoveToSplineValue(float trackPosition) override;
    bool IsDriving() const;

private:
    void RideTo(float trackPosition, float seconds);
    engine::TweenHandle ride;
};
