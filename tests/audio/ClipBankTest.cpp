// The bundled sound recipes: present, audible, distinct, repeatable, synthesised only when samples are asked for; bad recipe files; unknown names play silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <iterator>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"

#include "audio/BundledSounds.h"
#include "support/TempDir.h"

using namespace rl;

namespace {
// The list has to match the sounds folder exactly. The first test compares its length with the
// bank's Names(), so a recipe added to the folder needs an entry here, and an entry without a
// recipe fails its Find. Names carry no extension, because the quick reading test appends ".json"
// to open the file itself.
const char* const kGameSounds[] = {
    "sounds/shot_rifle", "sounds/shot_smg",      "sounds/shot_shotgun", "sounds/shot_sniper", "sounds/shot_rocket",
    "sounds/shot_mg",    "sounds/shot_car",      "sounds/explosion",    "sounds/car_explosion", "sounds/win",
    "sounds/lose",       "sounds/supply",        "sounds/click",        "sounds/reload",      "sounds/enemy_shot",
    "sounds/bgm",        "sounds/player_hit",    "sounds/ambient",      "sounds/ambient_desert", "sounds/ambient_forest",
    "sounds/ambient_snow", "sounds/ambient_docks", "sounds/footstep",     "sounds/bullet_whiz", "sounds/bullet_crack",
    "sounds/bullet_thud"};

// How much of a sound lies in its high frequencies, roughly: the mean absolute step between samples over the mean level.
float Brightness(const AudioClip& c) {
    // Both sums start at the second sample, so they cover the same number of terms. Samples 0,
    // 100, -100, 100 give steps 500 over level 300, about 1.67, while the slow ramp 0, 100, 200,
    // 300 gives 300 over 600, or 0.5.
    double diff = 0, level = 0;
    const auto& s = c.samples();
    for (size_t i = 1; i < s.size(); ++i) {
        diff += std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1]));
        level += std::abs(static_cast<int>(s[i]));
    }
    // An empty, one-sample or silent clip has no level to divide by and counts as 0.
    return level > 0 ? static_cast<float>(diff / level) : 0.0f;
}
}  // namespace

TEST(ClipBank, EveryGameSoundIsAudibleAndDistinct) {
    auto bank = ClipBank::LoadFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    const size_t n = std::size(kGameSounds);
    for (size_t i = 0; i < n; ++i) {
        const AudioClip* a = bank->Find(kGameSounds[i]);
        // Has to be an ASSERT, since the lines below dereference the clip.
        ASSERT_NE(a, nullptr) << kGameSounds[i];
        EXPECT_GT(a->duration(), 0.02f) << kGameSounds[i];
        EXPECT_LE(a->duration(), 10.0f) << kGameSounds[i];
        EXPECT_GT(a->Peak(), 0.3f) << kGameSounds[i];
        // Comparing only with earlier names checks each pair once, 325 pairs for 26 sounds, and
        // those earlier names have already passed the null check.
        for (size_t k = 0; k < i; ++k)
            EXPECT_NE(a->samples(), bank->Find(kGameSounds[k])->samples()) << kGameSounds[i] << " = " << kGameSounds[k];
    }
    // A few characters the game relies on.
    auto dur = [&](const char* s) { return bank->Find(s)->duration(); };
    EXPECT_LT(dur("sounds/shot_smg"), dur("sounds/shot_rifle"));
    EXPECT_LT(dur("sounds/shot_rifle"), dur("sounds/shot_sniper"));
    EXPECT_LT(dur("sounds/explosion"), dur("sounds/car_explosion"));
    // The enemy's shot must sound duller than the player's rifle, which shows as a smaller step
    // between samples for the same level.
    EXPECT_LT(Brightness(*bank->Find("sounds/enemy_shot")), Brightness(*bank->Find("sounds/shot_rifle")));
    // With every listed name found above, equal counts mean the folder holds no recipe that the
    // list lacks.
    EXPECT_EQ(bank->Names().size(), n);
}

TEST(ClipBank, SynthesisIsRepeatable) {
    // Two banks are needed: one bank hands back the clip it has already made, so it would only be
    // compared with itself.
    auto a = ClipBank::LoadFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    auto b = ClipBank::LoadFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    for (const char* s : kGameSounds) EXPECT_EQ(a->Find(s)->samples(), b->Find(s)->samples()) << s;
}

