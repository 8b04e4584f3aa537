// Trigger entries: timing, once per entry, both sides, and handlers that destroy what they touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics/PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"

using namespace rl;
using namespace rl::test;

namespace {

constexpr float kDt = 1.0f / 60;

// Logs "<id><<other>@<frame>" per entry, and "<id>:Update@<frame>" when asked to.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    bool logUpdates = false;
    int enters = 0;
    void Update(float) override {
        if (logUpdates) log->push_back(id + ":Update@" + std::to_string(scene().frameCount()));
    }
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        if (log) log->push_back(id + "<" + other.gameObject().name + "@" + std::to_string(scene().frameCount()));
    }
};

// Steps its object to `to` during the Update of frame `frame`.
struct MoveAt : Component {
    long long frame = 1;
    Vec3 to;
    void Update(float) override {
        if (scene().frameCount() == frame) transform().SetPosition(to);
    }
};

Recorder* AddRecorder(GameObject* o, std::vector<std::string>* log, std::string id) {
    return Attach<Recorder>(o, [&](Recorder& r) {
        r.log = log;
        r.id = std::move(id);
    });
}

TEST(Trigger, EnterReachesBothSidesOnceInTheNextFramesEarlyStage) {
    std::vector<std::string> log;
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    AddRecorder(&zone->gameObject(), &log, "zone");
    // The zone's own post is a solid collider on the same object: it never triggers the zone.
    Attach<BoxCollider>(&zone->gameObject(), [](BoxCollider& b) { b.size = {0.2f, 4, 0.2f}; });

    GameObject* mover = Place(scene, "Mover", {10, 0, 0});
    Attach<CapsuleCollider>(mover, [](CapsuleCollider&) {});
    Recorder* rec = AddRecorder(mover, &log, "mover");
    rec->logUpdates = true;
    AddRecorder(mover, &log, "sleeper")->SetEnabled(false);
    AddRecorder(scene.CreateObject("Child", mover), &log, "child");
    Attach<MoveAt>(mover, [](MoveAt& m) { m.to = {1, 0, 0}; });

    scene.Tick(kDt);  // frame 1: moves inside during Update
    scene.Tick(kDt);  // frame 2: the entry, before Update
    scene.Tick(kDt);
    scene.Tick(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"mover:Update@1", "zone<Mover@2", "mover<Zone@2", "mover:Update@2",
                                             "mover:Update@3", "mover:Update@4"}));
    EXPECT_EQ(scene.System<PhysicsWorld>().overlappingPairCount(), 1u);
}

// One mover and one zone; each step sets the mover's place, whether it is enabled and its size,
// then ticks.
struct Step {
    Vec3 position;
    bool enabled = true;
    Vec3 size = Vec3::One();
};

