// Kills a writing process at random moments and checks the store it leaves behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace rl {
namespace {

namespace fs = std::filesystem;
using Values = SettingsStore::Values;

constexpr const char* kKeys[] = {"A", "B", "C"};
constexpr int64_t kRoundStride = 10'000'000;  // rounds write disjoint, increasing values
constexpr int64_t kMaxWritesPerRound = 3 * (kRoundStride - 1);

// Write number `w` of round `round` sets one key; the child performs them in order.
void ApplyWrite(Values& values, int round, int64_t w) {
    values[kKeys[w % 3]] = static_cast<int32_t>((round + 1) * kRoundStride + w / 3);
}

// Progress the child publishes: writes whose SetInt has returned.
struct Shared {
    std::atomic<int64_t> completed;
};

[[noreturn]] void RunWriter(const fs::path& file, int round, Shared* shared) {
    SettingsStore store(file);
    Values values;
    for (int64_t w = 0; w < kMaxWritesPerRound; ++w) {
        ApplyWrite(values, round, w);
        const char* key = kKeys[w % 3];
        store.SetInt(key, values[key]);
        shared->completed.store(w + 1);
    }
    ::_exit(0);
}

// Runs `writer` (which never returns) in a child process and kills it once it has completed a
// random number of writes, up to `maxWaitFor`, plus a random pause; `done` receives the writes
// that had returned by then.
void KillAtRandomMoment(Shared* shared, std::mt19937& rng, int64_t maxWaitFor, const std::function<void()>& writer,
                        int64_t& done) {
    shared->completed.store(0);
    const int64_t waitFor = std::uniform_int_distribution<int64_t>(0, maxWaitFor)(rng);
    const auto extra = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(rng));

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writer();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (shared->completed.load() < waitFor && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    std::this_thread::sleep_for(extra);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early, status " << status;
    done = shared->completed.load();
}

TEST(SettingsStoreDurability, KilledWriterLeavesLastOrNextState) {
    test::TempDir dir;
    const fs::path file = dir / "settings.json";
    void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) Shared{};

    std::mt19937 rng(std::random_device{}());
    Values before;  // what the file held when the round started
    int64_t totalWrites = 0;
    int midStreamKills = 0;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int64_t done = 0;
        KillAtRandomMoment(shared, rng, 40, [&] { RunWriter(file, round, shared); }, done);
        if (HasFatalFailure()) return;
        totalWrites += done;
        midStreamKills += done > 0;

        // The only acceptable files: every returned write applied, plus possibly the one in flight.
        Values atDone = before;
        for (int64_t w = 0; w < done; ++w) ApplyWrite(atDone, round, w);
        Values inFlight = atDone;
        ApplyWrite(inFlight, round, done);

        const auto text = test::ReadBytes(file);
        Values found;
        if (text) {
            const auto parsed = SettingsStore::Parse(*text);
            ASSERT_TRUE(parsed.ok) << parsed.error << "\nfile:\n" << *text;
            found = parsed.values;
        }
        ASSERT_TRUE(found == atDone || found == inFlight)
            << "completed writes: " << done << ", file:\n" << text.value_or("(missing)");
        ASSERT_FALSE(fs::exists(dir / "settings.json.bad"));
        before = found;
    }
    ::munmap(mem, sizeof(Shared));
    // Guard against a run where no kill ever landed among writes.
    EXPECT_GE(midStreamKills, kRounds / 2) << "total writes " << totalWrites;
}

// A run of wins as the game stores them: the reward and the next level in one batch, with a
// write of another key between wins (a guide flag, a bought gun...).
constexpr int32_t kReward = 150;

[[noreturn]] void RunWinner(const fs::path& file, Shared* shared) {
    SettingsStore store(file);
    for (int64_t w = 0;; ++w) {
        {
            SettingsStore::Batch win(store);
            store.SetInt("Coin", store.GetInt("Coin") + kReward);
            store.SetInt("CurrentLevel", store.GetInt("CurrentLevel") + 1);
        }
        store.SetInt("Other", static_cast<int32_t>(w));
        shared->completed.store(w + 1);
    }
}

TEST(SettingsStoreDurability, KilledWinLeavesCoinsAndLevelThatBelongTogether) {
    test::TempDir dir;
    const fs::path file = dir / "settings.json";
    test::WriteBytes(file, R"({"Coin": 0, "CurrentLevel": 1})");
    void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) Shared{};

    std::mt19937 rng(std::random_device{}());
    int32_t winsBefore = 0;
    int midStreamKills = 0;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int64_t done = 0;
        KillAtRandomMoment(shared, rng, 20, [&] { RunWinner(file, shared); }, done);
        if (HasFatalFailure()) return;
        midStreamKills += done > 0;

        // The states the game passed through are (k × reward, 1 + k) for k wins so far.
        const auto text = test::ReadBytes(file);
        ASSERT_TRUE(text);
        const auto parsed = SettingsStore::Parse(*text);
        ASSERT_TRUE(parsed.ok) << parsed.error << "\nfile:\n" << *text;
        SettingsStore::Values v = parsed.values;
        const int32_t wins = v["CurrentLevel"] - 1;
        ASSERT_EQ(v["Coin"], wins * kReward) << "coins and level from different wins; file:\n" << *text;
        ASSERT_GE(wins, winsBefore + done) << "a returned win is missing";
        ASSERT_LE(wins, winsBefore + done + 1);
        winsBefore = wins;
    }
    ::munmap(mem, sizeof(Shared));
    EXPECT_GE(midStreamKills, kRounds / 2);
    // Temporary files of killed writes are removed by the next opening.
    SettingsStore reopened(file);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

}  // namespace
}  // namespace rl
