// Scene core: hierarchy and transforms, activation and hooks, destruction and handles, messages.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/scene/Scene.h"

using namespace rl;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Records every hook call as "<name>:<hook>".
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Note(const char* hook) {
        if (log) log->push_back(id + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void LateUpdate(float) override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnMessage(std::string_view m, const std::any& a) override {
        if (log) log->push_back(id + ":" + std::string(m) + "=" + std::to_string(std::any_cast<int>(a)));
    }
};

Probe* AddProbe(GameObject* o, std::vector<std::string>& log, std::string id) {
    auto* p = o->AddComponent<Probe>();
    p->log = &log;
    p->id = std::move(id);
    return p;
}

}  // namespace

TEST(Transform, EulerConventions) {
    // Positive yaw turns +z towards +x; positive pitch tilts the forward axis down.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
    ExpectNear(Quat::Euler(30, 0, 0) * Vec3::Forward(), {0, -0.5f, 0.8660254f});
    // Yaw is applied after pitch: pitch down, then turn right.
    ExpectNear(Quat::Euler(45, 90, 0) * Vec3::Forward(), {0.7071068f, -0.7071068f, 0});
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 100, 5}, Vec3{0, 270, 0}, Vec3{80, 190, 45}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        ExpectNear(back, e, 2e-3f);
    }
}

TEST(Transform, WorldAndLocalAcrossParents) {
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B", a);
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    b->transform().SetLocalPosition({0, 0, 2});
    ExpectNear(b->transform().position(), {12, 0, 0});
    ExpectNear(b->transform().forward(), {1, 0, 0});

    // Keep-world re-parenting leaves the world placement as it was; the other keeps the local one.
    GameObject* c = scene.CreateObject("C");
    c->transform().SetPosition({1, 2, 3});
    c->transform().SetParent(&b->transform(), true);
    ExpectNear(c->transform().position(), {1, 2, 3});
    c->transform().SetParent(nullptr, false);
    ExpectNear(c->transform().position(), c->transform().localPosition());

    EXPECT_EQ(&a->transform().Find("B")->gameObject(), b);
    GameObject* d = scene.CreateObject("FireRoot", b);
    EXPECT_EQ(&a->transform().Find("B/FireRoot")->gameObject(), d);
    EXPECT_EQ(a->transform().Find("B/Nope"), nullptr);
    EXPECT_EQ(&d->transform().root(), &a->transform());
}

TEST(Scene, HooksRunInFrameOrderAndHiddenObjectsSleep) {
    std::vector<std::string> log;
    Scene scene;
    GameObject* shown = scene.CreateObject("Shown");
    AddProbe(shown, log, "s");
    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* child = scene.CreateObject("Child", hidden);
    AddProbe(hidden, log, "h");
    AddProbe(child, log, "c");
    scene.WakeSubtree(*shown);
    scene.WakeSubtree(*hidden);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));

    log.clear();
    scene.Tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Start", "s:Update", "s:LateUpdate"}));

    // Showing the hidden parent wakes it and its child; they start before their first frame.
    log.clear();
    hidden->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"h:Awake", "h:OnEnable", "c:Awake", "c:OnEnable"}));
    log.clear();
    scene.Tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"h:Start", "c:Start", "s:Update", "h:Update", "c:Update", "s:LateUpdate",
                                             "h:LateUpdate", "c:LateUpdate"}));

    // A hidden parent silences its children too.
    log.clear();
    hidden->SetActive(false);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"h:OnDisable", "c:OnDisable", "s:Update", "s:LateUpdate"}));
}

