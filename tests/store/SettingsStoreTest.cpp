// Settings store behaviour on disk: persistence, file layout, write failures, observer, default location.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::LineCount;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Each test gives a SettingsStore a path in its own temporary folder, or no path at all, and
// writes through SetInt. What reached the disk is then judged from outside that object, by opening
// a second store on the same file, reading the bytes or listing the folder. Captured stderr shows
// whether loading and saving stayed quiet. The last test touches no store file and checks how the
// default path follows the environment.
std::vector<fs::path> FolderEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    // Only the last part of each path is kept, so results compare with bare names. Iteration order
    // is unspecified, and a missing folder throws.
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
}

TEST(SettingsStore, ValuesSurviveReopening) {
    TempDir dir;
    // Neither parent folder exists yet, so the first write has to create both.
    const fs::path file = dir / "nested" / "deeper" / "settings.json";
    const std::vector<std::pair<std::string, int32_t>> writes = {
        {"Coin", 1000150}, {"CurrentLevel", 2}, {"Negative", -42}, {"Lowest", INT32_MIN},
        {"Highest", INT32_MAX}, {"Zero", 0}, {"quote\"back\\slash\nnewline", 7}, {"\xc3\xbcml", 9}, {"", 5},
    };
    {
        // The inner scope destroys this store before the file is opened again, so the values can
        // only come from disk.
        SettingsStore store(file);
        EXPECT_EQ(store.File(), file);
        // Flipping the lowest bit gives a different value without overflow, even at the limits:
        // 1000150 becomes 1000151 and INT32_MAX becomes INT32_MAX - 1.
        for (const auto& [key, value] : writes) store.SetInt(key, value ^ 1);  // overwritten below
        for (const auto& [key, value] : writes) store.SetInt(key, value);
    }
    // Capture starts before the constructor because loading happens there and a complaint about
    // the file would be printed then.
    testing::internal::CaptureStderr();
    SettingsStore reopened(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const auto& [key, value] : writes) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.HasKey(key));
        EXPECT_EQ(reopened.GetInt(key), value);
    }
    // Equal sizes show that overwriting replaced entries and that no key was split, merged or
    // added.
    EXPECT_EQ(reopened.All().size(), writes.size());
    EXPECT_FALSE(reopened.HasKey("Missing"));
    // A missing key reads as 0, just like the stored "Zero", so HasKey is what tells the two
    // apart.
    EXPECT_EQ(reopened.GetInt("Missing"), 0);
    EXPECT_FALSE(reopened.HasKey("coin")) << "keys are case sensitive";
}

TEST(SettingsStore, MissingFileIsQuietEmptyStoreAndNothingIsCreatedUntilWritten) {
    TempDir dir;
    const fs::path file = dir / "sub" / "settings.json";
    testing::internal::CaptureStderr();
    SettingsStore store(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.All().empty());
    // Opening and reading must leave the disk untouched, parent folder included.
    EXPECT_FALSE(fs::exists(dir / "sub"));

    store.SetInt("Coin", 3);
    EXPECT_EQ(FolderEntries(dir / "sub"), std::vector<fs::path>{"settings.json"}) << "temporary file left behind";
}

TEST(SettingsStore, FileIsSortedOneKeyPerLineAndHandEditable) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    {
        SettingsStore store(file);
        // The value is the code of the key's first letter, so both keys starting with C get 67,
        // while a and b get 97 and 98.
        for (const char* key : {"b", "CurrentLevel", "a", "Coin"}) store.SetInt(key, static_cast<int32_t>(key[0]));
    }
    const auto text = ReadBytes(file);
    ASSERT_TRUE(text);
    // Keys are ordered by byte value, which puts upper case before lower case: C is 67 and a is
    // 97. The writes above came in a different order on purpose.
    EXPECT_EQ(*text, "{\n  \"Coin\": 67,\n  \"CurrentLevel\": 67,\n  \"a\": 97,\n  \"b\": 98\n}\n");

    // A person edits the file with their own spacing and order; the store reads it and rewrites it tidily.
    WriteBytes(file, "{\"b\":1,   \"a\" :\n -2}");
    SettingsStore edited(file);
    EXPECT_EQ(edited.All(), (SettingsStore::Values{{"a", -2}, {"b", 1}}));
    edited.SetInt("c", 3);
    // Comparing parsed JSON ignores spacing and key order, so this checks only that the
    // hand-edited values were kept beside the new one.
    EXPECT_EQ(nlohmann::json::parse(*ReadBytes(file)), nlohmann::json({{"a", -2}, {"b", 1}, {"c", 3}}));
}

TEST(SettingsStore, InMemoryStoreKeepsValuesWithoutAFile) {
    SettingsStore store;
    EXPECT_TRUE(store.File().empty());
    store.SetInt("Coin", 12);
    store.SetInt("Coin", -12);
    EXPECT_EQ(store.GetInt("Coin"), -12);
    EXPECT_TRUE(store.HasKey("Coin"));
    EXPECT_FALSE(store.HasKey("Level"));
}

