/*
 * Runs the command line's jobs. A simulated run turns its options into RunOptions, drives a
 * GameRunner with a script to a frame count and reads the kept trace back as a summary. The check
 * loads data files one by one and counts faults instead of stopping at the first. The default run
 * passes a fixed choice of levels to the bot. ResolveCommon has to fill in the resources folder
 * before a job uses it. Results are exit codes: 0 when nothing went wrong, 1 for faults, 2 for a
 * malformed screen size.
 */
#include "app/lib/Commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "app/lib/GameRunner.h"
#include "app/lib/LevelReport.h"
#include "app/lib/bot/RunAutoplay.h"
#include "content/ContentFiles.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/log/Log.h"
#include "platform/nav/LevelNavMeshBake.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace fs = std::filesystem;

namespace rl {

namespace {

// Both sides must lie in 16 to 16384, so "1280x720" passes and "8x720" is refused. The outputs may
// already be overwritten when this returns false, so they are not to be used then.
bool ParseScreen(const std::string& s, int& w, int& h) {
    if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2) return false;
    return w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

// A line of what happened, for people reading the run: states and levels as they come.
void PrintSummary(const std::string& traceLines) {
    // A last line without a newline still counts: find gives npos, the huge length is cut to what
    // is left, and pos jumps to the end. For "a\nb" the lines are "a" with pos 2, then "b" with
    // pos 3, which ends the loop.
    size_t pos = 0;
    while (pos < traceLines.size()) {
        size_t nl = traceLines.find('\n', pos);
        std::string line = traceLines.substr(pos, nl - pos);
        pos = nl == std::string::npos ? traceLines.size() : nl + 1;
        // Parsing with exceptions off turns a line that is not JSON into a discarded value, which
        // is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        std::string ev = j.value("event", "");
        long long frame = j.value("frame", 0LL);
        if (ev == "load")
            std::printf("frame %5lld  level %d loaded (%s, %d segments)\n", frame, j.value("level", 0),
                        j.value("kind", "").c_str(), j.value("segments", 0));
        else if (ev == "state")
            std::printf("frame %5lld  state %s\n", frame, j.value("value", "").c_str());
        else if (ev == "store")
            std::printf("frame %5lld  stored %s = %d\n", frame, j.value("key", "").c_str(), j.value("value", 0));
        else if (ev == "end")
            std::printf("frame %5lld  end in state %s\n", frame, j.value("state", "").c_str());
    }
}

}  // namespace

// A folder given by option or environment is taken as it is; just the folders searched for below
// must prove themselves by holding scenes/. An environment variable set to nothing counts as
// unset.
bool ResolveCommon(CommonOptions& common, const char* argv0) {
    if (!common.resources.empty()) return true;
    if (const char* env = std::getenv("RIDGELINE_RESOURCES"); env && *env) {
        common.resources = env;
        return true;
    }
    // The program's own path: /proc/self/exe when there is one (argv[0] may be a bare name found
    // on PATH), else argv[0].
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::weakly_canonical(fs::path(argv0), ec);
    // For /opt/x/bin/prog this is /opt/x/bin, and the places tried are
    // /opt/x/share/ridgeline/resources, /opt/x/bin/resources and /opt/x/resources, in that order.
    fs::path bin = exe.parent_path();
    // An installed tree keeps the data under share/; a build tree links it in beside the program.
    for (fs::path candidate : {bin.parent_path() / "share/ridgeline/resources", bin / "resources",
                               bin.parent_path() / "resources"})
        if (fs::is_directory(candidate / "scenes", ec)) {
            common.resources = candidate.string();
            return true;
        }
    return false;
}

int RunSimCommand(const CommonOptions& common, const SimOptions& sim) {
    RunOptions o;
    o.resources = common.resources;
    // Left unset when empty: an empty path here would put settings.json in the working directory
    // instead of the user's default place.
    if (!common.dataDir.empty()) o.dataDir = common.dataDir;
    if (!sim.levelFile.empty()) o.levelFile = sim.levelFile;
    o.tracePath = common.trace;
    // The summary is made from the trace lines kept in memory, so a quiet run need not keep them.
    o.keepTrace = !sim.quiet;
    o.seed = common.seed;
    o.dt = static_cast<float>(sim.dt);
    o.firstScene = sim.firstScene;
    o.overlayDrawn = false;
    if (!ParseScreen(sim.screen, o.screenWidth, o.screenHeight)) {
        LogError("--screen: expected WxH, got " + Quoted(sim.screen));
        return 2;
    }
    auto script = InputScript::Load(sim.script);
    if (!script.ok) {
        LogError(script.error);
        return 1;
    }
    SetLogToStdout(false);
    GameRunner runner(o);
    // Read before the script is moved into the runner. An empty script has no last action to ask.
    long long lastFrame = script.script.actions.empty() ? 0 : script.script.actions.back().frame;
    runner.SetScript(std::move(script.script));
    std::string err = runner.Start();
    if (!err.empty()) {
        LogError(err);
        return 1;
    }
    // A frame count that was given is used even if it ends before the script does. Otherwise the
    // run lasts at least 600 frames and one past the last action: a tap at frame 900 gives 901
    // frames, so its release on frame 901 still happens.
    long long frames = sim.frames >= 0 ? sim.frames : std::max<long long>(600, lastFrame + 1);
    runner.RunTo(frames);
    // Comes before the summary, which prints the end event written here.
    runner.Finish();
    if (!sim.quiet) PrintSummary(runner.trace().lines());
    // A bad action of the script or a data fault met on the way fails the run.
    return runner.scriptErrors().empty() && runner.errorsReported() == 0 ? 0 : 1;
}

int RunCheckCommand(const CommonOptions& common, const std::vector<std::string>& paths) {
    Resources resources(common.resources);
    std::error_code ec;
    // Root and file are both made canonical, so a file reached through a symbolic link is still
    // recognised as lying under the resources.
    fs::path root = fs::weakly_canonical(common.resources, ec);
    int faults = 0;
    auto checkFile = [&](const fs::path& file) {
        // A LoadError ends the check of this file and counts as one fault; the files after it are
        // still checked.
        try {
            fs::path canon = fs::weakly_canonical(file, ec);
            fs::path rel = fs::relative(canon, root, ec);
            // With root /r, /r/levels/a.json becomes levels/a.json and is inside, while
            // /other/a.json becomes ../other/a.json and is not.
            bool inside = !ec && !rel.empty() && *rel.begin() != "..";
            std::shared_ptr<const Template> t;
            bool level = false;
            if (inside) {
                // Resource paths carry no extension and use forward slashes: levels/a.json is
                // asked for as levels/a.
                std::string resourcePath = rel.replace_extension().generic_string();
                if (ContentFiles::Owns(resourcePath)) return ContentFiles::Check(resources, resourcePath);
                t = resources.LoadTemplate(resourcePath);
                level = resourcePath.starts_with("levels/");
                // Under levels/ the folder makes the file a level, so a missing GameLevelData is
                // an error.
                if (level) GameLevelData::RequireOnRoot(*t);
            } else {
                t = resources.LoadTemplateFile(file);
                // Outside the resources there is no folder to go by, so a GameLevelData on the
                // root object decides.
                for (const auto& c : t->root.components) level = level || c.type->name == "GameLevelData";
            }
            // Loading a level builds its navigation mesh; a level that cannot have one is refused.
            // On that mesh the report finds the enemy points soldiers cannot use: each one a fault.
            if (level) {
                LevelReport report = LevelReport::Of(resources, *t);
                std::printf("%s: %s\n", report.file.c_str(), report.Summary().c_str());
                // Flushed so that the summary stands ahead of its fault lines even when stdout is
                // buffered.
                std::fflush(stdout);
                for (const std::string& f : report.faults) WriteErrorLine(LoadError::Format(report.file, "", f));
                faults += static_cast<int>(report.faults.size());
            }
            // A level's bake must be made from the level as it is now.
            if (level && inside) LevelNavMeshBake::RequireCurrent(resources, *t);
        } catch (const LoadError& e) {
            WriteErrorLine(e.what());
            ++faults;
        }
    };
    // A folder's data files, below it too. Symbolic links to folders are not followed (they may
    // loop); what cannot be read (a folder without permission, a link to itself) is a fault of one line.
    auto unreadable = [&](const fs::path& path, const std::error_code& why) {
        std::fprintf(stderr, "%s: cannot be read (%s)\n", path.c_str(), why.message().c_str());
        ++faults;
    };
    // A std::function, because the lambda has to call itself by name for subfolders.
    std::function<void(const fs::path&, std::vector<fs::path>&)> collect = [&](const fs::path& dir,
                                                                              std::vector<fs::path>& files) {
        std::error_code walk;
        fs::directory_iterator it(dir, walk);
        // Errors go to walk instead of being thrown. A failed open or increment ends the loop and
        // is reported once below; files collected until then are still checked.
        for (; !walk && it != fs::directory_iterator(); it.increment(walk)) {
            std::error_code stat;
            const fs::file_status link = it->symlink_status(stat);
            // The first status describes the entry itself, the second what a link points to. If
            // the first failed, its error is kept and the second is not asked.
            const fs::file_status target = stat ? link : it->status(stat);
            if (stat) {
                unreadable(it->path(), stat);
            } else if (fs::is_directory(target)) {
                if (!fs::is_symlink(link)) collect(it->path(), files);
            } else if (fs::is_regular_file(target) && it->path().extension() == ".json") {
                files.push_back(it->path());
            }
        }
        if (walk) unreadable(dir, walk);
    };
    for (const std::string& p : paths) {
        // This test follows links, so a link to a folder named on the command line is walked,
        // unlike one met inside a folder. A file named directly is checked whatever its extension.
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> files;
            collect(p, files);
            // Directory order is unspecified; sorting gives the same report order on each run.
            std::sort(files.begin(), files.end());
            for (auto& f : files) checkFile(f);
        } else if (fs::exists(p, ec)) {
            checkFile(p);
        } else {
            WriteErrorLine(p + ": no such file or folder");
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}

int RunDefault(const CommonOptions& common) {
    AutoplayOptions play;
    play.run.resources = common.resources;
    play.run.tracePath = common.trace;
    play.run.seed = common.seed;
    play.run.overlayDrawn = false;
    if (!common.dataDir.empty()) {
        play.run.dataDir = common.dataDir;
    } else {
        fs::path scratch = fs::temp_directory_path() / "ridgeline-autoplay";
        std::error_code ec;
        // Emptied first so that settings stored by an earlier run don't carry over. A folder the
        // caller gave is used with what it holds.
        fs::remove_all(scratch, ec);
        play.run.dataDir = scratch;
    }
    play.firstLevel = 1;
    play.levels = 3;
    std::printf("No display: the bot plays levels 1 to 3 headless.\n");
    // Shows the line before the long play starts, even when stdout is a pipe.
    std::fflush(stdout);
    return RunAutoplay(play, stdout);
}

}  // namespace rl
