#pragma once
// The authored animator controllers: one JSON file per controller under
// <asset dir>/animation/, named after the controller ("hero-anims.json" is
// "hero-anims"). A file either describes a whole controller (parameters and
// layers of states) or, with "overrides", a per-weapon set of clips laid
// over another controller's states of the same names:
//
//   { "parameters": [ { "name": "Blend", "type": "Float", "default": 1 } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "idle",
//                   "states": [ { "name": "idle", "length": 1.6, "loop": true } ] },
//                 { "name": "Shoot", "weight": 1,
//                   "states": [ { "name": "shoot", "length": 0.3, "motion": "Shoot",
//                                 "events": [ { "time": 0.05, "function": "FireAnimationTrigger", "int": 1 } ] } ] } ] }
//
//   { "overrides": "hero-anims",
//     "states": [ { "name": "shoot", "length": 0.45,
//                   "events": [ { "time": 0.1, "function": "FireAnimationTrigger", "int": 1 } ] } ] }
//
// State fields: name, length (seconds, above 0), loop (default false), speed
// (default 1), motion (how the renderer shows it; guessed from the name when
// absent), events (time within the clip, function, and optional int, float
// and string arguments).
#include <filesystem>
#include <map>
#include <string>

#include "engine/animation/animator_controller_registry.h"
#include "game/core/data/data_problems.h"
#include "game/core/data/json_reader.h"

// The folder under the asset dir and the file name of a controller.
inline constexpr const char* kAnimationFolder = "animation";

// Reads every controller file of <assetDir>/animation into `out`. Files with
// problems are reported (file "animation/<name>.json", the JSON pointer and
// what is wrong) and left out of the registry.
void loadAnimatorControllers(const std::filesystem::path& assetDir, engine::AnimatorControllerRegistry& out,
                             DataCheckReport& report);

// The same for documents already parsed, by controller name.
void buildAnimatorControllers(const std::map<std::string, Json, std::less<>>& documents,
                              engine::AnimatorControllerRegistry& out, DataCheckReport& report);
