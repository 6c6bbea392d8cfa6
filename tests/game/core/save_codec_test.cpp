// What the reader accepts beyond our own bytes, what it refuses, and the
// range checks after loading.
#include <gtest/gtest.h>

#include "engine/nrbf/nrbf_reader.h"
#include "engine/nrbf/nrbf_writer.h"
#include "game/core/save/record_access.h"
#include "game/core/save/save_json.h"
#include "save_test_support.h"

namespace {

using namespace save_test;
using engine::nrbf::ClassShape;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. `from` must not be empty: it would match at every position and the loop
// would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// Rewrites every class, library, member and member-type name of a file through `rename`.
template <class F> std::vector<std::uint8_t> relabel(const std::vector<std::uint8_t>& bytes, F rename) {
    // The result is used unchecked, so the bytes have to be a readable stream. Values and object
    // order stay untouched; only names change.
    auto graph = *engine::nrbf::readStream(bytes).graph;
    for (auto& object : graph.objects) {
        if (object.shape) {
            // Shapes are const and held by shared pointer, so several objects may point to the
            // same one. Each object gets its own edited copy, which means `rename` sees every
            // original name once per object. Edited in place, a shared shape would be renamed
            // twice, and a chain such as xp to playerName to formerName would run through to the
            // end.
            ClassShape shape = *object.shape;
            rename(shape.name);
            rename(shape.library);
            for (auto& m : shape.members) {
                rename(m.name);
                rename(m.type.className);
                rename(m.type.library);
            }
            object.shape = std::make_shared<const ClassShape>(shape);
        }
        // Done for every object, with or without a shape, so that the element types of arrays
        // follow the new names as well.
        rename(object.elementType.className);
        rename(object.elementType.library);
    }
    return engine::nrbf::writeStream(graph);
}

TEST(SaveDecode, OtherLibrariesComparersAndNamespacesReadTheSame) {
    const struct { const char* what; std::string from, to; } variants[] = {
        {"another game library", kReferenceLibrary, "Game-Code, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null"},
        {"newer base library", "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
         "System.Private.CoreLib, Version=8.0.0.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e"},
        {"old enum comparer", "EnumEqualityComparer`1", "ObjectEqualityComparer`1"},
    };
    for (const char* name : {"player-progress", "skilltree-entries", "chest-5", "gamemeta-filled", "building-3"}) {
        const auto original = readBytes(kFixtureDir + name + ".dat");
        // Comparing JSON covers all the fields the record exports and leaves out the names that
        // differ between the files on purpose.
        const auto expected = nlohmann::json(save::toJson(*save::decodeAny(original)));
        for (const auto& v : variants) {
            const auto changed = relabel(original, [&v](std::string& s) { replaceAll(s, v.from, v.to); });
            // This skip relies on the writer reproducing the fixture byte for byte when no name
            // was changed.
            if (changed == original) continue;  // the file has no such name
            const auto record = save::decodeAny(changed);
            ASSERT_TRUE(record) << name << ", " << v.what;
            EXPECT_EQ(nlohmann::json(save::toJson(*record)), expected) << name << ", " << v.what;
        }
        // Record classes inside a namespace: only the class name counts.
        const auto namespaced = relabel(original, [](std::string& s) {
            // Compares the whole string, so longer names that merely contain a class name, such as
            // generic type names, are left alone. Once prefixed, a name matches none of the
            // remaining entries.
            for (const char* cls : {"PlayerData", "WeaponSaveData", "SkillTreeSavedData", "ChestData", "GameMetaData", "BuildingSavedData"})
                if (s == cls) s = std::string("Game.Saves.") + cls;
        });
        ASSERT_TRUE(save::decodeAny(namespaced)) << name;
        EXPECT_EQ(nlohmann::json(save::toJson(*save::decodeAny(namespaced))), expected) << name;
    }
}

TEST(SaveDecode, WrongRecordsAndBrokenStructureAreRefused) {
    std::string error;
    EXPECT_FALSE(save::decode<PlayerData>(readBytes(kFixtureDir + "economy-default.dat"), &error));
    // The message has to name the class that was found, not just say that decoding failed.
    EXPECT_NE(error.find("EconomyData"), std::string::npos);

    const auto player = readBytes(kFixtureDir + "player-progress.dat");
    // The real name is moved out of the way and the Int32 takes its place, so a member called
    // playerName exists but has the wrong type. Decoding must therefore check the type as well as
    // the presence of a member.
    const auto wrongMemberType = relabel(player, [](std::string& s) {
        if (s == "playerName") s = "formerName";
        else if (s == "xp") s = "playerName";  // an Int32 where the name belongs
    });
    EXPECT_FALSE(save::decode<PlayerData>(wrongMemberType, &error));
    EXPECT_NE(error.find("playerName"), std::string::npos) << error;
    // The dictionary stored where the weapon data belongs is not a WeaponSaveData.
    const auto wrongClass = relabel(player, [](std::string& s) { if (s == "WeaponSaveData") s = "Chest"; });
    EXPECT_FALSE(save::decode<PlayerData>(wrongClass, &error));
    EXPECT_NE(error.find("Chest"), std::string::npos) << error;

    // Two pairs with the same key.
    auto graph = *engine::nrbf::readStream(player).graph;
    // The key is the first value of a pair. Setting it to 1 in all pairs makes them collide, which
    // needs a fixture with at least two of them.
    for (auto& o : graph.objects)
        if (o.shape && o.shape->name.find("KeyValuePair") != std::string::npos) o.values[0] = engine::nrbf::Value::int32(1);
    EXPECT_FALSE(save::decode<PlayerData>(engine::nrbf::writeStream(graph), &error));
    EXPECT_NE(error.find("duplicate key"), std::string::npos) << error;
}

TEST(SaveDecode, NullNameStaysNullAndWritesTheReferenceBytes) {
    // The reference writes a null name as ObjectNull and numbers every later object one lower.
    auto graph = *engine::nrbf::readStream(readBytes(kFixtureDir + "player-default.dat")).graph;
    // The name is the first member of the root record, hence index 0.
    graph.objects[graph.root].values[0] = engine::nrbf::Value::null();
    const auto bytes = engine::nrbf::writeStream(graph);
    auto record = save::decode<PlayerData>(bytes);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->playerName.isNull());
    // Validation neither reports the null name nor replaces it, which the repeated isNull check
    // confirms. An empty string in its place would encode to different bytes.
    EXPECT_TRUE(save::validateRecord(*record).empty());
    EXPECT_TRUE(record->playerName.isNull());
    EXPECT_EQ(save::encode(*record, kReferenceLibrary), bytes);
    const auto json = save::toJson(*record);
    EXPECT_TRUE(json["fields"]["playerName"].is_null());
    // The null also has to survive the way through JSON: exporting, importing and encoding must
    // end at the same bytes as the direct route.
    EXPECT_EQ(save::encodeAny(save::fromJson(nlohmann::json(json)), kReferenceLibrary), bytes);
}

