/*
 * Runs the preference store against real files in a temporary folder. Values are set in memory,
 * written out by flush and read back by building a second store on the same path, which stands for
 * a restart. The tests cover exact round trips, typed reads with fallbacks, damaged files that are
 * moved aside, and a flush that fails and is tried again. The last test uses the shared store
 * behind engine::preferences(), whose state outlives a test, so the fixture resets it before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/data_folder.h"
#include "engine/preferences.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using misctest::TempFolder;

// Binary mode keeps line endings as they are, so contents can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before a store opens it.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetPreferences();
        engine::resetDataFolder();
        // Tests that build their own store use this path directly and do not touch the shared
        // store or the data folder setting.
        file = tmp.path() / engine::kPreferenceFileName;
    }
    void TearDown() override {
        engine::resetPreferences();
        engine::resetDataFolder();
    }
    TempFolder tmp;
    fs::path file;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        // The inner block ends the first store's life before the second one opens the file.
        engine::PreferenceStore store{file};
        store.setInt("LastUnlockedAreaID", 3);
        store.setInt("Max Level for Visuals 12", -7);
        // 0.1 has no exact binary form, so the saved text must carry enough digits to give back
        // the same float. The next two values do the same for the smallest positive float and for
        // infinity.
        store.setFloat("volume", 0.1f);
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("far", std::numeric_limits<float>::infinity());
        // Tabs and line breaks also separate fields and entries in the file, so they have to be
        // escaped in keys and values alike, as does the backslash. The last two bytes are one
        // UTF-8 character.
        store.setString("odd\tkey\nwith\\escapes", "line one\nline two\t\\ \xC3\xA9");
        store.setString("empty", "");
        EXPECT_TRUE(store.hasUnsavedChanges());
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    // A successful flush leaves no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(fs::path{file.string() + ".tmp"}));

    engine::PreferenceStore again{file};
    EXPECT_EQ(again.getInt("LastUnlockedAreaID"), 3);
    EXPECT_EQ(again.getInt("Max Level for Visuals 12"), -7);
    EXPECT_EQ(again.getFloat("volume"), 0.1f);  // bit-exact, not approximately
    EXPECT_EQ(again.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isinf(again.getFloat("far")));
    EXPECT_EQ(again.getString("odd\tkey\nwith\\escapes"), "line one\nline two\t\\ \xC3\xA9");
    EXPECT_TRUE(again.hasKey("empty"));
    // A stored empty string is a value, so the fallback must not replace it.
    EXPECT_EQ(again.getString("empty", "fallback"), "");
    EXPECT_FALSE(again.hasUnsavedChanges());
}

TEST_F(PreferencesTest, UnflushedChangesAreLostOnReload) {
    engine::PreferenceStore store{file};
    store.setInt("kept", 1);
    store.flush();
    store.setInt("kept", 2);
    store.setInt("lost", 5);
    // Reload has to undo a deletion as well as an overwrite and an added key.
    store.deleteKey("kept");
    store.reload();
    EXPECT_EQ(store.getInt("kept"), 1);
    EXPECT_FALSE(store.hasKey("lost"));
}

TEST_F(PreferencesTest, DefaultsTypesAndDeletion) {
    engine::PreferenceStore store{file};
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getInt("missing", 9), 9);
    EXPECT_EQ(store.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("missing", "x"), "x");

    // A key holds one type; reading it as another gives the fallback.
    store.setFloat("k", 2.5f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k", "s"), "s");
    store.setInt("k", 4);  // retyping replaces the value
    EXPECT_EQ(store.getInt("k"), 4);
    EXPECT_EQ(store.getFloat("k", 0.5f), 0.5f);

    store.setInt("a", 1);
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    store.deleteKey("never there");  // harmless
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("k"));
    store.flush();
    // A new store reads the file itself, which shows that deleteAll reached the disk through
    // flush.
    EXPECT_FALSE(engine::PreferenceStore{file}.hasKey("k"));
}

// For each kind of damage the store must start empty, report it in one line and move the file to a
// ".damaged" name with its bytes unchanged.
TEST_F(PreferencesTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    engine::PreferenceStore good;
    std::map<std::string, engine::PreferenceStore::Value, std::less<>> entries{{"a", 1}, {"b", std::string{"x"}}};
    const std::string valid = engine::PreferenceStore::serialize(entries);
    std::string edited = valid;
    // The replacement has the same length, five characters, so only the value differs and the
    // closing line still describes the old text.
    edited.replace(edited.find("i\ta\t1"), 5, "i\ta\t2");  // a hand edit: checksum no longer matches

    struct Case {
        const char* what;
        std::string text;
    };
    // Several cases are cut from the valid text, so just one thing is wrong in each. In the last
    // one a single value already has kMaxFileBytes characters, so with its key and separators the
    // file is over the limit although its form is correct.
    const Case cases[] = {
        {"garbage", "\x01\x02 not a preference file\n"},
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() - 10)},
        {"closing line lost", valid.substr(0, valid.find("end\t"))},
        {"edited", edited},
        {"bad number", "payload-siege preferences 1\ni\ta\tnotanumber\nend\t1\t0\n"},
        {"stray text after end", valid + "i\tc\t3\n"},
        {"well formed but too large",
         engine::PreferenceStore::serialize({{"a", 1}, {"b", std::string(engine::PreferenceStore::kMaxFileBytes, 'x')}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case set aside, so the later comparison can only see this
        // case's file.
        fs::remove(fs::path{file.string() + ".damaged"});
        writeFile(file, c.text);
        // The capture surrounds the constructor because loading, and so the message, happens
        // there.
        testing::internal::CaptureStderr();
        engine::PreferenceStore store{file};
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_NE(err.find("damaged"), std::string::npos);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);  // one line, once
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readFile(file.string() + ".damaged"), c.text);

        // The next flush writes a clean file; no message on the next load.
        store.setInt("after", 1);
        ASSERT_TRUE(store.flush());
        testing::internal::CaptureStderr();
        engine::PreferenceStore reopened{file};
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(reopened.getInt("after"), 1);
        // The next case must not begin with the clean file this one has just saved.
        fs::remove(file);
    }
    // And the valid text itself loads.
    writeFile(file, valid);
    // This is the control: the undamaged text loads, so the failures above come from the damage
    // and not from the format.
    engine::PreferenceStore store{file};
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_EQ(store.getString("b"), "x");
}

TEST_F(PreferencesTest, FailedFlushKeepsChangesAndRetries) {
    const fs::path folder = tmp.path() / "gone";
    fs::create_directories(folder);
    engine::PreferenceStore store{folder / engine::kPreferenceFileName};
    // The folder disappears after the store was built, so the flush has nowhere to write.
    fs::remove_all(folder);
    store.setInt("x", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
    // The changes stay marked as unsaved, which lets the second flush write them once the folder
    // is back.
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getInt("x"), 1);
    fs::create_directories(folder);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(engine::PreferenceStore{folder / engine::kPreferenceFileName}.getInt("x"), 1);
}

TEST_F(PreferencesTest, GameStoreLivesInTheDataFolderAndResets) {
    // The override is set before the first call to preferences() in this test, so the shared store
    // opens in this folder. The test does not create the folder itself.
    engine::setDataFolderOverride(tmp.path() / "data");
    engine::preferences().setInt("LastUnlockedAreaID", 2);
    engine::preferences().flush();
    EXPECT_TRUE(fs::exists(tmp.path() / "data" / engine::kPreferenceFileName));
    engine::preferences().setInt("unsaved", 1);

    // Only the store is reset. The folder override stays, so the next call to preferences() reads
    // the same file again.
    engine::resetPreferences();  // a restart: what was flushed is back, the rest is gone
    EXPECT_EQ(engine::preferences().getInt("LastUnlockedAreaID"), 2);
    EXPECT_FALSE(engine::preferences().hasKey("unsaved"));

    // The save files share the folder; the store's name is none of theirs.
    for (const char* saveFile : {"preference.dat", "economy.dat", "playerdata.dat", "skillTree.dat",
                                 "chestData.dat", "gameMetaData.dat", "buildingData.dat"}) {
        EXPECT_NE(engine::kPreferenceFileName, saveFile);
    }
}

}  // namespace
