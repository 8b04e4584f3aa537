// Rig and clip files: a good pair loads and poses; each bad file is one line naming the file and the field.
#include <gtest/gtest.h>

#include "platform/anim/Rig.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"

#include "support/TempDir.h"

using namespace rl;

namespace {

// Writes a two-part rig and its two clips into a temporary folder and loads them through
// Resources, first as they are and then with one fault at a time. kRig and kClips are the good
// pair; With swaps a piece of their text, and LoadLine writes both files, loads the rig and
// returns the error line. The rig refers to its clips as "clips/hero", so the file names written
// must agree with that text.
const char* const kRig = R"({"clips": "clips/hero", "parts": [
  {"name": "body", "joint": [0, 1, 0], "boxCenter": [0, 0.3, 0], "boxSize": [0.4, 0.6, 0.2]},
  {"name": "arm", "parent": "body", "joint": [0.3, 0.5, 0], "boxCenter": [0, -0.3, 0], "boxSize": [0.1, 0.6, 0.1]}]})";
const char* const kClips = R"({"clips": [
  {"name": "rest", "duration": 1, "tracks": []},
  {"name": "wave", "duration": 1, "loop": false, "tracks": [{"part": "arm", "keys": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [-90, 0, 0]}]}]}]})";

// What Load says about `rig` and `clips` written as rigs/hero.json and clips/hero.json.
std::string LoadLine(const std::string& rig, const std::string& clips) {
    test::TempDir dir;
    dir.Write("rigs/hero.json", rig);
    dir.Write("clips/hero.json", clips);
    try {
        Rig::Load(Resources(dir.path()), "rigs/hero");
        // An empty string means the load went through. It cannot begin with an expected text, so
        // an unnoticed fault fails its case. Exceptions other than LoadError are not caught and
        // fail the test as well.
        return "";
    } catch (const LoadError& e) {
        return e.what();
    }
}

// Replaces the first occurrence only, so a case must quote enough text to hit the right place. If
// the text is absent, the expectation reports it and replace then throws, as npos lies beyond the
// end.
std::string With(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

}  // namespace

TEST(Rig, LoadsTheBodyAndItsClipsOncePerFolder) {
    test::TempDir dir;
    dir.Write("rigs/hero.json", kRig);
    dir.Write("clips/hero.json", kClips);
    Resources resources(dir.path());
    auto rig = Rig::Load(resources, "rigs/hero");
    ASSERT_EQ(rig->skeleton.size(), 2u);
    // Parents are kept as indices into the part list: "arm", at 1, points to "body", at 0.
    EXPECT_EQ(rig->skeleton.parts()[1].parent, 0);
    EXPECT_EQ(rig->clips.Names(), (std::vector<std::string>{"rest", "wave"}));
    EXPECT_EQ(rig->clips.Get("unknown").name(), "rest");  // the first clip stands in for a missing one
    std::vector<PartPose> pose;
    // "wave" turns the arm from 0 to -90 within 1 s, so 0.5 s gives -45.
    rig->clips.Get("wave").Sample(rig->skeleton, 0.5f, pose);
    EXPECT_NEAR(Quat::AngleBetween(pose[1].rotation, Quat::Euler(-45, 0, 0)), 0.0f, 0.05f);
    // Compares pointers: a second load through the same Resources returns the rig already loaded,
    // not an equal copy.
    EXPECT_EQ(Rig::Load(resources, "rigs/hero"), rig);
}

TEST(Rig, ABadRigOrClipFileIsOneLineNamingTheFileAndField) {
    struct Case {
        std::string rig, clips;
        const char* expected;  // the start of the line
    };
    const std::string clips = kClips;
    // Index 1 is "arm" among the parts and "wave" among the clips. Key times must rise strictly
    // and stay within the duration, so a second key at 0 repeats the first, and one at 2 lies past
    // the clip's 1 s.
    for (const Case& c : std::vector<Case>{
             {With(kRig, R"("parent": "body")", R"("parent": "leg")"), clips, "resources/rigs/hero.json: parts[1].parent: no earlier part"},
             {With(kRig, R"("name": "arm")", R"("name": "body")"), clips, "resources/rigs/hero.json: parts[1].name: a second part"},
             {With(kRig, R"("boxSize": [0.1, 0.6, 0.1])", R"("boxSize": [0.1, 0.6])"), clips, "resources/rigs/hero.json: parts[1].boxSize: expected [x, y, z]"},
             {With(kRig, R"("joint": [0, 1, 0])", R"("jiont": [0, 1, 0])"), clips, "resources/rigs/hero.json: parts[0]: unknown field \"jiont\""},
             {With(kRig, R"("clips/hero")", R"("clips/villain")"), clips, "resources/rigs/hero.json: no resource \"clips/villain\""},
             {kRig, With(clips, R"("part": "arm")", R"("part": "leg")"), "resources/clips/hero.json: clips[1].tracks[0].part: no part \"leg\""},
             {kRig, With(clips, R"("time": 1,)", R"("time": 0,)"), "resources/clips/hero.json: clips[1].tracks[0].keys[1].time: keys must rise"},
             {kRig, With(clips, R"("time": 1,)", R"("time": 2,)"), "resources/clips/hero.json: clips[1].tracks[0].keys[1].time: must be from 0"},
             {kRig, With(clips, R"("duration": 1, "tracks": [])", R"("duration": 0, "tracks": [])"), "resources/clips/hero.json: clips[0].duration"},
             {kRig, With(clips, R"("name": "wave")", R"("name": "rest")"), "resources/clips/hero.json: clips[1].name: a second clip"},
             {kRig, With(clips, R"("loop": false)", R"("loop": "no")"), "resources/clips/hero.json: clips[1].loop: expected true or false"},
             {kRig, R"({"clips": []})", "resources/clips/hero.json: clips: a rig needs at least one clip"},
         }) {
        SCOPED_TRACE(c.expected);
        std::string line = LoadLine(c.rig, c.clips);
        // Searching backwards from position 0 can match only at the start, so the line must begin
        // with the file and field, while its ending is left open.
        EXPECT_EQ(line.rfind(c.expected, 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}
