// Animator: state changes and their observer, cross-fade progress and pose blending, refused states, data.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

#include "anim/SoldierRig.h"

using namespace rl;

namespace {

// Steps an Animator inside a real Scene in fixed frames of 0.1 s and compares its state, blend and
// sampled pose with expected values. Most tests build an Actor, which owns the scene and an object
// that is already awake, then drive it with CrossFade and Tick. Pose checks take the shown pose
// from Pose and the expected one from ClipPose, and meet in ExpectSamePose. The data test
// instantiates a parsed template instead of using Actor, and the last test puts a second animator
// on the same object.
constexpr float kDt = 0.1f;

struct Actor {
    Scene scene;
    GameObject* body = nullptr;
    Animator* anim = nullptr;

    explicit Actor(std::vector<std::string> states = {}, std::string defaultState = "") {
        body = scene.CreateObject("Soldier7");
        anim = body->AddComponent<Animator>();
        anim->states = std::move(states);
        anim->defaultState = std::move(defaultState);
        anim->rig = {"rigs/soldier", test::SoldierRig()};
        // Waking comes last because the default state starts on wake; the states, the default and
        // the rig must be in place by then.
        scene.WakeSubtree(*body);
    }
    std::vector<PartPose> Pose() const {
        std::vector<PartPose> p;
        anim->SamplePose(p);
        return p;
    }
};

// The ASSERT leaves only this helper, so a size mismatch stops the loop before it reads past the
// end of b, and the calling test goes on. eps covers the offsets; the angle tolerance stays at
// 0.05 whatever eps is.
void ExpectSamePose(const std::vector<PartPose>& a, const std::vector<PartPose>& b, float eps = 1e-4f) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(Distance(a[i].offset, b[i].offset), 0.0f, eps) << "part " << i;
        EXPECT_NEAR(Quat::AngleBetween(a[i].rotation, b[i].rotation), 0.0f, 0.05f) << "part " << i;
    }
}

// Samples the clip directly, with no animator in between. Get answers an unknown name with
// "stand", so a misspelt clip name here would compare against that clip instead of failing.
std::vector<PartPose> ClipPose(const std::string& clip, float t) {
    std::vector<PartPose> p;
    test::SoldierRig()->clips.Get(clip).Sample(test::SoldierRig()->skeleton, t, p);
    return p;
}

}  // namespace

TEST(Animator, ObserverFiresOncePerDistinctChange) {
    Actor rig;
    std::vector<std::string> seen;
    rig.anim->SetStateObserver([&](const std::string& s) { seen.push_back(s); });
    // Seven requests hold four changes: the repeats of "stand" and "run" are dropped, but "stand"
    // counts again after "run" because only the current state is compared.
    for (const char* s : {"stand", "stand", "run", "run", "run", "stand", "hiding"}) {
        rig.anim->CrossFade(s, 0.2f);
        rig.scene.Tick(kDt);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"stand", "run", "stand", "hiding"}));
    EXPECT_EQ(rig.anim->currentState(), "hiding");
    EXPECT_EQ(rig.anim->previousState(), "stand");

    // Repeating the current state every frame must not restart it (the clip would freeze).
    rig.anim->CrossFade("hiding", 0.2f);
    rig.scene.Tick(kDt);
    rig.anim->CrossFade("hiding", 0.2f);
    rig.scene.Tick(kDt);
    // The last frame of the loop and the two after it make 0.3 s in "hiding". A restart at the
    // last CrossFade would leave 0.1 s here and a blend of 0.5.
    EXPECT_NEAR(rig.anim->stateTime(), 3 * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(rig.anim->blend(), 1.0f);
}

TEST(Animator, DefaultStatePlaysOnWake) {
    Actor rig({"stand", "run"}, "run");
    EXPECT_EQ(rig.anim->currentState(), "run");
    // The default state has nothing to fade from, so it is fully blended at time 0.
    EXPECT_FLOAT_EQ(rig.anim->blend(), 1.0f);
    ExpectSamePose(rig.Pose(), ClipPose("run", 0));
}

