// The game's synthesised sounds: present, audible, distinct, repeatable; unknown names play silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/ClipBank.h"
#include "platform/audio/GameSounds.h"
#include "platform/audio/SilentAudioBackend.h"

using namespace rl;

namespace {
const char* const kGameSounds[] = {
    "sounds/shot_rifle", "sounds/shot_smg",      "sounds/shot_shotgun", "sounds/shot_sniper", "sounds/shot_rocket",
    "sounds/shot_mg",    "sounds/shot_car",      "sounds/explosion",    "sounds/car_explosion", "sounds/win",
    "sounds/lose",       "sounds/supply",        "sounds/click",        "sounds/reload",      "sounds/enemy_shot",
    "sounds/bgm"};

// How much of a sound lies in its high frequencies, roughly: the mean absolute step between samples over the mean level.
float Brightness(const AudioClip& c) {
    double diff = 0, level = 0;
    const auto& s = c.samples();
    for (size_t i = 1; i < s.size(); ++i) {
        diff += std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1]));
        level += std::abs(static_cast<int>(s[i]));
    }
    return level > 0 ? static_cast<float>(diff / level) : 0.0f;
}
}  // namespace

TEST(ClipBank, EveryGameSoundIsAudibleAndDistinct) {
    auto bank = ClipBank::Game();
    const size_t n = std::size(kGameSounds);
    for (size_t i = 0; i < n; ++i) {
        const AudioClip* a = bank->Find(kGameSounds[i]);
        ASSERT_NE(a, nullptr) << kGameSounds[i];
        EXPECT_GT(a->duration(), 0.02f) << kGameSounds[i];
        EXPECT_LE(a->duration(), 10.0f) << kGameSounds[i];
        EXPECT_GT(a->Peak(), 0.3f) << kGameSounds[i];
        for (size_t k = 0; k < i; ++k)
            EXPECT_NE(a->samples(), bank->Find(kGameSounds[k])->samples()) << kGameSounds[i] << " = " << kGameSounds[k];
    }
    // A few characters the game relies on.
    auto dur = [&](const char* s) { return bank->Find(s)->duration(); };
    EXPECT_LT(dur("sounds/shot_smg"), dur("sounds/shot_rifle"));
    EXPECT_LT(dur("sounds/shot_rifle"), dur("sounds/shot_sniper"));
    EXPECT_LT(dur("sounds/explosion"), dur("sounds/car_explosion"));
    EXPECT_LT(Brightness(*bank->Find("sounds/enemy_shot")), Brightness(*bank->Find("sounds/shot_rifle")));
    EXPECT_EQ(GameSounds::Names().size(), n);
}

TEST(ClipBank, SynthesisIsRepeatable) {
    ClipBank a, b;
    GameSounds::AddTo(a);
    GameSounds::AddTo(b);
    for (const char* s : kGameSounds) EXPECT_EQ(a.Find(s)->samples(), b.Find(s)->samples()) << s;
}

TEST(ClipBank, MusicLoopsWithoutASeam) {
    const AudioClip* bgm = ClipBank::Game()->Find("sounds/bgm");
    ASSERT_NE(bgm, nullptr);
    const auto& s = bgm->samples();
    ASSERT_GT(s.size(), 100u);
    // The wrap from the last sample to the first is no bigger a step than the music makes anyway.
    int wrapStep = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
    EXPECT_LT(wrapStep, 300);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 300);
}

TEST(ClipBank, NamesMayCarryAFileExtension) {
    auto bank = ClipBank::Game();
    EXPECT_EQ(bank->Find("sounds/shot_rifle.wav"), bank->Find("sounds/shot_rifle"));
    EXPECT_TRUE(GameSounds::IsName("sounds/reload.ogg"));
    EXPECT_FALSE(GameSounds::IsName("sounds/reload2"));
}

TEST(ClipBank, UnknownClipPlaysSilenceAndIsReportedOnce) {
    SilentAudioBackend backend;
    testing::internal::CaptureStderr();
    PlayRequest r;
    r.clip = "sounds/trumpet";
    VoiceId first = backend.Play(r);
    VoiceId second = backend.Play(r);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_FALSE(backend.IsPlaying(first));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("sounds/trumpet"), std::string::npos);
    EXPECT_EQ(backend.plays().size(), 2u);  // the record still shows what was asked for
}
