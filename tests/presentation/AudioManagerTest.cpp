// The sounds of the fight around the player: footsteps in step with the walk, enemy bullets that
// pass close or strike near him, and each theme's bed; a theme naming a missing bed fails check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "content/ContentFiles.h"
#include "content/ThemeStage.h"
#include "flow/GameManager.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "player/Player.h"
#include "presentation/AudioManager.h"

#include "audio/BundledSounds.h"
#include "enemies/ProjectileEnemy.h"
#include "fighting/BareFight.h"
#include "support/RunFixture.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

using namespace rl;
using namespace rl::test;

namespace {

struct FootfallCase {
    float before, now, length;
    std::vector<float> footfalls;
    int expected;
};
void PrintTo(const FootfallCase& c, std::ostream* os) { *os << "(" << c.before << ", " << c.now << "] of " << c.length; }

struct PassCase {
    Vec3 from, to, point;
    bool passed;
    float distance;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << "step z " << c.from.z << " to " << c.to.z << " x " << c.point.x; }

// Plays of `clip`, oldest first.
std::vector<PlayRequest> PlaysOf(const SilentAudioBackend& audio, const std::string& clip) {
    std::vector<PlayRequest> out;
    for (const PlayRequest& r : audio.plays())
        if (r.clip == clip) out.push_back(r);
    return out;
}

// The frames from a state's entry to the next change of state, in a trace.
struct Span {
    long long from, to;
};
std::vector<Span> SpansOf(const std::vector<nlohmann::json>& trace, const std::string& state) {
    std::vector<Span> out;
    const nlohmann::json* open = nullptr;
    for (const auto& j : trace) {
        if (j["event"] != "state") continue;
        if (open) out.push_back({(*open)["frame"].get<long long>(), j["frame"].get<long long>()});
        open = j["value"] == state ? &j : nullptr;
    }
    return out;
}

}  // namespace

TEST(Footfalls, AreCountedOncePerLandingAcrossLoops) {
    const std::vector<float> two{0.0f, 0.5f};
    for (const FootfallCase& c : {
             FootfallCase{-1e-3f, 0.0f, 0.6f, two, 1},    // entering the walk: the first foot lands
             FootfallCase{0.0f, 1.0f / 60, 0.6f, two, 0},  // the landing at 0 is not counted again
             FootfallCase{0.29f, 0.31f, 0.6f, two, 1},    // the second foot, halfway through the clip
             FootfallCase{0.59f, 0.61f, 0.6f, two, 1},    // the first again, on the next loop
             FootfallCase{0.3f, 0.31f, 0.6f, two, 0},     // a landing at the start of the span is the last frame's
             FootfallCase{0.0f, 1.8f, 0.6f, two, 6},      // a long frame hears every landing it passes
             FootfallCase{0.1f, 0.2f, 0.6f, two, 0},
             FootfallCase{0.1f, 0.2f, 0.0f, two, 0},      // no clip length: no steps
             FootfallCase{0.2f, 0.1f, 0.6f, two, 0},      // time going back: none
             FootfallCase{0.0f, 0.3f, 0.6f, {0.25f}, 1},
         }) {
        SCOPED_TRACE(testing::PrintToString(c));
        EXPECT_EQ(AudioManager::FootfallsBetween(c.before, c.now, c.length, c.footfalls), c.expected);
    }
}

TEST(BulletPass, IsFoundInTheStepThatGoesByAndOnlyThere) {
    const Vec3 ear{1, 0, 0};
    for (const PassCase& c : {
             PassCase{{0, 0, -2}, {0, 0, -1}, ear, false, std::sqrt(2.0f)},  // still coming
             PassCase{{0, 0, -0.5f}, {0, 0, 0.5f}, ear, true, 1.0f},          // goes by in this step
             PassCase{{0, 0, -0.5f}, {0, 0, 0}, ear, false, 1.0f},            // reaches the closest point at the end: next step
             PassCase{{0, 0, 0}, {0, 0, 0.5f}, ear, true, 1.0f},              // ... which starts there
             PassCase{{0, 0, 1}, {0, 0, 2}, ear, false, std::sqrt(2.0f)},     // already gone
             PassCase{{0, 0, 0}, {0, 0, 0}, ear, false, 1.0f},                // not moving
         }) {
        SCOPED_TRACE(testing::PrintToString(c));
        AudioManager::Pass p = AudioManager::ClosestPass(c.from, c.to, c.point);
        EXPECT_EQ(p.passed, c.passed);
        EXPECT_NEAR(p.distance, c.distance, 1e-5f);
    }
}

