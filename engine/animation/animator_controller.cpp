/*
 * Builds and queries the data an animator plays: layers hold states, states hold events sorted by
 * time, and parameters sit beside them with their defaults. The adding methods hash each state and
 * parameter name once, and later lookups by hash scan in insertion order, so the first match wins.
 * A failed lookup gives -1 or null, which the methods that edit by name turn into no change. An
 * override set is applied to a copy, leaving the source controller as it was.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/hash.h"

namespace engine {

namespace {
// True when a word of `name` (split at anything but letters) starts with
// `prefix`; "Soldier" must not read as "die".
bool hasWordStartingWith(std::string_view name, std::string_view prefix) {
    std::size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && !std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
        std::size_t end = i;
        while (end < name.size() && std::isalpha(static_cast<unsigned char>(name[end]))) ++end;
        // The length check keeps name[i + k] inside the word, and it also rejects the empty word
        // left when the name ends in non-letters.
        if (end - i >= prefix.size()) {
            bool match = true;
            for (std::size_t k = 0; k < prefix.size() && match; ++k) {
                // Only the name is lowered, so prefixes must be given in lower case.
                match = std::tolower(static_cast<unsigned char>(name[i + k])) == prefix[k];
            }
            if (match) return true;
        }
        i = end;
    }
    return false;
}
}  // namespace

ProceduralMotion motionForStateName(std::string_view name) {
    struct Rule {
        std::string_view prefix;
        ProceduralMotion motion;
    };
    // Table order decides, not word order in the name: "Idle_Fire" gives Shoot because the fire
    // rule comes before idle. Words split only at non-letters, so "RunAttack" is one word and
    // gives Walk.
    static constexpr Rule kRules[] = {
        {"death", ProceduralMotion::Death},   {"die", ProceduralMotion::Death},
        {"dead", ProceduralMotion::Death},    {"walk", ProceduralMotion::Walk},
        {"move", ProceduralMotion::Walk},     {"run", ProceduralMotion::Walk},
        {"shoot", ProceduralMotion::Shoot},   {"recoil", ProceduralMotion::Shoot},
        {"fire", ProceduralMotion::Shoot},    {"attack", ProceduralMotion::Attack},
        {"assembl", ProceduralMotion::Assemble}, {"idle", ProceduralMotion::Idle},
    };
    for (const Rule& rule : kRules) {
        if (hasWordStartingWith(name, rule.prefix)) return rule.motion;
    }
    return ProceduralMotion::None;
}

int AnimatorController::addLayer(std::string name, float weight) {
    AnimatorLayer layer;
    layer.name = std::move(name);
    layer.weight = weight;
    layers_.push_back(std::move(layer));
    return static_cast<int>(layers_.size()) - 1;
}

AnimatorState& AnimatorController::addState(int layer, std::string name, float length, bool loop) {
    // Worked out before the call below, since name is moved from in that call's argument list.
    const ProceduralMotion motion = motionForStateName(name);
    return addState(layer, std::move(name), length, loop, motion);
}

// Missing layers are created up to the index asked for: layer 2 on an empty controller adds "Base
// Layer", "Layer 1" and "Layer 2". The layer must not be negative. The returned reference lasts
// only until another state is added to the same layer, which may reallocate the list.
AnimatorState& AnimatorController::addState(int layer, std::string name, float length, bool loop,
                                            ProceduralMotion motion) {
    while (layerCount() <= layer) addLayer(layers_.empty() ? "Base Layer" : "Layer " + std::to_string(layerCount()));
    AnimatorState state;
    state.nameHash = animatorHash(name);
    state.name = std::move(name);
    // Negative and NaN lengths both become 0.
    state.length = length > 0.0f ? length : 0.0f;
    state.loop = loop;
    state.motion = motion;
    auto& states = layers_[static_cast<std::size_t>(layer)].states;
    states.push_back(std::move(state));
    return states.back();
}

void AnimatorController::addEvent(AnimatorState& state, AnimationEvent event) {
    // Inserting after equal times keeps the list sorted and lets events at the same moment stay in
    // the order they were added.
    auto at = std::upper_bound(state.events.begin(), state.events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    state.events.insert(at, std::move(event));
}

bool AnimatorController::addEvent(int layer, std::string_view stateName, AnimationEvent event) {
    const int index = findState(layer, animatorHash(stateName));
    // A negative index covers both a bad layer and an unknown state; the event is then dropped.
    if (index < 0) return false;
    addEvent(layers_[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(index)], std::move(event));
    return true;
}

void AnimatorController::setDefaultState(int layer, std::string_view stateName) {
    const int index = findState(layer, animatorHash(stateName));
    if (index >= 0) layers_.at(static_cast<std::size_t>(layer)).defaultState = index;
}

// Must append at the back, because the typed adders write their default through
// parameters_.back(). Duplicate names are not rejected, but findParameter returns the earlier one.
void AnimatorController::addParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.nameHash = animatorHash(name);
    p.name = std::move(name);
    p.type = type;
    parameters_.push_back(std::move(p));
}

void AnimatorController::addFloat(std::string name, float value) {
    addParameter(std::move(name), AnimatorParameterType::Float);
    parameters_.back().defaultFloat = value;
}
void AnimatorController::addInt(std::string name, int value) {
    addParameter(std::move(name), AnimatorParameterType::Int);
    parameters_.back().defaultInt = value;
}
void AnimatorController::addBool(std::string name, bool value) {
    addParameter(std::move(name), AnimatorParameterType::Bool);
    parameters_.back().defaultBool = value;
}
void AnimatorController::addTrigger(std::string name) { addParameter(std::move(name), AnimatorParameterType::Trigger); }

// Checks the layer range itself, so callers can pass an unchecked layer and test only for -1.
int AnimatorController::findState(int layer, std::int32_t nameHash) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::findLayerOf(std::int32_t stateHash) const {
    for (int l = 0; l < layerCount(); ++l) {
        if (findState(l, stateHash) >= 0) return l;
    }
    return -1;
}

int AnimatorController::findLayer(std::string_view name) const {
    for (int l = 0; l < layerCount(); ++l) {
        if (layers_[static_cast<std::size_t>(l)].name == name) return l;
    }
    return -1;
}

const AnimatorParameter* AnimatorController::findParameter(std::int32_t nameHash) const {
    for (const auto& p : parameters_) {
        if (p.nameHash == nameHash) return &p;
    }
    return nullptr;
}

// States are paired by name hash alone, whatever layer they sit in; if several override layers
// hold the name, the lowest one wins. Layers, state order, default states and parameters stay as
// in this controller, and override states with no counterpart here are ignored.
std::shared_ptr<AnimatorController> AnimatorController::withOverrides(const AnimatorController& overrides,
                                                                     std::string name) const {
    auto copy = std::make_shared<AnimatorController>(*this);
    if (!name.empty()) copy->name_ = std::move(name);
    for (auto& layer : copy->layers_) {
        for (auto& state : layer.states) {
            const int l = overrides.findLayerOf(state.nameHash);
            if (l < 0) continue;
            // findState cannot return -1 here, because findLayerOf has just found the same hash in
            // layer l.
            const AnimatorState& clip = overrides.layer(l).states[static_cast<std::size_t>(overrides.findState(l, state.nameHash))];
            state.length = clip.length;
            state.loop = clip.loop;
            state.speed = clip.speed;
            state.motion = clip.motion;
            // Events are replaced as a whole, not merged: an override state without events leaves
            // the copy's state with none.
            state.events = clip.events;
        }
    }
    return copy;
}

}  // namespace engine
