#pragma once
// The seven records to and from their MS-NRBF files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/core/save/save_records.h"

namespace save {

// The library name our writer puts into every file.
inline constexpr std::string_view kGameLibrary = "PayloadSiege, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

using AnyRecord = std::variant<PreferenceData, EconomyData, PlayerData, SkillTreeSavedData, ChestData, GameMetaData,
                               BuildingSavedData>;

// Bytes the reference serializer would write for the record under `library`.
std::vector<std::uint8_t> encode(const PreferenceData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encode(const EconomyData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encode(const PlayerData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encode(const SkillTreeSavedData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encode(const ChestData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encode(const GameMetaData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encode(const BuildingSavedData& record, std::string_view library = kGameLibrary);
std::vector<std::uint8_t> encodeAny(const AnyRecord& record, std::string_view library = kGameLibrary);

// Reads a file as record R, matching classes by class name (namespace and
// library ignored) and members by name. Nothing, with a reason in `error`,
// when the bytes are not a sound stream or not an R, or when the record is
// damaged: a member its class declares is missing, a dictionary or list is
// null, or a dictionary with a bucket count has lost its pairs. Nothing is
// range-checked here (see validateRecord).
template <class R>
std::optional<R> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// Whichever of the seven records the file holds.
std::optional<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Brings a loaded record into the ranges the game indexes with (world 1..4,
// area >= 1, chest slot 0..2, declared enum values, weapon ids 1..6, empty
// player name -> default). Returns a line per correction made.
std::vector<std::string> validateRecord(PreferenceData& record);
std::vector<std::string> validateRecord(EconomyData& record);
std::vector<std::string> validateRecord(PlayerData& record);
std::vector<std::string> validateRecord(SkillTreeSavedData& record);
std::vector<std::string> validateRecord(ChestData& record);
std::vector<std::string> validateRecord(GameMetaData& record);
std::vector<std::string> validateRecord(BuildingSavedData& record);

// The record's class name as stored ("PlayerData", ...).
template <class R>
std::string_view recordClassName();

}  // namespace save
