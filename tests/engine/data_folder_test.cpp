/*
 * Checks where the data folder is placed, with which rights it is created, and how a failure to
 * create it is reported. The location comes from an override if one is set, otherwise from the
 * environment. Both are process-wide, so the fixture resets the folder state around each test and
 * a scoped helper puts the environment variable back. Real folders are made below a temporary one,
 * and their permission bits are read from the file system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "engine/data_folder.h"
#include "engine/static_reset.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using misctest::TempFolder;

// Returns only the nine permission bits. The failure value lies outside 0 to 0777, so a missing
// path can never pass for a folder with the expected rights.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0xFFFFFFFFu;
    return st.st_mode & 0777u;
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope. The name is kept as a bare pointer and used
    // again in the destructor, so it must outlive this object; a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set at all, which differs from being set to an empty
    // string: the first is restored by unsetenv, the second by setenv.
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetDataFolder(); }
    void TearDown() override { engine::resetDataFolder(); }
};

TEST_F(DataFolderTest, DefaultLocationFromEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/payload-siege"},
        {nullptr, "/home/p", "/home/p/.local/share/payload-siege"},
        {"", "/home/p", "/home/p/.local/share/payload-siege"},
        {"relative/data", "/home/p", "/home/p/.local/share/payload-siege"},  // relative XDG ignored
    };
    for (const auto& c : cases) {
        // Both inputs are passed as arguments, so this table does not depend on the environment
        // the tests run in.
        EXPECT_EQ(engine::defaultDataFolderFor(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)");
    }
    // Neither usable: a folder in the working directory, never the root.
    auto fallback = engine::defaultDataFolderFor(nullptr, nullptr);
    EXPECT_EQ(fallback.filename(), ".payload-siege");
    EXPECT_NE(fallback.parent_path(), fs::path{"/"});
}

TEST_F(DataFolderTest, OverrideWinsOverEnvironment) {
    TempFolder tmp;
    ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "xdg").c_str());
    EXPECT_EQ(engine::dataFolderPath(), tmp.path() / "xdg" / "payload-siege");
    engine::setDataFolderOverride(tmp.path() / "chosen");
    EXPECT_EQ(engine::dataFolderPath(), tmp.path() / "chosen");
    engine::resetDataFolder();
    EXPECT_EQ(engine::dataFolderPath(), tmp.path() / "xdg" / "payload-siege");
}

TEST_F(DataFolderTest, CreatedFoldersAreOwnerOnly) {
    TempFolder tmp;
    const mode_t oldMask = ::umask(022);  // a typical umask would make folders world-readable
    ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "a" / "b").c_str());
    auto folder = engine::dataFolder();
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(tmp.path() / "a"), 0700u);  // missing parents too
    EXPECT_EQ(modeOf(tmp.path() / "a" / "b"), 0700u);

    // The default folder is ours: wider rights found on it are tightened.
    ::chmod(folder.c_str(), 0755);
    // The folder already exists here, so the rights must be corrected on a later call too, not
    // just at creation: 0755 goes back to 0700.
    engine::dataFolder();
    EXPECT_EQ(modeOf(folder), 0700u);
    ::umask(oldMask);
}

TEST_F(DataFolderTest, ExistingOverrideKeepsItsRightsAndNewOneIsPrivate) {
    TempFolder tmp;
    fs::create_directories(tmp.path() / "shared");
    ::chmod((tmp.path() / "shared").c_str(), 0750);
    engine::setDataFolderOverride(tmp.path() / "shared");
    EXPECT_EQ(engine::dataFolder(), tmp.path() / "shared");
    // An override that already existed belongs to the user, so 0750 is neither tightened nor
    // widened.
    EXPECT_EQ(modeOf(tmp.path() / "shared"), 0750u);

    engine::setDataFolderOverride(tmp.path() / "fresh" / "dir");
    auto folder = engine::dataFolder();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(DataFolderTest, FileInTheWayIsAFailureNotACrash) {
    TempFolder tmp;
    std::ofstream(tmp.path() / "blocker") << "x";
    std::string error;
    // A regular file stands where a parent folder is needed, so nothing can be created below it.
    // The next call covers the other case, where the file is the requested path itself.
    EXPECT_FALSE(engine::ensurePrivateFolder(tmp.path() / "blocker" / "inner", &error));
    EXPECT_NE(error.find("blocker"), std::string::npos);
    EXPECT_FALSE(engine::ensurePrivateFolder(tmp.path() / "blocker", &error));
    engine::setDataFolderOverride(tmp.path() / "blocker");
    testing::internal::CaptureStderr();
    engine::dataFolder();
    engine::dataFolder();
    auto err = testing::internal::GetCapturedStderr();
    // Said once, not on every call.
    EXPECT_EQ(err.find("data folder"), err.rfind("data folder"));
    // The comparison above also holds when the text is absent, since both searches then return
    // npos. This line rules that out, leaving exactly one message.
    EXPECT_NE(err.find("data folder"), std::string::npos);
}

// Outside the fixture, whose own reset would hide the fault: a failure met
// through the default location (no override ever set) is said again after
// the static reset.
TEST(DataFolderStatics, StaticResetLetsTheFailureMessageShowAgain) {
    TempFolder tmp;
    std::ofstream(tmp.path() / "blocker") << "x";
    ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "blocker").c_str());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testing::internal::CaptureStderr();
        engine::dataFolder();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("data folder"), std::string::npos);
        // Without this the second round would stay silent, because the message is said once until
        // the state is reset.
        engine::resetStatics();
    }
}

}  // namespace
