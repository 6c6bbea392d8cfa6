/*
 * Turns single JSON values into C++ ones under strict type rules: strings are not parsed into
 * numbers, and booleans and numbers never stand in for each other. Each readValue here either
 * writes `out` and returns true, or adds one problem at the spot, leaves `out` untouched and
 * returns false. FieldReader and the vector overload in the header rely on that result to decide
 * whether a default stays.
 */
#include "game/core/data/json_reader.h"

#include <limits>

std::string describeJsonType(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        default: return "an unsupported value";
    }
}

bool readValue(const Json& value, const JsonSpot& spot, std::int32_t& out) {
    // Has to come before the signed branch, because is_number_integer is also true for unsigned
    // values. Read as int64, 18446744073709551615 would become -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            spot.problem("integer " + std::to_string(raw) + " does not fit in 32 bits");
            return false;
        }
        out = static_cast<std::int32_t>(raw);
        return true;
    }
    if (value.is_number_integer()) {
        const auto raw = value.get<std::int64_t>();
        if (raw < std::numeric_limits<std::int32_t>::min() || raw > std::numeric_limits<std::int32_t>::max()) {
            spot.problem("integer " + std::to_string(raw) + " does not fit in 32 bits");
            return false;
        }
        out = static_cast<std::int32_t>(raw);
        return true;
    }
    spot.problem("expected an integer, found " + describeJsonType(value));
    return false;
}

bool readValue(const Json& value, const JsonSpot& spot, float& out) {
    // Whole numbers are accepted too, so 5 reads as 5.0f; the integer overload is stricter and
    // refuses 5.0.
    if (!value.is_number()) {
        spot.problem("expected a number, found " + describeJsonType(value));
        return false;
    }
    out = value.get<float>();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, bool& out) {
    if (!value.is_boolean()) {
        spot.problem("expected true or false, found " + describeJsonType(value));
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, std::string& out) {
    if (!value.is_string()) {
        spot.problem("expected a string, found " + describeJsonType(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool readValue(const Json& value, const JsonSpot& spot, glm::vec3& out) {
    // The size is tested before any element is indexed, and a wrong element is reported once for
    // the whole array.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number()) {
        spot.problem("expected an array of 3 numbers, found " + describeJsonType(value));
        return false;
    }
    out = glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    return true;
}
