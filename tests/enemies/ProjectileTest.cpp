// Enemy guns and projectiles: bursts, flight lines, damage to the player by kind and pose, and
// the templates a projectile or soldier must not be built from.
#include <gtest/gtest.h>

#include <fstream>

#include "enemies/EnemyWeapon.h"
#include "enemies/FightFixture.h"
#include "enemies/ProjectileEnemy.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/resources/Resources.h"

using namespace rl;
using namespace rl::test;

namespace {
using GS = GameManager::GAME_STATE;

// Launches a projectile from `from` along the line through `to`.
Ref<ProjectileEnemy> Launch(FightFixture& f, const std::string& templateName, Vec3 from, Vec3 to) {
    Resources& res = f.runner->resources();
    GameObject* obj = res.Instantiate(f.scene(), *res.LoadTemplate("templates/" + templateName), nullptr, from,
                                      Quat::LookRotation((to - from).Normalized()));
    auto* p = obj->GetComponent<ProjectileEnemy>();
    p->Init(from, to);
    return p;
}

std::vector<ProjectileEnemy*> Projectiles(FightFixture& f) {
    std::vector<ProjectileEnemy*> out;
    f.scene().FindObjectsOfType(out);
    return out;
}

Vec3 PlayerChest(FightFixture& f) { return f.game().player->transform().position() + Vec3{0, 0.9f, 0}; }
}  // namespace

TEST(Projectile, DamageByKindAndPose) {
    struct Case {
        const char* templateName;
        GS state;
        float hpLost;
    };
    // EnemyRocket deals 30, EnemyBullet 8.
    for (const Case& c : {Case{"EnemyRocket", GS::SHOOTING, 30}, Case{"EnemyRocket", GS::COVER, 6},
                          Case{"EnemyRocket", GS::PLAYER_MOVING, 0}, Case{"EnemyBullet", GS::PLAYER_MOVING, 8},
                          Case{"EnemyBullet", GS::COVER, 8}}) {
        SCOPED_TRACE(std::string(c.templateName) + " in " + GameStateName(c.state));
        FightFixture f;
        f.StartLevel({}, {});
        f.Run(1);
        f.game().SetGameState(c.state);
        Vec3 chest = PlayerChest(f);
        Ref<ProjectileEnemy> p = Launch(f, c.templateName, chest + Vec3{0, 0, 4}, chest);
        f.Run(60);
        EXPECT_FLOAT_EQ(f.game().currentPlayerHP, 100 - c.hpLost);
        // A bullet is gone at impact; an exploded rocket lingers where it burst.
        EXPECT_EQ(static_cast<bool>(p), p && p->isExplosive());
    }
}

TEST(Projectile, ExplosionStrikesOnceAndIsRemovedAfterwards) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(1);
    f.game().SetGameState(GS::SHOOTING);
    Vec3 chest = PlayerChest(f);
    Ref<ProjectileEnemy> p = Launch(f, "EnemyRocket", chest + Vec3{0, 0, 1}, chest);
    int frames = 0;
    while (f.game().currentPlayerHP == 100 && frames < 60) f.Run(1), ++frames;
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(p->explosionEffect->activeSelf());
    EXPECT_FALSE(p->mesh->activeSelf());
    EXPECT_EQ(p->speed, 0);
    f.Run(80);  // 1.33 s later: still there, still one hit
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(f.game().currentPlayerHP, 70);
    f.Run(12);
    EXPECT_FALSE(p);
}

TEST(Projectile, FliesTenUnitsPastTheAimPointThroughWallsAndVanishes) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(1);
    GameObject* wall = f.scene().CreateObject("Wall");
    wall->transform().SetPosition({5, 1, 12});
    wall->AddComponent<BoxCollider>()->size = {4, 4, 0.5f};
    f.scene().WakeSubtree(*wall);
    Ref<ProjectileEnemy> p = Launch(f, "EnemyBullet", {5, 1, 5}, {5, 1, 10});
    EXPECT_LT(Distance(p->targetPos(), {5, 1, 20}), 1e-4f);
    // 15 units at 30 per second: half a second.
    f.Run(29);
    ASSERT_TRUE(p);
    EXPECT_GT(p->transform().position().z, 19);
    f.Run(2);
    EXPECT_FALSE(p);
    EXPECT_FLOAT_EQ(f.game().currentPlayerHP, 100);

    // Aimed at its own starting point: the line ends there and it is removed on arrival.
    Ref<ProjectileEnemy> q = Launch(f, "EnemyBullet", {5, 1, 5}, {5, 1, 5});
    EXPECT_EQ(q->targetPos(), (Vec3{5, 1, 5}));
    f.Run(1);
    EXPECT_FALSE(q);
}

TEST(EnemyWeapon, BurstLeavesOneAtATimeAndANewAimRedirectsIt) {
    FightFixture f;
    f.StartLevel({{"Soldier", "Soldier", 50, {0, 0, 12}}}, {{0, 0, 12}});
    f.Run(1);
    EnemyWeapon& gun = *f.Soldiers().at(0)->enemyWeapon;  // 3 projectiles, 0.15 s apart
    Vec3 a{30, 1.4f, 40}, b{-30, 1.4f, 40};
    gun.FireBullet(a);
    EXPECT_EQ(Projectiles(f).size(), 1u);  // the first leaves at once
    EXPECT_TRUE(gun.gunMuzzle.at(0)->isPlaying());
    f.Run(1);
    gun.FireBullet(b);
    f.Run(30);
    auto all = Projectiles(f);
    ASSERT_EQ(all.size(), 6u);
    int towardsA = 0;
    for (auto* p : all) towardsA += p->targetPos().x > 0;
    EXPECT_EQ(towardsA, 1);  // the first burst's later projectiles took the new aim point

    gun.totalBulletsInRay = 0;
    size_t before = Projectiles(f).size();
    gun.FireBullet(a);
    f.Run(20);
    EXPECT_EQ(Projectiles(f).size(), before);
}

// A projectile or soldier that cannot move is refused when its template loads.
TEST(EnemyTemplates, NoSpeedIsRefusedAtLoad) {
    TempDir dir;
    Resources res(RIDGELINE_SOURCE_RESOURCES);
    auto projectile = [](const std::string& speed) {
        return R"({"name": "P", "components": [{"type": "ProjectileEnemy", "fields": {"speed": )" + speed +
               R"(, "damage": 1}}, {"type": "BoxCollider", "fields": {"isTrigger": true}}]})";
    };
    auto soldier = [](const std::string& speed) {
        std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/templates/Soldier.json");
        auto j = nlohmann::json::parse(in);
        for (auto& c : j["components"])
            if (c["type"] == "NavAgent") c["fields"]["speed"] = std::stof(speed);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    int n = 0;
    for (const Case& c : {Case{"projectile at 0", projectile("0"), false}, Case{"projectile below 0", projectile("-4"), false},
                          Case{"projectile moving", projectile("5"), true}, Case{"soldier at 0", soldier("0"), false},
                          Case{"soldier walking", soldier("3"), true}}) {
        SCOPED_TRACE(c.name);
        auto file = dir.Write("t" + std::to_string(n++) + ".json", c.text);
        if (c.accepted)
            EXPECT_NO_THROW(res.LoadTemplateFile(file));
        else
            EXPECT_THROW(res.LoadTemplateFile(file), LoadError);
    }
}
