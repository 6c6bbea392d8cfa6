#pragma once
// A sweeping shine over a UI image (a button that wants to be pressed): a
// slanted light band crosses the element's rectangle, pauses, and crosses
// again until stopped. It runs on unscaled time, so it plays over a paused
// game behind a pop-up.
//
// Put it on the element to shine. The first play() builds two children: a
// clipping rectangle over the element ("Shine", a Mask without a graphic) and
// the band inside it ("Shine Band", an Image that never catches the pointer).
// stop() switches them off.
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class RectTransform;

class UiShine : public ComponentOf<UiShine> {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.45f};
    float bandWidth = 0.22f;      // fraction of the element's width
    float angleDegrees = 20.0f;   // slant of the band
    float sweepDuration = 0.6f;   // seconds to cross, unscaled
    float pauseDuration = 1.4f;   // seconds between sweeps
    bool loop = true;             // false: one sweep, then it stops itself

    // Restarts the sweep from the left edge.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    // Where the band's centre is across the element: 0 = left edge, 1 = right
    // edge; below 0 or above 1 while it is outside (between sweeps).
    float bandPosition() const;
    // The band's object (null before the first play).
    GameObject* band() const { return band_.get(); }

    // While its object is switched off the sweep waits where it was.
    void update() override;
    void visitHandles(HandleVisitor& v) override { visitAll(v, clip_, band_); }

private:
    void build();
    void place();

    ObjectHandle clip_;
    ObjectHandle band_;
    bool playing_ = false;
    float elapsed_ = 0.0f;  // since the current sweep began
};

}  // namespace engine
