// The command line's jobs: `sim`, `check` and the default run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rl {

struct CommonOptions {
    std::string resources;
    std::string dataDir;
    std::string trace;
    uint64_t seed = 1;
};

struct SimOptions {
    std::string script;
    std::string levelFile;
    long long frames = -1;
    double dt = 1.0 / 60.0;
    std::string screen = "1280x720";
    bool quiet = false;
    std::string firstScene = "main";
};

// Fills in the resources folder when none was given: $RIDGELINE_RESOURCES, else the one found
// beside the program (installed: ../share/ridgeline/resources; a build tree: ./resources).
// False when there is none.
bool ResolveCommon(CommonOptions& common, const char* argv0);
int RunSimCommand(const CommonOptions& common, const SimOptions& sim);
int RunCheckCommand(const CommonOptions& common, const std::vector<std::string>& paths);
// The game's main job where no window can open: the bot plays the first bundled levels headless
// on a scratch store (the player's own progress is never touched).
int RunDefault(const CommonOptions& common);

}  // namespace rl