// The order of the steps matters here. The rendered count is read after the silent plays but
// before the first Find, since Find is what synthesises.
TEST(ClipBank, RecipesAreSynthesisedOnFirstFindAndNeverForTheSilentBackend) {
    auto bank = ClipBank::LoadFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    SilentAudioBackend silent(bank);
    for (const char* s : kGameSounds) {
        PlayRequest r;
        r.clip = s;
        EXPECT_NE(silent.Play(r), 0u) << s;
    }
    // A headless run plays every sound by its length alone.
    EXPECT_EQ(bank->renderedCount(), 0u);
    for (const char* s : kGameSounds) {
        // Asked before Find, so the length has to come from the recipe and not from samples
        // already made.
        float known = *bank->Duration(s);
        const AudioClip* clip = bank->Find(s);
        EXPECT_EQ(known, clip->duration()) << s;  // the length given without samples is the rendered one
        // Compares addresses, not samples: the second Find must return the very same clip.
        EXPECT_EQ(clip, bank->Find(s)) << s;      // made once
    }
    // Two Finds per name still leave one rendering per name.
    EXPECT_EQ(bank->renderedCount(), std::size(kGameSounds));
}

// Parse must throw a LoadError whose text starts with the file name, contains the path to the
// faulty field and has no line break. The paths count parts from zero, so a fault in the second
// part is reported under parts[1].
TEST(SoundRecipe, ABadRecipeIsOneLineNamingTheFileAndField) {
    struct Case {
        const char* text;
        const char* field;  // what the line must name
    };
    // Only a label for the message; the recipe text is passed in directly and no such file is
    // opened.
    const char* const file = "resources/sounds/bad.json";
    for (Case c : {Case{R"({"peak": 0.9, "parts": []})", "seconds"},
                   Case{R"({"seconds": "long", "parts": []})", "seconds: expected a number"},
                   Case{R"({"seconds": 1, "peak": 2})", "peak"},
                   Case{R"({"seconds": 1, "parts": [{"noise": {"lenght": 0.2}}]})", "parts[0].noise: unknown field \"lenght\""},
                   Case{R"({"seconds": 1, "parts": [{"tone": {"wave": "sawtooth"}}]})", "parts[0].tone.wave"},
                   Case{R"({"seconds": 1, "parts": [{"tone": {}}, {"tone": {"freq": -5}}]})", "parts[1].tone"},
                   Case{R"({"seconds": 1, "parts": [{"echo": {"delay": 0.1, "feedback": 1.5}}]})", "parts[0].echo"},
                   Case{R"({"seconds": 1, "parts": [{"chirp": {}}]})", "parts[0].chirp"},
                   Case{R"({"seconds": 1, "pitch": 3})", "pitch: unknown field"}}) {
        SCOPED_TRACE(c.text);
        try {
            SoundRecipe::Parse(c.text, file);
            // Reached only when Parse did not throw. It records the failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            std::string line = e.what();
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix check.
            EXPECT_EQ(line.rfind(file, 0), 0u) << line;
            EXPECT_NE(line.find(c.field), std::string::npos) << line;
        }
    }
}

namespace {
// Every value a recipe holds, exactly (floats in hex).
std::string Dump(const SoundRecipe& r) {
    std::string s;
    // Hex output loses no bits and keeps the sign of zero, so -0.0 and 0.0 dump differently
    // although they compare equal. The longest double takes 24 characters, which with the space
    // and the terminator fits the buffer.
    auto put = [&s](double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%a ", v);
        s += b;
    };
    auto env = [&](const SoundSynth::Envelope& e) { put(e.attack), put(e.decay), put(e.release); };
    put(r.seconds), put(r.peak);
    // Each part dumps its noise, tone and echo values whatever its kind, so the two readings must
    // also agree on the defaults of fields the kind does not use. A field added to the recipe has
    // to be added here, or a difference in it goes unnoticed.
    for (const SoundRecipe::Part& p : r.parts) {
        s += "| " + std::to_string(static_cast<int>(p.kind)) + " ";
        const auto& n = p.noise;
        const auto& t = p.tone;
        put(n.start), put(n.length), put(n.gain), env(n.env), put(n.lowStart), put(n.lowEnd), put(n.high);
        put(t.start), put(t.length), put(t.gain), env(t.env), put(t.freq), put(t.freqEnd), put(static_cast<int>(t.wave));
        put(t.vibratoHz), put(t.vibratoDepth), put(p.delay), put(p.feedback);
    }
    return s;
}

// The same document with its "seconds" key spelt with an escape, which only the full reading takes.
std::string Escaped(std::string text) {
    // Replaces the 9 characters of the quoted key by the same key with its first letter as a JSON
    // escape. Text without the key comes back unchanged, which the caller's ASSERT_NE catches.
    const size_t at = text.find("\"seconds\"");
    return at == std::string::npos ? text : text.replace(at, 9, "\"\\u0073econds\"");
}
}  // namespace

