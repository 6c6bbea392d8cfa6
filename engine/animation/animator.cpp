/*
 * Plays the states of a shared controller on its layers, with cross-fades, timed events and
 * per-instance parameters. Requests to play or fade meet in startFade(), which puts a state into a
 * layer through enter(). While enabled, the animator is in the AnimatorSystem's registry, and
 * advance() moves the times, delivers the events passed and ends fades. Event handlers may change
 * nearly anything in the middle of a step, so each entry into a state gets its own number, by
 * which the code finds its place again. Parameters are only stored and read here; they start no
 * state themselves.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animator_system.h"
#include "engine/game_object.h"
#include "engine/hash.h"

namespace engine {

// Compares hashes, not text. An info without a state matches no name.
bool AnimatorStateInfo::isName(std::string_view stateName) const {
    return valid() && nameHash == animatorHash(stateName);
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

// The controller is shared, while layers and parameters are copied, so the copy goes on from the
// same state and time on its own. The entry counter comes along so that new entries get numbers
// above those in the copied layers.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      controller_(other.controller_),
      layers_(other.layers_),
      parameters_(other.parameters_),
      entries_(other.entries_) {}

void Animator::describeFields(ComponentFields<Animator>& fields) {
    using Self = Animator;
    fields.property<float>("speed", [](const Self& a) { return a.speed(); }, [](Self& a, float v) { a.setSpeed(v); })
        .property<bool>("applyRootMotion", [](const Self& a) { return a.applyRootMotion(); },
                        [](Self& a, bool v) { a.setApplyRootMotion(v); })
        .property<bool>("unscaledTime", [](const Self& a) { return a.usesUnscaledTime(); },
                        [](Self& a, bool v) { a.setUsesUnscaledTime(v); })
        .property<bool>("keepStateOnDisable", [](const Self& a) { return a.keepsStateOnDisable(); },
                        [](Self& a, bool v) { a.setKeepsStateOnDisable(v); });
}

void Animator::onEnable() { AnimatorSystem::of(engine()).registry().add(*this); }

void Animator::onDisable() {
    // Looked up with a null check, since the system may not be there when an object is disabled.
    if (auto* system = engine().findSystem<AnimatorSystem>()) system->registry().remove(engine(), *this);
    // A pooled model shown again plays from its entry state with fresh
    // parameters (a turret's assembly, a unit's idle), as if just created.
    if (keepStateOnDisable_) return;
    // rebind() clears only the triggers, so the loop after it puts the other parameters back to
    // their authored defaults. Layer weights set at run time survive both.
    rebind();
    for (auto& p : parameters_) {
        if (const AnimatorParameter* authored = controller_ ? controller_->findParameter(p.hash) : nullptr) {
            p.f = authored->defaultFloat;
            p.i = authored->defaultInt;
            p.b = authored->defaultBool;
        }
    }
}

// --- controller -------------------------------------------------------------

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // The old data is moved out but held to the end of the call: the old controller is still
    // needed to turn old state indices into name hashes.
    std::vector<LayerRuntime> oldLayers = std::move(layers_);
    std::vector<ParameterValue> oldParameters = std::move(parameters_);
    std::shared_ptr<const AnimatorController> old = std::move(controller_);
    controller_ = std::move(controller);
    layers_.clear();
    parameters_.clear();
    if (!controller_) return;

    for (const AnimatorParameter& authored : controller_->parameters()) {
        ParameterValue v{authored.nameHash, authored.type, authored.defaultFloat, authored.defaultInt,
                         authored.defaultBool};
        // A value carries over only if both name and type match. A parameter that was an int and
        // is now a float starts from its new default.
        for (const ParameterValue& o : oldParameters) {
            if (o.hash == v.hash && o.type == v.type) v = o;
        }
        parameters_.push_back(v);
    }

    layers_.resize(static_cast<std::size_t>(controller_->layerCount()));
    for (int l = 0; l < controller_->layerCount(); ++l) {
        LayerRuntime& layer = layers_[static_cast<std::size_t>(l)];
        const AnimatorLayer& authored = controller_->layer(l);
        // The weight comes from the new controller; one set with setLayerWeight() is not carried
        // over.
        layer.weight = authored.weight;
        bool kept = false;
        if (old && static_cast<std::size_t>(l) < oldLayers.size()) {
            // Keep playing the same state: the dominant one of the old layer.
            const LayerRuntime& was = oldLayers[static_cast<std::size_t>(l)];
            // In the middle of a fade the state being faded to counts as the dominant one. The
            // fade itself is not carried over.
            const Playing& dominant = was.fading ? was.next : was.current;
            const AnimatorState* oldState = stateOf(dominant.state, l, *old);
            if (oldState) {
                const int index = controller_->findState(l, oldState->nameHash);
                if (index >= 0) {
                    // Time, entry number and started flag are copied; only the index is replaced,
                    // as the same state may stand elsewhere in the new controller.
                    layer.current = dominant;
                    layer.current.state = index;
                    const auto& events = authored.states[static_cast<std::size_t>(index)].events;
                    // Events already passed stay fired; the rest follow the new clip.
                    std::size_t next = 0;
                    // Example: events at 0.2 and 0.5 with the time at 0.5. If the state has been
                    // advanced, both count as fired and next is 2. If it was only entered, the
                    // event at 0.5 is still due and next is 1.
                    while (next < events.size() && (events[next].time < dominant.time ||
                                                    (dominant.started && events[next].time == dominant.time))) {
                        ++next;
                    }
                    layer.current.nextEvent = next;
                    kept = true;
                }
            }
        }
        // Reached by a layer that is new, had no valid state, or whose old state does not exist in
        // the new controller.
        if (!kept && !authored.states.empty()) enter(layer.current, l, authored.defaultState, 0.0f);
    }
}

// Takes the controller as an argument so that setController() can also ask the old one. Any index
// out of range gives null, including the negative one of a layer that plays nothing.
const AnimatorState* Animator::stateOf(int state, int layer, const AnimatorController& controller) {
    if (layer < 0 || layer >= controller.layerCount()) return nullptr;
    const auto& states = controller.layer(layer).states;
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return nullptr;
    return &states[static_cast<std::size_t>(state)];
}

const AnimatorState* Animator::stateOf(int layer, const Playing& p) const {
    return controller_ ? stateOf(p.state, layer, *controller_) : nullptr;
}

int Animator::layerIndex(std::string_view layerName) const { return controller_ ? controller_->findLayer(layerName) : -1; }

bool Animator::hasState(int layer, std::int32_t stateHash) const {
    return controller_ && controller_->findState(layer, stateHash) >= 0;
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// Weights are clamped to 0 to 1, and an unknown layer is ignored.
void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Puts each layer back to its default state and drops any fade, but keeps its weight. Triggers are
// cleared, while float, int and bool parameters keep their values. Without a controller there are
// no layers, so it is not touched.
void Animator::rebind() {
    for (int l = 0; l < layerCount(); ++l) {
        LayerRuntime& layer = layers_[static_cast<std::size_t>(l)];
        const float weight = layer.weight;
        layer = LayerRuntime{};
        layer.weight = weight;
        const AnimatorLayer& authored = controller_->layer(l);
        if (!authored.states.empty()) enter(layer.current, l, authored.defaultState, 0.0f);
    }
    for (auto& p : parameters_) {
        if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
}

// --- playing ----------------------------------------------------------------

int Animator::resolveLayer(std::int32_t stateHash, int layer) const {
    if (!controller_) return -1;
    // A negative layer means any: the controller looks for a layer that has the state. A result
    // below 0 makes startFade() return false.
    if (layer < 0) return controller_->findLayerOf(stateHash);
    return layer < layerCount() ? layer : -1;
}

// Every start of a state comes through here and takes a new entry number, even when the same state
// starts again. That number is how advance() and advancePlaying() notice that a handler has
// restarted something.
void Animator::enter(Playing& p, int layer, int state, float time) {
    p.state = state;
    p.time = std::max(0.0f, time);
    p.entry = ++entries_;
    // Not advanced yet: an event exactly at the start time is still to come, which setController()
    // must know.
    p.started = false;
    const AnimatorState* s = stateOf(layer, p);
    p.nextEvent = 0;
    // Events before the start time are skipped, one exactly on it is not. Starting at 0.5 with
    // events at 0.2 and 0.5 leaves nextEvent at 1, and that event is delivered by the next
    // advance().
    if (s) {
        while (p.nextEvent < s->events.size() && s->events[p.nextEvent].time < p.time) ++p.nextEvent;
    }
}

// The common path of crossFade(), crossFadeInFixedTime() and play(). The two flags say whether
// duration and offset are fractions of a state's length or seconds. Returns false, changing
// nothing, when the layer or the state is not found.
bool Animator::startFade(std::int32_t stateHash, int layerArg, bool normalized, float duration,
                         bool normalizedOffset, float offset) {
    const int l = resolveLayer(stateHash, layerArg);
    if (l < 0) return false;
    const int index = controller_->findState(l, stateHash);
    if (index < 0) return false;
    LayerRuntime& layer = layers_[static_cast<std::size_t>(l)];
    // Already on its way there: nothing changes, so per-frame callers do not
    // keep restarting the fade. A fade that restarts a state (shot after
    // shot) is the exception: each call is a new shot.
    if (layer.fading && layer.next.state == index && layer.current.state != index) return true;

    const AnimatorState& target = controller_->layer(l).states[static_cast<std::size_t>(index)];
    // A normalised offset of 0.25 into a state of 2 seconds starts it at 0.5 seconds.
    const float startTime = normalizedOffset ? offset * target.length : offset;
    float seconds = duration;
    if (normalized) {
        // Normalised durations are fractions of the state being left.
        const AnimatorState* source = stateOf(l, layer.fading ? layer.next : layer.current);
        // Leaving a state of 2 seconds with a duration of 0.1 gives a fade of 0.2 seconds. During
        // a fade the state being left is the one that was coming in; if there is none, the
        // target's own length serves.
        seconds = duration * (source ? source->length : target.length);
    }
    if (layer.fading) layer.current = layer.next;  // the newest entry leads the new fade
    // With no time to fade, or nothing to fade from, the state is cut in at once. So a layer that
    // is fading has a duration above zero, which transitionProgress() divides by.
    if (seconds <= 0.0f || layer.current.state < 0) {
        layer.fading = false;
        enter(layer.current, l, index, startTime);
        return true;
    }
    layer.fading = true;
    layer.fadeDuration = seconds;
    layer.fadeElapsed = 0.0f;
    // Only `next` is entered; `current` keeps its state and time. When a state fades into itself,
    // the two run side by side, each with its own time.
    enter(layer.next, l, index, startTime);
    return true;
}

bool Animator::crossFade(std::string_view stateName, float normalizedDuration, int layer, float offset) {
    return crossFade(animatorHash(stateName), normalizedDuration, layer, offset);
}
// Both numbers are fractions: the duration of the state being left, the offset of the target.
bool Animator::crossFade(std::int32_t stateHash, float normalizedDuration, int layer, float offset) {
    return startFade(stateHash, layer, true, normalizedDuration, true, offset);
}
bool Animator::crossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float offset) {
    return crossFadeInFixedTime(animatorHash(stateName), seconds, layer, offset);
}
// Here duration and offset are both plain seconds.
bool Animator::crossFadeInFixedTime(std::int32_t stateHash, float seconds, int layer, float offset) {
    return startFade(stateHash, layer, false, seconds, false, offset);
}
bool Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    return play(animatorHash(stateName), layer, normalizedTime);
}
// A fade of zero length, so startFade() cuts straight to the state; the time is a fraction of its
// length.
bool Animator::play(std::int32_t stateHash, int layer, float normalizedTime) {
    return startFade(stateHash, layer, false, 0.0f, true, normalizedTime);
}

namespace {
// The normalised time is not wrapped: 3 seconds into a state of 2 seconds gives 1.5, so the whole
// part counts the passes of a loop. A state without length reads as 1, already finished.
AnimatorStateInfo infoOf(const AnimatorState* s, float time) {
    AnimatorStateInfo info;
    if (!s) return info;
    info.nameHash = s->nameHash;
    info.name = s->name;
    info.length = s->length;
    info.loop = s->loop;
    info.normalizedTime = s->length > 0.0f ? time / s->length : 1.0f;
    return info;
}
}  // namespace

// During a fade this is still the state being left; nextState() gives the one coming in.
AnimatorStateInfo Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    return infoOf(stateOf(layer, l.current), l.current.time);
}

AnimatorStateInfo Animator::nextState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    return l.fading ? infoOf(stateOf(layer, l.next), l.next.time) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].fading;
}

// Unlike currentState(), goes by the state being faded to, so it turns true as soon as a fade to
// that state begins.
bool Animator::isInState(int layer, std::int32_t stateHash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState* s = stateOf(layer, l.fading ? l.next : l.current);
    return s && s->nameHash == stateHash;
}

bool Animator::isInState(int layer, std::string_view stateName) const {
    return isInState(layer, animatorHash(stateName));
}

// Gives 1 when nothing is fading, the same as a finished fade.
float Animator::transitionProgress(int layer) const {
    if (!isInTransition(layer)) return 1.0f;
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    return std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f);
}

// The state pointers lead into the controller's data, so they are good only while that controller
// is alive. `next` is filled only during a fade.
Animator::LayerView Animator::layerView(int layer) const {
    LayerView v;
    if (layer < 0 || layer >= layerCount()) return v;
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    v.current = stateOf(layer, l.current);
    v.currentTime = l.current.time;
    v.weight = l.weight;
    if (l.fading) {
        v.next = stateOf(layer, l.next);
        v.nextTime = l.next.time;
        v.fade = transitionProgress(layer);
    }
    return v;
}

void Animator::advance(float dt) {
    if (!controller_ || dt < 0.0f) return;
    // Event handlers may swap the controller, re-enter states, deactivate or
    // destroy this object: hold the data and re-find everything by entry.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const float scaled = dt * speed_;
    for (int l = 0; l < layerCount(); ++l) {
        LayerRuntime& layer = layers_[static_cast<std::size_t>(l)];
        if (layer.fading) {
            const AnimatorState* leaving = stateOf(l, layer.current);
            // The state being left keeps moving under its own speed so the blend does not freeze,
            // but it delivers no more events, as only `next` goes through advancePlaying().
            layer.current.time += scaled * (leaving ? leaving->speed : 1.0f);
            // The fade runs at the animator's speed, not the state's. A fade of 0.25 seconds with
            // steps of 0.125 ends on the second step at speed 1 and on the first at speed 2.
            layer.fadeElapsed += scaled;
            const std::uint64_t entry = layer.next.entry;
            advancePlaying(l, layer.next, scaled);
            // A handler has swapped the controller, so the layers are new ones. The rest of this
            // step is left out and they move from the next call on.
            if (controller_ != keep || l >= layerCount()) return;
            LayerRuntime& again = layers_[static_cast<std::size_t>(l)];
            // The fade ends only if it is still the one this step began with. One started by a
            // handler has another entry number and runs on from zero.
            if (again.fading && again.next.entry == entry && again.fadeElapsed >= again.fadeDuration) {
                // The whole playing record moves over, time and next event included, so no event
                // is repeated or lost when the fade ends.
                again.current = again.next;
                again.fading = false;
            }
        } else {
            advancePlaying(l, layer.current, scaled);
            if (controller_ != keep) return;
        }
        // A handler may have disabled the animator, and the layers not yet reached must then stay
        // still.
        if (!isActiveAndEnabled()) return;
    }
}

// Moves one state on and delivers the events it passed, in order. A step from 0.4 to 0.65 with
// events at 0.5 and 0.6 delivers both. nextEvent only goes forward, so an event fires once per
// entry, in a looping state too.
void Animator::advancePlaying(int layer, Playing& p, float dt) {
    const AnimatorState* s = stateOf(layer, p);
    if (!s) return;
    p.time += dt * s->speed;
    p.started = true;
    const std::uint64_t entry = p.entry;
    const AnimatorController* controller = controller_.get();  // kept alive by advance()
    while (true) {
        // Re-found after every delivery: the handler may have re-entered the
        // state (a new entry), faded away from it or replaced the controller.
        if (controller_.get() != controller || !isActiveAndEnabled()) return;
        LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
        // The entry may have moved from `next` to `current` if a handler began another fade, so
        // both are searched. If it is in neither, the state has been left and its remaining events
        // are dropped.
        Playing* live = l.current.entry == entry ? &l.current : (l.next.entry == entry ? &l.next : nullptr);
        if (!live || live->nextEvent >= s->events.size()) return;
        const AnimationEvent& event = s->events[live->nextEvent];
        // Ends at the first event still ahead, which relies on the events being sorted by time.
        if (event.time > live->time) return;
        // Counted before delivery, since the handler may replace the layers and leave `live`
        // pointing nowhere. The loop looks it up anew instead of using it again.
        ++live->nextEvent;
        deliver(event);
    }
}

void Animator::deliver(const AnimationEvent& event) {
    // Walked by index over the components there when the event began, with
    // no list of its own (an event fires every shot: it must not allocate).
    // A handler may add components (they wait for the next event) or destroy
    // some at once; the object's list keeps its entries, marked, until the
    // end of the frame, so the indices stay put.
    const GameObject& owner = gameObject();
    const std::size_t count = owner.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = owner.components()[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Components that do not take animation events are passed over.
        auto* r = dynamic_cast<AnimationEventReceiver*>(c);
        if (!r) continue;
        r->onAnimationEvent(event);
        // If a receiver disables this animator, the receivers after it do not get the event.
        if (!isActiveAndEnabled()) return;
    }
}

// --- parameters ---------------------------------------------------------------

Animator::ParameterValue* Animator::parameter(std::int32_t hash, AnimatorParameterType type) {
    // A name found with another type counts as missing; the search does not go on past it.
    for (auto& p : parameters_) {
        if (p.hash == hash) return p.type == type ? &p : nullptr;
    }
    return nullptr;
}

const Animator::ParameterValue* Animator::parameter(std::int32_t hash, AnimatorParameterType type) const {
    // The const_cast is sound because the other overload only searches and changes nothing.
    return const_cast<Animator*>(this)->parameter(hash, type);
}

// The setters below return false and store nothing when the name is unknown or has another type.
// The getters then give 0 or false, which looks the same as a real zero.
bool Animator::setFloat(std::string_view name, float value) { return setFloat(animatorHash(name), value); }
bool Animator::setFloat(std::int32_t hash, float value) {
    auto* p = parameter(hash, AnimatorParameterType::Float);
    if (p) p->f = value;
    return p != nullptr;
}
float Animator::getFloat(std::string_view name) const { return getFloat(animatorHash(name)); }
float Animator::getFloat(std::int32_t hash) const {
    const auto* p = parameter(hash, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
bool Animator::setInteger(std::string_view name, int value) { return setInteger(animatorHash(name), value); }
bool Animator::setInteger(std::int32_t hash, int value) {
    auto* p = parameter(hash, AnimatorParameterType::Int);
    if (p) p->i = value;
    return p != nullptr;
}
int Animator::getInteger(std::string_view name) const { return getInteger(animatorHash(name)); }
int Animator::getInteger(std::int32_t hash) const {
    const auto* p = parameter(hash, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
bool Animator::setBool(std::string_view name, bool value) { return setBool(animatorHash(name), value); }
bool Animator::setBool(std::int32_t hash, bool value) {
    auto* p = parameter(hash, AnimatorParameterType::Bool);
    if (p) p->b = value;
    return p != nullptr;
}
bool Animator::getBool(std::string_view name) const { return getBool(animatorHash(name)); }
bool Animator::getBool(std::int32_t hash) const {
    const auto* p = parameter(hash, AnimatorParameterType::Bool);
    return p && p->b;
}
bool Animator::setTrigger(std::string_view name) { return setTrigger(animatorHash(name)); }
// A trigger stays set until it is consumed, reset or cleared by rebind(). Setting it twice before
// that still counts as one.
bool Animator::setTrigger(std::int32_t hash) {
    auto* p = parameter(hash, AnimatorParameterType::Trigger);
    if (p) p->b = true;
    return p != nullptr;
}
bool Animator::resetTrigger(std::string_view name) { return resetTrigger(animatorHash(name)); }
bool Animator::resetTrigger(std::int32_t hash) {
    auto* p = parameter(hash, AnimatorParameterType::Trigger);
    if (p) p->b = false;
    return p != nullptr;
}
bool Animator::getTrigger(std::string_view name) const {
    const auto* p = parameter(animatorHash(name), AnimatorParameterType::Trigger);
    return p && p->b;
}
// Reads and clears in one go, so one setTrigger() gives true to a single caller.
bool Animator::consumeTrigger(std::string_view name) {
    auto* p = parameter(animatorHash(name), AnimatorParameterType::Trigger);
    if (!p || !p->b) return false;
    p->b = false;
    return true;
}

}  // namespace engine
