#include "game/core/statics.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// float -> int32 for values already known to be >= 0: huge values clamp
// instead of overflowing.
std::int32_t floorToNonNegativeInt(float value) {
    const float floored = std::floor(value);
    if (floored >= 2147483647.0f) return INT32_MAX;
    return static_cast<std::int32_t>(floored);
}

}  // namespace

std::int32_t Statics::GetChestOpenningTime(CHEST_TYPE type) {
    switch (type) {
        case CHEST_TYPE::LARGE: return largeCrateOpenningTimeInSec;
        case CHEST_TYPE::MEDIUM: return mediumCrateOpenningTimeInSec;
        default: return smallCrateOpenningTimeInSec;
    }
}

std::string Statics::GetChestOpenningTimeInString(CHEST_TYPE type) {
    switch (type) {
        case CHEST_TYPE::LARGE: return std::to_string(largeCrateOpenningTimeInSec / 3600) + "H";
        case CHEST_TYPE::MEDIUM: return std::to_string(mediumCrateOpenningTimeInSec / 3600) + "H";
        case CHEST_TYPE::SMALL: return std::to_string(smallCrateOpenningTimeInSec / 60) + "Min";
        default: return "3H";
    }
}

std::string Statics::GetSkillAttributeNameString(SKILL_TREE_ATTRIBUTE_TYPE skillAttributeType) {
    switch (static_cast<std::int32_t>(skillAttributeType)) {
        case 0:
        case 1: return "DRONE";
        case 2:
        case 3: return "ARTILLERY";
        case 4:
        case 5: return "GRANADE";
        case 6:
        case 7:
        case 8: return "PAYLOAD";
        default: return "";
    }
}

std::string Statics::FormatTime(float totalSeconds) {
    // NaN fails every comparison, so it takes the negative path too.
    if (!(totalSeconds >= 0.0f)) return "00:00:00";
    // Infinity would make the remainders NaN; the largest float gives the
    // same clamped hours and well-defined minutes and seconds.
    const float t = std::fmin(totalSeconds, FLT_MAX);
    const std::int32_t hours = floorToNonNegativeInt(t / 3600.0f);
    const std::int32_t minutes = floorToNonNegativeInt(std::fmod(t, 3600.0f) / 60.0f);
    const std::int32_t seconds = floorToNonNegativeInt(std::fmod(t, 60.0f));
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds));
    return text;
}
