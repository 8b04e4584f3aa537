#include "app/lib/bot/RunAutoplay.h"

#include <memory>

#include "app/lib/bot/AutoPlayer.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "shop/StoreKeys.h"

namespace rl {

namespace {
// Frames to wait for the end screen's button to lead into the next level before starting the
// next run afresh on the stored progress.
constexpr long long kContinueWait = 600;

void PrintResult(std::FILE* out, const AutoPlayer::LevelResult& r) {
    std::fprintf(out, "level %d: %s  %.1f s  kills %d  coins %d\n", r.level, r.result.c_str(), r.seconds, r.kills,
                 r.coins);
    std::fflush(out);
}
}  // namespace

int RunAutoplay(const AutoplayOptions& options, std::FILE* out) {
    SetLogToStdout(false);
    // Runs are replaced by fresh ones on the way; the count of error reports spans them all.
    const long long errorsBefore = ErrorCount();
    RunOptions run = options.run;
    run.keepTrace = true;
    auto runner = std::make_unique<GameRunner>(run);
    if (options.firstLevel > 0) runner->store().SetInt(keys::kCurrentLevel, options.firstLevel);
    std::string err = runner->Start();
    if (!err.empty()) {
        LogError(err);
        return 1;
    }
    auto bot = std::make_unique<AutoPlayer>(*runner);
    int played = 0;
    long long levelFrames = 0;
    long long waitingSince = -1;
    const long long maxFrames = static_cast<long long>(options.maxLevelSeconds / run.dt);
    int lastLoads = 0;
    auto fresh = [&] {
        // The next run starts like a new launch of the game, on the progress stored so far.
        runner->Finish();
        run.tracePath.clear();
        runner = std::make_unique<GameRunner>(run);
        err = runner->Start();
        bot = std::make_unique<AutoPlayer>(*runner);
        levelFrames = 0;
        waitingSince = -1;
        lastLoads = 0;
    };
    while (played < options.levels) {
        bot->Act();
        if (!runner->Step()) break;
        if (bot->loads() != lastLoads) {
            // The end screen led into the next level.
            lastLoads = bot->loads();
            levelFrames = 0;
            waitingSince = -1;
        }
        ++levelFrames;
        if (auto r = bot->TakeResult()) {
            PrintResult(out, *r);
            ++played;
            if (played >= options.levels) break;
            waitingSince = runner->frame();
            bot->ContinueFromEndScreen();
            continue;
        }
        if (waitingSince >= 0) {
            if (runner->frame() - waitingSince > kContinueWait) {
                fresh();
                if (!err.empty()) {
                    LogError(err);
                    return 1;
                }
            }
            continue;
        }
        if (levelFrames > maxFrames) {
            std::fprintf(out, "level %d: STUCK  %.1f s  kills %d  coins %d\n", bot->level(), options.maxLevelSeconds,
                         bot->kills(), runner->store().GetInt(keys::kCoin));
            ++played;
            if (played >= options.levels) break;
            fresh();
            if (!err.empty()) {
                LogError(err);
                return 1;
            }
        }
    }
    runner->Finish();
    if (!options.recordPath.empty()) {
        // The input of the last run (one run covers every level unless a fresh start was needed).
        std::FILE* f = std::fopen(options.recordPath.c_str(), "wb");
        if (!f) {
            LogError(options.recordPath + ": cannot write the recorded script");
            return 1;
        }
        std::string text = "# Recorded from `ridgeline play --headless --autoplay`; replay with `ridgeline sim --script`.\n" +
                           runner->script().Format();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // A data fault reported on the way fails the run, after the line of every level played.
    return ErrorCount() == errorsBefore ? 0 : 1;
}

}  // namespace rl
