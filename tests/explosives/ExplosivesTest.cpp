// Explosive barrels, kill zones and self-removing effects, on the bundled Level6 before its run
// starts: the first wave's soldiers stand where the test puts them.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "enemies/CarWithGun.h"
#include "enemies/EnemyController.h"
#include "flow/GameManager.h"
#include "health/BulletHole.h"
#include "health/CarHealth.h"
#include "health/Explorer.h"
#include "level/GameLevelData.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

// Centre of the barrel tests: soldier, car and hit positions are offsets from here, so an offset's
// length is the distance from the barrel's origin.
const Vec3 kBarrelAt{-15, 0, 40};

struct Range : RunFixture {
    Range() {
        // The level is chosen before Start, and two frames run after it, so tests find the scene
        // and its first wave already there.
        options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level6.json";
        Start("");
        runner->RunTo(2);
    }
    Scene& scene() { return *runner->scene(); }
    GameLevelData& level() { return *GameManager::instance->levelData; }
    // RunTo takes an absolute frame number, so the current frame is added to make the count
    // relative.
    void Run(int frames) { runner->RunTo(runner->frame() + frames); }
    // Puts a template at the scene's root without running a frame; tests that need the new object
    // to have been through a frame call Run themselves.
    GameObject& Spawn(const std::string& templ, Vec3 at) {
        Resources& res = runner->resources();
        return *res.Instantiate(scene(), *res.LoadTemplate("templates/" + templ), nullptr, at);
    }
    std::vector<Ref<EnemyController>> Soldiers() {
        std::vector<Ref<EnemyController>> out;
        // The level's list holds enemies of more than one kind; the cast drops the others and
        // empty references, and keeps the list's order.
        for (auto& e : level().enemyControlList)
            if (auto* s = dynamic_cast<EnemyController*>(e.Get())) out.emplace_back(s);
        return out;
    }
    // Counts over the whole trace since the start, not since the last call; a death of another
    // type, such as a car's, is left out by default.
    int Deaths(const std::string& type = "Soldier") {
        int n = 0;
        for (auto& d : EventsOf(Trace(), "death")) n += d["type"] == type;
        return n;
    }
    size_t Plays(const std::string& clip) {
        size_t n = 0;
        // With any other audio back end the count stays 0, so a test expecting a sound fails
        // instead of passing unheard.
        if (auto* audio = dynamic_cast<SilentAudioBackend*>(scene().services().audio))
            for (auto& p : audio->plays()) n += p.clip == clip;
        return n;
    }
};

// The message starts at the target and climbs through its parents, so the health component may sit
// on either. The call handles the hit before it returns, with no frame needed.
void Hit(GameObject& target, float damage, Vec3 at) {
    DamageInfo info(at, {0, 0, 1}, damage, nullptr, nullptr);
    target.SendMessageUpwards(BaseHealth::kHitMessage, std::any(info));
}

struct HitsCase {
    const char* name;
    std::vector<float> hits;
    bool explodes;
};
void PrintTo(const HitsCase& c, std::ostream* os) { *os << c.name; }
class BarrelHits : public ::testing::TestWithParam<HitsCase> {};

