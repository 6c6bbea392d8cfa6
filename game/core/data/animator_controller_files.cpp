/*
 * Turns the JSON documents of the animation folder into engine controllers held in a registry.
 * loadAnimatorControllers reads and parses the files; buildAnimatorControllers builds the whole
 * controllers first and the override sets after them, since a set is laid over a finished base.
 * The readValue overloads fill plain records through FieldReader, and the build functions then
 * check names across records and fill the controller. Success is judged by the shared report: a
 * function notes the problem count on entry, and if it has grown, the state or controller is left
 * out.
 */
#include "game/core/data/animator_controller_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/hash.h"

namespace animator_files {

struct EventRecord {
    // Seconds from the start of the clip; the state's reader checks it against the clip length.
    float time = 0.0F;
    std::string function;
    std::int32_t intArgument = 0;
    float floatArgument = 0.0F;
    std::string stringArgument;
};

struct StateRecord {
    std::string name;
    float length = 0.0F;
    bool loop = false;
    float speed = 1.0F;
    std::string motion;
    std::vector<EventRecord> events;
    // False once reading the state has reported anything; the build functions then skip it instead
    // of adding a half-read state.
    bool valid = true;
};

struct LayerRecord {
    std::string name;
    float weight = 1.0F;
    std::string defaultState;
    std::vector<StateRecord> states;
    bool listsStates = false;  // "states" was an array (else its problem is reported already)
};

// Any JSON value; checked against the parameter's type once that is known.
struct RawValue {
    Json value;
};

struct ParameterRecord {
    std::string name;
    std::string type = "Float";
    // Stays null when the file gives no default, and addParameter takes null as "none given".
    RawValue defaultValue;
};

// The motion names a file may use. The array size is spelled out, so a new motion needs the 7
// raised as well.
constexpr std::array<std::pair<std::string_view, engine::ProceduralMotion>, 7> kMotions{{
    {"None", engine::ProceduralMotion::None},
    {"Idle", engine::ProceduralMotion::Idle},
    {"Walk", engine::ProceduralMotion::Walk},
    {"Shoot", engine::ProceduralMotion::Shoot},
    {"Attack", engine::ProceduralMotion::Attack},
    {"Death", engine::ProceduralMotion::Death},
    {"Assemble", engine::ProceduralMotion::Assemble},
}};

constexpr std::array<std::pair<std::string_view, engine::AnimatorParameterType>, 4> kParameterTypes{{
    {"Float", engine::AnimatorParameterType::Float},
    {"Int", engine::AnimatorParameterType::Int},
    {"Bool", engine::AnimatorParameterType::Bool},
    {"Trigger", engine::AnimatorParameterType::Trigger},
}};

// Joins the names of a table for a message, in table order: the parameter types give "Float, Int,
// Bool, Trigger".
template <std::size_t N, class T>
std::string nameList(const std::array<std::pair<std::string_view, T>, N>& table) {
    std::string out;
    for (const auto& entry : table) out += (out.empty() ? "" : ", ") + std::string(entry.first);
    return out;
}

bool readValue(const Json& value, const JsonSpot& spot, EventRecord& out) {
    FieldReader r(value, spot);
    if (!r.expectObject()) return false;
    r.required("time", out.time);
    r.required("function", out.function);
    r.optional("int", out.intArgument);
    r.optional("float", out.floatArgument);
    r.optional("string", out.stringArgument);
    r.finish();
    // Only a key that is there but empty is reported here; an absent one is left to required().
    if (out.function.empty() && value.contains("function")) spot.child("function").problem("names no function");
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, StateRecord& out) {
    // Everything reported from here on, by the events inside as well, counts against this state.
    const std::size_t before = spot.report->problems.size();
    FieldReader r(value, spot);
    if (!r.expectObject()) {
        out.valid = false;
        return false;
    }
    r.required("name", out.name);
    r.required("length", out.length);
    r.optional("loop", out.loop);
    r.optional("speed", out.speed);
    r.optional("motion", out.motion);
    r.optional("events", out.events);
    r.finish();
    if (value.contains("name") && out.name.empty()) spot.child("name").problem("a state needs a name");
    // Written as "not above 0" so that a NaN would fail too, which "at most 0" would let through.
    if (value.contains("length") && !(out.length > 0.0F)) {
        std::ostringstream message;
        message << "is " << out.length << " s; a clip must last longer than 0 seconds";
        spot.child("length").problem(message.str());
    }
    // Needs no test for the key, since the default of 1 passes.
    if (!(out.speed > 0.0F)) spot.child("speed").problem("must be above 0");
    // No motion is allowed: addState then uses the form of the call without one. An explicit
    // "None" is looked up in the table like the other names.
    if (!out.motion.empty() &&
        std::none_of(kMotions.begin(), kMotions.end(), [&](const auto& m) { return m.first == out.motion; })) {
        spot.child("motion").problem("unknown motion \"" + out.motion + "\"; one of " + nameList(kMotions));
    }
    for (std::size_t i = 0; i < out.events.size(); ++i) {
        const float t = out.events[i].time;
        // Both ends belong to the clip: with a length of 1.2, events at 0 and 1.2 pass and one at
        // 1.3 is reported. With a length that is not above 0 the test is skipped, as each event
        // would only repeat the same mistake.
        if (out.length > 0.0F && (t < 0.0F || t > out.length)) {
            std::ostringstream message;
            message << "is " << t << " s, outside the clip \"" << out.name << "\" of " << out.length << " s";
            spot.child("events").child(i).child("time").problem(message.str());
        }
    }
    // Compares counts instead of collecting a result from each check, so a check added above this
    // line is covered without further work, provided it reports to the same report.
    out.valid = spot.report->problems.size() == before;
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, LayerRecord& out) {
    FieldReader r(value, spot);
    if (!r.expectObject()) return false;
    r.optional("name", out.name);
    r.optional("weight", out.weight);
    r.optional("defaultState", out.defaultState);
    r.required("states", out.states);
    r.finish();
    out.listsStates = value.is_object() && value.contains("states") && value.at("states").is_array();
    if (out.weight < 0.0F || out.weight > 1.0F) spot.child("weight").problem("must lie in 0..1");
    return true;
}

// Copies the value and reports nothing, because the parameter's type may not have been read yet;
// addParameter does the checking.
bool readValue(const Json& value, const JsonSpot&, RawValue& out) {
    out.value = value;
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, ParameterRecord& out) {
    FieldReader r(value, spot);
    if (!r.expectObject()) return false;
    r.required("name", out.name);
    r.optional("type", out.type);
    r.optional("default", out.defaultValue);
    r.finish();
    if (std::none_of(kParameterTypes.begin(), kParameterTypes.end(), [&](const auto& t) { return t.first == out.type; })) {
        spot.child("type").problem("unknown parameter type \"" + out.type + "\"; one of " + nameList(kParameterTypes));
    }
    return true;
}


// Reports each state whose name hash is already in `seen`, then adds its own. The caller keeps
// `seen`, so it decides how far names must be unique: over all layers of a controller, or within
// one override set. Hashes are compared because the controller is searched by hash, so two
// different names with the same hash are reported as well.
void checkUniqueStateNames(const std::vector<StateRecord>& states, const JsonSpot& spot,
                           std::vector<std::int32_t>& seen) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::int32_t hash = engine::animatorHash(states[i].name);
        if (std::find(seen.begin(), seen.end(), hash) != seen.end()) {
            spot.child(i).child("name").problem("state \"" + states[i].name + "\" is named twice");
        }
        seen.push_back(hash);
    }
}