TEST(Scene, DestroyNowAfterDelayAndAtEndOfFrame) {
    std::vector<std::string> log;
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    GameObject* c = scene.CreateObject("C");
    for (auto* o : {a, b, c}) scene.WakeSubtree(*o);
    Ref<GameObject> ra(a), rb(b), rc(c);

    scene.Destroy(a);  // end of this frame
    EXPECT_TRUE(ra);
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(ra);

    scene.Destroy(b, 0.5f);  // frame 1 at t=1/60; due at the end of the frame whose time reaches 0.5167
    int frames = 0;
    while (rb) {
        scene.Tick(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 30);

    scene.DestroyImmediate(c);
    EXPECT_FALSE(rc);
}

TEST(Scene, MessageReachesObjectAndAncestors) {
    std::vector<std::string> log;
    Scene scene;
    GameObject* root = scene.CreateObject("Root");
    GameObject* mid = scene.CreateObject("Mid", root);
    GameObject* leaf = scene.CreateObject("Leaf", mid);
    AddProbe(root, log, "root");
    AddProbe(leaf, log, "leaf");
    leaf->SendMessageUpwards("HitCallback", 7);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf:HitCallback=7", "root:HitCallback=7"}));
    // No receiver at all is fine.
    GameObject* lone = scene.CreateObject("Lone");
    lone->SendMessageUpwards("HitCallback", 1);
}

namespace {
struct Holder : Component {
    Ref<GameObject> target;
    bool sawEmpty = false;
    void Update(float) override { sawEmpty = !target; }
};
struct Chaser : Component {
    Ref<GameObject> target;
    int steps = 0;
    bool sawEmpty = false;
    Routine Chase() {
        while (true) {
            if (!target) {
                sawEmpty = true;
                co_return;
            }
            target->transform().Translate({1, 0, 0});
            ++steps;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Ref, EmptyAfterDestroyForComponentsAndRoutines) {
    Scene scene;
    GameObject* enemy = scene.CreateObject("Enemy");
    GameObject* other = scene.CreateObject("Other");
    auto* holder = other->AddComponent<Holder>();
    auto* chaser = other->AddComponent<Chaser>();
    holder->target = enemy;
    chaser->target = enemy;
    scene.WakeSubtree(*other);
    chaser->StartCoroutine(chaser->Chase());
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(holder->sawEmpty);
    scene.DestroyImmediate(enemy);
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(holder->sawEmpty);
    EXPECT_TRUE(chaser->sawEmpty);
    EXPECT_EQ(chaser->steps, 2);
    // Checked access on an empty handle is a reported fault, not a crash.
    EXPECT_THROW(holder->target->name, DataFault);
}

// activeInHierarchy follows hiding, showing and re-parenting anywhere up the chain.
namespace {
// World placement composed from the local values up the chain, with nothing kept between calls.
struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
Placement Compose(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Placement p = Compose(*t.parent());
    return {p.position + p.rotation * Scale(p.scale, t.localPosition()), (p.rotation * t.localRotation()).Normalized(),
            Scale(p.scale, t.localScale())};
}
}  // namespace

// The kept world placement is exactly what composing the chain gives, after any change anywhere
// on the chain: local moves, turns and scales at every depth, world moves and re-parenting.
TEST(Transform, KeptWorldValuesMatchTheChainAfterEveryChange) {
    Scene scene;
    std::vector<GameObject*> objects{scene.CreateObject("R0"), scene.CreateObject("R1")};
    for (int i = 0; i < 6; ++i) objects.push_back(scene.CreateObject("N" + std::to_string(i), objects[objects.size() - 2]));
    std::mt19937 rng(5);
    auto f = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int step = 0; step < 400; ++step) {
        Transform& t = objects[rng() % objects.size()]->transform();
        switch (rng() % 6) {
            case 0: t.SetLocalPosition({f(-5, 5), f(-5, 5), f(-5, 5)}); break;
            case 1: t.SetLocalEulerAngles({f(-90, 90), f(-180, 180), f(-30, 30)}); break;
            case 2: t.SetLocalScale({f(0.5f, 2), f(0.5f, 2), f(0.5f, 2)}); break;
            case 3: t.SetPosition({f(-9, 9), f(-9, 9), f(-9, 9)}); break;
            case 4: t.SetRotation(Quat::Euler(f(-90, 90), f(-180, 180), 0)); break;
            case 5: {
                Transform& to = objects[rng() % objects.size()]->transform();
                if (!to.IsChildOf(t)) t.SetParent(rng() % 4 ? &to : nullptr, rng() % 2);
                break;
            }
        }
        for (GameObject* o : objects) {
            const Transform& x = o->transform();
            const Placement want = Compose(x);
            const Vec3 p = x.position(), s = x.lossyScale();
            const Quat q = x.rotation();
            ASSERT_TRUE(p.x == want.position.x && p.y == want.position.y && p.z == want.position.z) << o->name << " at step " << step;
            ASSERT_TRUE(q.x == want.rotation.x && q.y == want.rotation.y && q.z == want.rotation.z && q.w == want.rotation.w)
                << o->name << " at step " << step;
            ASSERT_TRUE(s.x == want.scale.x && s.y == want.scale.y && s.z == want.scale.z) << o->name << " at step " << step;
        }
    }
}

TEST(Scene, ActiveInHierarchyFollowsAncestorsThroughHidingAndReparenting) {
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B", a);
    GameObject* c = scene.CreateObject("C", b);
    GameObject* other = scene.CreateObject("Other");
    other->SetActive(false);
    auto states = [&] { return std::vector<bool>{a->activeInHierarchy(), b->activeInHierarchy(), c->activeInHierarchy()}; };
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
    a->SetActive(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    b->SetActive(false);
    a->SetActive(true);  // B stays hidden by its own flag, and C with it
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    c->transform().SetParent(&a->transform(), true);
    EXPECT_TRUE(c->activeInHierarchy());
    c->transform().SetParent(&other->transform(), true);  // under a hidden root
    EXPECT_FALSE(c->activeInHierarchy());
    GameObject* late = scene.CreateObject("Late", c);  // created under a hidden branch
    EXPECT_FALSE(late->activeInHierarchy());
    other->SetActive(true);
    EXPECT_TRUE(late->activeInHierarchy());
    scene.DestroyImmediate(other);
    EXPECT_FALSE(late->activeInHierarchy());
}

// Per-frame hooks a class leaves as the defaults are skipped after their first call; every hook a
// class (or a base class of it) defines keeps running every frame, whichever others are defaults.
namespace {
struct Counts {
    int update = 0, late = 0, gui = 0;
};
struct UpdateOnly : Component {
    Counts* n = nullptr;
    void Update(float) override { ++n->update; }
};
struct InheritsUpdate : UpdateOnly {};
struct LateAndGui : Component {
    Counts* n = nullptr;
    void LateUpdate(float) override { ++n->late; }
    void OnGUI() override { ++n->gui; }
};
struct GuiOnly : Component {
    Counts* n = nullptr;
    void OnGUI() override { ++n->gui; }
};
}  // namespace

struct NoHooks : Component {};

TEST(Scene, EveryDefinedFrameHookRunsEveryFrame) {
    Scene scene;
    Counts a, b, c, d;
    // Components ahead of the counted ones in the scene's list, destroyed later: the counted ones
    // then move down the list and keep what they run.
    GameObject* ahead = scene.CreateObject("Ahead");
    for (int i = 0; i < 3; ++i) ahead->AddComponent<NoHooks>();
    scene.WakeSubtree(*ahead);
    GameObject* o = scene.CreateObject("O");
    o->AddComponent<UpdateOnly>()->n = &a;
    o->AddComponent<InheritsUpdate>()->n = &b;
    o->AddComponent<LateAndGui>()->n = &c;
    o->AddComponent<GuiOnly>()->n = &d;
    scene.WakeSubtree(*o);
    for (int i = 0; i < 5; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(a.update, 5);
    EXPECT_EQ(b.update, 5);
    EXPECT_EQ(c.late, 5);
    EXPECT_EQ(c.gui, 5);
    EXPECT_EQ(d.gui, 5);
    // Hidden and shown again: the hooks resume.
    o->SetActive(false);
    scene.Tick(1.0f / 60);
    o->SetActive(true);
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(a.update, 8);
    EXPECT_EQ(c.late, 8);
    EXPECT_EQ(d.gui, 8);
    scene.Destroy(ahead);
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(a.update, 11);
    EXPECT_EQ(b.update, 11);
    EXPECT_EQ(c.late, 11);
    EXPECT_EQ(d.gui, 11);
    // A component added now runs from its first frame on.
    Counts e;
    o->AddComponent<UpdateOnly>()->n = &e;
    scene.WakeSubtree(*o);
    for (int i = 0; i < 2; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(e.update, 2);
    EXPECT_EQ(a.update, 13);
}

TEST(Scene, ComponentsAmongManyIdleOnesRunInCreationOrderAsOthersComeAndGo) {
    std::vector<std::string> log;
    Scene scene;
    // Probes at slots on both sides of eight-slot boundaries, between runs of idle components.
    const std::vector<int> idleBefore{0, 7, 1, 8, 15, 0, 9};
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < idleBefore.size(); ++i) {
        GameObject* o = scene.CreateObject("O" + std::to_string(i));
        for (int k = 0; k < idleBefore[i]; ++k) o->AddComponent<NoHooks>();
        AddProbe(o, log, std::to_string(i));
        scene.WakeSubtree(*o);
        objects.push_back(o);
    }
    auto updates = [&] {
        log.clear();
        scene.Tick(1.0f / 60);
        std::string order;
        for (const std::string& e : log)
            if (e.ends_with(":Update")) order += e.substr(0, e.find(':')) + " ";
        return order;
    };
    EXPECT_EQ(updates(), "0 1 2 3 4 5 6 ");
    EXPECT_EQ(updates(), "0 1 2 3 4 5 6 ");
    scene.Destroy(objects[1]);
    scene.Destroy(objects[4]);
    EXPECT_EQ(updates(), "0 1 2 3 4 5 6 ");  // destroyed at the end of this frame
    EXPECT_EQ(updates(), "0 2 3 5 6 ");
    GameObject* late = scene.CreateObject("Late");
    for (int k = 0; k < 5; ++k) late->AddComponent<NoHooks>();
    AddProbe(late, log, "7");
    scene.WakeSubtree(*late);
    EXPECT_EQ(updates(), "0 2 3 5 6 7 ");
    objects[3]->SetActive(false);
    EXPECT_EQ(updates(), "0 2 5 6 7 ");
}

namespace {
// Shows an object from its own Update, once.
struct Shower : Component {
    GameObject* target = nullptr;
    void Update(float) override {
        if (target) target->SetActive(true);
        target = nullptr;
    }
};
}  // namespace

// A component a pass found hidden or disabled runs again however it comes back: shown, enabled,
// moved under a shown parent, or shown by a component ahead of it in the same frame; and the
// list keeps its order when many destroyed slots are compacted away.
TEST(Scene, AComponentFoundAsleepRunsAgainHoweverItWakes) {
    Scene scene;
    Counts shown, enabled, moved, sameFrame, created;
    GameObject* hiddenParent = scene.CreateObject("HiddenParent");
    hiddenParent->SetActive(false);
    GameObject* shownParent = scene.CreateObject("ShownParent");
    GameObject* a = scene.CreateObject("A");
    a->AddComponent<UpdateOnly>()->n = &shown;
    GameObject* b = scene.CreateObject("B");
    auto* bu = b->AddComponent<UpdateOnly>();
    bu->n = &enabled;
    GameObject* c = scene.CreateObject("C", hiddenParent);
    c->AddComponent<UpdateOnly>()->n = &moved;
    GameObject* shower = scene.CreateObject("Shower");
    auto* sh = shower->AddComponent<Shower>();
    GameObject* d = scene.CreateObject("D");  // after the shower in the list
    d->AddComponent<UpdateOnly>()->n = &sameFrame;
    GameObject* e = scene.CreateObject("E", hiddenParent);  // never woken until shown
    e->AddComponent<UpdateOnly>()->n = &created;
    for (GameObject* o : {hiddenParent, shownParent, a, b, shower, d}) scene.WakeSubtree(*o);
    scene.Tick(1.0f / 60);
    a->SetActive(false);
    bu->SetEnabled(false);
    d->SetActive(false);
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(shown.update, 1);
    EXPECT_EQ(enabled.update, 1);
    EXPECT_EQ(moved.update, 0);
    EXPECT_EQ(sameFrame.update, 1);

    a->SetActive(true);
    bu->SetEnabled(true);
    c->transform().SetParent(&shownParent->transform());
    sh->target = d;
    scene.Tick(1.0f / 60);  // C starts this frame and updates; D is shown ahead of its turn
    EXPECT_EQ(shown.update, 2);
    EXPECT_EQ(enabled.update, 2);
    EXPECT_EQ(moved.update, 1);
    EXPECT_EQ(sameFrame.update, 2);

    e->transform().SetParent(&shownParent->transform());
    std::vector<GameObject*> filler;
    for (int i = 0; i < 200; ++i) {
        filler.push_back(scene.CreateObject("F"));
        filler.back()->AddComponent<NoHooks>();
    }
    scene.Tick(1.0f / 60);
    for (GameObject* f : filler) scene.Destroy(f);
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(created.update, 3);
    EXPECT_EQ(shown.update, 5);
    EXPECT_EQ(sameFrame.update, 5);
}

namespace {
// Dozes after each update until woken.
struct Dozer : Component {
    int updates = 0;
    void Update(float) override {
        ++updates;
        Doze();
    }
};
// Wakes `target` from its own Update on the frames asked.
struct Waker : Component {
    Dozer* target = nullptr;
    bool now = false;
    void Update(float) override {
        if (now && target) target->Wake();
        now = false;
    }
};
}  // namespace

// A dozing component misses Update until woken, from outside the frame or by a component ahead
// of it in the same frame, and a hidden-and-shown one runs again as well.
TEST(Scene, ADozingComponentSkipsUpdateUntilWoken) {
    Scene scene;
    GameObject* o = scene.CreateObject("O");
    auto* waker = o->AddComponent<Waker>();
    auto* dozer = o->AddComponent<Dozer>();
    waker->target = dozer;
    scene.WakeSubtree(*o);
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(dozer->updates, 1);
    dozer->Wake();
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(dozer->updates, 2);
    waker->now = true;  // ahead of the dozer in the list: woken in time for this frame
    scene.Tick(1.0f / 60);
    EXPECT_EQ(dozer->updates, 3);
    o->SetActive(false);
    o->SetActive(true);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(dozer->updates, 4);
}