// The hits land in one frame and add up: 40 + 39.9 = 79.9 leaves the barrel standing, 40 + 40 = 80
// is just enough. A single hit of 500 must still give one explosion, not several.
TEST_P(BarrelHits, EightyHitPointsByDefault) {
    Range f;
    GameObject& barrel = f.Spawn("Barrel", kBarrelAt);
    // The reference turns empty once the barrel is destroyed, so it can be tested when the plain
    // C++ reference no longer may be used.
    Ref<GameObject> alive(&barrel);
    for (float d : GetParam().hits) Hit(barrel, d, kBarrelAt);
    f.Run(1);
    EXPECT_EQ(!alive, GetParam().explodes);
    EXPECT_EQ(EventsOf(f.Trace(), "explode").size(), GetParam().explodes ? 1u : 0u);
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores; hence 79_9 for 79.9.
INSTANTIATE_TEST_SUITE_P(Explosives, BarrelHits,
                         ::testing::Values(HitsCase{"survives_79_9", {40, 39.9f}, false},
                                           HitsCase{"explodes_at_80", {40, 40}, true},
                                           HitsCase{"one_big_hit", {500}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Soldiers at 2, 4.2 and 4.5 units: the second's body reaches into the radius of 4 though his
// feet stand outside it; the third's does not. A car in the blast is spared.
TEST(Explosives, TheBlastKillsTheSoldiersWhoseCollidersLieWithinReach) {
    Range f;
    auto soldiers = f.Soldiers();
    ASSERT_EQ(soldiers.size(), 3u);
    const float distances[] = {2.0f, 4.2f, 4.5f};
    for (int i = 0; i < 3; ++i) soldiers[i]->transform().SetPosition(kBarrelAt + Vec3{distances[i], 0, 0});
    GameObject& car = f.Spawn("ArmedCar", kBarrelAt + Vec3{-2.5f, 0, 0});
    CarHealth& carHealth = *car.GetComponentInChildren<CarHealth>();
    // One frame lets the moved soldiers and the new car settle in before the blast looks for
    // colliders.
    f.Run(1);
    float carBefore = carHealth.health();
    GameObject& barrel = f.Spawn("Barrel", kBarrelAt);
    // Off the barrel's origin by about 1.08 units, so the effect's position below tells the point
    // struck from the barrel's own place.
    Vec3 struck = kBarrelAt + Vec3{0, 1.0f, -0.4f};
    Hit(barrel, 80, struck);
    EXPECT_TRUE(soldiers[0]->enemyHealth->dead);
    EXPECT_TRUE(soldiers[1]->enemyHealth->dead);
    EXPECT_FALSE(soldiers[2]->enemyHealth->dead);
    EXPECT_FALSE(carHealth.dead);
    EXPECT_FLOAT_EQ(carHealth.health(), carBefore);
    auto explode = EventsOf(f.Trace(), "explode");
    ASSERT_EQ(explode.size(), 1u);
    EXPECT_EQ(explode[0]["name"], "Barrel");
    // The car at 2.5 units is well inside the radius, yet only the two soldiers count.
    EXPECT_EQ(explode[0]["killed"], 2);
    EXPECT_EQ(f.Deaths(), 2);
    EXPECT_EQ(f.Plays("sounds/explosion"), 1u);
    // The effect stands where the shot struck, and removes itself 2 s after its first frame.
    GameObject* fx = f.scene().FindByName("ExplosionBarrel");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(Distance(fx->transform().position(), struck), 0, 1e-4);
    Ref<GameObject> effect(fx);
    // After 120 frames the effect is still there, since its 2 s run from its first frame; two more
    // frames are enough to see it gone.
    f.Run(2 * 60);
    EXPECT_TRUE(effect);
    f.Run(2);
    EXPECT_FALSE(effect);
}

TEST(Explosives, ASoldierAlreadyDeadInTheBlastIsNotKilledAgain) {
    Range f;
    auto soldiers = f.Soldiers();
    soldiers[0]->transform().SetPosition(kBarrelAt + Vec3{1, 0, 0});
    // This writes the one death the trace may hold; the barrel then explodes 1 unit away and must
    // report none killed.
    soldiers[0]->enemyHealth->ExplosionKill();
    f.Run(1);
    Hit(f.Spawn("Barrel", kBarrelAt), 80, kBarrelAt);
    EXPECT_EQ(f.Deaths(), 1);
    EXPECT_EQ(EventsOf(f.Trace(), "explode")[0]["killed"], 0);
}

// Black for 0.1 s after a hit, then as before; hits closer together than that still end as before.
TEST(Explosives, ABarrelFlashesBlackOnEveryHit) {
    Range f;
    GameObject& barrel = f.Spawn("Barrel", kBarrelAt);
    Material& m = barrel.GetComponent<MeshRenderer>()->material();
    // A copy, while m stays bound to the live material. The two hits of 10 stay far below the 80
    // that would destroy the barrel.
    Color before = m.color;
    Hit(barrel, 10, kBarrelAt);
    EXPECT_EQ(m.color, (Color{0, 0, 0, 1}));
    f.Run(3);
    Hit(barrel, 10, kBarrelAt);
    // Now 7 frames (0.117 s) after the first hit but 4 (0.067 s) after the second; the next 4
    // frames bring the second to 8 (0.133 s).
    f.Run(4);
    EXPECT_EQ(m.color, (Color{0, 0, 0, 1}));  // the first flash is over, the second is not
    f.Run(4);
    // Half a step of an 8-bit colour channel is allowed, so a colour restored through bytes still
    // passes.
    EXPECT_NEAR(m.color.r, before.r, 0.5f / 255);
    EXPECT_NEAR(m.color.g, before.g, 0.5f / 255);
    EXPECT_NEAR(m.color.b, before.b, 0.5f / 255);
    EXPECT_FLOAT_EQ(m.color.a, before.a);
}

// Keeps references into the running scene, so the Range must outlive it. The position is read anew
// on each call and follows the hole when a test moves it.
struct Zone {
    Range& f;
    BulletHole& hole;
    explicit Zone(Range& r) : f(r), hole(*r.scene().FindObjectOfType<BulletHole>()) {}
    Vec3 at() const { return hole.transform().position(); }
};

TEST(Explosives, TheKillZoneKillsEverySoldierAndCarThatEntersIt) {
    Range f;
    Zone zone(f);
    auto soldiers = f.Soldiers();
    // Starts 12 units away, so the car has its first frame outside the zone and enters only when
    // moved.
    GameObject& car = f.Spawn("ArmedCar", zone.at() + Vec3{-12, 0, 0});
    CarHealth& carHealth = *car.GetComponentInChildren<CarHealth>();
    f.Run(1);
    soldiers[0]->transform().SetPosition(zone.at());
    f.Run(1);
    EXPECT_TRUE(soldiers[0]->enemyHealth->dead);
    soldiers[1]->transform().SetPosition(zone.at() + Vec3{0.5f, 0, 0.5f});
    car.transform().SetPosition(zone.at());
    f.Run(1);
    EXPECT_TRUE(soldiers[1]->enemyHealth->dead);
    EXPECT_TRUE(carHealth.dead);
    // He was never moved into the zone, so the deaths come from entering it and not from the wave
    // as a whole.
    EXPECT_FALSE(soldiers[2]->enemyHealth->dead);
    EXPECT_EQ(f.Deaths(), 2);
    // The car's own state machine must follow its health into death.
    EXPECT_EQ(car.GetComponent<CarWithGun>()->currentState, EnemyBase::ENEMY_STATE::Die);
}

TEST(Explosives, AnEnemyTaggedColliderWithNoHealthChangesNothingInTheKillZone) {
    Range f;
    Zone zone(f);
    GameObject* crate = f.scene().CreateObject("Debris");
    crate->tag = "Enemy";
    crate->AddComponent<BoxCollider>();
    // Raised half a unit so the box sits in the zone; the tag alone marks it as an enemy, with no
    // health behind it.
    crate->transform().SetPosition(zone.at() + Vec3{0, 0.5f, 0});
    f.Run(2);
    EXPECT_EQ(f.Deaths(), 0);
    EXPECT_TRUE(crate->IsAlive());
}

// The zone's own blast: nothing in reach writes nothing; a soldier beside the zone dies, a car does not.
TEST(Explosives, TheKillZoneBlastLogsItsFirstFindAndSparesCars) {
    Range f;
    Zone zone(f);
    // Saved before the hole is lifted, because at() would then give the raised position.
    Vec3 ground = zone.at();
    zone.hole.transform().SetPosition(ground + Vec3{0, 30, 0});  // in the open sky
    zone.hole.StartBoom();
    EXPECT_TRUE(EventsOf(f.Trace(), "log").empty());
    zone.hole.transform().SetPosition(ground);
    auto soldiers = f.Soldiers();
    soldiers[0]->transform().SetPosition(ground + Vec3{0, 0, 3.5f});
    GameObject& car = f.Spawn("ArmedCar", ground + Vec3{-3.8f, 0, 0});
    // The zone's trigger gets a frame to act first; the checks below prove both still alive, so a
    // later death can only come from the blast.
    f.Run(1);
    // Beside the zone, not in it: its trigger leaves them alone, its blast reaches them.
    ASSERT_FALSE(soldiers[0]->enemyHealth->dead);
    CarHealth& carHealth = *car.GetComponentInChildren<CarHealth>();
    ASSERT_FALSE(carHealth.dead);
    zone.hole.StartBoom();
    EXPECT_TRUE(soldiers[0]->enemyHealth->dead);
    EXPECT_FALSE(soldiers[1]->enemyHealth->dead);
    EXPECT_FALSE(carHealth.dead);
    auto logs = EventsOf(f.Trace(), "log");
    ASSERT_EQ(logs.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(logs[0]["line"].get<std::string>().rfind("BOMB ", 0), 0u) << logs[0].dump();
}

}  // namespace
}  // namespace rl::test