// Adds one state with its speed and events to the given layer. Callers pass only states marked
// valid, which is why the motion lookup below can use its result without testing for the end of
// the table.
void addState(engine::AnimatorController& c, int layer, const StateRecord& s) {
    engine::AnimatorState* state = nullptr;
    if (s.motion.empty()) {
        state = &c.addState(layer, s.name, s.length, s.loop);
    } else {
        const auto motion = std::find_if(kMotions.begin(), kMotions.end(), [&](const auto& m) { return m.first == s.motion; });
        state = &c.addState(layer, s.name, s.length, s.loop, motion->second);
    }
    state->speed = s.speed;
    for (const EventRecord& e : s.events) {
        c.addEvent(*state, engine::AnimationEvent{e.time, e.function, e.intArgument, e.floatArgument, e.stringArgument});
    }
}

void addParameter(engine::AnimatorController& c, const ParameterRecord& p, const JsonSpot& spot) {
    const auto type = std::find_if(kParameterTypes.begin(), kParameterTypes.end(), [&](const auto& t) { return t.first == p.type; })->second;
    // Null when the file gave no default or wrote null; both pass without a problem. In the cases
    // below a default of the wrong type is reported and replaced by 0 or false, so the remaining
    // parameters are still checked; buildController then drops the controller.
    const Json& d = p.defaultValue.value;
    const JsonSpot at = spot.child("default");
    switch (type) {
        case engine::AnimatorParameterType::Float:
            // Any JSON number will do, so 2 is read as 2.0.
            if (!d.is_null() && !d.is_number()) at.problem("a Float parameter needs a number, found " + describeJsonType(d));
            c.addFloat(p.name, d.is_number() ? d.get<float>() : 0.0F);
            break;
        case engine::AnimatorParameterType::Int:
            // Stricter than Float: 1.5 is refused, and so is 1.0, which the parser keeps as a
            // floating-point number.
            if (!d.is_null() && !d.is_number_integer()) at.problem("an Int parameter needs an integer, found " + describeJsonType(d));
            c.addInt(p.name, d.is_number_integer() ? d.get<int>() : 0);
            break;
        case engine::AnimatorParameterType::Bool:
            if (!d.is_null() && !d.is_boolean()) at.problem("a Bool parameter needs true or false, found " + describeJsonType(d));
            c.addBool(p.name, d.is_boolean() && d.get<bool>());
            break;
        case engine::AnimatorParameterType::Trigger:
            if (!d.is_null()) at.problem("a Trigger parameter has no default");
            c.addTrigger(p.name);
            break;
    }
}

