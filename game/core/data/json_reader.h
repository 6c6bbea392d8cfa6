#pragma once
// Typed reading of authored JSON with every mistake reported, never thrown:
// a field of the wrong type keeps its default and adds a problem, unknown
// fields are reported once the record has been read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "game/core/data/data_problems.h"
#include "game/core/enums.h"

using Json = nlohmann::json;

// Where a value stands: its file and JSON pointer, and where problems go.
struct JsonSpot {
    const std::string* file;
    std::string path;
    DataCheckReport* report;

    JsonSpot child(std::string_view key) const { return {file, path + "/" + std::string(key), report}; }
    JsonSpot child(std::size_t index) const { return {file, path + "/" + std::to_string(index), report}; }
    void problem(std::string message) const { report->add(*file, path, std::move(message)); }
};

// Reads and parses one file; a missing or malformed file and a key written
// twice in one object are reported under `label` (the file's name in messages).
std::optional<Json> readJsonFile(const std::filesystem::path& path, const std::string& label, DataCheckReport& report);

// "a string", "an array", ... for messages.
std::string describeJsonType(const Json& value);

bool readValue(const Json& value, const JsonSpot& spot, std::int32_t& out);
bool readValue(const Json& value, const JsonSpot& spot, float& out);
bool readValue(const Json& value, const JsonSpot& spot, bool& out);
bool readValue(const Json& value, const JsonSpot& spot, std::string& out);
bool readValue(const Json& value, const JsonSpot& spot, glm::vec3& out);

template <class E> requires std::is_enum_v<E>
bool readValue(const Json& value, const JsonSpot& spot, E& out) {
    if (!value.is_string()) {
        spot.problem("expected a " + std::string(EnumInfo<E>::typeName) + " name, found " + describeJsonType(value));
        return false;
    }
    const auto parsed = enumFromName<E>(value.get<std::string>());
    if (!parsed) {
        spot.problem("unknown " + std::string(EnumInfo<E>::typeName) + " value \"" + value.get<std::string>() + "\"");
        return false;
    }
    out = *parsed;
    return true;
}

template <class T> bool readValue(const Json& value, const JsonSpot& spot, std::vector<T>& out);

// Reads the fields of one JSON object into a record.
class FieldReader {
public:
    FieldReader(const Json& object, JsonSpot spot) : object_(object), spot_(std::move(spot)) {}

    // False (and one problem) when the value is not an object; then every read does nothing.
    bool expectObject() {
        valid_ = object_.is_object();
        if (!valid_) spot_.problem("expected an object, found " + describeJsonType(object_));
        return valid_;
    }

    template <class T> void optional(std::string_view name, T& out) {
        known_.emplace(name);
        if (!valid_) return;
        const auto found = object_.find(std::string(name));
        if (found == object_.end()) return;
        T parsed = out;
        if (readValue(*found, spot_.child(name), parsed)) out = std::move(parsed);
    }

    template <class T> void required(std::string_view name, T& out) {
        known_.emplace(name);
        if (!valid_) return;
        if (!object_.contains(std::string(name))) {
            spot_.problem("missing required field \"" + std::string(name) + "\"");
            return;
        }
        optional(name, out);
    }

    // Reports every field that no read asked for.
    void finish() const {
        if (!valid_) return;
        for (const auto& item : object_.items()) {
            if (known_.count(item.key()) == 0) spot_.child(item.key()).problem("unknown field \"" + item.key() + "\"");
        }
    }

    const JsonSpot& spot() const { return spot_; }

private:
    const Json& object_;
    JsonSpot spot_;
    std::set<std::string, std::less<>> known_;
    bool valid_ = true;
};

template <class T> bool readValue(const Json& value, const JsonSpot& spot, std::vector<T>& out) {
    if (!value.is_array()) {
        spot.problem("expected an array, found " + describeJsonType(value));
        return false;
    }
    out.clear();
    bool allRead = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        T item{};
        if (readValue(value[i], spot.child(i), item)) {
            out.push_back(std::move(item));
        } else {
            allRead = false;
            out.push_back(T{});  // keep positions so later checks name the right index
        }
    }
    return allRead;
}
