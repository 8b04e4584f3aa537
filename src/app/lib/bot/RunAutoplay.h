// RunAutoplay: the `play --headless --autoplay` job — the bot plays level after level through
// the game's own screens and prints one line per level.
#pragma once

#include <cstdio>

#include "app/lib/GameRunner.h"

namespace rl {

struct AutoplayOptions {
    RunOptions run;
    int firstLevel = 0;           // 0: the stored level
    int levels = 1;               // how many levels to play
    double maxLevelSeconds = 900; // game time after which a level counts as stuck
    std::string recordPath;       // writes the bot's input as a script `ridgeline sim` replays; empty: none
};

// Returns 0 when the run finished, 1 on an error (bad data, an unwritable trace) or when an error
// was reported during the run (a data fault, a bad action of the bot); the level lines come first.
int RunAutoplay(const AutoplayOptions& options, std::FILE* out);

}  // namespace rl