TEST(BulletPass, EntersABoxOnlyFromOutside) {
    const Vec3 lo{-1, -1, -1}, hi{1, 1, 1};
    struct Case {
        Vec3 from, to;
        float share;  // above 1: not entered
    };
    for (const Case& c : {Case{{-3, 0, 0}, {1, 0, 0}, 0.5f}, Case{{-3, 0, 0}, {-2, 0, 0}, 2.0f}, Case{{0, 0, 0}, {3, 0, 0}, 2.0f},
                          Case{{-3, 2, 0}, {3, 2, 0}, 2.0f}, Case{{0, 3, 0}, {0, -3, 0}, 1.0f / 3}, Case{{-3, -3, 0}, {3, 3, 0}, 1.0f / 3}}) {
        float t = AudioManager::SegmentEntersBox(c.from, c.to, lo, hi);
        if (c.share > 1)
            EXPECT_GT(t, 1.0f) << c.from.x << "," << c.from.y;
        else
            EXPECT_NEAR(t, c.share, 1e-5f) << c.from.x << "," << c.from.y;
    }
}

TEST(Falloff, IsLoudestAtThePlayerAndSilentPastTheRadius) {
    EXPECT_FLOAT_EQ(AudioManager::Falloff(0, 4), 1.0f);
    EXPECT_GT(AudioManager::Falloff(1, 4), AudioManager::Falloff(3, 4));
    EXPECT_GT(AudioManager::Falloff(3.99f, 4), 0.0f);
    EXPECT_EQ(AudioManager::Falloff(4, 4), 0.0f);
    EXPECT_EQ(AudioManager::Falloff(1, 0), 0.0f);
}