struct TriggerCase {
    const char* name;
    bool zoneIsTrigger;
    bool moverIsTrigger;
    std::vector<Step> steps;
    int enters;  // seen by each side
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class TriggerCases : public ::testing::TestWithParam<TriggerCase> {};

const Vec3 kIn{0.5f, 0, 0};
const Vec3 kOut{5, 0, 0};

const TriggerCase kTriggerCases[] = {
    {"StayingInsideIsOneEntry", true, false, {{kIn}, {kIn}, {{0.8f, 0, 0}}, {kIn}}, 1},
    {"LeavingAndComingBackIsAnotherEntry", true, false, {{kIn}, {kOut}, {kIn}, {kOut}, {kIn}}, 3},
    {"TwoSolidsReportNothing", false, false, {{kIn}, {kOut}, {kIn}}, 0},
    {"TwoTriggersMeet", true, true, {{kIn}, {kIn}}, 1},
    // Box faces 0.05 m apart: Bullet keeps such near misses as contacts; they must not count.
    {"NearMissIsNoEntry", true, false, {{{1.05f, 0, 0}}, {{1.05f, 0, 0}}}, 0},
    {"TouchingCounts", true, false, {{{0.99f, 0, 0}}}, 1},
    {"DisabledMoverIsInvisible", true, false, {{kIn, false}, {kIn, false}}, 0},
    {"ReEnabledInsideIsAnotherEntry", true, false, {{kIn}, {kIn, false}, {kIn}}, 2},
    {"EnabledAfterMovingIn", true, false, {{kOut, false}, {kIn, false}, {kIn}}, 1},
    // Neither moves: only the mover's size takes it out of touch and back.
    {"ShrunkApartAndGrownBackIsAnotherEntry", true, false,
     {{{0.99f, 0, 0}}, {{0.99f, 0, 0}, true, {0.5f, 1, 1}}, {{0.99f, 0, 0}}, {{0.99f, 0, 0}}}, 2},
    {"TwoTriggersShrunkApartAndGrownBack", true, true,
     {{{0.99f, 0, 0}}, {{0.99f, 0, 0}, true, {0.5f, 1, 1}}, {{0.99f, 0, 0}}}, 2},
};

TEST_P(TriggerCases, Entries) {
    const TriggerCase& c = GetParam();
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, Vec3::One(), 0, c.zoneIsTrigger);
    Recorder* zoneRec = AddRecorder(&zone->gameObject(), nullptr, "zone");
    BoxCollider* mover = AddBox(scene, "Mover", kOut, Vec3::One(), 0, c.moverIsTrigger);
    Recorder* moverRec = AddRecorder(&mover->gameObject(), nullptr, "mover");
    for (const Step& s : c.steps) {
        mover->transform().SetPosition(s.position);
        mover->SetEnabled(s.enabled);
        mover->SetSize(s.size);
        scene.Tick(kDt);
    }
    EXPECT_EQ(zoneRec->enters, c.enters);
    EXPECT_EQ(moverRec->enters, c.enters);
}

INSTANTIATE_TEST_SUITE_P(Steps, TriggerCases, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A mine: on any entry it destroys what touched it and itself, at once.
struct Mine : Component {
    void OnTriggerEnter(Collider& other) override {
        scene().DestroyImmediate(&other.gameObject());
        scene().DestroyImmediate(&gameObject());
    }
};

// Reads a reference that was never set: a data fault.
struct Faulty : Component {
    Ref<GameObject> target;
    void OnTriggerEnter(Collider&) override { target->name = "never"; }
};

TEST(Trigger, HandlersMayDestroyTheCollidersOfPendingEntries) {
    std::vector<std::string> log;
    Scene scene;
    BoxCollider* mine = AddBox(scene, "Mine", {0, 0, 0}, {3, 1, 3}, 0, true);
    Attach<Mine>(&mine->gameObject(), [](Mine&) {});
    AddRecorder(&mine->gameObject(), &log, "mine");
    BoxCollider* a = AddBox(scene, "A", {-0.5f, 0, 0});
    AddRecorder(&a->gameObject(), &log, "a");
    BoxCollider* b = AddBox(scene, "B", {0.5f, 0, 0});
    AddRecorder(&b->gameObject(), &log, "b");
    Ref<GameObject> aRef(&a->gameObject()), bRef(&b->gameObject()), mineRef(&mine->gameObject());

    // Both enter in one frame. The first delivery blows up the mine and A: nothing more is delivered.
    scene.Tick(kDt);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(mineRef);
    ASSERT_TRUE(bRef);
    EXPECT_TRUE(log.empty()) << log.front();
    scene.Tick(kDt);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.System<PhysicsWorld>().colliderCount(), 1u);
    EXPECT_EQ(scene.System<PhysicsWorld>().overlappingPairCount(), 0u);
}

TEST(Trigger, AFaultyHandlerIsReportedAndTheOthersStillRun) {
    std::vector<std::string> log;
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, {3, 1, 3}, 0, true);
    Attach<Faulty>(&zone->gameObject(), [](Faulty&) {});
    AddRecorder(&zone->gameObject(), &log, "zone");
    AddRecorder(&AddBox(scene, "A", {0, 0, 0})->gameObject(), &log, "a");
    testing::internal::CaptureStderr();
    scene.Tick(kDt);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("OnTriggerEnter"), std::string::npos) << err;
    EXPECT_EQ(log, (std::vector<std::string>{"zone<A@1", "a<Zone@1"}));
}