// A whole controller, or nullptr when the file has problems.
std::shared_ptr<engine::AnimatorController> buildController(const std::string& name, const Json& document,
                                                            const JsonSpot& root) {
    // Building goes on after a problem so that one run lists as many as it can; the count is
    // compared again at the end.
    const std::size_t before = root.report->problems.size();
    std::vector<ParameterRecord> parameters;
    std::vector<LayerRecord> layers;
    FieldReader r(document, root);
    if (!r.expectObject()) return nullptr;
    r.optional("parameters", parameters);
    r.required("layers", layers);
    r.finish();
    // Speaks only of an array that gave no layers; an absent key or a value of another type is
    // left to required().
    if (document.contains("layers") && layers.empty() && document.at("layers").is_array()) {
        root.child("layers").problem("a controller needs at least one layer");
    }
    auto controller = std::make_shared<engine::AnimatorController>(name);
    // One list for all layers: a state name must be unique in the whole controller, because
    // findLayerOf looks a state up by its hash alone. "Idle" in layer 0 and again in layer 1 is
    // reported at the second.
    std::vector<std::int32_t> stateHashes;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const LayerRecord& layer = layers[l];
        const JsonSpot spot = root.child("layers").child(l);
        if (!layer.listsStates) continue;  // already reported
        if (layer.states.empty()) spot.child("states").problem("a layer needs at least one state");
        checkUniqueStateNames(layer.states, spot.child("states"), stateHashes);
        // The controller's own index has to be used from here on, not `l`: if an earlier layer was
        // skipped, the two differ. The made-up name does follow the position in the file, so an
        // unnamed second layer is "Layer 1".
        const int index = controller->addLayer(layer.name.empty() ? "Layer " + std::to_string(l) : layer.name, layer.weight);
        for (const StateRecord& s : layer.states) {
            if (s.valid) addState(*controller, index, s);
        }
        if (!layer.defaultState.empty()) {
            // Can be asked only after the states are added; a negative result means that this
            // layer has no such state, even if another layer does.
            if (controller->findState(index, engine::animatorHash(layer.defaultState)) < 0) {
                spot.child("defaultState").problem("names \"" + layer.defaultState + "\", which is not a state of this layer");
            } else {
                controller->setDefaultState(index, layer.defaultState);
            }
        }
    }
    // Kept apart from the state hashes, so a parameter may have the same name as a state.
    std::vector<std::int32_t> parameterHashes;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::int32_t hash = engine::animatorHash(parameters[i].name);
        if (std::find(parameterHashes.begin(), parameterHashes.end(), hash) != parameterHashes.end()) {
            root.child("parameters").child(i).child("name").problem("parameter \"" + parameters[i].name + "\" is named twice");
        }
        parameterHashes.push_back(hash);
        // A repeated name is added all the same, so that its default gets checked; the problem
        // above already keeps the controller from being returned.
        addParameter(*controller, parameters[i], root.child("parameters").child(i));
    }
    return root.report->problems.size() == before ? controller : nullptr;
}

