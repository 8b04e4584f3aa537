// Skeleton and clips: key interpolation, looping and holding, the bundled soldier clips and the shapes they make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/anim/ClipLibrary.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"

#include "anim/SoldierRig.h"

using namespace rl;

namespace {

// Treats clips as functions of time: a clip is sampled into local part poses, these are turned
// into model space, and the tests measure heights, directions and differences there. ModelPose
// does both steps, HeadHeight and PoseDifference reduce the result to one number, and P turns part
// names into the indices that poses and tracks use. The sampled skeleton is the soldier rig shared
// through test::SoldierRig. The last test works on the records instead, parsing one clip document
// by two routes and comparing them bit for bit.
int P(const char* part) { return test::SoldierPart(part); }

// Each of the 15 names must have a clip of its own, and the test below compares them pair by pair,
// 15 * 14 / 2 = 105 pairs. A new state belongs here to be covered.
const char* const kStates[] = {"stand", "run",   "shengjiang", "hiding", "shoot_stand", "shooting", "die01", "die02",
                               "die03", "idle",  "cover",      "shoot",  "win",         "die",      "standcar"};

// Sample gives local transforms, which say nothing about a part's height until ToModelSpace has
// chained them through the parents. BoxCenter is given these model poses.
std::vector<PartPose> ModelPose(const AnimationClip& clip, float t) {
    const Skeleton& body = test::SoldierRig()->skeleton;
    std::vector<PartPose> local, model;
    clip.Sample(body, t, local);
    body.ToModelSpace(local, model);
    return model;
}

// Measures to the middle of the head box, not to its top, so the limits used below are lower than
// the full height of the body.
float HeadHeight(const AnimationClip& clip, float t) {
    return test::SoldierRig()->skeleton.BoxCenter(ModelPose(clip, t), P("head")).y;
}

// Adds up all parts, with an angle of 90 weighing as much as an offset of 1. b is indexed by the
// size of a, so both poses must come from the same skeleton.
float PoseDifference(const std::vector<PartPose>& a, const std::vector<PartPose>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += Distance(a[i].offset, b[i].offset) + Quat::AngleBetween(a[i].rotation, b[i].rotation) / 90.0f;
    return d;
}

}  // namespace

TEST(AnimationClip, KeysInterpolateLoopsWrapOneShotsHold) {
    // After its last key the looping clip heads back to the first one, which it reaches at 2 s:
    // 1.5 s lies half way, at 30, and 2.5 s wraps to 0.5 s, also 30. The one-shot clip stays at 60
    // from its last key on, both inside its duration (1.5 s) and past it (7 s).
    struct Case {
        bool loop;
        float t;
        float pitch;  // expected pitch of the torso
    };
    // Keys: 0 s at 0 degrees, 1 s at 60 degrees; the clip lasts 2 s.
    for (Case c : {Case{true, 0.5f, 30}, Case{true, 1.0f, 60}, Case{true, 1.5f, 30}, Case{true, 2.5f, 30},
                   Case{false, 0.5f, 30}, Case{false, 1.5f, 60}, Case{false, 7.0f, 60}}) {
        SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + " at " + std::to_string(c.t));
        AnimationClip clip("nod", 2.0f, c.loop);
        clip.Key(P("torso"), 0, {0, 0, 0}).Key(P("torso"), 1.0f, {60, 0, 0}, {0, 0.2f, 0});
        std::vector<PartPose> pose;
        clip.Sample(test::SoldierRig()->skeleton, c.t, pose);
        EXPECT_NEAR(Quat::AngleBetween(pose[P("torso")].rotation, Quat::Euler(c.pitch, 0, 0)), 0.0f, 0.05f);
        // Key offsets are added to the rest offset and follow the same fraction as the angle: at a
        // pitch of 30, half of the 0.2 is added, so the torso sits 0.1 above rest.
        EXPECT_NEAR(pose[P("torso")].offset.y, test::SoldierRig()->skeleton.parts()[P("torso")].restOffset.y + 0.2f * c.pitch / 60, 1e-4f);
        // Bones without keys stay at rest.
        EXPECT_EQ(pose[P("head")].offset, test::SoldierRig()->skeleton.parts()[P("head")].restOffset);
    }
}

TEST(ClipLibrary, EveryStateHasItsOwnClipAndUnknownNamesStand) {
    const ClipLibrary& lib = test::SoldierRig()->clips;
    for (const char* s : kStates) {
        const AnimationClip* clip = lib.Find(s);
        ASSERT_NE(clip, nullptr) << s;
        EXPECT_EQ(clip->name(), s);
        EXPECT_GT(clip->duration(), 0.0f) << s;
    }
    const size_t n = std::size(kStates);
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 1; k < n; ++k) {
            const char* a = kStates[i];
            const char* b = kStates[k];
            const AnimationClip& ca = lib.Get(a);
            const AnimationClip& cb = lib.Get(b);
            // Adds the differences at 40% of each clip and at its end, so two clips that agree at
            // one of these moments can still be told apart by the other.
            float d = PoseDifference(ModelPose(ca, ca.duration() * 0.4f), ModelPose(cb, cb.duration() * 0.4f)) +
                      PoseDifference(ModelPose(ca, ca.duration()), ModelPose(cb, cb.duration()));
            EXPECT_GT(d, 0.1f) << a << " and " << b << " look the same";
        }
    // Get replaces an unknown name with "stand"; Find returns null for it, so Find is the call
    // that tells whether a clip exists.
    EXPECT_EQ(lib.Get("jump").name(), "stand");
    EXPECT_EQ(lib.Find("jump"), nullptr);
}

