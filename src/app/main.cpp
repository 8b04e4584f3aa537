// ridgeline: the game's command line — the game itself, headless scripted runs, and data checks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/lib/Commands.h"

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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    rl::ResolveCommon(common, argv[0]);
    if (*simCmd) return rl::RunSimCommand(common, sim);
    if (*checkCmd) return rl::RunCheckCommand(common, checkPaths);
    return rl::RunDefault(common);
}