// An override set laid over its base, or nullptr when the file has problems.
std::shared_ptr<engine::AnimatorController> buildOverrides(const std::string& name, const Json& document,
                                                           const JsonSpot& root,
                                                           const std::map<std::string, Json, std::less<>>& documents,
                                                           const engine::AnimatorControllerRegistry& bases) {
    const std::size_t before = root.report->problems.size();
    std::string baseName;
    std::vector<StateRecord> states;
    FieldReader r(document, root);
    if (!r.expectObject()) return nullptr;
    r.required("overrides", baseName);
    r.required("states", states);
    r.finish();
    // `bases` holds no override sets, so a set is never laid over another set.
    const auto base = bases.find(baseName);
    // The raw documents tell why the base is missing: no such file was parsed, it is an override
    // set itself, or it was a whole controller that failed to build. The states have been read by
    // now, so their own problems are listed even though the function stops here.
    if (!base) {
        const auto other = documents.find(baseName);
        if (other == documents.end()) {
            root.child("overrides").problem("names controller \"" + baseName + "\", which does not exist");
        } else if (other->second.is_object() && other->second.contains("overrides")) {
            root.child("overrides").problem("names \"" + baseName + "\", itself an override set; override a whole controller");
        } else {
            root.child("overrides").problem("names controller \"" + baseName + "\", which has problems of its own");
        }
        return nullptr;
    }
    std::vector<std::int32_t> seen;
    checkUniqueStateNames(states, root.child("states"), seen);
    // Only carries the replacement states to withOverrides; it is never registered itself.
    engine::AnimatorController clips(name);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const StateRecord& s = states[i];
        // Its problems are listed already, and its name may not have been read.
        if (!s.valid) continue;
        // A set can only replace states: a name found in no layer of the base is reported, not
        // added.
        if (base->findLayerOf(engine::animatorHash(s.name)) < 0) {
            root.child("states").child(i).child("name").problem("\"" + s.name + "\" is not a state of \"" + baseName + "\"");
            continue;
        }
        addState(clips, 0, s);
    }
    // Has to come before the merge, so that a set with even one bad state gives no controller at
    // all.
    if (root.report->problems.size() != before) return nullptr;
    return base->withOverrides(clips, name);
}

}  // namespace animator_files

void buildAnimatorControllers(const std::map<std::string, Json, std::less<>>& documents,
                              engine::AnimatorControllerRegistry& out, DataCheckReport& report) {
    // Files are named "animation/<name>.json" in problems; the strings must
    // outlive the spots that point at them.
    std::map<std::string, std::string, std::less<>> fileNames;
    for (const auto& entry : documents) fileNames[entry.first] = std::string(kAnimationFolder) + "/" + entry.first + ".json";
    // A document that is not an object counts as a whole controller, so buildController gets to
    // report it.
    const auto isOverrideSet = [](const Json& d) { return d.is_object() && d.contains("overrides"); };
    // Whole controllers first, so every override set finds its base.
    for (const auto& [name, document] : documents) {
        if (isOverrideSet(document)) continue;
        const JsonSpot root{&fileNames.at(name), "", &report};
        // A controller with problems is left out of the registry while the others still go in, so
        // the caller has to look at the report too.
        if (auto controller = animator_files::buildController(name, document, root)) out.add(name, std::move(controller));
    }
    // Copied before any override set is added to `out`. If sets looked up their base in `out`, a
    // set "b" over a set "a" would be found, but "a" over "b" would not, as the documents run in
    // name order.
    engine::AnimatorControllerRegistry bases;
    for (const std::string& name : out.names()) bases.add(name, out.find(name));
    for (const auto& [name, document] : documents) {
        if (!isOverrideSet(document)) continue;
        const JsonSpot root{&fileNames.at(name), "", &report};
        if (auto controller = animator_files::buildOverrides(name, document, root, documents, bases)) out.add(name, std::move(controller));
    }
}

void loadAnimatorControllers(const std::filesystem::path& assetDir, engine::AnimatorControllerRegistry& out,
                             DataCheckReport& report) {
    const std::filesystem::path folder = assetDir / kAnimationFolder;
    std::error_code error;
    // Unlike a folder without files, which gives no controllers and no problem, a missing folder
    // is reported.
    if (!std::filesystem::is_directory(folder, error)) {
        report.add(kAnimationFolder, "", "folder of animator controllers is missing");
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // directory order is not stable
    std::map<std::string, Json, std::less<>> documents;
    for (const auto& path : files) {
        const std::string file = std::string(kAnimationFolder) + "/" + path.filename().string();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // True when the file could not be opened. An empty file gets past this and is reported by
        // the parser as invalid JSON.
        if (!in) {
            report.add(file, "", "cannot be read");
            continue;
        }
        try {
            // The file name without ".json" becomes the controller's name, the one an override set
            // gives as its base: hero.json is "hero".
            documents.emplace(path.stem().string(), Json::parse(text.str()));
        } catch (const Json::parse_error& e) {
            report.add(file, "", std::string("not valid JSON: ") + e.what());
        }
    }
    // Called once with all documents, because an override set may sort before its base.
    buildAnimatorControllers(documents, out, report);
}
