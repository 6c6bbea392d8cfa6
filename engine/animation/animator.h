#pragma once
// The animator stand-in: plays one state per layer of an AnimatorController,
// cross-fades between states, keeps the parameters the game sets and
// delivers the states' animation events to the object's components.
//
// Timing: a state starts at its entry (the cross-fade call), advances by
// frame time x playback speed x the state's speed in the frame's animator
// slot (after update, before tweens; see engine/lifecycle.h) and its
// events fire in the advance that passes their time. Each entry plays its
// events once, whether or not the clip loops; entering again (a cross-fade
// to the state it is already in) restarts the clip and its events.
//
// A cross-fade to the state a layer is already fading to changes nothing:
// callers that re-issue it every frame ("walk unless already walking") do
// not keep restarting the fade. Only a fade from a state into itself (the
// next shot while the last one still fades) re-enters on every call.
//
//   animator.crossFadeInFixedTime(Const::WALK, 0.1f, 0);
//   animator.setFloat("Blend", d);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/component.h"
#include "engine/scene_render/component_registry.h"

namespace engine {

// Implemented by components that receive animation events (the hero's shot,
// a unit's hit moment, a turret's assembly steps). The event names the
// method the clip meant to call and carries its parameters.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void onAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorStateInfo {
    std::int32_t nameHash = 0;
    std::string_view name;   // empty when the layer plays nothing
    float length = 0.0f;     // seconds
    bool loop = false;
    // Seconds played / length; keeps growing past 1 (the integer part counts
    // loops; a clip that does not loop holds its last pose from 1 on).
    float normalizedTime = 0.0f;
    bool isName(std::string_view stateName) const;
    bool valid() const { return !name.empty(); }
};

