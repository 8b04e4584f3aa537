// A damaged settings file must never stop the game: it is set aside as <file>.bad and play starts fresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::LineCount;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(SettingsStoreCorruptFile, IsMovedAsideReportedOnceAndReplacedOnNextWrite) {
    // Some inputs are valid JSON of the wrong shape: 4294967296 is 2^32 and would become 0 if cut
    // to 32 bits. The 100,000 nested brackets would exhaust the stack of a parser that recurses
    // without a limit. The junk bytes need the explicit length 5, since they begin with a NUL that
    // would otherwise end the string at once.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "Coin=1000\nLevel=2\n"},
        {"truncated", "{\n  \"Coin\": 1000150,\n  \"Curr"},
        {"empty file", ""},
        {"array root", "[1000150, 2]"},
        {"string value", "{\"Coin\": \"1000150\"}"},
        {"float value", "{\"Coin\": 10.5}"},
        {"value beyond 32 bits", "{\"Coin\": 4294967296}"},
        {"deep nesting", std::string(100'000, '[') + std::string(100'000, ']')},
        {"binary junk", std::string("\0\xff\x01{\"", 5)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        const fs::path bad = dir / "settings.json.bad";
        WriteBytes(file, bytes);
        // A .bad file already in place makes sure that the move replaces it instead of failing.
        WriteBytes(bad, "an older bad file");

        // Capturing starts before the constructor because opening the store is what reads the file
        // and reports the damage.
        testing::internal::CaptureStderr();
        SettingsStore store(file);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(ReadBytes(bad), bytes) << "the .bad file must hold the original bytes";
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(LineCount(err), 1u) << err;
        EXPECT_TRUE(err.ends_with("\n")) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << "message must name the file: " << err;
        // The nested case alone is 200,000 bytes, so a message that quoted its input would break
        // this limit.
        EXPECT_LT(err.size(), 1000u) << "message must not echo the file";

        // The damaged file is gone from its path, so this write creates a new one holding Coin
        // alone.
        store.SetInt("Coin", 5);
        testing::internal::CaptureStderr();
        SettingsStore reopened(file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(reopened.All(), (SettingsStore::Values{{"Coin", 5}}));
        EXPECT_EQ(ReadBytes(bad), bytes) << "a sound file must not disturb the .bad copy";
    }
}

TEST(SettingsStoreCorruptFile, UnreadableStorePathIsMovedAsideToo) {
    // A folder where the file should be: reading fails, and moving it away lets saving work again.
    TempDir dir;
    const fs::path file = dir / "settings.json";
    fs::create_directory(file);
    testing::internal::CaptureStderr();
    SettingsStore store(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 1u) << err;
    EXPECT_TRUE(fs::is_directory(dir / "settings.json.bad"));

    // Saving needs the path to be free: with the folder still there, no regular file could take
    // its name.
    store.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore(file).GetInt("Level"), 4);
}

}  // namespace
}  // namespace rl
