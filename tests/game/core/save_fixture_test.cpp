// Both directions against every reference file: its bytes decode to its JSON,
// and the JSON's record encodes back to its bytes.
#include <gtest/gtest.h>

#include "game/core/save/save_json.h"
#include "save_test_support.h"

namespace {

using namespace save_test;

class Fixture : public testing::TestWithParam<const char*> {};

TEST_P(Fixture, BytesDecodeToTheirJson) {
    const auto bytes = readBytes(kFixtureDir + GetParam() + ".dat");
    // readBytes returns an empty vector for a file it cannot open, so a missing fixture stops here
    // and not as a decoding error.
    ASSERT_FALSE(bytes.empty());
    std::string error;
    const auto record = save::decodeAny(bytes, &error);
    ASSERT_TRUE(record.has_value()) << error;
    // Both sides are plain nlohmann::json, which compares objects by key and value, so the order
    // of members in the file does not matter.
    EXPECT_EQ(nlohmann::json(save::toJson(*record)), readJson(kFixtureDir + GetParam() + ".json"));
}

TEST_P(Fixture, JsonEncodesToTheReferenceBytes) {
    const auto record = save::fromJson(readJson(kFixtureDir + GetParam() + ".json"));
    // The library name is part of the encoded bytes, so the reference name must be passed for an
    // exact match.
    EXPECT_EQ(save::encodeAny(record, kReferenceLibrary), readBytes(kFixtureDir + GetParam() + ".dat"));
}

TEST_P(Fixture, OurLibraryNameRoundTrips) {
    const auto record = save::fromJson(readJson(kFixtureDir + GetParam() + ".json"));
    const auto ours = save::encodeAny(record);
    const auto back = save::decodeAny(ours);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(nlohmann::json(save::toJson(*back)), nlohmann::json(save::toJson(record)));
    // Relabelled back to the reference library, the same record gives the reference bytes again.
    EXPECT_EQ(save::encodeAny(*back, kReferenceLibrary), readBytes(kFixtureDir + GetParam() + ".dat"));
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, Fixture,
                         testing::Values("preference-default", "economy-default", "economy-testing", "player-default",
                                         "player-progress", "skilltree-empty", "skilltree-entries", "chest-0",
                                         "chest-1", "chest-5", "gamemeta-default", "gamemeta-filled", "building-3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "chest-0" has to become "chest_0".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
