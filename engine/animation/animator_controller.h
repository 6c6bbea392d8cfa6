#pragma once
// Authored animation data for the Animator: layers of states, each state a
// clip with a length, a loop flag and animation events at authored times,
// plus the parameters the game sets ("Blend", "isMoving"). No bones: the
// renderer shows a state through the simple procedural motion named here.
//
// Controllers are shared, immutable data (one per model, one override set
// per weapon): build one, then hand it to animators as a shared_ptr.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a clip looks like when drawn without a skeleton.
enum class ProceduralMotion : std::int32_t {
    None = 0,
    Idle,      // slow breathing bob
    Walk,      // bob and sway, stronger with the "Blend" parameter
    Shoot,     // short kick back at the start of the clip
    Attack,    // lunge forward and back
    Death,     // topples over and sinks
    Assemble,  // grows from nothing (turret assembly)
};

// Guessed from a state name ("Walk Normal" walks, "Die" dies, "Recoil
// Left" shoots) for controllers authored without a motion.
ProceduralMotion motionForStateName(std::string_view name);

// Delivered to AnimationEventReceiver components on the animator's object.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimatorState {
    std::string name;
    std::int32_t nameHash = 0;  // animatorHash(name)
    float length = 1.0f;        // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;         // the state's own multiplier on the animator's speed
    ProceduralMotion motion = ProceduralMotion::None;
    std::vector<AnimationEvent> events;  // kept sorted by time
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;  // index into states; entered when the animator starts
    float weight = 1.0f;
};

enum class AnimatorParameterType : std::int32_t { Float = 0, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    std::int32_t nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Building. addLayer returns the new layer's index; addState its state,
    // whose events and motion may be filled in before the controller is
    // shared. The reference lasts until the next addState on that layer.
    int addLayer(std::string name, float weight = 1.0f);
    // The motion defaults to motionForStateName(name).
    AnimatorState& addState(int layer, std::string name, float length, bool loop);
    AnimatorState& addState(int layer, std::string name, float length, bool loop, ProceduralMotion motion);
    // Keeps the state's events sorted. By name: false when there is no such state.
    void addEvent(AnimatorState& state, AnimationEvent event);
    bool addEvent(int layer, std::string_view stateName, AnimationEvent event);
    void setDefaultState(int layer, std::string_view stateName);
    void addParameter(std::string name, AnimatorParameterType type);
    void addFloat(std::string name, float value = 0.0f);
    void addInt(std::string name, int value = 0);
    void addBool(std::string name, bool value = false);
    void addTrigger(std::string name);

    // Reading.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    const AnimatorLayer& layer(int index) const { return layers_.at(static_cast<std::size_t>(index)); }
    // Index of the state on the layer, or -1.
    int findState(int layer, std::int32_t nameHash) const;
    // The first layer holding the state, or -1.
    int findLayerOf(std::int32_t stateHash) const;
    int findLayer(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const AnimatorParameter* findParameter(std::int32_t nameHash) const;

    // A copy with clips replaced by the override set's clips of the same
    // state name (length, loop, events, motion); states absent from the
    // overrides stay as they are. The per-weapon animation sets.
    std::shared_ptr<AnimatorController> withOverrides(const AnimatorController& overrides,
                                                      std::string name = {}) const;

private:
    std::string name_;
    std::vector<AnimatorLayer> layers_;
    std::vector<AnimatorParameter> parameters_;
};

}  // namespace engine
