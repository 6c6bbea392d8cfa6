/*
 * Shared paths and file readers for the save tests; the fixture directory comes from the
 * PS_FIXTURE_DIR macro.
 */
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace save_test {

inline const std::string kFixtureDir = std::string(PS_FIXTURE_DIR) + "/save-files/";
// The library name the reference files were written under.
inline const std::string kReferenceLibrary = "peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    // Throws on a missing or malformed file.
    return nlohmann::json::parse(in);
}

}  // namespace save_test
