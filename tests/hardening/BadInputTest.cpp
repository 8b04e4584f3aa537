// Bad data through the program itself: every file below is refused by `ridgeline check` and by
// `ridgeline sim --level-file` with exit status 1 and one error line that names the file and the
// place in it, never with a crash or a hang. A damaged settings file is set aside and play goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hardening/HardeningSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;
using rl::test::JRef;
using rl::test::ProgramResult;
using rl::test::RunProgram;
using rl::test::TempDir;

namespace {

// Built anew on each call, so a row's edit never reaches another row.
json Base() { return rl::test::SmallLevel(1, 1); }
// These accessors find their place by index, so they depend on the order in which SmallLevel lays
// out its objects and components; a reordering there would make the rows edit the wrong object.
// They return references into j, so an assignment through them changes the level itself.
json& Level(json& j) { return j["components"][0]["fields"]; }
json& Wave(json& j) { return j["children"][2]["children"][0]["components"][0]["fields"]; }
json& Ground(json& j) { return j["children"][0]; }
json& Floor(json& j) { return Ground(j)["children"][0]; }

// The compact text of a changed base level.
std::string Edit(const std::function<void(json&)>& change) {
    json j = Base();
    change(j);
    return j.dump();
}

// The compact text of the base level with `from` replaced by `to` (for what JSON values cannot hold).
std::string Replace(const std::string& from, const std::string& to) {
    // The search runs on the compact dump, so the text to find must be spelled without spaces.
    // Keys are dumped in alphabetical order, which is why the duplicate-key row can look for an
    // object that opens with "children". The first match is the one replaced.
    std::string text = Base().dump();
    size_t at = text.find(from);
    // gtest's fatal ASSERT macros need a function returning void, so this is a non-fatal check;
    // the condition below keeps replace from throwing out_of_range on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Runs `args`, expecting a refusal: status 1, one line, starting with `lead` (the file as shown), holding each of `expect`.
void ExpectRefusal(const char* how, const std::vector<std::string>& args, const std::string& lead,
                   const std::vector<std::string>& expect) {
    SCOPED_TRACE(how);
    ProgramResult r = RunProgram(args);
    EXPECT_EQ(r.status, 1) << r.err;
    // One newline in all, and that one at the end (next check), means exactly one complete line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
    EXPECT_TRUE(r.err.starts_with(lead + ": ")) << "the error must start with " << lead << ": " << r.err;
    // Matters for the rows with a 50 MB string and with 20,000 brackets, where quoting the input
    // would flood the terminal.
    EXPECT_LT(r.err.size(), 1000u) << "the error must not echo the file";
    // The pieces are looked for independently, so their order in the message is not checked.
    for (const std::string& e : expect) EXPECT_NE(r.err.find(e), std::string::npos) << "expected \"" << e << "\" in: " << r.err;
}

// Where the fault lies in the level, level and checked are the same path. Where it lies in a
// template, check is given the template itself while sim reaches it through the level, so the two
// commands name different files in their error lines.
struct Refused {
    fs::path level;                      // given to sim --level-file
    fs::path checked;                    // given to check (the level unless said)
    std::string checkedShown;            // how check names it (its path unless inside the resources folder)
    std::optional<fs::path> resources;   // a resources folder of the test's own
};

// Runs check and then sim on the same fault and demands the same place and reason from both. They
// differ in how the line starts: check begins with the file as it shows it, sim with the program's
// name and the level's path, even when the fault sits in a template the level uses.
void ExpectBothRefuse(const TempDir& dir, const Refused& f, const std::vector<std::string>& expect) {
    std::vector<std::string> res;
    // Stays empty when the test brings no folder, so the inserts below add nothing and the program
    // uses its default resources.
    if (f.resources) res = {"--resources", f.resources->string()};
    std::vector<std::string> check = {"check", f.checked.string()};
    check.insert(check.end(), res.begin(), res.end());
    ExpectRefusal("check", check, f.checkedShown.empty() ? f.checked.string() : f.checkedShown, expect);

    auto script = dir.Write("play.txt", "1 call GameManager.TapToPlay\n");
    // Trace and data folder lie in the test's own directory, so runs do not share settings. The 5
    // frames bound the run should the level be accepted by mistake.
    std::vector<std::string> sim = {"sim",          "--script",  script.string(), "--trace", (dir.path() / "t.jsonl").string(),
                                    "--data-dir",   (dir.path() / "data").string(), "--level-file", f.level.string(),
                                    "--frames",     "5",         "--quiet"};
    sim.insert(sim.end(), res.begin(), res.end());
    // The game's error lines carry the program's name.
    ExpectRefusal("sim --level-file", sim, "ridgeline: " + f.level.string(), expect);
}

// The text is a function rather than a string so that a row's input is built when its test runs;
// the 50 MB file would otherwise sit in memory with the table.
struct Row {
    const char* name;
    std::function<std::string()> text;
    std::vector<std::string> expect;  // the place first, then the reason
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Row. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class BadLevelFile : public testing::TestWithParam<Row> {};

// Runs once per row of kRows, and each run starts the program twice, for check and for sim.
TEST_P(BadLevelFile, IsRefusedWithOneLineNamingFileAndPlace) {
    TempDir dir;
    // The blank in the name makes each row also cover a path with a space in it, on the command
    // line and in the message.
    auto file = dir.Write("bad level.json", GetParam().text());
    ExpectBothRefuse(dir, {file, file, "", std::nullopt}, GetParam().expect);
}

// The brackets balance, so the text is well-formed JSON and its depth is what the parser has to
// refuse.
const std::string kDeep = std::string(10'000, '[') + std::string(10'000, ']');

// Apart from the 50 MB file, a row starts from the sound base level. Some values sit where a
// looser check would let them through: a reward of 4294967296 cut to 32 bits would be 0, which is
// allowed, and -2147483649 would become 2147483647. The floor of 9000 passes the collider limit of
// 10000 and fails later, at the navigation mesh. The floor that is carried away has legal numbers
// of its own, but 200 times its parent's scale of 1000 is 200000, beyond the limit of 100000.
const Row kRows[] = {
    // Broken text and values of the wrong kind.
    {"truncated JSON", [] { std::string t = Base().dump(1); return t.substr(0, t.size() / 2); }, {"line ", "not valid JSON"}},
    {"string for a number", [] { return Edit([](json& j) { Level(j)["playerHP"] = "lots"; }); },
     {"object \"Probe\", GameLevelData.playerHP", "expected a number, got a string"}},
    {"object for a list", [] { return Edit([](json& j) { Level(j)["levelSegmentList"] = json::object(); }); },
     {"GameLevelData.levelSegmentList", "expected an array"}},
    {"string for a layer", [] { return Edit([](json& j) { j["children"][0]["layer"] = "three"; }); },
     {"object \"Probe/Ground\"", "\"layer\" must be an integer from 0 to 31"}},
    {"NaN", [] { return Replace("\"playerHP\":100", "\"playerHP\":NaN"); }, {"line 1, column ", "not valid JSON"}},
    {"infinite number", [] { return Replace("\"playerHP\":100", "\"playerHP\":1e999"); }, {"line 1, column ", "number overflow"}},
    {"negative infinity in a position", [] { return Replace("[0,-0.5,15]", "[0,-1e999,15]"); },
     {"line 1, column ", "number overflow"}},
    {"integer beyond 32 bits", [] { return Edit([](json& j) { Level(j)["reward"] = 4294967296LL; }); },
     {"GameLevelData.reward", "integer beyond 32 bits"}},
    {"integer beyond 64 bits", [] { return Replace("\"reward\":100", "\"reward\":123456789012345678901234567890"); },
     {"GameLevelData.reward", "integer beyond 32 bits"}},
    {"negative integer beyond 32 bits", [] { return Edit([](json& j) { Level(j)["reward"] = -2147483649LL; }); },
     {"GameLevelData.reward", "integer beyond 32 bits"}},
    {"nesting 10,000 deep", [] { return Replace("\"playerHP\":100", "\"playerHP\":" + kDeep); },
     {"line 1, column ", "nesting deeper than 64 levels"}},
    {"a 50 MB file", [] { return "{\"name\": \"Probe\", \"tag\": \"" + std::string(50u << 20, 'x') + "\"}"; },
     {"file too large", "the limit is"}},
    // Names and references.
    {"unknown component", [] { return Edit([](json& j) { j["components"].push_back({{"type", "Teleporter"}}); }); },
     {"object \"Probe\", components[1]", "unknown component type \"Teleporter\""}},
    {"reference to a missing object",
     [] { return Edit([](json& j) { Level(j)["levelSegmentList"][0]["enemyWaves"][0]["ref"] = "Segment9/Wave0"; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "no object at \"Segment9/Wave0\""}},
    {"reference to an object without the component",
     [] { return Edit([](json& j) { Level(j)["levelSegmentList"][0]["enemyWaves"][0]["ref"] = "Paths"; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "no component of the expected type"}},
    {"missing template",
     [] { return Edit([](json& j) { Wave(j)["enemyModelList"][0]["enemyTemplate"]["template"] = "templates/NoSuchEnemy"; }); },
     {"EnemyWave.enemyModelList[0].enemyTemplate", "no resource \"templates/NoSuchEnemy\""}},
    {"absolute template path",
     [] { return Edit([](json& j) { Wave(j)["enemyModelList"][0]["enemyTemplate"]["template"] = "/etc/passwd"; }); },
     {"EnemyWave.enemyModelList[0].enemyTemplate", "is absolute"}},
    {"template path with ..",
     [] { return Edit([](json& j) { Wave(j)["enemyModelList"][0]["enemyTemplate"]["template"] = "templates/../../etc/passwd"; }); },
     {"EnemyWave.enemyModelList[0].enemyTemplate", "leaves the resources folder"}},
    // The rules of a level (GameLevelData's data rules), one each.
    {"level data below the root",
     [] {
         return Edit([](json& j) {
             j["children"].push_back({{"name", "Holder"}, {"components", j["components"]}});
             // The push above has copied the list, so clearing the root leaves one GameLevelData
             // in the level, the one at Probe/Holder.
             j["components"] = json::array();
             for (auto& seg : j["children"].back()["components"][0]["fields"]["levelSegmentList"])
                 for (auto& w : seg["enemyWaves"]) w["ref"] = "Segment0/Wave0";
         });
     },
     {"object \"Probe/Holder\", GameLevelData", "must be on the root object"}},
    {"player without hit points", [] { return Edit([](json& j) { Level(j)["playerHP"] = 0; }); },
     {"GameLevelData.playerHP", "must be above 0"}},
    {"negative reward", [] { return Edit([](json& j) { Level(j)["reward"] = -1; }); }, {"GameLevelData.reward", "must not be negative"}},
    {"no segment", [] { return Edit([](json& j) { Level(j)["levelSegmentList"] = json::array(); }); },
     {"GameLevelData.levelSegmentList", "at least one segment"}},
    {"vehicle level with two segments",
     [] {
         // This level has no vehicle either, as the next row shows, so the row also pins that the
         // segment count is judged before the vehicle.
         return Edit([](json& j) {
             Level(j)["currentLevelType"] = "PLAYER_CAR";
             Level(j)["levelSegmentList"].push_back(Level(j)["levelSegmentList"][0]);
         });
     },
     {"GameLevelData.levelSegmentList", "exactly one segment"}},
    {"vehicle level without a vehicle", [] { return Edit([](json& j) { Level(j)["currentLevelType"] = "PLAYER_CAR"; }); },
     {"GameLevelData.playerCar", "JeepCar"}},
    {"segment without a wave",
     [] { return Edit([](json& j) { Level(j)["levelSegmentList"][0]["enemyWaves"] = json::array(); }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves", "at least one wave"}},
    {"null wave", [] { return Edit([](json& j) { Level(j)["levelSegmentList"][0]["enemyWaves"][0] = nullptr; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "missing wave reference"}},
    {"more enemies than spawn points", [] { return Edit([](json& j) { Wave(j)["enemyGenPoint"] = json::array(); }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "1 enemy models but only 0 spawn points"}},
    {"null spawn point", [] { return Edit([](json& j) { Wave(j)["enemyGenPoint"][0] = nullptr; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "spawn point 0 is null"}},
    {"patrol point without EnemyPoint", [] { return Edit([](json& j) { Wave(j)["enemyPatrolPoint"][0] = JRef("Paths/Path0/P0"); }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "patrol point 0 has no EnemyPoint"}},
    {"negative wave delay", [] { return Edit([](json& j) { Wave(j)["delayGenerate"] = -1; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "delayGenerate must be 0 or more"}},
    {"enemy model without a template", [] { return Edit([](json& j) { Wave(j)["enemyModelList"][0].erase("enemyTemplate"); }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "enemyModelList[0] has no enemyTemplate"}},
    {"enemy template that is no enemy",
     [] { return Edit([](json& j) { Wave(j)["enemyModelList"][0]["enemyTemplate"]["template"] = "templates/EnemyBullet"; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "has no enemy controller on its root"}},
    {"enemy with negative hit points", [] { return Edit([](json& j) { Wave(j)["enemyModelList"][0]["maxHP"] = -5; }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "maxHP must be 0 or more"}},
    {"enemies on foot without patrol points", [] { return Edit([](json& j) { Wave(j)["enemyPatrolPoint"] = json::array(); }); },
     {"GameLevelData.levelSegmentList[0].enemyWaves[0]", "no patrol point"}},
    {"helicopter wave without a helicopter", [] { return Edit([](json& j) { Wave(j)["isInCop"] = true; }); },
     {"GameLevelData.copters", "copters must refer to an object with a Copter"}},
    {"fewer paths than segments",
     [] { return Edit([](json& j) { Level(j)["levelSegmentList"].push_back(Level(j)["levelSegmentList"][0]); }); },
     {"GameLevelData.playerPathList", "one path per segment (2)"}},
    {"empty first path", [] { return Edit([](json& j) { Level(j)["playerPathList"][0]["path"] = json::array(); }); },
     {"GameLevelData.playerPathList[0].path", "at least one point"}},
    {"later path of one point",
     [] {
         return Edit([](json& j) {
             // The added segment calls for a second path, so the number of paths (2) matches and
             // the new path's length is what remains to refuse. With the segment alone the level
             // would be refused for its path count, as in the row for fewer paths than segments.
             Level(j)["levelSegmentList"].push_back(Level(j)["levelSegmentList"][0]);
             Level(j)["playerPathList"].push_back({{"path", {JRef("Paths/Path0/P1")}}});
         });
     },
     {"GameLevelData.playerPathList[1].path", "at least two points"}},
    {"null path point", [] { return Edit([](json& j) { Level(j)["playerPathList"][0]["path"][0] = nullptr; }); },
     {"GameLevelData.playerPathList[0].path", "point 0 is null"}},
    // The world's range: what the collision and navigation libraries could not take.
    {"a crate at x = 1e37",
     [] { return Edit([](json& j) { Ground(j)["children"].push_back({{"name", "Crate"}, {"position", {1e37, 0, 20}},
                                                                     {"components", {{{"type", "BoxCollider"}}}}}); }); },
     {"object \"Probe/Ground/Crate\", position", "each of x, y, z must be within +-100000"}},
    {"a floor 1e10 across", [] { return Edit([](json& j) { Floor(j)["components"][0]["fields"]["size"] = {1e10, 1, 60}; }); },
     {"object \"Probe/Ground/Floor\", BoxCollider.size", "within +-100000"}},
    {"a floor 20 km across", [] { return Edit([](json& j) { Floor(j)["components"][0]["fields"]["size"] = {20000, 1, 60}; }); },
     {"object \"Probe/Ground/Floor\", BoxCollider", "size must be from 0 to 10000"}},
    {"a ground of scale 0", [] { return Edit([](json& j) { Ground(j)["scale"] = {1, 0, 1}; }); },
     {"object \"Probe/Ground\"", "\"scale\" must be above 0 and at most 1000"}},
    {"a scaled ground carrying its floor away",
     [] { return Edit([](json& j) { Ground(j)["scale"] = {1000, 1, 1}; Floor(j)["position"] = {200, -0.5, 15}; }); },
     {"object \"Probe/Ground/Floor\"", "its world position lies beyond +-100000"}},
    // A level that loads must be walkable: its navigation mesh is built at load.
    {"no walkable floor", [] { return Edit([](json& j) { Floor(j)["components"][1]["fields"]["walkable"] = false; }); },
     {"the navigation mesh cannot be built", "no walkable geometry"}},
    {"a floor too large for one navigation tile",
     [] { return Edit([](json& j) { Floor(j)["components"][0]["fields"]["size"] = {9000, 1, 60}; }); },
     {"the navigation mesh cannot be built", "level too large for one navigation tile"}},
    // Said twice: the first "components" list (with an unknown type) would be silently dropped.
    {"duplicate components key", [] { return Replace("{\"children\"", "{\"components\":[{\"type\":\"Teleporter\"}],\"children\""); },
     {"key \"components\" appears twice in one object"}},
    {"multi-point first path into a single-wave segment",
     [] { return Edit([](json& j) { Level(j)["playerPathList"][0]["path"].push_back(JRef("Paths/Path0/P0")); }); },
     {"GameLevelData.playerPathList[0].path", "segment 0 needs two waves"}},
};

// gtest allows letters, digits and underscores in these names, so other characters become '_':
// "nesting 10,000 deep" runs as nesting_10_000_deep. Names must still differ after this, because
// gtest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Rows, BadLevelFile, testing::ValuesIn(kRows), [](const testing::TestParamInfo<Row>& info) {
    std::string n;
    // The cast is needed because isalnum is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

// The rows above mean something only if the level they break is sound to begin with.
TEST(BadInput, TheBaseLevelIsAccepted) {
    TempDir dir;
    auto file = dir.Write("level.json", Base().dump(1));
    ProgramResult check = RunProgram({"check", file.string()});
    EXPECT_EQ(check.status, 0) << check.err;
    auto script = dir.Write("play.txt", "30 click PlayButton\n");
    ProgramResult sim = RunProgram({"sim", "--script", script.string(), "--trace", (dir.path() / "t.jsonl").string(),
                                    "--data-dir", (dir.path() / "data").string(), "--level-file", file.string(),
                                    "--frames", "120", "--quiet"});
    EXPECT_EQ(sim.status, 0) << sim.err;
    // Exit status 0 would also fit a run that never left the start screen; a spawn event shows
    // that the wave began within the 120 frames.
    EXPECT_NE(rl::test::ReadAll(dir.path() / "t.jsonl").find("\"event\":\"spawn\""), std::string::npos)
        << "the base level must reach play";
}

// A resources folder of the test's own, copied from the bundled one.
fs::path CopyResources(const TempDir& dir) {
    // The folder name matters: EditComponent and the Level1 test write to paths beginning with
    // resources/, relative to the same directory, and so replace files in this copy. The bundled
    // folder stays as it was.
    fs::path copy = dir.path() / "resources";
    fs::copy(RIDGELINE_SOURCE_RESOURCES, copy, fs::copy_options::recursive);
    return copy;
}

TEST(BadInput, TemplateLinkedOutsideTheResourcesFolderIsRefused) {
    TempDir dir;
    fs::path res = CopyResources(dir);
    // The linked file is a copy of the bundled soldier, so its place is the sole thing to refuse.
    dir.Write("outside/Enemy.json", rl::test::ReadAll(res / "templates" / "Soldier.json"));
    // The reference templates/Linked is relative and free of "..", so a check of the text alone
    // would accept it; the link has to be resolved to see that it ends beside the resources
    // folder, not in it.
    fs::create_symlink(dir.path() / "outside" / "Enemy.json", res / "templates" / "Linked.json");
    auto file = dir.Write("level.json", Edit([](json& j) {
        Wave(j)["enemyModelList"][0]["enemyTemplate"]["template"] = "templates/Linked";
    }));
    ExpectBothRefuse(dir, {file, file, "", res},
                     {"EnemyWave.enemyModelList[0].enemyTemplate", "leads outside the resources folder"});
}

// Edits the fields of component `type` in the copied resources' templates/NAME.json with `edit`
// (true when it changed something); the template's path, or empty (and a failure) when nothing did.
fs::path EditComponent(TempDir& dir, const fs::path& res, const std::string& name, const std::string& type,
                       const std::function<bool(json&)>& edit) {
    // This path and the one written below name the same file if res is the folder from
    // CopyResources(dir), which callers must ensure.
    fs::path file = res / "templates" / (name + ".json");
    json j = json::parse(rl::test::ReadAll(file));
    bool found = false;
    // The edit is called for matching components on the template's root object; children are not
    // searched.
    for (auto& c : j["components"])
        if (c["type"] == type && edit(c["fields"])) found = true;
    if (!found) {
        // A template that no longer fits must fail the test here, since an unedited one would
        // prove nothing. ADD_FAILURE does not stop the test, so the caller has to return on the
        // empty path.
        ADD_FAILURE() << "templates/" << name << " has no " << type << " to edit";
        return {};
    }
    dir.Write("resources/templates/" + name + ".json", j.dump(1));
    return file;
}

TEST(BadInput, ProjectileWithoutSpeedIsRefused) {
    TempDir dir;
    fs::path res = CopyResources(dir);
    fs::path bullet = EditComponent(dir, res, "EnemyBullet", "ProjectileEnemy",
                                    [](json& fields) {
                                        fields["speed"] = 0;
                                        return true;
                                    });
    if (bullet.empty()) return;
    // The base level's soldier fires this bullet, so the level is refused through it.
    auto file = dir.Write("level.json", Base().dump());
    ExpectBothRefuse(dir, {file, bullet, "resources/templates/EnemyBullet.json", res},
                     {"ProjectileEnemy.speed", "must be above 0"});
}

// A soldier whose reload bar is left out passed every check, and the level could then not be won.
TEST(BadInput, SoldierWithoutItsReloadBarIsRefused) {
    TempDir dir;
    fs::path res = CopyResources(dir);
    // erase returns the number of keys removed, so a template that has no reload bar to begin with
    // yields 0 and EditComponent reports a failure.
    fs::path soldier = EditComponent(dir, res, "Soldier", "EnemyHealth",
                                     [](json& fields) { return fields.erase("enemyReloadBar") == 1; });
    if (soldier.empty()) return;
    auto file = dir.Write("level.json", Base().dump());
    ExpectBothRefuse(dir, {file, soldier, "resources/templates/Soldier.json", res},
                     {"EnemyHealth.enemyReloadBar", "missing reference"});
}

// Loading a level by its number (no --level-file, so nothing checks it first) builds its mesh too:
// one error line naming the level, and the level is not played.
TEST(BadInput, ALevelWithoutANavigationMeshDoesNotLoad) {
    TempDir dir;
    fs::path res = CopyResources(dir);
    // Takes the place of the first level in the copy. The data folder holds no settings, so the
    // game starts at level 1 and loads this file by its number.
    dir.Write("resources/levels/Level1.json", Edit([](json& j) { Floor(j)["components"][1]["fields"]["walkable"] = false; }));
    auto script = dir.Write("play.txt", "30 click PlayButton\n");
    fs::path trace = dir.path() / "t.jsonl";
    ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", trace.string(), "--data-dir",
                                  (dir.path() / "data").string(), "--resources", res.string(), "--frames", "60", "--quiet"});
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("resources/levels/Level1.json: the navigation mesh cannot be built: no walkable geometry"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(rl::test::ReadAll(trace).find("\"event\":\"load\""), std::string::npos) << "the level must not be played";
}

TEST(BadInput, CorruptSettingsFileIsSetAsideAndPlayGoesOn) {
    // The closing brace is missing, so the text cannot be parsed although its values look usable.
    const std::string bad = "{\"Coin\": 1000150, \"CurrentLevel\": 2";
    TempDir dir;
    auto settings = dir.Write("data/settings.json", bad);
    auto script = dir.Write("play.txt", "30 click PlayButton\n");
    fs::path trace = dir.path() / "t.jsonl";
    ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", trace.string(), "--data-dir",
                                  (dir.path() / "data").string(), "--frames", "120", "--quiet"});
    // Unlike a bad level, bad settings do not end the run: the status is 0, and the single error
    // line is a notice that names the file.
    EXPECT_EQ(r.status, 0) << r.err;
    // The set-aside copy must hold exactly what was written, so the old values can still be
    // recovered by hand.
    EXPECT_EQ(rl::test::ReadAll(dir.path() / "data" / "settings.json.bad"), bad);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(settings.string()), std::string::npos) << r.err;
    std::string lines = rl::test::ReadAll(trace);
    EXPECT_NE(lines.find("\"event\":\"load\""), std::string::npos) << "play must go on from an empty store";
    // The end event with 120 frames shows that the run completed. In the failure text the size is
    // tested first because sizes are unsigned: 300 - 400 would wrap to a huge offset and substr
    // would throw.
    EXPECT_NE(lines.find("\"event\":\"end\",\"frames\":120"), std::string::npos) << lines.substr(lines.size() > 400 ? lines.size() - 400 : 0);
}

}  // namespace