TEST(ClipLibrary, PosesHaveTheShapesTheirNamesPromise) {
    const ClipLibrary& lib = test::SoldierRig()->clips;
    const Skeleton& body = test::SoldierRig()->skeleton;
    float standing = HeadHeight(lib.Get("stand"), 0);
    EXPECT_NEAR(standing, 1.68f, 0.1f);

    // Standing feet touch the ground.
    auto pose = ModelPose(lib.Get("stand"), 0);
    // Taking half the box height off the centre gives the lowest point only for an upright leg, so
    // this measure suits the standing pose and not a crouch.
    float foot = body.BoxCenter(pose, P("legL")).y - body.parts()[P("legL")].boxSize.y / 2;
    EXPECT_NEAR(foot, 0.0f, 0.05f);

    for (const char* crouch : {"hiding", "cover"})
        for (float t : {0.0f, 0.7f}) EXPECT_LT(HeadHeight(lib.Get(crouch), t), 0.75f * standing) << crouch;

    // Death clips play once and end on the ground, and stay there.
    for (const char* death : {"die01", "die02", "die03", "die"}) {
        const AnimationClip& clip = lib.Get(death);
        EXPECT_FALSE(clip.loop()) << death;
        EXPECT_LT(HeadHeight(clip, clip.duration()), 0.6f) << death;
        EXPECT_LT(PoseDifference(ModelPose(clip, clip.duration()), ModelPose(clip, clip.duration() + 3)), 1e-4f) << death;
    }

    // On the rope both hands are above the head; aiming holds the gun forward at shoulder height.
    auto rope = ModelPose(lib.Get("shengjiang"), 0.3f);
    for (int arm : {P("armL"), P("armR")}) EXPECT_GT(body.BoxCenter(rope, arm).y, body.BoxCenter(rope, P("head")).y) << arm;
    auto aim = ModelPose(lib.Get("shoot_stand"), 0);
    // The gun points along -y of its own part, so turning that axis by the part's rotation gives
    // the aim. A z above 0.9 keeps it within about 26 degrees of straight ahead.
    Vec3 barrel = aim[P("gun")].rotation * Vec3{0, -1, 0};
    EXPECT_GT(barrel.z, 0.9f);
    EXPECT_NEAR(body.BoxCenter(aim, P("gun")).y, 1.5f, 0.15f);
}

// Clips written plainly are read straight into their records: the library is exactly the one the
// full decoding makes of the same document (here with a key spelt with an escape, which only the
// full decoding takes).
TEST(ClipLibrary, TheQuickReadingReadsAsTheFullOne) {
    const Skeleton& skeleton = test::SoldierRig()->skeleton;
    const std::string text =
        Resources::ReadText(std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "clips/soldier.json", "clips/soldier");
    std::string escaped = text;
    // The escape spells the letter c, so both texts hold the same key. The 7 counts the quotes
    // around the word; if the key were not found, replace would throw and end the test.
    escaped.replace(escaped.find("\"clips\""), 7, "\"\\u0063lips\"");
    const ClipLibrary quick = ClipLibrary::Parse(text, "resources/clips/soldier.json", &skeleton);
    const ClipLibrary full = ClipLibrary::Parse(escaped, "resources/clips/soldier.json", &skeleton);
    // Compares bits, not values: 0.0 and -0.0 count as different, so even a small change in how
    // numbers are read shows up.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    ASSERT_EQ(quick.Names(), full.Names());
    // Two empty libraries would also be equal, and the loop below would then check nothing.
    ASSERT_FALSE(quick.Names().empty());
    for (const std::string& name : quick.Names()) {
        SCOPED_TRACE(name);
        const AnimationClip& q = quick.Get(name);
        const AnimationClip& f = full.Get(name);
        EXPECT_TRUE(same(q.duration(), f.duration()));
        EXPECT_EQ(q.loop(), f.loop());
        for (int part = 0; part < static_cast<int>(skeleton.parts().size()); ++part) {
            const auto& a = q.Track(part);
            const auto& b = f.Track(part);
            // Sizes must agree first, since k indexes both tracks. Parts without keys are compared
            // too.
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k)
                for (auto [x, y] : {std::pair{a[k].time, b[k].time}, {a[k].euler.x, b[k].euler.x}, {a[k].euler.y, b[k].euler.y},
                                    {a[k].euler.z, b[k].euler.z}, {a[k].offset.x, b[k].offset.x}, {a[k].offset.y, b[k].offset.y},
                                    {a[k].offset.z, b[k].offset.z}})
                    EXPECT_TRUE(same(x, y));
        }
    }
    // A clip the quick reading declines for a fault is reported by the full decoding, as before.
    EXPECT_THROW(ClipLibrary::Parse(R"({"clips": [{"name": "a", "loop": 1}]})", "x", nullptr), LoadError);
    EXPECT_THROW(ClipLibrary::Parse(R"({"clips": [{"name": "a", "tracks": [{"keys": [{"euler": [1, 2]}]}]}]})", "x", nullptr), LoadError);
}