namespace {
struct FlightCase {
    const char* name;
    Vec3 from, aim;
    std::vector<std::string> heard;  // bullet sounds, in order
    bool strikes;
};
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

// One enemy bullet at a time in a bare scene: the player stands at the origin, a low wall 2
// units to his left front. What is heard depends on how close the bullet comes.
TEST(FightSounds, ABulletIsHeardByHowCloseItComes) {
    for (const FlightCase& c : {
             FlightCase{"over his shoulder", {0.6f, 1.2f, 20}, {0.6f, 1.2f, 0}, {"sounds/bullet_crack"}, false},
             FlightCase{"a few steps aside", {2.5f, 1.0f, 20}, {2.5f, 1.0f, 0}, {"sounds/bullet_whiz"}, false},
             FlightCase{"into the wall beside him", {-2.5f, 0.4f, 20}, {-2.5f, 0.4f, 0}, {"sounds/bullet_thud", "sounds/bullet_whiz"}, false},
             FlightCase{"far off", {8, 1, 20}, {8, 1, 0}, {}, false},
             FlightCase{"into him", {0, 1, 20}, {0, 1, 0}, {}, true},
         }) {
        SCOPED_TRACE(testing::PrintToString(c));
        BareFight fight;
        SilentAudioBackend audio(BundledSounds());
        fight.scene->services().audio = &audio;
        fight.PlayerBody({0, 0, 0});
        GameObject* wall = fight.scene->CreateObject("Wall");
        wall->transform().SetPosition({-2.5f, 0.4f, 2});
        wall->AddComponent<BoxCollider>()->size = {2, 0.8f, 0.5f};
        fight.scene->WakeSubtree(*wall);
        GameObject* bullet = fight.resources.Instantiate(*fight.scene, *fight.resources.LoadTemplate("templates/EnemyBullet"), nullptr, c.from);
        bullet->GetComponent<ProjectileEnemy>()->Init(c.from, c.aim);
        fight.Run(120);
        std::vector<std::string> heard;
        for (const PlayRequest& r : audio.plays())
            if (r.clip.starts_with("sounds/bullet_")) heard.push_back(r.clip);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(fight.battle.damage.size(), c.strikes ? 1u : 0u);
        for (const PlayRequest& r : audio.plays())
            if (r.clip == "sounds/bullet_thud") {
                EXPECT_NEAR(r.position.z, 2.25f, 1e-3f) << "the wall's face";
            }
    }
}

// A long frame can carry a bullet past the middle of his body and into it at once: it struck
// him, so it is not heard going by.
TEST(FightSounds, ABulletThatGoesByAndStrikesInOneFrameIsNotHeardGoingBy) {
    BareFight fight;
    SilentAudioBackend audio(BundledSounds());
    fight.scene->services().audio = &audio;
    fight.PlayerBody({0, 0, 0});
    const Vec3 from{0.2f, 1, 20};
    GameObject* bullet = fight.resources.Instantiate(*fight.scene, *fight.resources.LoadTemplate("templates/EnemyBullet"), nullptr, from);
    auto* p = bullet->GetComponent<ProjectileEnemy>();
    p->Init(from, {0.2f, 1, 0});
    // Up to 1 unit in front of him (clear of his box), then one frame of 1.5 units to half a unit behind his middle.
    while (p->transform().position().z > 1.0f + 1e-3f) fight.Run(1);
    ASSERT_NEAR(p->transform().position().z, 1.0f, 1e-3f);
    fight.scene->Tick(1.5f / p->speed);
    fight.Run(30);
    EXPECT_EQ(fight.battle.damage.size(), 1u);
    for (const PlayRequest& r : audio.plays()) EXPECT_FALSE(r.clip.starts_with("sounds/bullet_")) << r.clip << " at frame " << r.frame;
}

// Level 1 played headless: the soldier's steps fall every half walk clip while he walks and never
// in cover; the bullets of the first fight are heard going past him; the bed is the forest's.
TEST(FightSounds, Level1StepsBulletsAndBed) {
    RunFixture run;
    run.Start("1 click PlayButton\n");
    auto* audio = dynamic_cast<SilentAudioBackend*>(run.runner->audio());
    ASSERT_NE(audio, nullptr);
    // The walk to the first stop, then some of the fight there.
    long long coverFrame = -1;
    for (int f = 0; f < 60 * 40; ++f) {
        ASSERT_TRUE(run.runner->Step());
        GameManager* gm = GameManager::Find();
        if (coverFrame < 0 && gm && gm->currentGameState == GameManager::GAME_STATE::COVER) coverFrame = run.runner->scene()->frameCount();
        if (coverFrame >= 0 && run.runner->scene()->frameCount() > coverFrame + 60 * 15) break;
    }
    ASSERT_GE(coverFrame, 0) << "never reached the first stop";
    AudioManager& am = *AudioManager::instance;
    auto trace = run.Trace();

    // The soldier's own steps are the ones at full footstep volume (enemies' fade with distance).
    std::vector<long long> steps;
    for (const PlayRequest& r : PlaysOf(*audio, am.footstepSound))
        if (r.volume == am.footstepVolume) steps.push_back(r.frame);
    auto walks = SpansOf(trace, "PLAYER_MOVING");
    ASSERT_FALSE(walks.empty());
    const Span walk = walks.front();
    std::vector<long long> during;
    for (long long f : steps) {
        bool walking = false;
        for (const Span& s : walks) walking = walking || (f >= s.from && f <= s.to);
        EXPECT_TRUE(walking) << "a step at frame " << f << " while he was not walking";
        if (f >= walk.from && f <= walk.to) during.push_back(f);
    }
    // Half of the 0.6 s walk clip at 60 frames a second: a step every 18 frames, from the first.
    ASSERT_GE(during.size(), 3u) << "the walk to the first stop took frames " << walk.from << " to " << walk.to;
    EXPECT_LE(during.front() - walk.from, 1);
    for (size_t i = 1; i < during.size(); ++i) EXPECT_EQ(during[i] - during[i - 1], 18) << "step " << i;
    EXPECT_LE(walk.to - during.back(), 18);

    // Bullets near him: each sound lies within its reach of his body, and the fight has some.
    Vec3 body = GameManager::Current().player->transform().position() + Vec3::Up() * AudioManager::kBodyHeight;
    size_t near = 0;
    for (auto [clip, reach] : {std::pair{am.whizSound, am.whizRadius}, std::pair{am.crackSound, am.crackRadius},
                               std::pair{am.thudSound, am.thudRadius}}) {
        for (const PlayRequest& r : PlaysOf(*audio, clip)) {
            if (r.frame < coverFrame) continue;  // he stands still from here on
            EXPECT_LE(Distance(r.position, body), reach + 1e-3f) << clip << " at frame " << r.frame;
            EXPECT_GT(r.volume, 0.0f);
            EXPECT_TRUE(r.spatial);
            ++near;
        }
    }
    // The enemies aim at his head: crouched, he hears every bullet go over him.
    EXPECT_GT(near, 0u) << "no bullet went past him";

    // The bed loops the level's theme's recipe; the scene's own clip is never asked for.
    auto beds = PlaysOf(*audio, "sounds/ambient_forest");
    ASSERT_EQ(beds.size(), 1u);
    EXPECT_TRUE(beds.front().loop);
    EXPECT_TRUE(PlaysOf(*audio, "sounds/ambient").empty());
}

TEST(ThemeBeds, EachThemeNamesItsOwnRecipeThatExists) {
    Resources resources(RIDGELINE_SOURCE_RESOURCES);
    auto bank = ClipBank::LoadFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    std::set<std::string> beds;
    size_t themes = 0;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "themes")) {
        std::string theme = e.path().stem().string();
        SCOPED_TRACE(theme);
        ++themes;
        std::string bed = ThemeStage::Ambient(resources, theme);
        EXPECT_TRUE(bank->Contains(bed)) << bed;
        beds.insert(bed);
        EXPECT_NO_THROW(ContentFiles::Check(resources, "themes/" + theme));
    }
    EXPECT_EQ(themes, 4u);
    EXPECT_EQ(beds.size(), themes) << "two themes share a bed";
    EXPECT_EQ(bank->renderedCount(), 0u) << "naming a bed made it";
}

