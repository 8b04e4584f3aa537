// AudioSource, PlayClipAtPoint and AudioListener against the silent backend's record; a missing backend.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

#include "audio/BundledSounds.h"

using namespace rl;

namespace {

// Plays sounds in a real Scene against SilentAudioBackend and reads back the events it recorded,
// so starts, stops and pauses can be checked without hearing them. Stage joins a backend holding
// the bundled sounds to a scene through Services, and Source adds a speaker to it. Clips run out
// as the scene is ticked at 1/60 s a frame, which is why the tests count frames against clip
// lengths. Two tests build their scene themselves, one to end it before the backend and one to run
// without any audio service.
constexpr float kDt = 1.0f / 60;

Services WithAudio(AudioBackend* audio) {
    Services s;
    s.audio = audio;
    return s;
}

struct Stage {
    // Declared before the scene so that it is built first and destroyed last: the scene holds its
    // address, and sources still stop their voices while the scene is taken down.
    SilentAudioBackend backend{test::BundledSounds()};
    Scene scene{WithAudio(&backend)};

    AudioSource* Source(const std::string& clip, bool loop = false, bool playOnAwake = false) {
        GameObject* o = scene.CreateObject("Speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        // A source with playOnAwake starts on wake, so its clip and flags must be set before this
        // call.
        scene.WakeSubtree(*o);
        return s;
    }
    std::vector<AudioEvent::Kind> Kinds() const {
        std::vector<AudioEvent::Kind> k;
        for (auto& e : backend.events()) k.push_back(e.kind);
        return k;
    }
};

using K = AudioEvent::Kind;

}  // namespace

TEST(AudioSource, PlayWhilePlayingRestartsTheClip) {
    Stage st;
    AudioSource* gun = st.Source("sounds/shot_rifle");
    gun->Play();
    st.scene.Tick(kDt);
    ASSERT_TRUE(gun->isPlaying());
    gun->Play();

    // A restart is recorded as a Stop of the old voice and then a new Play, so the two starts
    // never sound together.
    EXPECT_EQ(st.Kinds(), (std::vector<K>{K::Play, K::Stop, K::Play}));
    auto plays = st.backend.plays();
    ASSERT_EQ(plays.size(), 2u);
    for (auto& p : plays) EXPECT_EQ(p.clip, "sounds/shot_rifle");
    // One Tick lies between the two starts, so the restart is stamped with frame 1.
    EXPECT_EQ(plays[1].frame, 1);
    EXPECT_EQ(st.backend.events()[1].voice, st.backend.events()[0].voice);  // the first start was cut off
    EXPECT_EQ(st.backend.playingCount(), 1u);
    EXPECT_TRUE(gun->isPlaying());
}

TEST(AudioSource, PlaysForItsClipsLengthUnlessLooping) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        Stage st;
        AudioSource* s = st.Source("sounds/explosion", loop);  // 1.6 s
        s->Play();
        // 90 frames are 1.5 s, just short of the clip's 1.6 s. The 10 that follow bring it to 1.67
        // s, where only the looping source is still playing.
        for (int i = 0; i < 90; ++i) st.scene.Tick(kDt);
        EXPECT_TRUE(s->isPlaying());
        for (int i = 0; i < 10; ++i) st.scene.Tick(kDt);
        EXPECT_EQ(s->isPlaying(), loop);
        s->Stop();
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST(AudioSource, PlayOnAwakeFollowsTheObjectsLife) {
    SilentAudioBackend backend(test::BundledSounds());
    {
        Scene scene(WithAudio(&backend));
        GameObject* o = scene.CreateObject("Music");
        auto* music = o->AddComponent<AudioSource>();
        music->clip = "sounds/bgm";
        music->loop = true;
        music->playOnAwake = true;
        music->volume = 0.4f;
        scene.WakeSubtree(*o);
        ASSERT_TRUE(music->isPlaying());
        EXPECT_FLOAT_EQ(backend.plays().at(0).volume, 0.4f);
        EXPECT_FALSE(backend.plays().at(0).spatial);

        o->SetActive(false);
        EXPECT_EQ(backend.playingCount(), 0u);
        o->SetActive(true);
        EXPECT_TRUE(music->isPlaying());
        // Switching the object off ended its voice, so switching it on starts a second one instead
        // of resuming the first.
        EXPECT_EQ(backend.plays().size(), 2u);
    }
    // The backend outlives the scene; a reload must not leave the old music running.
    EXPECT_EQ(backend.playingCount(), 0u);
}

TEST(AudioSource, SpatialVoiceFollowsItsObjectAndVolumeChanges) {
    Stage st;
    AudioSource* engine = st.Source("sounds/bgm", true);
    engine->spatial = true;
    engine->Play();
    // Place and volume change after Play, so the values sent at the start are out of date and the
    // next Tick has to bring the new ones to the running voice.
    engine->transform().SetPosition({4, 0, -2});
    engine->volume = 0.25f;
    st.scene.Tick(kDt);
    Vec3 pos;
    float vol = 0;
    ASSERT_TRUE(st.backend.VoiceState(st.backend.events().back().voice, pos, vol));
    EXPECT_EQ(pos, (Vec3{4, 0, -2}));
    EXPECT_FLOAT_EQ(vol, 0.25f);
}

TEST(PlayClipAtPoint, RecordsClipPositionVolumeAndTime) {
    Stage st;
    for (int i = 0; i < 3; ++i) st.scene.Tick(kDt);
    VoiceId v = PlayClipAtPoint(st.scene, "sounds/car_explosion", {1, 2, 3}, 0.5f);
    // 0 is the id returned when nothing was started, as the test without a backend shows.
    EXPECT_NE(v, 0u);
    auto plays = st.backend.plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "sounds/car_explosion");
    EXPECT_EQ(plays[0].position, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_TRUE(plays[0].spatial);
    EXPECT_EQ(plays[0].frame, 3);
    EXPECT_NEAR(plays[0].time, 3 * kDt, 1e-6);
    EXPECT_TRUE(st.backend.IsPlaying(v));
    // 140 frames are 2.33 s, just past the end of the clip.
    for (int i = 0; i < 140; ++i) st.scene.Tick(kDt);  // 2.2 s clip
    EXPECT_FALSE(st.backend.IsPlaying(v));
}

TEST(AudioBackend, PauseAllHoldsEveryVoiceUntilResumed) {
    Stage st;
    AudioSource* s = st.Source("sounds/click");  // 40 ms
    s->Play();
    st.backend.PauseAll();
    AudioSource* late = st.Source("sounds/supply");
    late->Play();  // started during the pause: waits too
    // 60 frames are a full second, far longer than the 40 ms click, so a voice that still counts
    // as playing shows that its clock stood still.
    for (int i = 0; i < 60; ++i) st.scene.Tick(kDt);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    st.backend.ResumeAll();
    for (int i = 0; i < 30; ++i) st.scene.Tick(kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(late->isPlaying());
    // The Play made during the pause is recorded at once although its voice waits. Clips that run
    // out leave no Stop, so the list ends with ResumeAll.
    EXPECT_EQ(st.Kinds(), (std::vector<K>{K::Play, K::PauseAll, K::Play, K::ResumeAll}));
}

TEST(AudioSource, WithoutABackendNothingHappens) {
    Scene scene;  // no audio service
    GameObject* o = scene.CreateObject("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = "sounds/bgm";
    s->playOnAwake = true;
    o->AddComponent<AudioListener>();
    scene.WakeSubtree(*o);
    s->Play();
    s->PlayOneShot("sounds/click");
    scene.Tick(kDt);
    EXPECT_FALSE(s->isPlaying());
    s->Stop();
    EXPECT_EQ(PlayClipAtPoint(scene, "sounds/explosion", {}, 1), 0u);
    // Taking the object down must also work without a backend, for the source and the listener
    // alike.
    scene.Destroy(o);
    scene.Tick(kDt);
}

TEST(AudioListener, PlacesTheEarsAtItsObject) {
    Stage st;
    GameObject* cam = st.scene.CreateObject("Camera");
    cam->AddComponent<AudioListener>();
    st.scene.WakeSubtree(*cam);
    cam->transform().SetPosition({0, 5, -10});
    cam->transform().SetEulerAngles({0, 90, 0});
    // The camera was moved after it was woken, so the Tick has to pass the new place on to the
    // backend.
    st.scene.Tick(kDt);
    EXPECT_EQ(st.backend.listenerPosition(), (Vec3{0, 5, -10}));
    Vec3 fwd = st.backend.listenerRotation() * Vec3::Forward();
    // A yaw of 90 turns the forward axis onto +x.
    EXPECT_NEAR(fwd.x, 1.0f, 1e-4f);
}

TEST(AudioSource, ReadFromDataWithItsRules) {
    struct Case {
        const char* fields;
        bool loads;
    };
    // A clip may be named with or without its extension. An unknown clip, a volume above 1, no
    // clip at all and a clip that is no string each refuse the load.
    for (Case c : {Case{R"({"clip": "sounds/shot_smg", "volume": 0.8, "loop": false, "playOnAwake": true})", true},
                   Case{R"({"clip": "sounds/shot_smg.wav", "spatial": true})", true},
                   Case{R"({"clip": "sounds/shot_laser"})", false},
                   Case{R"({"clip": "sounds/click", "volume": 1.5})", false},
                   Case{R"({"playOnAwake": true})", false},
                   Case{R"({"clip": 3})", false}}) {
        SCOPED_TRACE(c.fields);
        nlohmann::json j = {{"name", "Gun"},
                            {"components", {{{"type", "AudioSource"}, {"fields", nlohmann::json::parse(c.fields)}}}}};
        Template tmpl;
        tmpl.file = "test";
        Resources resources(RIDGELINE_SOURCE_RESOURCES);
        Stage st;
        // Parsing and instantiating sit in one call, so a fault counts whichever of the two steps
        // finds it.
        auto load = [&] {
            tmpl.root = Resources::ParseNode(j, "test", "", 0);
            return resources.Instantiate(st.scene, tmpl);
        };
        if (!c.loads) {
            EXPECT_THROW(load(), LoadError);
            continue;
        }
        GameObject* o = load();
        auto* s = o->GetComponent<AudioSource>();
        // The second case leaves playOnAwake out, so the check goes by the field as loaded and
        // holds for sources that start on wake and those that do not.
        EXPECT_EQ(s->isPlaying(), s->playOnAwake);
    }
}
