// Several keys in one durable write, the hook that follows each durable write, and the clean-up
// of temporary files that killed writers left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;
using Writes = std::vector<std::pair<std::string, int32_t>>;

TEST(SettingsStoreBatch, KeysOfOneEventReachTheFileTogether) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    SettingsStore store(file);
    store.SetInt("Coin", 100);
    store.SetInt("CurrentLevel", 3);
    int durable = 0;
    Writes seen;
    store.SetWriteHook([&] { ++durable; });
    store.SetWriteObserver([&](std::string_view key, int32_t value) {
        seen.emplace_back(std::string(key), value);
        EXPECT_EQ(SettingsStore(file).All(), store.All()) << "observer runs before the batch is on disk";
    });
    {
        SettingsStore::Batch win(store);
        store.SetInt("Coin", 250);
        {
            SettingsStore::Batch inner(store);  // nested: only the outermost batch writes
            store.SetInt("CurrentLevel", 1);
        }
        store.SetInt("CurrentLevel", 4);
        EXPECT_EQ(store.GetInt("Coin"), 250) << "reads see the batch at once";
        SettingsStore onDisk(file);
        EXPECT_EQ(onDisk.GetInt("Coin"), 100);
        EXPECT_EQ(onDisk.GetInt("CurrentLevel"), 3);
        EXPECT_EQ(durable, 0);
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(durable, 1);
    // One event per SetInt, in order, as a single write would have given them.
    EXPECT_EQ(seen, (Writes{{"Coin", 250}, {"CurrentLevel", 1}, {"CurrentLevel", 4}}));
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 250);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 4);

    // A batch that changes nothing writes nothing, but still reports its writes.
    seen.clear();
    { SettingsStore::Batch same(store); store.SetInt("Coin", 250); }
    { SettingsStore::Batch empty(store); }
    EXPECT_EQ(durable, 1);
    EXPECT_EQ(seen, (Writes{{"Coin", 250}}));
}

TEST(SettingsStoreBatch, HookFollowsEachDurableWriteOnly) {
    struct Case {
        const char* name;
        bool onDisk;
        bool blocked;  // the store folder is a regular file, so writing fails
        int expectHooks;
    };
    for (const Case c : {Case{"file store", true, false, 3}, Case{"in-memory store", false, false, 0},
                         Case{"failing writes", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "sub" / "settings.json";
        if (c.blocked) WriteBytes(dir / "sub", "not a folder");
        SettingsStore store = c.onDisk ? SettingsStore(file) : SettingsStore();
        int hooks = 0;
        store.SetWriteHook([&] {
            ++hooks;
            EXPECT_TRUE(SettingsStore(file).HasKey("Coin")) << "hook runs before the write is durable";
        });
        testing::internal::CaptureStderr();
        store.SetInt("Coin", 5);   // durable write 1
        store.SetInt("Coin", 5);   // unchanged: no write
        store.SetInt("Guide", 1);  // 2
        {
            SettingsStore::Batch b(store);  // 3: one for both keys
            store.SetInt("Coin", 6);
            store.SetInt("Gun3", 1);
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(hooks, c.expectHooks);
    }
}

TEST(SettingsStore, OpeningRemovesTemporariesOfDeadWritersOnly) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    WriteBytes(file, R"({"Coin": 7})");
    // A process that has ended: its id names no running writer.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string own = std::to_string(::getpid());
    const std::string live = std::to_string(::getppid());
    struct Entry {
        std::string name;
        bool removed;
    };
    const std::vector<Entry> entries = {
        {"settings.json.tmp." + std::to_string(dead), true},
        {"settings.json.tmp." + own, true},  // an earlier process that had this id
        {"settings.json.tmp." + live, false},  // a writer still running
        {"settings.json.tmp.", false},
        {"settings.json.tmp.12a", false},
        {"settings.json.tmp.0" + own, false},
        {"settings.json.tmp.-5", false},
        {"settings.json.bad", false},
        {"other.json.tmp." + std::to_string(dead), false},
        {"xsettings.json.tmp." + std::to_string(dead), false},
    };
    for (const Entry& e : entries) WriteBytes(dir / e.name, "{");
    fs::create_directory(dir / "sub");
    WriteBytes(dir / "sub" / ("settings.json.tmp." + std::to_string(dead)), "{");

    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("Coin"), 7);
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir / e.name), !e.removed) << e.name;
    EXPECT_TRUE(fs::exists(dir / "sub" / ("settings.json.tmp." + std::to_string(dead)))) << "other folders are left alone";
}

}  // namespace
}  // namespace rl
