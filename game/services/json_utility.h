#pragma once
// The JSON writer and reader of the game, on nlohmann-json. A type takes
// part through to_json / from_json (or NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE).
// Reading never throws: a malformed or mismatched text gives nothing (Try)
// or the type's default.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonUtility {
public:
    JsonUtility() = delete;

    template <class T> static std::string ToJson(const T& value, bool prettyPrint = false) {
        return nlohmann::json(value).dump(prettyPrint ? 4 : -1);
    }
    template <class T> static std::optional<T> TryFromJson(std::string_view text) {
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        try {
            return parsed.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    template <class T> static T FromJson(std::string_view text) { return TryFromJson<T>(text).value_or(T{}); }
};