TEST(ThemeBeds, CheckRefusesABadBedWithOneLineNamingTheFile) {
    TempDir dir;
    dir.Write("sounds/wind.json", R"({"seconds": 1, "parts": [{"noise": {"length": 1}}]})");
    dir.Write("themes/good.json", R"({"ambient": "sounds/wind"})");
    dir.Write("themes/missing.json", R"({"ambient": "sounds/waves"})");
    dir.Write("themes/number.json", R"({"ambient": 3})");
    Resources resources(dir.path());
    EXPECT_NO_THROW(ContentFiles::Check(resources, "themes/good"));
    EXPECT_EQ(ThemeStage::Ambient(resources, "good"), "sounds/wind");
    struct Case {
        const char* path;
        const char* line;
    };
    for (Case c : {Case{"themes/missing", "resources/themes/missing.json: ambient: names no sound recipe (sounds/waves.json)"},
                   Case{"themes/number", "resources/themes/number.json: ambient: expected the name of a sound recipe"}}) {
        SCOPED_TRACE(c.path);
        try {
            ContentFiles::Check(resources, c.path);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.line);
        }
    }
    auto r = RunProgram({"check", "--resources", dir.path().string(), (dir.path() / "themes").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find("resources/themes/missing.json: ambient:"), std::string::npos) << r.err;
}
