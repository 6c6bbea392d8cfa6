#pragma once
// The lifecycle contract: when the Engine calls each Component hook, and
// why. Everything the game does at start-up, on scene changes and inside a
// frame depends on this order; change it only together with its tests
// (tests/engine/lifecycle_test.cpp).
//
// CREATION (awake)
//  * A batch of objects (a scene being built, a tree being instantiated)
//    gets all its creation calls first, in authored order (objects in
//    creation order, components in attach order), and only then its enable
//    calls. Why: managers set their static instance and hand state to their
//    peers in awake (the world controller gives every building its saved
//    state); nothing of the batch may see a peer's onEnable before every
//    peer exists.
//  * An object that is inactive in hierarchy gets its awake on its first
//    activation instead.
//  * Awake runs once per component. Calls into a component before its awake
//    must be safe: constructors leave the component usable.
//  * Outside a batch (addComponent on a live object) awake, then onEnable,
//    run inside addComponent.
//
// ENABLE / DISABLE
//  * onEnable right after the batch's creation calls when the object is
//    active in hierarchy and the component enabled, and on every later
//    activation (setActive, reparenting under an active parent, setEnabled).
//  * onDisable on every deactivation and before destruction.
//  * Both run synchronously inside the call that changes the state, so a
//    listener that unsubscribes in onDisable is gone when setActive returns.
//  * An object activated inside another's awake gets its awake and onEnable
//    inside that setActive call.
//
// FIRST FRAME (start)
//  * Once per component, before its first fixedUpdate/update, after every
//    creation and enable call of the batch it was created with. Not again on
//    re-activation. A component disabled when its turn comes starts when it
//    is next enabled.
//  * Order within a batch: startOrder() (lower first; data uses it to put
//    the buildings before the area controller), then authored order.
//  * Objects created during a frame join at the end of that frame: their
//    first calls come in the next frame.
//
// EACH FRAME (Engine::step), in this order:
//  1. the clock advances (scaled and unscaled);
//  2. pending first-frame calls;
//  3. physics steps: fixed 0.02 s of scaled time from an accumulator (none
//     while the time scale is 0); each step runs the components'
//     fixedUpdate, then FrameSystem::fixedStep (physics simulation and its
//     trigger/collision callbacks), then the routines waiting for a step;
//  4. the per-frame calls (update);
//  5. routines and tasks waiting a frame, seconds (scaled or real), a
//     condition or another routine;
//  6. delayed calls that are due;
//  7. FrameSystem::afterUpdate (animators), then FrameSystem::tweenStep;
//  8. the after-all-updates calls (lateUpdate; the camera), then
//     FrameSystem::lateUpdate;
//  9. FrameSystem::render;
// 10. routines waiting for the end of the frame;
// 11. deferred destruction (disable, then destroy calls, children with
//     their parent), then a scene swap that is due, then the objects
//     created during the frame join the update list.
//  Why: this is the order the game's logic was written against (physics
//  results are visible to update; the camera follows after everything
//  moved; routines that wait for the end of the frame see the frame's
//  final state; nothing is freed while any hook of the frame may still hold
//  it).
//
// DESTRUCTION
//  * destroy() is deferred to step 11; until then the object is readable,
//    its handles resolve and it still receives this frame's calls.
//  * destroyImmediate() runs the disable and destroy calls at once and
//    empties its handles; the memory is reclaimed at step 11 so a component
//    that destroys itself inside its own hook keeps a valid `this`.
//  * Destroying an object stops its routines, drops its delayed calls and
//    tasks, and notifies every FrameSystem (onObjectDestroyed).
//
// ROUTINES stop when their object is deactivated or destroyed, not when only
// their component is disabled. DELAYED CALLS survive deactivation and
// stopAllRoutines and are dropped with their owner.
//
// SCENE CHANGES
//  * The old scene's objects (all but the persistent ones) get their
//    disable calls, then their destroy calls, before the new scene's
//    builder runs. The new scene is one batch (see CREATION).
//  * SceneManager::sceneLoaded(buildIndex) is raised after the new scene's
//    creation and enable calls and before its first-frame calls.
