// Tweens: ease curves, relative moves and colour fades on the frame clock, sequences and their
// completions, and sequences stopping with their objects.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"

using namespace rl;

namespace {

// Every scene test plays sequences on a Scene's TweenSystem, advances the clock by calling Tick,
// and compares positions, colours or frame numbers with values worked out by hand. Game time moves
// only through those ticks, so results do not depend on the speed of the machine. At this step 60
// frames make one second, which turns frame counts into durations throughout. The ease curves are
// checked on their own first, because the later numbers build on them.
constexpr float kDt = 1.0f / 60.0f;

// The tolerance absorbs the rounding that builds up when many float steps are added.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void Frames(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.Tick(kDt);
}

// Starts a sequence from inside a frame's Update, as game code does.
struct Starter : Component {
    std::function<void()> onUpdate;
    void Update(float) override {
        // The callback is taken out and the member cleared before the call, so it runs in one
        // frame only, and a callback that sets a new one does not have it erased.
        if (onUpdate) std::exchange(onUpdate, {})();
    }
};

}  // namespace

TEST(Ease, CurvesMeetTheirEndsAndShape) {
    struct Case {
        Ease ease;
        float quarter, half;
    };
    // The numbers follow from the formulas. At a quarter, in-quad is 0.25 squared = 0.0625,
    // out-quad is 1 - 0.75 squared = 0.4375, and in-out-cubic is 4 times 0.25 cubed = 0.0625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},       {Ease::InQuad, 0.0625f, 0.25f},     {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},   {Ease::InCubic, 0.015625f, 0.125f}, {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6f);
        // Outside 0..1 the curve holds its ends.
        EXPECT_FLOAT_EQ(Evaluate(c.ease, -0.5f), 0);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 3), 1);
    }
    // Tests below leave the ease out and count on out-quad, so a change of default shows up here
    // first.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Tween, RelativeMoveEndsOnTimeAtStartPlusDelta) {
    Scene scene;
    GameObject* piece = scene.CreateObject("Piece");
    piece->transform().SetLocalPosition({1, 2, 3});
    int completions = 0;
    long long completedFrame = -1;
    scene.System<TweenSystem>().Play(Sequence()
                                         .Append(Tween::MoveBy(piece->transform(), {5, -5, 0}, 1, Ease::Linear))
                                         .OnComplete([&] {
                                             ++completions;
                                             completedFrame = scene.frameCount();
                                         }));
    Frames(scene, 30);
    // Half of a linear one-second move adds half the delta: 1 + 2.5 = 3.5 and 2 - 2.5 = -0.5,
    // while z stays at 3.
    ExpectNear(piece->transform().localPosition(), {3.5f, -0.5f, 3});
    // Frame 59 is still too early and frame 60 must finish. 1/60 is not exact in float, so
    // rounding must not push the end to frame 61.
    Frames(scene, 29);
    EXPECT_EQ(completions, 0);
    Frames(scene, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedFrame, 60);
    ExpectNear(piece->transform().localPosition(), {6, -3, 3});
    // Further frames show that a finished sequence neither moves the object again nor repeats its
    // completion.
    Frames(scene, 30);
    EXPECT_EQ(completions, 1);
    ExpectNear(piece->transform().localPosition(), {6, -3, 3});
    EXPECT_EQ(scene.System<TweenSystem>().PlayingCount(), 0u);
}

TEST(Tween, MovesOfOneObjectAddUpAndEaseShapesTheWay) {
    Scene scene;
    GameObject* piece = scene.CreateObject("Piece");
    TweenSystem& tweens = scene.System<TweenSystem>();
    tweens.Play(Sequence().Append(Tween::MoveBy(piece->transform(), {10, 0, 0}, 1)));  // default out-quad
    tweens.Play(Sequence().Append(Tween::MoveBy(piece->transform(), {0, 4, 0}, 2, Ease::InQuad)));
    Frames(scene, 30);
    // After 0.5 s the first move is half way, where out-quad gives 0.75 of 10 = 7.5. The second is
    // a quarter through, where in-quad gives 0.0625 of 4 = 0.25. Each move touches the position
    // only by its own share, or one would overwrite the other.
    ExpectNear(piece->transform().localPosition(), {7.5f, 0.25f, 0});
    Frames(scene, 90);
    ExpectNear(piece->transform().localPosition(), {10, 4, 0});
}

TEST(Tween, ColourFadeStartsFromTheColourAtItsTurn) {
    Scene scene;
    GameObject* obj = scene.CreateObject("Mask");
    Image* mask = obj->AddComponent<Image>();
    mask->color = {1, 1, 1, 1};
    GameObject* other = scene.CreateObject("Other");
    // The fade comes second: it must start from the colour the image has when its turn comes.
    scene.System<TweenSystem>().Play(Sequence()
                                         .Append(Tween::MoveBy(other->transform(), {1, 0, 0}, 0.5f))
                                         .Append(Tween::FadeColor(*mask, {0, 0, 0, 0}, 1)));
    // At 0.25 s the half-second move is still running, so the colour set next is in place before
    // the fade begins.
    Frames(scene, 15);
    mask->color = {0.5f, 0.5f, 0.5f, 1};
    Frames(scene, 15 + 30);  // half of the fade, default out-quad: 75 % of the way
    // A quarter of the starting colour is left: 0.5 * 0.25 = 0.125 for red and 1 * 0.25 for alpha.
    // Had the fade taken the white seen when Play was called, red would be 0.25.
    EXPECT_NEAR(mask->color.r, 0.125f, 1e-4f);
    EXPECT_NEAR(mask->color.a, 0.25f, 1e-4f);
    Frames(scene, 30);
    // The comparison is exact, so the fade must land on its target and not merely close to it.
    EXPECT_EQ(mask->color, (Color{0, 0, 0, 0}));
}

