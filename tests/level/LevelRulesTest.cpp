// Level templates: every rule a level must meet is refused with one error naming file and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "enemies/EnemyBase.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "support/TempDir.h"

using namespace rl;
using Json = nlohmann::json;

namespace {

// A minimal enemy for levels under test.
class TestEnemy : public EnemyBase {};
// Describing just the base class gives this enemy EnemyBase's fields and none of its own.
RL_REGISTER_COMPONENT(TestEnemy) { EnemyBase::Describe(t); }
// The comma expression runs the registration and then yields true, so it happens while statics are
// initialised, before a test loads a template that names TestEnemy.
const bool testEnemyRegistered = (RegisterType_TestEnemy(TypeRegistry::Get()), true);

// A nested brace list of string-keyed pairs becomes a JSON object: JRef("W0") gives {"ref": "W0"}.
Json JRef(const std::string& p) { return {{"ref", p}}; }

// A sound two-segment run level; each case breaks one thing.
Json GoodLevel() {
    Json model = {{"enemyTemplate", {{"template", "templates/TestEnemy"}}}, {"enemyType", "Soldier"}, {"maxHP", 50}, {"moveSpeed", 3}};
    // A wave has one spawn point for its one model, so emptying enemyGenPoint leaves 0 points for
    // 1 model. P0 carries an EnemyPoint and G0 does not, which lets a case aim a patrol reference
    // at an object that exists but lacks the component.
    auto wave = [&](const std::string& name) {
        return Json{{"name", name},
                    {"components", {{{"type", "EnemyWave"},
                                     {"fields", {{"enemyGenPoint", {JRef(name + "/G0")}},
                                                 {"enemyPatrolPoint", {JRef(name + "/P0")}},
                                                 {"enemyModelList", {model}},
                                                 {"delayGenerate", 1.5}}}}}},
                    {"children", {{{"name", "G0"}}, {{"name", "P0"}, {"components", {{{"type", "EnemyPoint"}}}}}}}};
    };
    // Two segments go with two paths. Segment 0 has a single wave and so a one-point path, while
    // the later path has two points; several cases below upset these counts. References are paths
    // below this root, so W0/G0 is the child G0 of W0.
    return {{"name", "Level"},
            {"components",
             {{{"type", "GameLevelData"},
               {"fields",
                {{"currentLevelType", "PLAYER_RUN"},
                 {"reward", 100},
                 {"playerHP", 100},
                 {"levelSegmentList", {{{"enemyWaves", {JRef("W0")}}}, {{"enemyWaves", {JRef("W1")}}}}},
                 {"playerPathList", {{{"path", {JRef("A")}}}, {{"path", {JRef("B"), JRef("C")}}}}}}}}}},
            {"children", {wave("W0"), wave("W1"), {{"name", "A"}}, {{"name", "B"}}, {{"name", "C"}}}}};
}

// Writes the level and the template its models name into a fresh folder, loads it and returns the
// LoadError's message, or an empty string when loading succeeds. Another kind of exception is not
// caught here and fails the test.
std::string LevelLoadError(const Json& level) {
    test::TempDir dir;
    dir.Write("templates/TestEnemy.json", R"({"name": "TestEnemy", "components": [{"type": "TestEnemy"}]})");
    auto file = dir.Write("levels/Level1.json", level.dump());
    Resources res(dir.path());
    try {
        res.LoadTemplate("levels/Level1");
    } catch (const rl::LoadError& e) {
        return e.what();
    }
    return "";
}

// Returns a reference, so an assignment through it edits the caller's level. It relies on
// GameLevelData being the root's first component in GoodLevel.
Json& Level(Json& j) { return j["components"][0]["fields"]; }

}  // namespace

// Proves the starting point sound; without it, a broken case could be refused for a fault already
// in GoodLevel.
TEST(LevelRules, ASoundLevelLoads) { EXPECT_EQ(LevelLoadError(GoodLevel()), ""); }

TEST(LevelRules, EachBrokenRuleIsRefusedNamingTheField) {
    struct Case {
        const char* name;
        void (*breakIt)(Json&);
        const char* expect;  // a piece of the message
    };
    // erase(1) leaves one path for two segments. The reward 4294967296 is 2 to the power 32, which
    // would turn into 0 if cut to 32 bits. Assigning to "rewrad" adds a new key, since operator[]
    // on a JSON object inserts what it does not find, and leaves the real reward in place.
    const Case cases[] = {
        {"no segment", [](Json& j) { Level(j)["levelSegmentList"] = Json::array(); }, "levelSegmentList"},
        {"segment without a wave", [](Json& j) { Level(j)["levelSegmentList"][1]["enemyWaves"] = Json::array(); },
         "levelSegmentList[1].enemyWaves"},
        {"fewer spawn points than models",
         [](Json& j) { j["children"][0]["components"][0]["fields"]["enemyGenPoint"] = Json::array(); }, "spawn points"},
        {"patrol point without EnemyPoint",
         [](Json& j) { j["children"][0]["components"][0]["fields"]["enemyPatrolPoint"] = {JRef("W0/G0")}; }, "EnemyPoint"},
        {"fewer paths than segments", [](Json& j) { Level(j)["playerPathList"].erase(1); }, "playerPathList"},
        {"later path with a single point", [](Json& j) { Level(j)["playerPathList"][1]["path"] = {JRef("B")}; },
         "playerPathList[1].path"},
        {"multi-point first path into a single-wave segment",
         [](Json& j) { Level(j)["playerPathList"][0]["path"] = {JRef("B"), JRef("A")}; }, "segment 0 needs two waves"},
        {"car level with two segments", [](Json& j) { Level(j)["currentLevelType"] = "PLAYER_CAR"; }, "exactly one segment"},
        {"helicopter wave without a helicopter",
         [](Json& j) { j["children"][0]["components"][0]["fields"]["isInCop"] = true; }, "copters"},
        {"playerHP of 0", [](Json& j) { Level(j)["playerHP"] = 0; }, "playerHP"},
        {"unknown field", [](Json& j) { Level(j)["rewrad"] = 1; }, "unknown field \"rewrad\""},
        {"wrong value type", [](Json& j) { Level(j)["reward"] = "lots"; }, "GameLevelData.reward"},
        {"int beyond 32 bits", [](Json& j) { Level(j)["reward"] = 4294967296LL; }, "beyond 32 bits"},
        {"missing object", [](Json& j) { Level(j)["playerPathList"][0]["path"] = {JRef("Nowhere")}; }, "no object at \"Nowhere\""},
        {"template outside the folder",
         [](Json& j) {
             j["children"][0]["components"][0]["fields"]["enemyModelList"][0]["enemyTemplate"] = {{"template", "../evil"}};
         },
         "leaves the resources folder"},
        {"absolute template path",
         [](Json& j) {
             j["children"][0]["components"][0]["fields"]["enemyModelList"][0]["enemyTemplate"] = {{"template", "/etc/passwd"}};
         },
         "absolute"},
        {"unknown enemy type name",
         [](Json& j) { j["children"][0]["components"][0]["fields"]["enemyModelList"][0]["enemyType"] = "Dragon"; },
         "unknown value \"Dragon\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's fault does not reach the next.
        Json level = GoodLevel();
        c.breakIt(level);
        std::string err = LevelLoadError(level);
        EXPECT_NE(err.find("levels/Level1.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
    }
}