TEST(SaveDecode, OddBucketCountsKeepTheEntries) {
    // The original runtime silently drops the pairs of a dictionary stored
    // with HashSize 0; we keep them and size the table as adding them would.
    // A count no dictionary of these pairs can have (the runtime would build a
    // table that large) is rebuilt, so what we write back loads anywhere.
    const struct { std::int32_t stored, loaded; } cases[] = {{0, 7}, {4, 7}, {3, 7}, {37, 37}, {38, 7}, {2'000'000'000, 7}};
    // The fixture holds four attributes, so 7 is the smallest prime in the table that fits. Of the
    // stored counts only 37 is kept, being in the table and large enough. 3 is in the table but
    // too small for four entries, 4 and 38 are not in it, and all of these load as 7.
    for (const auto& c : cases) {
        auto graph = *engine::nrbf::readStream(readBytes(kFixtureDir + "skilltree-entries.dat")).graph;
        for (auto& o : graph.objects)
            if (o.shape && o.shape->name.find("Dictionary`2[[SKILL_TREE_ATTRIBUTE_TYPE") != std::string::npos)
                o.values[2] = engine::nrbf::Value::int32(c.stored);
        auto record = save::decode<SkillTreeSavedData>(engine::nrbf::writeStream(graph));
        ASSERT_TRUE(record) << c.stored;
        const auto& attributes = save::RecordAccess::attributes(*record);
        EXPECT_EQ(attributes.size(), 4) << c.stored;
        EXPECT_EQ(attributes.bucketCount(), c.loaded) << c.stored;
        // Rebuilding the table must not count as changes: the version stays at the stored 6 for
        // every bucket count, though the pairs are put in again.
        EXPECT_EQ(attributes.version(), 6);
        EXPECT_EQ(record->GetStillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE), 4);
        // A second round trip shows that the corrected count is what gets written, and that it is
        // accepted unchanged from then on.
        const auto again = save::decode<SkillTreeSavedData>(save::encode(*record));
        ASSERT_TRUE(again);
        EXPECT_EQ(save::RecordAccess::attributes(*again).bucketCount(), c.loaded);
    }
}

// Each part encodes a record with bad values and decodes it again first, which must succeed:
// decoding lets such values through, and only validateRecord corrects them and returns one entry
// per correction.
TEST(SaveValidate, OutOfRangeValuesAreBroughtIntoRange) {
    PlayerData p;
    p.currentWorldId = 9;
    p.currentAreaId = 0;
    p.currentWeaponId = 42;
    // Weapon 42 has both an unknown id and an undeclared rank but counts once, because the entry
    // is dropped whole. With world 9 to 4, area 0 to 1, current weapon 42 to 1 and the rank of
    // weapon 2 to COMMON, that makes five.
    save::RecordAccess::weapons(p).add(42, WeaponSaveData(static_cast<WEAPON_RANK>(7), 1));
    save::RecordAccess::weapons(p).find(2)->rank = static_cast<WEAPON_RANK>(-1);
    auto loaded = *save::decode<PlayerData>(save::encode(p));
    EXPECT_EQ(save::validateRecord(loaded).size(), 5u);
    EXPECT_EQ(loaded.currentWorldId, 4);
    EXPECT_EQ(loaded.currentAreaId, 1);
    EXPECT_EQ(loaded.currentWeaponId, 1);
    EXPECT_FALSE(loaded.GetUnlockedWeaponData().contains(42));
    EXPECT_EQ(loaded.GetUnlockedWeaponData().find(2)->rank, WEAPON_RANK::COMMON);

    ChestData chests;
    // Slots are clamped to 0 through 2, so 5 becomes 2 and -1 becomes 0. The undeclared type 9
    // becomes SMALL, while NONE is a declared value and stays: three corrections, not four.
    chests.AddNewChest(Chest("x", 5, static_cast<CHEST_TYPE>(9), false));
    chests.AddNewChest(Chest("y", -1, CHEST_TYPE::NONE, false));
    auto loadedChests = *save::decode<ChestData>(save::encode(chests));
    EXPECT_EQ(save::validateRecord(loadedChests).size(), 3u);
    EXPECT_EQ(loadedChests.GetAllChests()[0].slotId, 2);
    EXPECT_EQ(loadedChests.GetAllChests()[0].chestType, CHEST_TYPE::SMALL);
    EXPECT_EQ(loadedChests.GetAllChests()[1].slotId, 0);
    EXPECT_EQ(loadedChests.GetAllChests()[1].chestType, CHEST_TYPE::NONE);

    // Six undeclared types in a table of 37 buckets: what is left must be the
    // record its next save brings back.
    GameMetaData meta;
    meta.NotificationIdDict = save::NetDictionary<NotificationType, std::int32_t>::withCapacity(37);
    for (int t = 90; t < 96; ++t) meta.NotificationIdDict.add(static_cast<NotificationType>(t), t);
    meta.NotificationIdDict.add(NotificationType::GAME_SIX_HOUR, 6);
    auto loadedMeta = *save::decode<GameMetaData>(save::encode(meta));
    // Makes sure the large table survived loading, since otherwise the comparison at the end would
    // not start from the case it is meant for.
    ASSERT_EQ(loadedMeta.NotificationIdDict.bucketCount(), 37);
    EXPECT_EQ(save::validateRecord(loadedMeta).size(), 6u);
    EXPECT_EQ(loadedMeta.NotificationIdDict.size(), 1);
    EXPECT_EQ(loadedMeta.GetNotificationId(NotificationType::GAME_SIX_HOUR), 6);
    EXPECT_EQ(*save::decode<GameMetaData>(save::encode(loadedMeta)), loadedMeta);

    BuildingDictionary buildings;
    // Three corrections from one entry: level 0 rises to 1, state 5 falls back to DEPENDENT_LOCKED
    // and style 2 to Regular. The entry itself is kept, unlike the weapon with the unknown id.
    buildings.add(3, BuildingStateData(0, static_cast<BUILDING_UNLOCK_STATE>(5), {}, {}, static_cast<VisualStyle>(2)));
    auto loadedBuildings = *save::decode<BuildingSavedData>(save::encode(BuildingSavedData(buildings)));
    EXPECT_EQ(save::validateRecord(loadedBuildings).size(), 3u);
    const auto& b = *loadedBuildings.buildingStateDataDic.find(3);
    EXPECT_EQ(b.currentLevel, 1);
    EXPECT_EQ(b.currentState, BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED);
    EXPECT_EQ(b.visualStyle, VisualStyle::Regular);
}

TEST(SaveDecode, LoadedCountersContinueWithoutDrift) {
    auto chests = *save::decode<ChestData>(readBytes(kFixtureDir + "chest-5.dat"));
    // One more add after loading moves the version by exactly one, to 6, and fits into the
    // capacity of 8, so loading must have restored the counters instead of starting them afresh.
    chests.AddNewChest(Chest("new", 0, CHEST_TYPE::SMALL, false));
    EXPECT_EQ(chests.GetAllChests().capacity(), 8);
    EXPECT_EQ(chests.GetAllChests().version(), 6);
    auto meta = *save::decode<GameMetaData>(readBytes(kFixtureDir + "gamemeta-filled.dat"));
    // Overwriting an existing key counts as one change but adds no entry, so the version reaches
    // 10 while the buckets stay at 7.
    meta.NotificationIdDict.set(NotificationType::GAME_SIX_HOUR, 300);
    EXPECT_EQ(meta.NotificationIdDict.version(), 10);
    EXPECT_EQ(meta.NotificationIdDict.bucketCount(), 7);
    const auto again = save::decode<GameMetaData>(save::encode(meta));
    EXPECT_EQ(*again, meta);
}

TEST(SaveJson, BadInputIsNamedPrecisely) {
    // Each text is paired with a word the error must contain: the unknown class, the absent
    // "class" key, the field left out, or the field with the bad value. 4294967296 is 2 to the
    // power of 32, which would turn into 0 if it were cut to 32 bits, and the 1 for isBgmOn must
    // not pass as true.
    const struct { const char* text; const char* mentions; } cases[] = {
        {R"({"class": "Nope", "fields": {}})", "Nope"},
        {R"({"fields": {}})", "class"},
        {R"({"class": "EconomyData", "fields": {"coinCount": 1, "radiationTokenCount": 2, "playerFragment": 3}})", "weaponFragment"},
        {R"({"class": "EconomyData", "fields": {"coinCount": 4294967296, "radiationTokenCount": 2, "playerFragment": 3, "weaponFragment": 1}})", "coinCount"},
        {R"({"class": "PreferenceData", "fields": {"isBgmOn": 1, "isSfxOn": true, "isVibrationOn": true}})", "isBgmOn"},
    };
    for (const auto& c : cases) {
        try {
            save::fromJson(nlohmann::json::parse(c.text));
            // Reached only when the import threw nothing, which is a failure here. Only
            // std::runtime_error is caught, so an exception of an unrelated type fails the test as
            // well.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
