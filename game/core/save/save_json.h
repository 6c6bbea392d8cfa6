#pragma once
// The records as JSON, in the form the save inspector prints and reads:
// {"class": NAME, "fields": {...}} with every field in stored order, enum
// values by name, dates as {"ticks", "kind"}, dictionaries with their
// version, bucket count and entries, lists with capacity, version and items.
#include <nlohmann/json.hpp>

#include "game/core/save/save_codec.h"

namespace save {

nlohmann::ordered_json toJson(const AnyRecord& record);
// Throws std::runtime_error naming the offending field on malformed input.
AnyRecord fromJson(const nlohmann::json& json);

}  // namespace save