struct ObserverCase {
    const char* name;
    bool onDisk;
};

TEST(SettingsStore, ObserverSeesEveryWriteAfterItIsOnDisk) {
    // Repeated pairs are deliberate: writing a value that is already stored must still notify, so
    // six writes give six calls.
    const std::vector<std::pair<std::string, int32_t>> writes = {
        {"Coin", 10}, {"Coin", 10}, {"Level", 2}, {"Coin", 0}, {"Coin", 0}, {"Level", INT32_MIN}};
    for (const ObserverCase c : {ObserverCase{"file store", true}, ObserverCase{"in-memory store", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SettingsStore store = c.onDisk ? SettingsStore(dir / "settings.json") : SettingsStore();
        std::vector<std::pair<std::string, int32_t>> seen;
        // The observer holds the store and the list by reference, so it is set once both exist.
        // The key arrives as a view and is copied into a string to outlast the call.
        store.SetWriteObserver([&](std::string_view key, int32_t value) {
            seen.emplace_back(std::string(key), value);
            EXPECT_EQ(store.GetInt(key), value) << "observer runs before the value is stored";
            if (c.onDisk) {
                // A second store opened on the same path inside the callback reads the file, not
                // the first store's memory.
                EXPECT_EQ(SettingsStore(store.File()).GetInt(key), value) << "observer runs before the write is durable";
            }
        });
        for (const auto& [key, value] : writes) store.SetInt(key, value);
        EXPECT_EQ(seen, writes);
    }
}

struct FailureCase {
    const char* name;
    fs::path store;  // relative to the test folder
    // `block` makes writing the store fail; `repair` removes the obstacle again.
    void (*block)(const fs::path& dir);
    // Plain function pointers accept only lambdas without captures, which is why the folder is
    // passed as an argument.
    void (*repair)(const fs::path& dir);
};

TEST(SettingsStore, FailedWriteKeepsPlayingAndRetriesLater) {
    const std::vector<FailureCase> cases = {
        {"folder path is a regular file", "blocker/settings.json",
         [](const fs::path& d) { WriteBytes(d / "blocker", "not a folder"); },
         [](const fs::path& d) { fs::remove(d / "blocker"); }},
        {"store path is a folder", "settings.json",
         [](const fs::path& d) { fs::create_directory(d / "settings.json"); fs::create_directory(d / "settings.json" / "x"); },
         [](const fs::path& d) { fs::remove_all(d / "settings.json"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / c.store;
        // The store is opened before the obstacle is put in place, so loading succeeds and the
        // single error line can only come from the write.
        SettingsStore store(file);
        c.block(dir.Path());
        int notified = 0;
        store.SetWriteObserver([&](std::string_view, int32_t) { ++notified; });

        testing::internal::CaptureStderr();
        store.SetInt("Coin", 77);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(err), 1u) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_EQ(store.GetInt("Coin"), 77);
        // The observer is told even though saving failed, because the value did change in memory.
        EXPECT_EQ(notified, 1);
        for (const auto& name : FolderEntries(dir.Path()))
            EXPECT_EQ(name.string().find(".tmp."), std::string::npos) << "temporary file left behind: " << name;

        // Once the obstacle is gone, writing the same value again saves everything.
        c.repair(dir.Path());
        testing::internal::CaptureStderr();
        // The value is unchanged in memory here, so a store that skipped equal writes would never
        // get it to disk.
        store.SetInt("Coin", 77);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(SettingsStore(file).GetInt("Coin"), 77);
        EXPECT_EQ(notified, 2);
    }
}

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. A null value removes the variable.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~EnvOverride() {
        // An absent old value means the variable was not set before, so it is removed again
        // instead of being set to an empty text.
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    // The pointer is kept without a copy, so the name must outlive the object; the string literals
    // used below do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStore, DefaultPathFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // XDG_DATA_HOME counts only when it holds an absolute path; the unset and relative rows fall
    // back to HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/ridgeline/settings.json"},
        {nullptr, "/home/p", "/home/p/.local/share/ridgeline/settings.json"},
        {"", "/home/p", "/home/p/.local/share/ridgeline/settings.json"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/ridgeline/settings.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Declared inside the loop, both overrides are undone at the end of each round, before the
        // next row sets its own.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultPath(), c.expected);
    }
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    const fs::path fallback = SettingsStore::DefaultPath();
    // With neither variable set the leading folder depends on the machine, so only the end of the
    // path is checked.
    EXPECT_TRUE(fallback.string().ends_with(".local/share/ridgeline/settings.json")) << fallback;
}

}  // namespace
}  // namespace rl
