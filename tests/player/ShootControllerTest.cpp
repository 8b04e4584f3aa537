/*
 * Drives the player's gun through scripted touches, frame by frame, and judges it by its trace
 * events, its shotDecay countdown and what the scene holds afterwards. A held finger runs the
 * countdown down, a shot restarts it, and releasing or sliding onto a control freezes it. The
 * tests note the trace size before acting, so that earlier events are not counted, then press,
 * step and read back the new events. Settings such as the frame time go in before StartInCover,
 * which starts the run.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "health/BaseHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Decal.h"
#include "platform/scene/Scene.h"
#include "player/Projectile.h"
#include "player/ShootFixture.h"
#include "player/WeaponPlayer.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "presentation/AudioManager.h"
#include "ui/PlayerReloadBar.h"

namespace rl::test {
namespace {

using GS = GameManager::GAME_STATE;

// Keeps every damage message its object receives.
struct DamageRecorder : Component {
    std::vector<DamageInfo> got;
    // Other messages are ignored. The any_cast throws if a hit message ever carries something
    // other than a DamageInfo.
    void OnMessage(std::string_view message, const std::any& arg) override {
        if (message == BaseHealth::kHitMessage) got.push_back(std::any_cast<DamageInfo>(arg));
    }
};

// The box is placed and sized before WakeSubtree, so it wakes in its final shape. `size` is the
// full extent, not half of it.
GameObject* AddBox(Scene& scene, const std::string& name, Vec3 centre, Vec3 size) {
    GameObject* obj = scene.CreateObject(name);
    obj->transform().SetPosition(centre);
    obj->AddComponent<BoxCollider>()->SetSize(size);
    scene.WakeSubtree(*obj);
    return obj;
}

// `from` is an index into the trace, as given by TraceSize, not a frame number.
std::vector<long long> ShotFrames(ShootFixture& f, size_t from) {
    std::vector<long long> frames;
    for (auto& e : f.Events("shot", from)) frames.push_back(e["frame"]);
    return frames;
}

// Holds the finger with gun `index` in hand and checks that the shots come every `every` frames.
void ExpectCadence(ShootFixture& f, int index, long long every) {
    // Switching first puts the countdown back to its full length, so the first shot is a whole
    // cadence away whatever happened before.
    f.Gun().SwitchWeapon(index);
    size_t from = f.TraceSize();
    // Press queues its action for the next frame and runs it, hence the + 1.
    long long pressFrame = f.runner->frame() + 1;
    f.Press();
    // With the press frame this runs 4 * every + 1 frames. For every = 6 the shots fall on
    // pressFrame + 5, + 11, + 17 and + 23, and the last frame run is pressFrame + 24, so the
    // fourth shot fits with one frame to spare.
    f.Frames(static_cast<int>(4 * every));
    auto frames = ShotFrames(f, from);
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[0], pressFrame + every - 1);  // the press frame counts
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], every) << i;
}

// A held finger fires every 0.1 / shootRate seconds, rounded up to whole frames at 1/60 s.
TEST(ShootController, HeldFingerFiresOnAFixedCadence) {
    struct Case {
        float rate;
        long long every;
    };
    // At rate 1 a shot takes 0.1 s, which is 6 frames of 1/60 s; at rate 2 it takes 0.05 s, which
    // is 3.
    for (Case c : {Case{1.0f, 6}, Case{2.0f, 3}}) {
        SCOPED_TRACE(c.rate);
        ShootFixture f;
        f.StartInCover();
        // Set before ExpectCadence switches to this gun, because the switch takes the weapon's
        // rate over into shotRateFactor.
        f.Gun().weaponsResource[1]->shootRate = c.rate;
        ExpectCadence(f, 1, c.every);
    }
}

struct GunCase {
    const char* gun;  // the weapon model of the bundled soldier
    float shootRate;  // as the scene data gives it
    float dt;
    long long every;  // frames from shot to shot
};
void PrintTo(const GunCase& c, std::ostream* os) { *os << c.gun << " at " << 1 / c.dt << " fps"; }
class GunCadence : public ::testing::TestWithParam<GunCase> {};

// Every gun of the catalogue fires every 0.1 / shootRate seconds, rounded up to whole frames:
// a cadence of whole frames is met on its last frame, not one frame later.
TEST_P(GunCadence, EveryGunOfTheCatalogueFiresOnItsCadence) {
    const GunCase& c = GetParam();
    ShootFixture f;
    f.options.dt = c.dt;
    f.StartInCover();
    ShootController& gun = f.Gun();
    int index = -1;
    for (size_t i = 0; i < gun.weaponsResource.size(); ++i)
        if (gun.weaponsResource[i]->gameObject().name == c.gun) index = static_cast<int>(i);
    ASSERT_GE(index, 0) << "no gun " << c.gun;
    // Ties the table to the scene data: if a gun's rate is changed there, this fails first, rather
    // than a puzzling cadence.
    ASSERT_FLOAT_EQ(gun.weaponsResource[index]->shootRate, c.shootRate);
    ExpectCadence(f, index, c.every);
}

// Frames are 0.1 / shootRate / dt, rounded up. The Rifle needs 0.2 s, 12 frames at 60 fps and 10
// at 50. The MachineGun needs 0.0667 s: exactly 4 frames at 60 fps, but 3.33 at 50, which also
// becomes 4.
INSTANTIATE_TEST_SUITE_P(Catalogue, GunCadence,
                         ::testing::Values(GunCase{"Rifle", 0.5f, 1.0f / 60, 12}, GunCase{"Smg", 1.0f, 1.0f / 60, 6},
                                           GunCase{"Shotgun", 0.25f, 1.0f / 60, 24},
                                           GunCase{"SniperRifle", 0.1f, 1.0f / 60, 60},
                                           GunCase{"MachineGun", 1.5f, 1.0f / 60, 4},
                                           GunCase{"RocketLauncher", 0.05f, 1.0f / 60, 120},
                                           // 1/50 as a float is a little short of 0.02 s.
                                           GunCase{"Rifle", 0.5f, 1.0f / 50, 10},
                                           GunCase{"MachineGun", 1.5f, 1.0f / 50, 4},
                                           GunCase{"RocketLauncher", 0.05f, 1.0f / 30, 60}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The frame rate tells the two Rifle cases apart, and
                             // lround keeps it right when 1 / dt falls just beside a whole number.
                             return std::string(info.param.gun) + "_" +
                                    std::to_string(static_cast<int>(std::lround(1 / info.param.dt))) + "fps";
                         });

TEST(ShootController, ReleasingFreezesTheCountdownAndAPressContinuesIt) {
    ShootFixture f;
    f.StartInCover();
    f.Gun().weaponsResource[1]->shootRate = 1;
    f.Gun().SwitchWeapon(1);
    size_t from = f.TraceSize();
    f.Press();
    f.Frames(2);  // three countdown steps
    f.Release();
    // Read after the release frame has run, so the value already includes anything that frame did
    // to the countdown.
    double frozen = f.Gun().shotDecay;
    f.Frames(20);
    EXPECT_EQ(f.Gun().shotDecay, frozen);
    long long again = f.runner->frame() + 1;
    f.Press();
    // The six-step countdown has three steps left, taken on frames again, again + 1 and again + 2.
    // The next shot would come at again + 8, past the last frame run here, again + 5, so exactly
    // one shot is expected.
    f.Frames(5);
    auto frames = ShotFrames(f, from);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], again + 2);  // three steps were left
}

TEST(ShootController, AMissStillPlaysTheSoundAndRestartsTheCountdown) {
    ShootFixture f;
    f.StartInCover();
    f.Cam().SetAngles(0, 30);  // up into the empty sky
    auto* audio = dynamic_cast<SilentAudioBackend*>(f.runner->scene()->services().audio);
    ASSERT_NE(audio, nullptr);
    // Drops the sounds played on the way to cover, so the count below covers only this shot.
    audio->ClearRecord();
    size_t from = f.TraceSize();
    f.Press();
    // Single frames, so that the loop stops on the very frame of the shot: shotDecay is then read
    // at its full 0.5, before another step lowers it.
    for (int i = 0; i < 60 && f.Events("shot", from).empty(); ++i) f.Frames(1);
    auto shots = f.Events("shot", from);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0]["hit"].is_null());
    EXPECT_TRUE(f.Events("log", from).empty());
    EXPECT_FLOAT_EQ(f.Gun().shotDecay, 0.5f);
    // A miss has no impact point for a tracer to fly to, so none may be in the scene.
    EXPECT_EQ(f.runner->scene()->FindObjectOfType<Projectile>(), nullptr);
    const std::string& clip = AudioManager::instance->gunAudio[f.Gun().currentWeapon->weaponID]->clip;
    int played = 0;
    for (auto& p : audio->plays()) played += p.clip == clip;
    EXPECT_EQ(played, 1);
}

TEST(ShootController, ACrateBetweenMuzzleAndTargetTakesTheShot) {
    ShootFixture f;
    f.StartInCover();
    f.Cam().SetAngles(0, 0);
    f.Press();  // stands up; the camera takes its aiming place
    Scene& scene = *f.runner->scene();
    Transform& eye = f.Cam().transform();
    Vec3 muzzle = f.Gun().gunMuzzle->position();
    // The crate's top goes halfway between muzzle and eye, so the two heights must differ clearly
    // for it to block one line and not the other.
    ASSERT_LT(muzzle.y, eye.position().y - 0.2f);
    Vec3 far = eye.position() + eye.forward() * 15.0f;
    GameObject* target = AddBox(scene, "Target", far, {3, 3, 0.5f});
    auto* targetHits = target->AddComponent<DamageRecorder>();
    // Lower than the aim line, higher than the muzzle, one metre ahead of it.
    float top = (muzzle.y + eye.position().y) * 0.5f;
    // Centred at half its height, the crate stands on y = 0 and ends at `top`. It is 0.4 deep and
    // centred 1 ahead of the muzzle, so its near face is at muzzle.z + 0.8, where the hit is
    // expected.
    GameObject* crate = AddBox(scene, "Crate", {muzzle.x, top * 0.5f, muzzle.z + 1.0f}, {3, top, 0.4f});
    auto* crateHits = crate->AddComponent<DamageRecorder>();
    size_t from = f.TraceSize();
    for (int i = 0; i < 60 && f.Events("shot", from).empty(); ++i) f.Frames(1);
    auto shots = f.Events("shot", from);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["hit"], "Crate");
    auto logs = f.Events("log", from);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["line"], "Shooting");
    EXPECT_TRUE(targetHits->got.empty());
    ASSERT_EQ(crateHits->got.size(), 1u);
    const DamageInfo& d = crateHits->got[0];
    EXPECT_FLOAT_EQ(d.damage, f.Gun().currentWeapon->damage);
    EXPECT_NEAR(d.location.z, muzzle.z + 0.8f, 1e-3);  // the crate's near face
    EXPECT_EQ(d.bodyPart.Get(), crate->GetComponent<Collider>());
    // Released first, so that no second shot adds another hole while the tracer flies.
    f.Release();
    f.Frames(5);  // the tracer flies one metre
    auto* decal = scene.FindObjectOfType<Decal>();
    ASSERT_NE(decal, nullptr);
    // The hole sits 0.01 off the face, towards the shooter, and not exactly on the hit point.
    EXPECT_NEAR(Distance(decal->transform().position(), d.location + Vec3{0, 0, -0.01f}), 0, 1e-3);
}

TEST(ShootController, OnlyASlowGunShowsTheReloadBarWhenPressedInCover) {
    // The two rates lie on either side of the limit: 0.1, one shot a second, still counts as slow,
    // while 0.11 does not.
    for (auto [rate, shown] : {std::pair{0.1f, true}, std::pair{0.11f, false}}) {
        SCOPED_TRACE(rate);
        ShootFixture f;
        f.StartInCover();
        f.Gun().currentWeapon->shootRate = rate;
        GameObject& bar = f.Gun().reloadBar->gameObject();
        ASSERT_FALSE(bar.activeSelf());
        f.Press();
        EXPECT_EQ(bar.activeSelf(), shown);
        f.Release();
        EXPECT_FALSE(bar.activeSelf());
    }
}

TEST(ShootController, NothingHappensAfterTheWinOrTheDeath) {
    for (GS state : {GS::WIN, GS::DEAD}) {
        SCOPED_TRACE(GameStateName(state));
        ShootFixture f;
        f.StartInCover();
        // At this rate a press in cover would show the reload bar, so finding it hidden below
        // means that the press was ignored.
        f.Gun().currentWeapon->shootRate = 0.1f;
        f.Game().SetGameState(state);
        double before = f.Gun().shotDecay;
        size_t from = f.TraceSize();
        f.Press();
        f.Frames(30);
        EXPECT_TRUE(f.Events("shot", from).empty());
        EXPECT_EQ(f.Gun().shotDecay, before);
        EXPECT_FALSE(f.Gun().reloadBar->gameObject().activeSelf());
    }
}

// Mended: a switched gun fires from its own muzzle, not from the first gun's.
TEST(ShootController, ASwitchedGunFiresFromItsOwnMuzzle) {
    ShootFixture f;
    f.StartInCover();
    ShootController& gun = f.Gun();
    // The checks below cover all that a switch must leave consistent: the muzzle, rate and
    // countdown belong to the new gun, it alone is active, and it hangs on the right hand.
    gun.SwitchWeapon(3);
    WeaponPlayer* sniper = gun.weaponsResource[3].Get();
    EXPECT_EQ(gun.currentWeapon.Get(), sniper);
    EXPECT_EQ(gun.gunMuzzle.Get(), sniper->transform().Find("FireRoot"));
    EXPECT_FLOAT_EQ(gun.shotRateFactor, sniper->shootRate);
    EXPECT_FLOAT_EQ(gun.shotDecay, gun.originalShotDecay);
    for (auto& w : gun.weaponsResource) EXPECT_EQ(w->gameObject().activeSelf(), w.Get() == sniper);
    EXPECT_EQ(sniper->transform().parent(), gun.rightHand.Get());
}

// A finger that slides onto a control while firing stops the countdown there; off the control
// the countdown goes on.
TEST(ShootController, AFingerOnAControlStopsTheCountdown) {
    ShootFixture f;
    f.StartInCover();
    // Slow enough for the reload bar to show, which is checked before the finger slides away.
    f.Gun().currentWeapon->shootRate = 0.1f;
    Scene& scene = *f.runner->scene();
    Button* control = nullptr;
    // Any button will do, provided it is active and takes raycasts; the last match is kept.
    for (Component* c : scene.ComponentsOfType<Button>())
        if (auto* b = static_cast<Button*>(c); b->isActiveAndEnabled() && b->raycastTarget) control = b;
    ASSERT_NE(control, nullptr);
    const Rect r = control->ScreenRect(scene.services().screenWidth, scene.services().screenHeight);
    const Vec2 on{r.x + r.width / 2, r.y + r.height / 2};
    f.Press();
    f.Frames(2);
    ASSERT_EQ(f.Game().currentGameState, GS::SHOOTING);
    GameObject& bar = f.Gun().reloadBar->gameObject();
    ASSERT_TRUE(bar.activeSelf());
    // Drag takes distances, not positions, so the starting point is kept both to work out the way
    // to the control and to come back by the same amount.
    const Vec2 from = scene.services().input->mousePosition();
    f.Drag(on.x - from.x, on.y - from.y);
    ASSERT_TRUE(f.Game().IsPointerOverUIObject());
    // Taken once the finger is already on the control, so the ten frames that follow must not
    // change it at all.
    const double frozen = f.Gun().shotDecay;
    f.Frames(10);
    EXPECT_EQ(f.Gun().shotDecay, frozen);
    f.Drag(from.x - on.x, from.y - on.y);
    f.Frames(2);
    EXPECT_LT(f.Gun().shotDecay, frozen);
}

}  // namespace
}  // namespace rl::test