TEST(Tween, SequencePlaysInOrderAndCarriesLeftoverTime) {
    Scene scene;
    GameObject* piece = scene.CreateObject("Piece");
    scene.System<TweenSystem>().Play(Sequence()
                                         .Append(Tween::MoveBy(piece->transform(), {1, 0, 0}, 0.25f, Ease::Linear))
                                         .Append(Tween::MoveBy(piece->transform(), {0, 2, 0}, 0.5f, Ease::Linear)));
    // 0.1 s frames: the first tween ends 0.05 s into frame 3, which goes to the second.
    for (int i = 0; i < 3; ++i) scene.Tick(0.1f);
    // The leftover 0.05 s is a tenth of the second tween, so y is 0.2; dropping it would leave y
    // at 0.
    ExpectNear(piece->transform().localPosition(), {1, 0.2f, 0});
    // Eight frames make 0.8 s, just past the total of 0.75 s.
    for (int i = 0; i < 5; ++i) scene.Tick(0.1f);
    ExpectNear(piece->transform().localPosition(), {1, 2, 0});
}

TEST(Tween, BegunInAFrameItFirstAdvancesInTheNext) {
    Scene scene;
    GameObject* obj = scene.CreateObject("Starter");
    GameObject* piece = scene.CreateObject("Piece");
    long long completedFrame = -1;
    double begunAt = -1;
    obj->AddComponent<Starter>()->onUpdate = [&] {
        begunAt = scene.time();
        scene.System<TweenSystem>().Play(Sequence()
                                             .Append(Tween::MoveBy(piece->transform(), {1, 0, 0}, 0.5f, Ease::Linear))
                                             .OnComplete([&] { completedFrame = scene.frameCount(); }));
    };
    // Waking comes after the component and its callback are in place, and the next line relies on
    // Update running in the very first tick.
    scene.WakeSubtree(*obj);
    Frames(scene, 1);  // the starter's first Update begins the sequence in frame 1
    // The clock has already advanced when Update runs, so the first frame sees one step and not
    // zero.
    EXPECT_NEAR(begunAt, kDt, 1e-9);
    // The frame that begins a sequence must not advance it as well, or the move would finish one
    // frame early.
    ExpectNear(piece->transform().localPosition(), {0, 0, 0});
    Frames(scene, 40);
    // The first frame whose time is at least begunAt + 0.5 s.
    EXPECT_EQ(completedFrame, 31);
}

TEST(Tween, CompletionMayBeginTheNextSequence) {
    Scene scene;
    GameObject* piece = scene.CreateObject("Piece");
    std::vector<long long> done;
    TweenSystem& tweens = scene.System<TweenSystem>();
    // Play is called here from within a completion, so the system has to accept a new sequence
    // while it is still handling the finished one.
    tweens.Play(Sequence().Append(Tween::MoveBy(piece->transform(), {1, 0, 0}, 1, Ease::Linear)).OnComplete([&] {
        done.push_back(scene.frameCount());
        scene.System<TweenSystem>().Play(
            Sequence().Append(Tween::MoveBy(piece->transform(), {0, 1, 0}, 1, Ease::Linear)).OnComplete([&] {
                done.push_back(scene.frameCount());
            }));
    }));
    Frames(scene, 90);
    // The first move ends at frame 60, and the next 30 frames cover half of the second, so y is
    // 0.5.
    ExpectNear(piece->transform().localPosition(), {1, 0.5f, 0});
    Frames(scene, 40);
    // The second sequence takes a full 60 frames from the completion that began it, with no frame
    // lost or gained between the two.
    EXPECT_EQ(done, (std::vector<long long>{60, 120}));
}

TEST(Tween, StopsWithItsObjectItsOwnerOrAKill) {
    enum class Stop { DestroyTarget, DestroyOwner, Kill };
    for (Stop how : {Stop::DestroyTarget, Stop::DestroyOwner, Stop::Kill}) {
        SCOPED_TRACE(static_cast<int>(how));
        Scene scene;
        GameObject* piece = scene.CreateObject("Piece");
        GameObject* ownerObj = scene.CreateObject("Owner");
        // The Starter has no callback here and serves only as a component that can own the
        // sequence.
        Component* owner = ownerObj->AddComponent<Starter>();
        int completions = 0;
        TweenSystem& tweens = scene.System<TweenSystem>();
        // The owner passed after the sequence sits on a different object from the one being moved,
        // so the two destroy cases test separate ties.
        TweenId id = tweens.Play(Sequence()
                                     .Append(Tween::MoveBy(piece->transform(), {1, 0, 0}, 1, Ease::Linear))
                                     .OnComplete([&] { ++completions; }),
                                 owner);
        Frames(scene, 30);
        EXPECT_TRUE(tweens.IsPlaying(id));
        float x = piece->transform().localPosition().x;
        switch (how) {
            case Stop::DestroyTarget: scene.DestroyImmediate(piece); break;
            case Stop::DestroyOwner: scene.DestroyImmediate(ownerObj); break;
            case Stop::Kill: tweens.Kill(id); break;
        }
        // Checked before another tick: the stop has to take effect at once, not in the next frame.
        EXPECT_FALSE(tweens.IsPlaying(id));
        // Only 30 frames of the move were left, so 60 more would have completed it if it were
        // still playing.
        Frames(scene, 60);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweens.PlayingCount(), 0u);
        // The piece no longer exists after DestroyTarget, so its pointer must not be used. In the
        // other cases it must stay where it stopped, half way, without jumping to the end.
        if (how != Stop::DestroyTarget) {
            EXPECT_FLOAT_EQ(piece->transform().localPosition().x, x);
        }
    }
}