TEST(Animator, BlendAdvancesWithFrameTime) {
    struct Case {
        float fade;
        int frames;
        float blend;
    };
    // Expected blend is frames * 0.1 / fade, held at 1: two frames of a 0.5 s fade give 0.4, and
    // nine would give 1.8 but stay at 1. A fade of 0 is complete before the first frame and must
    // not divide by zero.
    for (Case c : {Case{0.5f, 0, 0.0f}, Case{0.5f, 2, 0.4f}, Case{0.5f, 5, 1.0f}, Case{0.5f, 9, 1.0f},
                   Case{0.0f, 0, 1.0f}, Case{0.25f, 1, 0.4f}}) {
        SCOPED_TRACE("fade " + std::to_string(c.fade) + ", frames " + std::to_string(c.frames));
        Actor rig({}, "stand");
        // One frame of "stand" goes first, so the stateTime check also shows that CrossFade starts
        // the new state's clock at 0.
        rig.scene.Tick(kDt);
        rig.anim->CrossFade("run", c.fade);
        for (int i = 0; i < c.frames; ++i) rig.scene.Tick(kDt);
        EXPECT_NEAR(rig.anim->blend(), c.blend, 1e-5f);
        EXPECT_NEAR(rig.anim->stateTime(), c.frames * kDt, 1e-5f);
    }
}

TEST(Animator, CrossFadeStartsFromThePoseShownAndEndsOnTheNewClip) {
    Actor rig({}, "stand");
    for (int i = 0; i < 4; ++i) rig.scene.Tick(kDt);
    std::vector<PartPose> before = rig.Pose();
    ExpectSamePose(before, ClipPose("stand", 4 * kDt));

    rig.anim->CrossFade("run", 0.5f);
    ExpectSamePose(rig.Pose(), before);  // no jump at the start of a fade
    // Two frames of the 0.5 s fade bring the blend to 0.4, so the pose taken next belongs to
    // neither clip.
    rig.scene.Tick(kDt);
    rig.scene.Tick(kDt);

    // Interrupted half way: the next fade starts from the blended pose, not from either clip.
    std::vector<PartPose> mid = rig.Pose();
    rig.anim->CrossFade("hiding", 0.3f);
    EXPECT_EQ(rig.anim->previousState(), "run");
    ExpectSamePose(rig.Pose(), mid);

    // Three frames finish the 0.3 s fade exactly. The clock of "hiding" began at its own
    // CrossFade, so its clip is read at 0.3 s, not at the time since "run" began.
    for (int i = 0; i < 3; ++i) rig.scene.Tick(kDt);
    EXPECT_FLOAT_EQ(rig.anim->blend(), 1.0f);
    ExpectSamePose(rig.Pose(), ClipPose("hiding", 3 * kDt));
}

TEST(Animator, UnknownStateIsRefusedAndReportedOnce) {
    Actor rig({"stand", "run"}, "stand");
    int changes = 0;
    // Set after Actor has woken the object, so the start of "stand" is not counted and the count
    // must stay 0.
    rig.anim->SetStateObserver([&](const std::string&) { ++changes; });

    testing::internal::CaptureStderr();
    rig.anim->CrossFade("fly", 0.2f);
    rig.scene.Tick(kDt);
    rig.anim->CrossFade("fly", 0.2f);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(rig.anim->currentState(), "stand");
    EXPECT_EQ(changes, 0);
    // Both refused requests, a frame apart, fall inside the capture, so a single newline means
    // that the second one was silent.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Soldier7"), std::string::npos) << err;
    EXPECT_NE(err.find("fly"), std::string::npos) << err;

    rig.anim->CrossFade("run", 0);  // still takes the states it knows
    EXPECT_EQ(rig.anim->currentState(), "run");
}