// The quick reading takes every bundled recipe and whatever else is written plainly, and reads
// it exactly as the full reading does; what it declines the full reading still takes or reports.
TEST(SoundRecipe, TheQuickReadingReadsAsTheFullOne) {
    std::vector<std::string> texts;
    for (const char* name : kGameSounds)
        texts.push_back(Resources::ReadText(std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / (std::string(name) + ".json"), name));
    // Plain but unusual writing: keys out of the usual order, a wave given by number, exponents, a
    // negative zero, an empty envelope, the largest unsigned 64-bit integer and a length of 60,
    // where 61 is declined below.
    texts.push_back(R"( {"parts":[{"tone":{"wave":2,"freq":1e3,"freqEnd":-0.0,"envelope":{}}},{"echo":{"feedback":0,"delay":25e-3}},
                        {"noise":{"high":0,"lowStart":3,"lowEnd":18446744073709551615}}], "peak":1,"seconds":60} )");
    texts.push_back(R"({"seconds": 0.5})");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        std::optional<SoundRecipe> quick = SoundRecipe::ParsePlain(text);
        ASSERT_TRUE(quick.has_value());
        const std::string slow = Escaped(text);
        ASSERT_NE(slow, text);
        // Because the quick reading declines the escaped text, the dump on the next line compares
        // two different readers rather than one with itself.
        EXPECT_FALSE(SoundRecipe::ParsePlain(slow).has_value());
        EXPECT_EQ(Dump(*quick), Dump(SoundRecipe::Parse(slow, "resources/sounds/x.json")));
    }
    // Declined although valid (the full reading takes them), or declined as faulty (it reports them).
    for (const char* text : {R"({"seconds": 1, "seconds": 2})", R"({"seconds": 1, "parts": [{"tone": {}, "noise": {}}]})",
                             R"({"seconds": 1, "parts": [{"tone": {"wave": 1.0}}]})", R"({"seconds": 61})",
                             R"({"seconds": 1, "parts": [{"tone": {"freq": 0}}]})", R"({"seconds": 1e39})",
                             R"({"seconds": 1} x)", R"({"seconds": 1, "parts": [{"echo": {"delay": 0.1, "gain": 1}}]})"})
        EXPECT_FALSE(SoundRecipe::ParsePlain(text).has_value()) << text;
}

