#pragma once
// The lifecycle contract: when the Engine calls each Component hook, and
// why. Everything the game does at start-up, on scene changes and inside a
// frame depends on this order; change it only together with its tests
// (tests/engine/lifecycle_test.cpp, frame_system_test.cpp, routine_test.cpp).
//
// Where things are: engine.h (the Engine: objects, instantiate, destroy,
// frames, systems), game_object.h and transform.h (objects and poses),
// component.h (hooks, routines and delayed calls of a component), handle.h
// and static_handle.h (references kept beyond one call), routine.h (waits),
// delayed_calls.h, event.h and static_reset.h (static events and their reset),
// scene_manager.h, time.h, frame_system.h (plug-in systems), layers.h,
// rotation.h, authored_fields.h (the fields files may set),
// authored_tree.h (building trees from scene and template files),
// template_library.h (templates by id).
//
// CREATION (awake)
//  * A batch of objects (a scene being built, a tree being instantiated,
//    anything created between beginBatch and endBatch) gets all its creation
//    calls first, in authored order (objects in creation order, components in
//    attach order), and only then its enable calls.
//    Why: managers set their static instance and hand state to their peers
//    in awake (the world controller gives every building its saved state);
//    no enable handler of the batch may run before every peer exists.
//  * Objects created while a batch is open belong to it, also when a scene
//    builder instantiates a template. Why: a prefab placed in a scene is part
//    of that scene's authored order.
//  * An object that is inactive in hierarchy gets its awake on its first
//    activation instead. Why: inactive objects (closed popups, pooled copies)
//    must not act before they are used; they get their calls when they are.
//  * Awake runs once per component. Calls into a component before its awake
//    must be safe: constructors leave the component usable. Why: a peer's
//    awake may call it first (the buildings above).
//  * Outside a batch, addComponent on an active object runs awake and then
//    onEnable inside addComponent.
//
// ENABLE / DISABLE
//  * onEnable right after the batch's creation calls when the object is
//    active in hierarchy and the component enabled, and on every later
//    activation (setActive, reparenting under an active parent, setEnabled).
//  * onDisable on every deactivation and before destruction.
//  * Both run synchronously inside the call that changes the state. Why:
//    listeners subscribe in onEnable and unsubscribe in onDisable; when
//    setActive(false) returns inside an event dispatch, the listener must
//    already be gone.
//  * An object activated inside another's awake gets its awake and onEnable
//    inside that setActive call (same reason).
//
// FIRST FRAME (start)
//  * Once per component, before its first fixedUpdate/update, after every
//    creation and enable call of the batch it was created with. Not again on
//    re-activation. A component disabled when its turn comes starts when it
//    is next enabled. Why: start is where components look at their peers'
//    initialised state; a pooled object re-used must not re-initialise.
//  * Order: batch by batch; within a batch startOrder() (lower first; the
//    data uses it to put the buildings before the area controller), then
//    authored order. Why: the area controller's first frame reads the
//    buildings' state, which their own first frames set up.
//  * Objects created during a frame join at the end of that frame: their
//    first calls come in the next frame. Why: the per-frame lists are not
//    changed while they are walked, and every new object gets a full frame.
//
// EACH FRAME (Engine::step), in this order:
//  1. the clock advances from the injected FrameClock: the unscaled clock by
//     the whole real frame, the scaled one by at most Time::kMaximumDeltaTime
//     times the time scale (a stall does not make physics catch up, but a
//     real-time wait still ends on time);
//  2. pending first-frame calls;
//  3. physics steps: fixed 0.02 s of scaled time from an accumulator (none
//     while the time scale is 0); each step runs the components'
//     fixedUpdate, then FrameSystem::fixedStep (physics simulation and its
//     trigger/collision callbacks: onTriggerEnter, onTriggerExit and
//     onCollisionEnter, the only contact hooks there are), then the
//     routines waiting for a step;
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
//     created during the frame join the per-frame lists.
//  Why this order: physics results are visible to update; routines and
//  delayed calls see the frame's updates; tweens and animators move things
//  before the camera follows in lateUpdate; end-of-frame routines see the
//  rendered state; nothing is freed while any hook of the frame may still
//  hold it. Systems are called in registration order within a slot.
//
// DESTRUCTION
//  * destroy() is deferred to step 11; until then the object is readable,
//    its handles resolve and it still receives this frame's calls. Why: a
//    hit that kills may be followed, in the same frame, by other code that
//    reads the victim.
//  * destroyImmediate() runs the disable and destroy calls at once and
//    empties its handles (a second singleton removes itself inside awake);
//    the memory is reclaimed at step 11, so a component that destroys itself
//    inside its own hook or routine keeps a valid `this` until it returns.
//  * A destroyed tree gets every disable call, then every destroy call.
//    Why: onDestroy handlers may read their siblings, already quiet.
//  * Destroying an object stops its routines, drops its delayed calls and
//    tasks, and notifies every FrameSystem (onObjectDestroyed) while its id
//    still resolves.
//  * Only components whose awake ran get onDestroy (and only those whose
//    onEnable ran since their last onDisable get onDisable): a component on
//    an object that was never active has set nothing up to undo. Why: awake is where a component subscribes and
//    registers; a destroy call without it would undo what was never done.
//  * A destroy hook may destroy anything at once, its own object and its
//    ancestors included; each object and component is freed exactly once.
//    What a hook adds to a dying tree dies with it: a component added to a
//    dying object gets no id and no calls, a child created under it is born
//    destroyed, and setParent under it is refused.
//
// ROUTINES stop when their object is deactivated or destroyed, not when only
// their component is disabled. DELAYED CALLS survive deactivation and
// stopAllRoutines and are dropped with their owner. Why: the game switches
// pooled units off and on and relies on a unit's "after 1 s" call to come
// even so; routines, by contrast, animate what is visible.
//
// SCENE CHANGES
//  * Every object of the old scene (all but the persistent trees and the
//    templates), inactive ones and those queued for destruction included,
//    gets its disable calls, then its destroy calls (under the awake rule of
//    DESTRUCTION), before the new scene's builder runs. Objects that those
//    hooks create are old-scene objects and are destroyed in a further pass.
//    The new scene is one batch (see CREATION).
//    Why: singletons of the old scene must be gone before the new scene's
//    copies set their instance.
//  * SceneManager::sceneUnloading(buildIndex) is raised before the old
//    scene's disable calls. Why: lists that name the old scene's objects
//    (the open popups) are emptied before those objects start to go.
//  * SceneManager::sceneLoaded(buildIndex) is raised after the new scene's
//    creation and enable calls and before its first-frame calls. Why:
//    listeners (the transition, the audio) may use the scene's singletons
//    but must act before the scene's first frame.
//  * A load asked for inside a frame happens at step 11 of that frame; one
//    asked for while a scene is being built, right after that build.