TEST(Animator, EmptyStateListAcceptsAnyNameAndPosesItAsStand) {
    Actor rig;
    // With no state list the name is not checked. The state keeps the requested name, while the
    // pose comes from the "stand" clip because the rig has none called "wave_flag".
    rig.anim->Play("wave_flag");
    EXPECT_EQ(rig.anim->currentState(), "wave_flag");
    rig.scene.Tick(kDt);
    ExpectSamePose(rig.Pose(), ClipPose("stand", kDt));
}

TEST(Animator, ReadFromDataWithItsRules) {
    struct Case {
        const char* fields;
        const char* current;  // nullptr: the load must fail
    };
    // Without a list any default is taken, as with "die02". A default outside the list, an empty
    // name in it, a listed state without a clip in the named rig, an unknown rig and a rig that is
    // no string each refuse the load.
    for (Case c : {Case{R"({"states": ["stand", "run"], "defaultState": "run"})", "run"},
                   Case{R"({"defaultState": "die02"})", "die02"},
                   Case{R"({"states": ["stand"], "defaultState": "run"})", nullptr},
                   Case{R"({"states": ["stand", ""]})", nullptr},
                   Case{R"({"rig": "rigs/soldier", "states": ["stand", "run"], "defaultState": "run"})", "run"},
                   Case{R"({"rig": "rigs/soldier", "states": ["stand", "fly"]})", nullptr},  // no clip for "fly"
                   Case{R"({"rig": "rigs/giant"})", nullptr},
                   Case{R"({"rig": 7})", nullptr}}) {
        SCOPED_TRACE(c.fields);
        // The extra pair of braces matters: the inner list of pairs becomes one object, and the
        // outer one makes "components" an array holding it.
        nlohmann::json j = {{"name", "Enemy"},
                            {"components", {{{"type", "Animator"}, {"fields", nlohmann::json::parse(c.fields)}}}}};
        Template tmpl;
        tmpl.file = "test";
        tmpl.root = Resources::ParseNode(j, "test", "", 0);
        Resources resources(RIDGELINE_SOURCE_RESOURCES);
        Scene scene;
        if (!c.current) {
            // ParseNode ran outside this expectation, so the fault has to come out of Instantiate.
            // The continue keeps a null current away from the string comparison below.
            EXPECT_THROW(resources.Instantiate(scene, tmpl), LoadError);
            continue;
        }
        GameObject* obj = resources.Instantiate(scene, tmpl);
        EXPECT_EQ(obj->GetComponent<Animator>()->currentState(), c.current);
        // Only a named rig gives a body to pose and draw.
        EXPECT_EQ(obj->GetComponent<Animator>()->hasBody(), std::string(c.fields).find("\"rig\"") != std::string::npos);
    }
}

// A body kept at rest shows the rest pose and drops out of the frame after its first update,
// while an animator beside it runs on.
TEST(Animator, ABodyKeptAtRestLeavesTheFrame) {
    // Counts the frames the scene hands to this animator and passes each on, so the behaviour
    // under test stays that of Animator.
    struct Counted : Animator {
        int updates = 0;
        void Update(float dt) override {
            ++updates;
            Animator::Update(dt);
        }
    };
    Actor rig({}, "stand");
    auto* still = rig.body->AddComponent<Counted>();
    still->SetBody(test::SoldierRig()->skeleton, test::SoldierRig()->clips);
    still->KeepAtRest();
    // Actor woke the object before this component was added, so the subtree is woken again once
    // the body and the rest setting are in place.
    rig.scene.WakeSubtree(*rig.body);
    for (int i = 0; i < 5; ++i) rig.scene.Tick(kDt);
    EXPECT_EQ(still->updates, 1);
    EXPECT_FLOAT_EQ(still->stateTime(), 0.0f);
    EXPECT_TRUE(still->currentState().empty());
    std::vector<PartPose> pose, rest;
    still->SamplePose(pose);
    test::SoldierRig()->skeleton.RestPose(rest);
    ExpectSamePose(pose, rest);
    EXPECT_NEAR(rig.anim->stateTime(), 5 * kDt, 1e-5f);
}
