#include "app/lib/bot/RunAutoplay.h"

#include <cstdio>
#include <cstdlib>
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

AutoplayRun::AutoplayRun(const AutoplayOptions& options, std::FILE* out)
    : options_(options), run_(options.run), out_(out) {
    // The bot counts deaths and levels from the trace's lines; no other line is needed in memory.
    run_.keepTrace = true;
    run_.keepTraceEvents = AutoPlayer::kTraceEventsRead;
    maxFrames_ = static_cast<long long>(options_.maxLevelSeconds / run_.dt);
}

AutoplayRun::~AutoplayRun() = default;

std::string AutoplayRun::Start() {
    SetLogToStdout(false);
    // Runs are replaced by fresh ones on the way; the count of error reports spans them all.
    errorsBefore_ = ErrorCount();
    runner_ = std::make_unique<GameRunner>(run_);
    if (options_.firstLevel > 0) runner_->store().SetInt(keys::kCurrentLevel, options_.firstLevel);
    std::string err = runner_->Start();
    if (!err.empty()) {
        failed_ = true;
        return err;
    }
    bot_ = std::make_unique<AutoPlayer>(*runner_, options_.profile, static_cast<unsigned>(run_.seed));
    return err;
}

std::string AutoplayRun::Fresh() {
    // The next run starts like a new launch of the game, on the progress stored so far.
    runner_->Finish();
    run_.tracePath.clear();
    runner_ = std::make_unique<GameRunner>(run_);
    std::string err = runner_->Start();
    bot_ = std::make_unique<AutoPlayer>(*runner_, options_.profile, static_cast<unsigned>(run_.seed));
    levelFrames_ = 0;
    waitingSince_ = -1;
    lastLoads_ = 0;
    if (!err.empty()) {
        LogError(err);
        failed_ = true;
    }
    return err;
}

bool AutoplayRun::Step() {
    if (failed_ || played_ >= options_.levels) return false;
    bot_->Act();
    if (!runner_->Step()) return false;
    if (bot_->loads() != lastLoads_) {
        // The end screen led into the next level.
        lastLoads_ = bot_->loads();
        levelFrames_ = 0;
        waitingSince_ = -1;
    }
    ++levelFrames_;
    if (auto r = bot_->TakeResult()) {
        PrintResult(out_, *r);
        ++played_;
        if (played_ >= options_.levels) return false;
        waitingSince_ = runner_->frame();
        bot_->ContinueFromEndScreen();
        return true;
    }
    if (waitingSince_ >= 0) {
        if (runner_->frame() - waitingSince_ > kContinueWait) return Fresh().empty();
        return true;
    }
    if (levelFrames_ > maxFrames_) {
        std::fprintf(out_, "level %d: STUCK  %.1f s  kills %d  coins %d\n", bot_->level(), options_.maxLevelSeconds,
                     bot_->kills(), runner_->store().GetInt(keys::kCoin));
        ++played_;
        if (played_ >= options_.levels) return false;
        return Fresh().empty();
    }
    return true;
}

int AutoplayRun::Finish() {
    if (failed_) return 1;
    runner_->Finish();
    if (!options_.recordPath.empty()) {
        // The input of the last run (one run covers every level unless a fresh start was needed).
        std::FILE* f = std::fopen(options_.recordPath.c_str(), "wb");
        if (!f) {
            LogError(options_.recordPath + ": cannot write the recorded script");
            return 1;
        }
        std::string text = "# Recorded from `ridgeline play --headless --autoplay`; replay with `ridgeline sim --script`.\n" +
                           runner_->script().Format();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    if (!runner_->scriptErrors().empty()) return 1;
    // A data fault reported on the way fails the run, after the line of every level played.
    return ErrorCount() == errorsBefore_ ? 0 : 1;
}

int RunAutoplay(const AutoplayOptions& options, std::FILE* out) {
    auto run = std::make_unique<AutoplayRun>(options, out);
    std::string err = run->Start();
    if (!err.empty()) {
        LogError(err);
        return 1;
    }
    while (run->Step()) {
    }
    const int status = run->Finish();
#ifndef __SANITIZE_ADDRESS__
    if (options.exitAfter) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
#endif
    return status;
}

}  // namespace rl