// One faulty file among three must cost only its own sound and one line on stderr, and the recipe
// in a subfolder must still be picked up.
TEST(ClipBank, ABadRecipeFileIsReportedAndLeftOutTheRestLoad) {
    test::TempDir dir;
    dir.Write("sounds/good.json", R"({"seconds": 0.5, "parts": [{"tone": {"length": 0.5}}]})");
    dir.Write("sounds/ui/beep.json", R"({"seconds": 0.1, "parts": [{"tone": {"freq": 900}}]})");
    dir.Write("sounds/broken.json", R"({"seconds": 0.5, "parts": [{"tone": {"freq": "high"}}]})");
    testing::internal::CaptureStderr();
    auto bank = ClipBank::LoadFolder(dir.path(), "sounds");
    std::string err = testing::internal::GetCapturedStderr();
    // The whole vector is compared, so the order of the names is checked too, and the subfolder
    // stays part of the name.
    EXPECT_EQ(bank->Names(), (std::vector<std::string>{"sounds/good", "sounds/ui/beep"}));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("resources/sounds/broken.json: parts[0].tone.freq"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(*bank->Duration("sounds/good"), 0.5f);
}

// IndexFolder takes only the names at the start and leaves reading, and so any complaint about a
// recipe, to the first use. The test rewrites one file between the two moments to tell them apart.
TEST(ClipBank, AnIndexedFolderReadsARecipeOnFirstUseAndReportsABadOneThenOnce) {
    test::TempDir dir;
    dir.Write("sounds/good.json", R"({"seconds": 0.5, "parts": [{"tone": {"length": 0.5}}]})");
    dir.Write("sounds/broken.json", R"({"seconds": 0.5, "parts": [{"tone": {"freq": "high"}}]})");
    testing::internal::CaptureStderr();
    auto bank = ClipBank::IndexFolder(dir.path(), "sounds");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "read at start";
    // A file changed after the index is read as it is at first use.
    dir.Write("sounds/good.json", R"({"seconds": 0.25, "parts": [{"tone": {"length": 0.25}}]})");
    // Unlike after LoadFolder, the broken recipe is listed, since nothing has read it yet.
    EXPECT_EQ(bank->Names(), (std::vector<std::string>{"sounds/broken", "sounds/good"}));
    // A length of 0.25 rather than 0.5 shows that the file was read after the rewrite.
    EXPECT_NEAR(*bank->Duration("sounds/good"), 0.25f, 1e-3f);
    // Asking for the length reads the recipe but makes no samples; the Find below does that.
    EXPECT_EQ(bank->renderedCount(), 0u);
    ASSERT_NE(bank->Find("sounds/good.wav"), nullptr);
    EXPECT_EQ(bank->renderedCount(), 1u);

    testing::internal::CaptureStderr();
    EXPECT_EQ(bank->Duration("sounds/broken"), std::nullopt);
    EXPECT_EQ(bank->Find("sounds/broken"), nullptr);
    // Three requests for the broken sound all come back empty, yet only the first may write to
    // stderr.
    EXPECT_EQ(bank->Find("sounds/broken"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("resources/sounds/broken.json: parts[0].tone.freq"), std::string::npos) << err;
}

TEST(ClipBank, AnIndexedFolderSoundsAsTheLoadedOne) {
    auto loaded = test::BundledSounds();
    auto indexed = ClipBank::IndexFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    EXPECT_EQ(indexed->Names(), loaded->Names());
    for (const char* s : kGameSounds) {
        // Both sides are optionals, so this also fails if only one bank knows the sound.
        EXPECT_EQ(indexed->Duration(s), loaded->Duration(s)) << s;
        EXPECT_EQ(indexed->Find(s)->samples(), loaded->Find(s)->samples()) << s;
    }
}

TEST(ClipBank, MusicLoopsWithoutASeam) {
    const AudioClip* bgm = test::BundledSounds()->Find("sounds/bgm");
    ASSERT_NE(bgm, nullptr);
    const auto& s = bgm->samples();
    // Guards front() and back() below, which must not be called on an empty clip.
    ASSERT_GT(s.size(), 100u);
    // The wrap from the last sample to the first is no bigger a step than the music makes anyway.
    int wrapStep = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
    // A looping voice jumps from the last sample straight to the first, and a large jump is heard
    // as a click. An end at 120 and a start at -90 make a step of 210, which passes.
    EXPECT_LT(wrapStep, 300);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 300);
}

TEST(ClipBank, NamesMayCarryAFileExtension) {
    auto bank = test::BundledSounds();
    // Equal addresses show that the extension is dropped before the lookup, so both spellings
    // share one clip.
    EXPECT_EQ(bank->Find("sounds/shot_rifle.wav"), bank->Find("sounds/shot_rifle"));
    EXPECT_TRUE(bank->Contains("sounds/reload.ogg"));
    // A name that merely begins like a known one must not match.
    EXPECT_FALSE(bank->Contains("sounds/reload2"));
}

// Voice 0 stands for no voice: Play returns it for an unknown clip, and IsPlaying must answer
// false for it.
TEST(ClipBank, UnknownClipPlaysSilenceAndIsReportedOnce) {
    SilentAudioBackend backend(test::BundledSounds());
    testing::internal::CaptureStderr();
    PlayRequest r;
    r.clip = "sounds/trumpet";
    VoiceId first = backend.Play(r);
    VoiceId second = backend.Play(r);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_FALSE(backend.IsPlaying(first));
    // Two plays of the same unknown name give a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("sounds/trumpet"), std::string::npos);
    EXPECT_EQ(backend.plays().size(), 2u);  // the record still shows what was asked for
}