TEST(Trigger, AColliderCreatedInAHandlerEntersOnALaterFrame) {
    // A spawner whose handler drops a new trigger right on top of A when A comes in.
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        void OnTriggerEnter(Collider& other) override {
            if (other.gameObject().name != "A") return;
            GameObject* o = scene().CreateObject("Spawned");
            o->transform().SetPosition(other.transform().position());
            BoxCollider* b = o->AddComponent<BoxCollider>();
            b->isTrigger = true;
            Recorder* r = o->AddComponent<Recorder>();
            r->log = log;
            r->id = "spawned";
            scene().WakeSubtree(*o);
        }
    };
    std::vector<std::string> log;
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, {3, 1, 3}, 0, true);
    Attach<Spawner>(&zone->gameObject(), [&](Spawner& s) { s.log = &log; });
    AddRecorder(&AddBox(scene, "A", {0, 0, 0})->gameObject(), &log, "a");
    scene.Tick(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a<Zone@1"}));
    log.clear();
    scene.Tick(kDt);
    // The spawned trigger meets both the zone and A, in registration order; each pair once.
    EXPECT_EQ(log, (std::vector<std::string>{"spawned<Zone@2", "a<Spawned@2", "spawned<A@2"}));
    log.clear();
    scene.Tick(kDt);
    EXPECT_TRUE(log.empty());
}

}  // namespace

// Listens only to objects named "Wanted"; records every entry it is given all the same.
struct Picky : Recorder {
    bool WantsTriggerEnter(const Collider& other) const override { return other.gameObject().name == "Wanted"; }
};

TEST(Trigger, PairsNoComponentWantsAreNotTestedAndAnyWantingSideKeepsThePair) {
    std::vector<std::string> log;
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    Attach<Picky>(&zone->gameObject(), [&](Picky& p) { p.log = &log; p.id = "zone"; });
    AddBox(scene, "Ignored", {0, 0, 0});  // a bare shape: nobody acts on this pair
    AddBox(scene, "Wanted", {1, 0, 0});
    // The zone ignores this one, but its own recorder wants the zone: both sides still hear of it.
    AddRecorder(&AddBox(scene, "Listener", {-1, 0, 0})->gameObject(), &log, "listener");
    scene.Tick(kDt);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"listener<Zone@1", "zone<Listener@1", "zone<Wanted@1"}));
    EXPECT_EQ(scene.System<PhysicsWorld>().overlappingPairCount(), 2u);
}

// A pair's narrow-phase answer is reused while neither collider has been placed anew: only a
// move, a turn or a new size of either side tests it again, and the answers stay right.
TEST(Trigger, APairIsTestedAgainOnlyWhenEitherSideWasPlacedAnew) {
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, Vec3::One(), 0, true);
    Recorder* zoneRec = AddRecorder(&zone->gameObject(), nullptr, "zone");
    BoxCollider* mover = AddBox(scene, "Mover", {0.9f, 0, 0});
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    QueryLog log;
    world.SetQueryLog(&log);
    struct Frame {
        const char* what;
        std::function<void()> change;
        size_t tests;  // narrow-phase tests of the frame's trigger pass
        size_t pairs;  // overlapping pairs after it
    };
    const Frame frames[] = {
        {"first look", [] {}, 1, 1},
        {"nothing moved", [] {}, 0, 1},
        {"the same place set again", [&] { mover->transform().SetPosition({0.9f, 0, 0}); }, 0, 1},
        {"the mover moved", [&] { mover->transform().SetPosition({0.95f, 0, 0}); }, 1, 1},
        {"the zone turned", [&] { zone->transform().SetRotation(Quat::Euler(0, 45, 0)); }, 1, 1},
        {"still again", [] {}, 0, 1},
        {"the mover shrank out of touch", [&] { mover->SetSize({0.1f, 1, 1}); }, 1, 0},
        {"out of touch, still", [] {}, 0, 0},
        {"grown back", [&] { mover->SetSize(Vec3::One()); }, 1, 1},
    };
    for (const Frame& f : frames) {
        f.change();
        log.Clear();
        scene.Tick(kDt);
        EXPECT_EQ(log.pairTests.size(), f.tests) << f.what;
        EXPECT_EQ(world.overlappingPairCount(), f.pairs) << f.what;
    }
    EXPECT_EQ(zoneRec->enters, 2);
    world.SetQueryLog(nullptr);
}

