// The level's kills on the end screens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/RunFixture.h"
#include "ui/LevelTally.h"

using namespace rl;
using namespace rl::test;

namespace {

// The recorded win of level 1, cut after frame `last`, with `extra` lines after it.
std::string WinScript(long long last, const std::string& extra = "") {
    // `extra` is appended as it is, without the cut, so its lines should carry frames after `last`
    // to keep the script in frame order.
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/scripts/level1-win.txt");
    std::string line, out;
    while (std::getline(in, line)) {
        // Blank and comment lines have no leading number, and std::stoll would throw on them.
        if (line.empty() || line[0] == '#') continue;
        // std::stoll stops at the first character that is not a digit, so it reads just the frame
        // at the start of the line.
        if (std::stoll(line) <= last) out += line + "\n";
    }
    return out + extra;
}

long long Deaths(const std::vector<nlohmann::json>& trace, long long upTo) {
    long long n = 0;
    // Each comparison adds 0 or 1, and the frame is read from death events alone.
    for (auto& j : trace) n += j["event"] == "death" && j["frame"].get<long long>() <= upTo;
    return n;
}

// The bracketed results keep a hidden menu and a missing line apart in a failure message. Only
// direct children of the menu are searched.
std::string Shown(Scene& scene, const char* path) {
    GameObject* menu = scene.FindByName(path);
    if (!menu || !menu->activeInHierarchy()) return "(hidden)";
    for (auto& ch : menu->children())
        if (ch->name == "KillsText") return ch->GetComponent<Text>()->text;
    return "(no kills line)";
}

}  // namespace

TEST(LevelTally, TheWinScreenShowsEveryKillOfTheLevel) {
    RunFixture run;
    // The cut lies far beyond frame 1200, where the run stops, so no input before that is dropped.
    run.Start(WinScript(100000));
    run.runner->RunTo(1200);  // the win screen comes two seconds after the last kill
    const long long deaths = Deaths(run.Trace(), 1200);
    // Several deaths are required, so a tally stuck at 0 or 1 cannot pass.
    ASSERT_GT(deaths, 2);
    EXPECT_EQ(LevelTally::Find(*run.runner->scene())->kills(), deaths);
    EXPECT_EQ(Shown(*run.runner->scene(), "WinMenu"), "KILLS " + std::to_string(deaths));
}

TEST(LevelTally, TheLossScreenShowsTheKillsSoFar) {
    struct Case {
        long long lossAt;  // the frame the loss screen is called up
    };
    for (Case c : {Case{5}, Case{300}, Case{700}}) {
        RunFixture run;
        // For a loss at 300 the recording is kept through frame 299 and the call follows at 300.
        run.Start(WinScript(c.lossAt - 1, std::to_string(c.lossAt) + " call UIManager.ShowLose\n"));
        run.runner->RunTo(c.lossAt + 3);
        EXPECT_EQ(Shown(*run.runner->scene(), "LoseMenu"), "KILLS " + std::to_string(Deaths(run.Trace(), c.lossAt)))
            << "loss at " << c.lossAt;
    }
}
