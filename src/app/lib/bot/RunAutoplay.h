// RunAutoplay: the `play --headless --autoplay` job — the bot plays level after level through
// the game's own screens and prints one line per level.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"

namespace rl {

class AutoPlayer;

struct AutoplayOptions {
    RunOptions run;
    int firstLevel = 0;           // 0: the stored level
    int levels = 1;               // how many levels to play
    double maxLevelSeconds = 900; // game time after which a level counts as stuck
    std::string recordPath;       // writes the bot's input as a script `ridgeline sim` replays; empty: none
    AutoPlayer::Profile profile;  // how the bot plays; seeded from the run's seed
    // The process ends with the run: RunAutoplay exits with its status once every stream is
    // flushed, leaving the last scene and everything loaded to the operating system instead of
    // taking them apart object by object. Builds with AddressSanitizer still take them apart,
    // so that a leak is reported.
    bool exitAfter = false;
};

// The bot's run, a frame at a time (a caller with its own frame loop, like the browser's, steps it).
class AutoplayRun {
public:
    AutoplayRun(const AutoplayOptions& options, std::FILE* out);
    ~AutoplayRun();
    // Creates the first run; an error message, empty on success.
    std::string Start();
    // One frame: the bot looks and acts, the game steps. False once every level is played, the
    // game quit, or a fresh run failed to start (then Finish returns non-zero).
    bool Step();
    // Writes the end of the trace and the recorded script; 0, or non-zero on an error.
    int Finish();
    // The run in progress: a level that cannot go on is played again in a new runner.
    GameRunner& runner() { return *runner_; }

private:
    std::string Fresh();

    AutoplayOptions options_;
    RunOptions run_;
    std::FILE* out_;
    std::unique_ptr<GameRunner> runner_;
    std::unique_ptr<AutoPlayer> bot_;
    int played_ = 0;
    long long levelFrames_ = 0;
    long long waitingSince_ = -1;
    long long maxFrames_ = 0;
    int lastLoads_ = 0;
    bool failed_ = false;
    long long errorsBefore_ = 0;
};

// Returns 0 when the run finished, 1 on an error (bad data, an unwritable trace) or when an error
// was reported during the run (a data fault, a bad action of the bot); the level lines come first.
int RunAutoplay(const AutoplayOptions& options, std::FILE* out);

}  // namespace rl
