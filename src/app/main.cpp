// ridgeline: the game's command line — the game itself, headless scripted runs, and data checks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/lib/Commands.h"
#include "app/lib/bot/RunAutoplay.h"

int main(int argc, char** argv) {
    CLI::App app{"Ridgeline: a cover shooter"};
    app.require_subcommand(0, 1);
    rl::CommonOptions common;
    app.add_option("--resources", common.resources, "resources folder");
    app.add_option("--data-dir", common.dataDir, "settings store folder");
    app.add_option("--trace", common.trace, "write a JSON-lines trace of the run");
    app.add_option("--seed", common.seed, "random seed");

    rl::SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "a deterministic scripted run writing a trace");
    simCmd->add_option("--script", sim.script, "input script")->required();
    simCmd->add_option("--trace", common.trace, "trace file");
    simCmd->add_option("--level-file", sim.levelFile, "a level file played in place of the stored level");
    simCmd->add_option("--frames", sim.frames, "frames to run");
    simCmd->add_option("--dt", sim.dt, "fixed frame time in seconds")->check(CLI::Range(0.0001, 1.0));
    simCmd->add_option("--screen", sim.screen, "screen size WxH");
    simCmd->add_option("--resources", common.resources, "resources folder");
    simCmd->add_option("--data-dir", common.dataDir, "settings store folder");
    simCmd->add_option("--seed", common.seed, "random seed");
    simCmd->add_flag("--quiet", sim.quiet, "print nothing but errors");

    std::vector<std::string> checkPaths;
    CLI::App* checkCmd = app.add_subcommand("check", "validate data files");
    checkCmd->add_option("paths", checkPaths, "files or folders")->required();
    checkCmd->add_option("--resources", common.resources, "resources folder");

    // play: the bot plays bundled levels through the game's own input and screens.
    bool playHeadless = false, playAutoplay = false;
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    rl::ResolveCommon(common, argv[0]);
    if (*simCmd) return rl::RunSimCommand(common, sim);
    if (*playCmd) {
        if (!playHeadless || !playAutoplay) {
            std::fprintf(stderr, "ridgeline: play: only --headless --autoplay is available here\n");
            return 2;
        }
        rl::AutoplayOptions play;
        play.run.resources = common.resources;
        if (!common.dataDir.empty()) play.run.dataDir = common.dataDir;
        play.run.tracePath = common.trace;
        play.run.seed = common.seed;
        play.firstLevel = playLevel;
        play.levels = playLevels;
        return rl::RunAutoplay(play, stdout);
    }
    if (*checkCmd) return rl::RunCheckCommand(common, checkPaths);
    return rl::RunDefault(common);
}
