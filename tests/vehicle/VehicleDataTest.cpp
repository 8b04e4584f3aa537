// Data rules of the vehicle, armed-car, helicopter and explosive templates: values that would
// break the game are refused when the data loads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/resources/Resources.h"

namespace rl::test {
namespace {

struct RuleCase {
    const char* name;
    const char* file;       // under resources/
    const char* pointer;    // JSON pointer of the value to spoil
    // Replaces whatever the pointer addresses, so it can be a number or a whole object, as in the
    // override and second-segment cases.
    nlohmann::json value;
    const char* field;      // named in the error
};
// Without this, GoogleTest would describe a failing parameter by its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
class Refused : public ::testing::TestWithParam<RuleCase> {};

// A file that cannot be opened yields empty text, which makes the parse throw, so a wrong path
// fails the test.
nlohmann::json Read(const std::string& file) {
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// The extra brace level keeps enemyWaves a list, here with one wave object in it.
nlohmann::json SecondSegment() {
    return {{"enemyWaves", {{{"ref", "Segment0/Wave1"}, {"component", "EnemyWave"}}}}};
}

TEST_P(Refused, TheLoadNamesTheField) {
    const RuleCase& c = GetParam();
    Resources res(RIDGELINE_SOURCE_RESOURCES);
    nlohmann::json data = Read(c.file);
    // The untouched data must load first; otherwise a later refusal could come from something
    // other than the spoiled value.
    EXPECT_NO_THROW(res.LoadTemplateText(data.dump(), c.file));
    // Writing through a pointer creates what is absent: levelSegmentList/1 appends to a one-entry
    // list, and a misspelt key would add a member instead of spoiling the intended one.
    data[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
        res.LoadTemplateText(data.dump(), c.file);
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        // Being refused is not enough: the message must contain the field's name, so an unrelated
        // LoadError fails here.
        EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
}

const RuleCase kCases[] = {
    RuleCase{"car_bullet_standing_still", "templates/CarBullet.json", "/components/0/fields/speed", 0, "speed"},
    RuleCase{"car_bullet_flying_backwards", "templates/CarBullet.json", "/components/0/fields/speed", -5, "speed"},
    RuleCase{"vehicle_gun_that_never_counts_down", "templates/PlayerJeep.json", "/components/0/fields/shotRateFactor", 0,
             "shotRateFactor"},
    RuleCase{"level_overriding_the_vehicle_gun_to_never_count_down", "levels/Level5.json", "/children/2/overrides",
             {{"JeepCar", {{"shotRateFactor", 0}}}}, "shotRateFactor"},
    RuleCase{"car_without_hit_points", "templates/ArmedCar.json", "/children/0/components/1/fields/totalHealth", 0,
             "totalHealth"},
    RuleCase{"barrel_without_hit_points", "templates/Barrel.json", "/components/2/fields/totalHealth", -1, "totalHealth"},
    RuleCase{"helicopter_waiting_negative_time", "templates/Copter.json", "/children/3/components/0/fields/delayGen", -1,
             "delayGen"},
    RuleCase{"vehicle_level_with_two_segments", "levels/Level5.json", "/components/0/fields/levelSegmentList/1",
             SecondSegment(), "levelSegmentList"},
};

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Vehicle, Refused, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rl::test
