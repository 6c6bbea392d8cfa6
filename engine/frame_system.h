#pragma once
// Plug-in systems (physics, tweens, animator, renderer, UI canvas) hook into
// fixed slots of the frame; see engine/lifecycle.h for where each slot runs.
// Every hook has a no-op default, so a system overrides only what it needs.
#include "engine/object_id.h"

namespace engine {

class Component;
class Engine;

class FrameSystem {
public:
    virtual ~FrameSystem() = default;

    // Called once when registered on the Engine and once before it goes away.
    virtual void attached(Engine&) {}
    virtual void detached(Engine&) {}

    // Each fixed step, after the components' fixedUpdate: simulate physics
    // and deliver trigger and collision callbacks. dt is the fixed step.
    virtual void fixedStep(float /*dt*/) {}
    // After the per-frame calls, frame routines and due delayed calls
    // (animators belong here).
    virtual void afterUpdate(float /*dt*/, float /*unscaledDt*/) {}
    // Tweens (scaled and unscaled time both available).
    virtual void tweenStep(float /*dt*/, float /*unscaledDt*/) {}
    // After the components' lateUpdate (the camera has moved by then).
    virtual void lateUpdate(float /*dt*/, float /*unscaledDt*/) {}
    virtual void render() {}

    // Notices. onObjectDestroyed comes after the object's disable and destroy
    // calls, while the id still resolves; the object is freed afterwards.
    virtual void onObjectDestroyed(ObjectId) {}
    // A change of an object's active-in-hierarchy after its creation (for
    // every object of the subtree that changed, after their enable/disable
    // calls). Objects born active send none: components that a system must
    // know about register themselves in onEnable.
    virtual void onObjectActiveChanged(ObjectId, bool /*activeInHierarchy*/) {}
    // Component::setEnabled on a live object, after the enable/disable call.
    virtual void onComponentEnabledChanged(Component&, bool /*enabled*/) {}
};

}  // namespace engine
