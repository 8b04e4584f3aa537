/*
 * Goes through the level files in name order, bakes a navigation mesh for each, then starts a
 * throwaway game on that level to see that the new bake is what gets loaded. Bake and load must
 * stay in that order, since the check compares a process-wide count of served bakes. The paths
 * baked along the way then decide which files in navmesh/ are left over and deleted.
 */
#include "app/lib/NavMeshBakeCommand.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "app/lib/GameRunner.h"
#include "level/GameLevelData.h"
#include "platform/log/Log.h"
#include "platform/nav/LevelNavMeshBake.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

namespace rl {

namespace {

// True when launching the game on `levelFile` takes both of its meshes (the start's check of the
// file and the level's load) from bakes.
bool LoadUsesBake(const CommonOptions& common, const fs::path& levelFile, std::string& error) {
    std::random_device rd;
    // A random folder name gives the trial launch its own data directory, so it doesn't touch the
    // player's stored one.
    const fs::path scratch = fs::temp_directory_path() / ("ridgeline-bake-" + std::to_string(rd()));
    RunOptions o;
    o.resources = common.resources;
    o.dataDir = scratch;
    o.levelFile = levelFile;
    const long long before = NavMeshBake::served();
    {
        GameRunner runner(o);
        error = runner.Start();
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (!error.empty()) return false;
    // The counter is never reset, so only the difference matters: 4 before and 6 after passes,
    // while 5 means one of the two meshes didn't come from a bake.
    if (NavMeshBake::served() - before == 2) return true;
    error = "the game's load of the level collects other geometry than its bake was made from";
    return false;
}

}  // namespace

int RunBakeNavMeshCommand(const CommonOptions& common, std::FILE* out) {
    Resources resources(common.resources);
    const fs::path levels = resources.root() / "levels";
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(levels, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec || files.empty()) {
        WriteErrorLine(levels.string() + ": no level files" + (ec ? " (" + ec.message() + ")" : ""));
        return 1;
    }
    // Directory iteration has no defined order; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    int faults = 0;
    std::set<fs::path> baked;
    for (const fs::path& f : files) {
        std::string error;
        try {
            auto level = resources.LoadTemplate("levels/" + f.stem().string());
            GameLevelData::RequireOnRoot(*level);
            // Failures become LoadError so that the one handler below counts them and the loop
            // goes on to the next level.
            if (!LevelNavMeshBake::Bake(resources, *level, error)) throw LoadError(level->file, "", error);
            const fs::path bake = LevelNavMeshBake::FileOf(resources, *level);
            // Noted before the load check, so a bake that fails it is still kept.
            baked.insert(bake);
            if (!LoadUsesBake(common, f, error)) throw LoadError(level->file, "", error);
            std::fprintf(out, "%s: %ju bytes\n", bake.c_str(), static_cast<uintmax_t>(fs::file_size(bake, ec)));
        } catch (const LoadError& e) {
            WriteErrorLine(e.what());
            ++faults;
        }
    }
    // A bake whose level is gone would only mislead.
    std::vector<fs::path> orphans;
    for (fs::directory_iterator it(resources.root() / "navmesh", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".bin" && !baked.count(it->path())) orphans.push_back(it->path());
    for (const fs::path& p : orphans) {
        std::fprintf(out, "%s: removed, no level of that name\n", p.c_str());
        fs::remove(p, ec);
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace rl