class Animator : public ComponentOf<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // The controller and the play state (layers, parameters, events owed)
    // are copied here: a copy plays on where the original was. The slot
    // stays the original's; the declared fields come from their list.
    Animator(const Animator& other);

    // --- controller -------------------------------------------------------
    // Replacing it keeps each layer in the state of the same name when the
    // new controller has one (its time and events carry on), otherwise the
    // layer enters its default state; parameters of the same name and type
    // keep their values.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view layerName) const;
    bool hasState(int layer, std::int32_t stateHash) const;
    // Starts at the layer's authored weight; only the procedural motion
    // reads it (a layer at 0 still plays and fires its events).
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // --- playing ----------------------------------------------------------
    // layer -1: the first layer holding the state. Unknown states (or
    // layers) change nothing and return false. normalizedTimeOffset /
    // fixedTimeOffset: where the new state starts.
    bool crossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    bool crossFade(std::int32_t stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    bool crossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float fixedTimeOffset = 0.0f);
    bool crossFadeInFixedTime(std::int32_t stateHash, float seconds, int layer = -1, float fixedTimeOffset = 0.0f);
    // An immediate switch (a cross-fade of 0).
    bool play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    bool play(std::int32_t stateHash, int layer = -1, float normalizedTime = 0.0f);

    // The state a layer plays (during a fade: the one it fades from), the
    // state it fades to (invalid when not fading), and whether it fades.
    AnimatorStateInfo currentState(int layer = 0) const;
    AnimatorStateInfo nextState(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // The state the layer is in or on its way to: true for "walk" from the
    // moment a cross-fade to "walk" begins.
    bool isInState(int layer, std::int32_t stateHash) const;
    bool isInState(int layer, std::string_view stateName) const;
    // 0..1 progress of the running fade (1 when not fading).
    float transitionProgress(int layer = 0) const;

    // Moves every layer on by dt seconds of the animator's clock (before the
    // playback speed) and fires the events passed. The animator system calls
    // it each frame; tests may call it directly.
    void advance(float dt);

    // --- parameters -------------------------------------------------------
    // Parameters are the controller's; setting an unknown one (or one of
    // another type) is ignored and returns false, reading one gives 0/false.
    bool setFloat(std::string_view name, float value);
    bool setFloat(std::int32_t nameHash, float value);
    float getFloat(std::string_view name) const;
    float getFloat(std::int32_t nameHash) const;
    bool setInteger(std::string_view name, int value);
    bool setInteger(std::int32_t nameHash, int value);
    int getInteger(std::string_view name) const;
    int getInteger(std::int32_t nameHash) const;
    bool setBool(std::string_view name, bool value);
    bool setBool(std::int32_t nameHash, bool value);
    bool getBool(std::string_view name) const;
    bool getBool(std::int32_t nameHash) const;
    // A trigger stays set until reset or consumed.
    bool setTrigger(std::string_view name);
    bool setTrigger(std::int32_t nameHash);
    bool resetTrigger(std::string_view name);
    bool resetTrigger(std::int32_t nameHash);
    bool getTrigger(std::string_view name) const;
    // Reads and clears it: what a transition on the trigger would do.
    bool consumeTrigger(std::string_view name);

    // --- settings ---------------------------------------------------------
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
    // The game turns it on for deaths; the stand-in moves nothing itself,
    // the flag is read by the renderer's procedural motion and by tests.
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool on) { applyRootMotion_ = on; }
    // Animators of pop-ups keep playing while the game is paused.
    bool usesUnscaledTime() const { return unscaledTime_; }
    void setUsesUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // Off (the default): disabling the animator or hiding its object puts
    // it back to its entry states with default parameters, so a pooled
    // model shown again plays from the start. On: it resumes where it was.
    bool keepsStateOnDisable() const { return keepStateOnDisable_; }
    void setKeepsStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Every layer back to its default state at time 0, triggers cleared
    // (parameters keep their values).
    void rebind();

    // --- for the renderer's procedural motion --------------------------------
    struct LayerView {
        const AnimatorState* current = nullptr;
        float currentTime = 0.0f;  // seconds since entry
        const AnimatorState* next = nullptr;
        float nextTime = 0.0f;
        float fade = 1.0f;  // weight of `next` (1 when not fading)
        float weight = 1.0f;
    };
    LayerView layerView(int layer) const;

    void onEnable() override;
    void onDisable() override;

    // Authored: "speed", "applyRootMotion", "unscaledTime", "keepStateOnDisable".
    static void describeFields(ComponentFields<Animator>& fields);

private:
    template <class> friend class EnabledComponents;

    struct Playing {
        int state = -1;        // index into the layer's states
        float time = 0.0f;     // seconds since entry (scaled by speeds)
        std::size_t nextEvent = 0;
        std::uint64_t entry = 0;  // bumped on every entry, so events of an old entry stop
        bool started = false;     // events at time 0 fire in the first advance
    };
    struct LayerRuntime {
        Playing current;
        Playing next;
        bool fading = false;
        float weight = 1.0f;
        float fadeDuration = 0.0f;  // seconds
        float fadeElapsed = 0.0f;
    };
    struct ParameterValue {
        std::int32_t hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    const AnimatorState* stateOf(int layer, const Playing& p) const;
    static const AnimatorState* stateOf(int state, int layer, const AnimatorController& controller);
    int resolveLayer(std::int32_t stateHash, int layer) const;
    bool startFade(std::int32_t stateHash, int layer, bool normalized, float duration, bool normalizedOffset,
                   float offset);
    void enter(Playing& p, int layer, int state, float time);
    void advancePlaying(int layer, Playing& p, float dt);
    void fireEvents(int layer, Playing& p, float from, float to);
    void deliver(const AnimationEvent& event);
    ParameterValue* parameter(std::int32_t hash, AnimatorParameterType type);
    const ParameterValue* parameter(std::int32_t hash, AnimatorParameterType type) const;
    void resetLayers();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRuntime> layers_;
    std::vector<ParameterValue> parameters_;
    std::uint64_t entries_ = 0;
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
    bool unscaledTime_ = false;
    bool keepStateOnDisable_ = false;
    std::int32_t registrySlot_ = -1;
};

}  // namespace engine
