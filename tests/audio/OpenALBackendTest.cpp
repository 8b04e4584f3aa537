// The OpenAL backend mixed into memory through ALC_SOFT_loopback: what a listener would hear.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipBank.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

#include "audio/BundledSounds.h"

using namespace rl;

namespace {

// Used both to open the loopback and to turn seconds into frames, so the two cannot drift apart.
constexpr int kRate = 44100;

// Holds mean squares, not amplitudes: halving the gain divides these values by four.
struct Loudness {
    double left = 0, right = 0;
    double total() const { return left + right; }
};

// Each test gets a backend of its own that mixes into memory. Sound time moves on only while
// Listen renders, so the tests wait by listening and never by sleeping.
class OpenALLoopback : public testing::Test {
protected:
    void SetUp() override {
        al = OpenALAudioBackend::OpenLoopback(test::BundledSounds(), kRate);
        // Skipping in SetUp keeps the test body from running, so the bodies may use the backend
        // without a null check.
        if (!al) GTEST_SKIP() << "this OpenAL library has no ALC_SOFT_loopback extension";
    }
    // Mean square level of each channel over the next `seconds`.
    Loudness Listen(float seconds) {
        std::vector<float> buf;
        // At this rate 0.05 s is 2205 frames, which is 4410 floats in two channels. The span must
        // cover at least one frame because the sums are divided by the count.
        int frames = static_cast<int>(seconds * kRate);
        EXPECT_TRUE(al->Render(frames, buf));
        Loudness l;
        for (int i = 0; i < frames; ++i) {
            // Samples are interleaved: the even index is left and the odd one right.
            l.left += buf[2 * i] * buf[2 * i];
            l.right += buf[2 * i + 1] * buf[2 * i + 1];
        }
        l.left /= frames;
        l.right /= frames;
        return l;
    }
    static PlayRequest Request(const char* clip, bool spatial = false, Vec3 at = {}, bool loop = false) {
        PlayRequest r;
        r.clip = clip;
        r.spatial = spatial;
        r.position = at;
        r.loop = loop;
        return r;
    }
    std::unique_ptr<OpenALAudioBackend> al;
};

}  // namespace

TEST_F(OpenALLoopback, PlayedClipIsHeardUntilItEnds) {
    EXPECT_EQ(Listen(0.05f).total(), 0.0);
    VoiceId v = al->Play(Request("sounds/shot_rifle"));
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(al->IsPlaying(v));
    EXPECT_GT(Listen(0.1f).total(), 1e-3);
    // Together with the 0.1 s above this renders 0.6 s, past the end of the clip.
    Listen(0.5f);  // the 0.45 s clip runs out
    EXPECT_FALSE(al->IsPlaying(v));
    EXPECT_EQ(Listen(0.05f).total(), 0.0);
}

TEST_F(OpenALLoopback, StopAndPauseSilenceAndResumeContinues) {
    VoiceId music = al->Play(Request("sounds/bgm", false, {}, true));
    ASSERT_NE(music, 0u);
    EXPECT_GT(Listen(0.5f).total(), 1e-4);

    al->PauseAll();
    Listen(0.02f);  // let the mixer take the change
    EXPECT_EQ(Listen(0.2f).total(), 0.0);
    // A paused voice still counts as playing, so silence alone does not mean it has ended.
    EXPECT_TRUE(al->IsPlaying(music));
    al->ResumeAll();
    EXPECT_GT(Listen(0.5f).total(), 1e-4);

    al->Stop(music);
    // The voice is gone as soon as Stop returns, while the mixer needs the short render below
    // before its output is exactly zero.
    EXPECT_FALSE(al->IsPlaying(music));
    Listen(0.02f);
    EXPECT_EQ(Listen(0.2f).total(), 0.0);
}

TEST_F(OpenALLoopback, SoundsComeFromTheirSideOfTheListener) {
    struct Case {
        float listenerYaw;
        Vec3 source;
        bool right;  // expected louder channel
    };
    // Facing +x (yaw 90), the game's +z is on the left.
    for (Case c : {Case{0, {5, 0, 0}, true}, Case{0, {-5, 0, 0}, false}, Case{90, {0, 0, 5}, false},
                   Case{90, {0, 0, -5}, true}, Case{180, {5, 0, 0}, false}}) {
        SCOPED_TRACE("yaw " + std::to_string(c.listenerYaw) + ", source x " + std::to_string(c.source.x) + " z " +
                     std::to_string(c.source.z));
        al->SetListener({}, Quat::Euler(0, c.listenerYaw, 0));
        VoiceId v = al->Play(Request("sounds/bgm", true, c.source, true));
        // Renders 20 ms and discards it, so the change of listener and source has settled before
        // the channels are compared.
        Listen(0.02f);
        Loudness l = Listen(0.5f);
        al->Stop(v);
        // Lets the stopped voice die away so that it does not leak into the next case.
        Listen(0.02f);
        double louder = c.right ? l.right : l.left, softer = c.right ? l.left : l.right;
        EXPECT_GT(louder, 2 * softer) << "left " << l.left << " right " << l.right;
    }
}

TEST_F(OpenALLoopback, FartherIsQuieterAndVolumeScales) {
    // Every call starts the music afresh and skips the same 20 ms, so all the measurements hear
    // the same half second and differ only by distance and volume.
    auto level = [&](Vec3 at, float volume) {
        PlayRequest r = Request("sounds/bgm", true, at, true);
        r.volume = volume;
        VoiceId v = al->Play(r);
        Listen(0.02f);
        double l = Listen(0.5f).total();
        al->Stop(v);
        Listen(0.02f);
        return l;
    };
    double near = level({0, 0, 3}, 1), far = level({0, 0, 60}, 1), half = level({0, 0, 3}, 0.5f);
    EXPECT_GT(near, 10 * far);
    EXPECT_NEAR(half / near, 0.25, 0.05);  // power goes with the square of the gain
}

TEST_F(OpenALLoopback, OneShotsGiveWayButLoopsKeepTheirVoice) {
    VoiceId music = al->Play(Request("sounds/bgm", false, {}, true));
    std::vector<VoiceId> shots;
    // Asks for more voices than there are. Nothing is rendered in the loop, so no shot can run out
    // by itself, and the first one can only have ended by giving up its voice.
    for (int i = 0; i < OpenALAudioBackend::kMaxVoices + 8; ++i) {
        PlayRequest r = Request("sounds/shot_sniper");
        r.oneShot = true;
        shots.push_back(al->Play(r));
        EXPECT_NE(shots.back(), 0u) << i;
    }
    EXPECT_TRUE(al->IsPlaying(music));
    EXPECT_FALSE(al->IsPlaying(shots.front()));  // the oldest gave way
    EXPECT_TRUE(al->IsPlaying(shots.back()));
}

TEST(CreateAudioBackend, HeadlessIsSilentAndNoDeviceFallsBackSayingSo) {
    testing::internal::CaptureStderr();
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(CreateAudioBackend(true).get()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a headless run asks for no device";

    // Which backend comes back depends on the machine running the test, so the expected message is
    // chosen by the type actually returned.
    testing::internal::CaptureStderr();
    std::unique_ptr<AudioBackend> audio = CreateAudioBackend(false, test::BundledSounds());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(audio, nullptr);
    // A device says nothing; without one the game says once that it is silent.
    if (dynamic_cast<SilentAudioBackend*>(audio.get())) EXPECT_EQ(err, "sound off: no audio device\n");
    else EXPECT_EQ(err, "");
    // Whichever backend it is, it takes plays without complaint.
    PlayRequest r;
    r.clip = "sounds/click";
    audio->Play(r);
}