// Wants the colliders of objects tagged `tag` only, and says so once for all of them.
struct TagListener : Component {
    std::string tag;
    bool WantsTriggerEnter(const Collider& other) const override { return other.gameObject().CompareTag(tag); }
    TriggerInterest triggerInterest() const override { return TriggerInterest::Tag; }
    std::string_view triggerTag() const override { return tag; }
};

// A zone and three boxes on it tagged Player, Enemy and Untagged: which pairs are tested and kept
// follows from the tags the zone's components (or the boxes' own) ask for, read afresh each frame.
TEST(Trigger, TagInterestsPickThePairsTheTagsAskFor) {
    struct Case {
        const char* name;
        std::vector<std::string> zoneWants;  // one TagListener per tag on the zone
        bool zoneRecords;                    // a Recorder (wants everything) on the zone too
        const char* enemyWants;              // a TagListener on the Enemy box, if set
        size_t pairs;
    };
    const Case cases[] = {
        {"one tag", {"Player"}, false, nullptr, 1},
        {"two tags are asked pair by pair", {"Player", "Enemy"}, false, nullptr, 2},
        {"a listener of everything beside", {"Player"}, true, nullptr, 3},
        {"nothing on the zone, the box asks for it", {}, false, "Zone", 1},
        {"a tag nobody has", {"Ghost"}, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
        zone->gameObject().tag = "Zone";
        for (const std::string& tag : c.zoneWants) Attach<TagListener>(&zone->gameObject(), [&](TagListener& l) { l.tag = tag; });
        if (c.zoneRecords) AddRecorder(&zone->gameObject(), nullptr, "zone");
        AddBox(scene, "P", {1, 0, 0})->gameObject().tag = "Player";
        BoxCollider* enemy = AddBox(scene, "E", {-1, 0, 0});
        enemy->gameObject().tag = "Enemy";
        if (c.enemyWants) Attach<TagListener>(&enemy->gameObject(), [&](TagListener& l) { l.tag = c.enemyWants; });
        AddBox(scene, "U", {0, 0, 1});
        QueryLog log;
        PhysicsWorld& world = scene.System<PhysicsWorld>();
        world.SetQueryLog(&log);
        scene.Tick(kDt);
        EXPECT_EQ(world.overlappingPairCount(), c.pairs);
        EXPECT_EQ(log.pairTests.size(), c.pairs);  // pairs nobody wants are not tested
        world.SetQueryLog(nullptr);
    }
}

TEST(Trigger, ARetaggedObjectIsWantedFromTheNextFrame) {
    Scene scene;
    BoxCollider* zone = AddBox(scene, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    Attach<TagListener>(&zone->gameObject(), [](TagListener& l) { l.tag = "Player"; });
    BoxCollider* box = AddBox(scene, "Box", {1, 0, 0});
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    scene.Tick(kDt);
    EXPECT_EQ(world.overlappingPairCount(), 0u);
    box->gameObject().tag = "Player";
    scene.Tick(kDt);
    EXPECT_EQ(world.overlappingPairCount(), 1u);
    box->gameObject().tag = "Untagged";
    scene.Tick(kDt);
    EXPECT_EQ(world.overlappingPairCount(), 0u);
}
