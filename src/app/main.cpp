// ridgeline: the game's command line — the game itself, headless scripted runs, and data checks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/lib/Commands.h"
#include "app/lib/NavMeshBakeCommand.h"
#include "app/lib/bot/RunAutoplay.h"
#include "app/lib/window/Screenshot.h"
#include "app/lib/window/WindowedGame.h"
#include "flow/GameTypes.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/resources/TypeRegistry.h"

// Declares every option first, parses once, then hands over to the chosen subcommand or, with
// none, to the game itself. Options write straight into the structs the commands take, so the
// defaults in those structs hold for whatever is not given. Status 2 marks a bad command line or a
// resources folder that was not found; otherwise the status is that of the command that ran.
int main(int argc, char** argv) {
    // The game's types are registered before any command can load data that refers to them by
    // name.
    rl::RegisterGameTypes(rl::TypeRegistry::Get());
    CLI::App app{"Ridgeline: a cover shooter"};
    // At most one subcommand is accepted, and none is valid too: that case falls through to the
    // end of main.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("ridgeline (Ridgeline) ") + RIDGELINE_VERSION +
                                          "\nCopyright (C) 2026 the Ridgeline developers.");
    app.footer("Environment:\n  RIDGELINE_RESOURCES  resources folder, when --resources is not given\n"
               "  XDG_DATA_HOME        the settings store is $XDG_DATA_HOME/ridgeline (default ~/.local/share)");
    // The subcommands bind these same fields again, so --seed may stand before or after the
    // subcommand's name and reaches the same variable. A new shared option has to be added in both
    // places to keep that.
    rl::CommonOptions common;
    app.add_option("--resources", common.resources, "resources folder");
    app.add_option("--data-dir", common.dataDir, "settings store folder");
    app.add_option("--trace", common.trace, "write a JSON-lines trace of the run");
    app.add_option("--seed", common.seed, "random seed");
    // Sizes are kept as text and parsed only on the path that uses them, so a malformed --window
    // goes unnoticed by a subcommand.
    std::string windowSize = "1280x720";
    bool fullscreen = false;
    long long windowFrames = 0;
    app.add_option("--window", windowSize, "window size WxH");
    app.add_flag("--fullscreen", fullscreen, "full screen on the primary monitor");
    // This count is separate from the one sim takes under the same name. It has no range check;
    // zero or less means no limit, as the window loop only compares it when it is above 0.
    app.add_option("--frames", windowFrames, "close the window after this many frames");

    rl::SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "a deterministic scripted run writing a trace");
    simCmd->add_option("--script", sim.script, "input script")->required();
    simCmd->add_option("--trace", common.trace, "trace file");
    simCmd->add_option("--level-file", sim.levelFile, "a level file played in place of the stored level");
    // Frame counts share the input scripts' bound, so that no run goes on for hours by mistake.
    const auto frameRange = CLI::Range(0LL, rl::InputScript::kMaxFrame);
    simCmd->add_option("--frames", sim.frames, "frames to run")->check(frameRange);
    // The lower bound keeps the frame time above zero, so each simulated frame moves the clock
    // forward.
    simCmd->add_option("--dt", sim.dt, "fixed frame time in seconds")->check(CLI::Range(0.0001, 1.0));
    simCmd->add_option("--screen", sim.screen, "screen size WxH");
    simCmd->add_option("--resources", common.resources, "resources folder");
    simCmd->add_option("--data-dir", common.dataDir, "settings store folder");
    simCmd->add_option("--seed", common.seed, "random seed");
    simCmd->add_flag("--quiet", sim.quiet, "print nothing but errors");
    simCmd->add_option("--first-scene", sim.firstScene, "the scene the run starts in (default main)");

    rl::ScreenshotOptions shot;
    std::string shotSize = "1280x720";
    CLI::App* shotCmd = app.add_subcommand("screenshot", "render a frame off screen into a PNG");
    shotCmd->add_option("--out", shot.out, "PNG file")->required();
    shotCmd->add_option("--frame", shot.frame, "the frame drawn")->check(frameRange);
    shotCmd->add_option("--size", shotSize, "image size WxH");
    shotCmd->add_option("--script", shot.script, "input script played on the way");
    shotCmd->add_option("--level-file", shot.levelFile, "a level file played in place of the stored level");
    shotCmd->add_option("--scene", shot.scene, "the first scene");
    shotCmd->add_option("--resources", common.resources, "resources folder");
    shotCmd->add_option("--data-dir", common.dataDir, "settings store folder (default: a scratch one)");
    shotCmd->add_option("--seed", common.seed, "random seed");

    std::vector<std::string> checkPaths;
    CLI::App* checkCmd = app.add_subcommand("check", "validate data files");
    checkCmd->add_option("paths", checkPaths, "files or folders")->required();
    checkCmd->add_option("--resources", common.resources, "resources folder");

    CLI::App* bakeCmd = app.add_subcommand("bake-navmesh", "write the navigation mesh of every level into navmesh/");
    bakeCmd->add_option("--resources", common.resources, "resources folder");

    // play: the bot plays bundled levels through the game's own input and screens.
    bool playHeadless = false, playAutoplay = false;
    // Level 0 stands for "not given". The range check applies only to values from the command
    // line, so a user cannot enter 0 but the default passes through to firstLevel.
    int playLevel = 0, playLevels = 1;
    CLI::App* playCmd = app.add_subcommand("play", "play levels; with --autoplay a bot plays them");
    playCmd->add_flag("--headless", playHeadless, "no window, fixed frame time");
    playCmd->add_flag("--autoplay", playAutoplay, "the bot plays");
    playCmd->add_option("--level", playLevel, "level to start from (default: the stored one)")->check(CLI::Range(1, 1000));
    playCmd->add_option("--levels", playLevels, "number of levels to play")->check(CLI::Range(1, 1000));
    playCmd->add_option("--seed", common.seed, "random seed");
    playCmd->add_option("--trace", common.trace, "trace file");
    playCmd->add_option("--data-dir", common.dataDir, "settings store folder");
    playCmd->add_option("--resources", common.resources, "resources folder");
    std::string playRecord;
    std::string playProfile = "strong";
    playCmd->add_option("--profile", playProfile, "how the bot plays: strong (default) or human")
        ->check(CLI::IsMember({"strong", "human"}));
    playCmd->add_option("--record", playRecord, "write the bot's input as a script that `sim` replays");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints as the library does; a bad command line is one error line and status 2.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        rl::LogError(std::string(e.what()) + " (see --help)");
        return 2;
    }
    // This runs after parsing, because a folder given with --resources has to be known by then,
    // and before the dispatch, because the commands below all take the resolved options.
    if (!rl::ResolveCommon(common, argv[0])) {
        std::fprintf(stderr, "ridgeline: no resources folder found; give --resources DIR or set RIDGELINE_RESOURCES\n");
        return 2;
    }
    // A subcommand converts to true when it was on the command line; as at most one can be, the
    // order of these tests does not matter.
    if (*simCmd) return rl::RunSimCommand(common, sim);
    if (*playCmd) {
        if (!playHeadless || !playAutoplay) {
            rl::LogError("play: only --headless --autoplay is available here");
            return 2;
        }
        rl::AutoplayOptions play;
        play.run.resources = common.resources;
        // The folder is set only when one was given, so an empty string does not replace the run's
        // default.
        if (!common.dataDir.empty()) play.run.dataDir = common.dataDir;
        play.run.tracePath = common.trace;
        play.run.seed = common.seed;
        play.run.overlayDrawn = false;
        play.firstLevel = playLevel;
        play.levels = playLevels;
        play.recordPath = playRecord;
        // The dereference relies on the --profile check, which lets through only "strong" and
        // "human". A name added to that check must also be known to Named.
        play.profile = *rl::AutoPlayer::Profile::Named(playProfile);
        play.exitAfter = true;
        return rl::RunAutoplay(play, stdout);
    }
    if (*checkCmd) return rl::RunCheckCommand(common, checkPaths);
    if (*bakeCmd) return rl::RunBakeNavMeshCommand(common, stdout);
    if (*shotCmd) {
        // ParseSize writes into shot directly and applies the same limits of 16 to 16384 that
        // RunScreenshot tests, so a bad size ends here with status 2 instead of 1.
        if (!rl::ParseSize(shotSize, shot.width, shot.height)) {
            rl::LogError("--size: expected WxH, got " + rl::Quoted(shotSize));
            return 2;
        }
        // Only the shared options need copying; the output path, frame, script, level file and
        // scene were bound to shot itself.
        shot.resources = common.resources;
        shot.dataDir = common.dataDir;
        shot.seed = common.seed;
        return rl::RunScreenshot(shot);
    }
    // The game itself: in a window when there is a display, otherwise the bot plays headless.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        // Fields not set below keep their defaults: vsync on, a limit of 60 frames a second, no
        // level file, and a first scene left for the session to pick.
        rl::WindowOptions w;
        if (!rl::ParseSize(windowSize, w.width, w.height)) {
            rl::LogError("--window: expected WxH, got " + rl::Quoted(windowSize));
            return 2;
        }
        w.resources = common.resources;
        w.dataDir = common.dataDir;
        w.trace = common.trace;
        w.seed = common.seed;
        w.fullscreen = fullscreen;
        w.frames = windowFrames;
        return rl::RunWindowedGame(w);
    }
    return rl::RunDefault(common);
}
