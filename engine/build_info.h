#pragma once
#include <string_view>

namespace engine {
// The game's version as shown by --help and written nowhere else.
std::string_view gameVersion();
}  // namespace engine
