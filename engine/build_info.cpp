/*
 * Returns a view of a literal, valid for the whole run.
 */
#include "engine/build_info.h"

namespace engine {
std::string_view gameVersion() { return "0.1.0"; }
}  // namespace engine
