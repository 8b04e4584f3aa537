/*
 * Builds the game's sounds from code: a table pairs a clip name, length and peak with a function
 * that layers tones and noise into a SoundSynth. AddTo walks the table, seeds a synth from the
 * name, runs the function and stores the finished clip in the bank. Names and IsName read the same
 * table, so a new row is enough to add a sound. The table and the name list are built on first use
 * and then kept for the whole run.
 */
#include "platform/audio/GameSounds.h"

#include <algorithm>
#include <functional>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SoundSynth.h"

namespace rl {

namespace {

using Noise = SoundSynth::Noise;
using Tone = SoundSynth::Tone;
using Wave = SoundSynth::Wave;
using Env = SoundSynth::Envelope;

// A gun: a filtered crack, a low thump and an optional echo off the surroundings.
struct GunShot {
    // Member order matters: the recipes fill this struct by position, and a recipe that stops
    // after the thump leaves both echo values at 0.
    Noise crack;
    Tone thump;
    float echoDelay = 0, echoFeedback = 0;
};

void AddGun(SoundSynth& s, const GunShot& g) {
    s.Add(g.crack);
    s.Add(g.thump);
    // A delay of 0 means no echo, which is how the short automatic weapons and the enemy shot stay
    // dry.
    if (g.echoDelay > 0) s.Echo(g.echoDelay, g.echoFeedback);
}

// Covers the plain pitched case; a caller that wants a glide or vibrato changes the returned Tone
// before adding it, as the "sounds/lose" recipe does.
Tone Note(float start, float length, float hz, float gain, Wave wave, Env env = {0.004f, 0.25f, 0.03f}) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = hz;
    t.gain = gain;
    t.wave = wave;
    t.env = env;
    return t;
}

// Most times scale with the length, so one shape serves both blasts. At 1.5 seconds and 55 Hz the
// rumble lasts 0.825 s and is given 27.5 Hz as its second frequency, and the crackle runs from
// 0.05 to 0.65 s.
void Explosion(SoundSynth& s, float length, float rumbleHz) {
    s.Add(Noise{0, length, 1.0f, {0.005f, length * 0.3f, length * 0.2f}, 2500, 150, 20});
    s.Add(Tone{0, length * 0.55f, 1.0f, {0.003f, length * 0.2f, 0.05f}, rumbleHz, rumbleHz * 0.5f, Wave::Sine, 0, 0});
    s.Add(Noise{0.05f, length * 0.4f, 0.25f, {0.001f, 0.2f, 0.05f}, 9000, 9000, 3000});  // crackle
}

// The name must already be in the form ClipBank::Key returns, without a sound extension, or IsName
// would not match it. The length has to cover the layers and any echo tail.
struct Recipe {
    const char* name;
    float seconds;
    float peak;
    std::function<void(SoundSynth&)> build;
};

const std::vector<Recipe>& Recipes() {
    // A function-local static is built once, on the first call, so the references handed out stay
    // valid.
    static const std::vector<Recipe> recipes = {
        {"sounds/shot_rifle", 0.45f, 0.9f,
         [](SoundSynth& s) {
             // The crack ends at 0.3 s in a 0.45 s clip, which leaves 0.15 s for the echo, set to
             // a 0.09 s delay.
             AddGun(s, {{0, 0.3f, 1, {0.001f, 0.06f, 0.02f}, 9000, 1500, 150},
                        {0, 0.15f, 0.8f, {0.001f, 0.04f, 0.02f}, 140, 55, Wave::Sine, 0, 0}, 0.09f, 0.25f});
         }},
        {"sounds/shot_smg", 0.18f, 0.85f,
         [](SoundSynth& s) {
             AddGun(s, {{0, 0.14f, 1, {0.0005f, 0.025f, 0.01f}, 12000, 3000, 400},
                        {0, 0.06f, 0.5f, {0.001f, 0.02f, 0.01f}, 220, 90, Wave::Sine, 0, 0}});
         }},
        {"sounds/shot_shotgun", 0.75f, 0.95f,
         [](SoundSynth& s) {
             AddGun(s, {{0, 0.5f, 1, {0.002f, 0.12f, 0.05f}, 5000, 600, 60},
                        {0, 0.25f, 1.0f, {0.002f, 0.08f, 0.03f}, 90, 40, Wave::Sine, 0, 0}, 0.12f, 0.3f});
         }},
        {"sounds/shot_sniper", 1.2f, 0.95f,
         [](SoundSynth& s) {
             // Written out instead of using AddGun, because GunShot holds one noise layer and this
             // shot has two.
             s.Add(Noise{0, 0.05f, 1, {0.0003f, 0.012f, 0.005f}, 16000, 8000, 1500});  // supersonic crack
             s.Add(Noise{0.01f, 0.9f, 0.6f, {0.005f, 0.25f, 0.1f}, 2500, 300, 50});
             s.Add(Tone{0, 0.3f, 0.7f, {0.001f, 0.1f, 0.03f}, 110, 45, Wave::Sine, 0, 0});
             s.Echo(0.25f, 0.35f);
         }},
        {"sounds/shot_rocket", 0.9f, 0.9f,
         [](SoundSynth& s) {
             s.Add(Noise{0, 0.06f, 0.8f, {0.001f, 0.02f, 0.01f}, 6000, 6000, 300});  // launch pop
             s.Add(Noise{0, 0.85f, 1, {0.08f, 0.35f, 0.15f}, 800, 4000, 200});      // rising whoosh
             s.Add(Tone{0, 0.6f, 0.5f, {0.01f, 0.2f, 0.1f}, 70, 50, Wave::Sine, 0, 0});
         }},
        {"sounds/shot_mg", 0.16f, 0.9f,
         [](SoundSynth& s) {
             AddGun(s, {{0, 0.12f, 1, {0.0005f, 0.03f, 0.01f}, 7000, 1800, 120},
                        {0, 0.08f, 0.9f, {0.001f, 0.03f, 0.01f}, 170, 70, Wave::Sine, 0, 0}});
         }},
        {"sounds/shot_car", 0.8f, 0.95f,
         [](SoundSynth& s) {
             AddGun(s, {{0, 0.6f, 0.8f, {0.002f, 0.15f, 0.1f}, 3000, 250, 30},
                        {0, 0.4f, 1.0f, {0.002f, 0.15f, 0.05f}, 75, 35, Wave::Sine, 0, 0}, 0.15f, 0.3f});
             // A third layer that GunShot has no place for, so it is added after AddGun returns.
             s.Add(Tone{0, 0.2f, 0.25f, {0.002f, 0.06f, 0.03f}, 45, 40, Wave::Square, 0, 0});
         }},
        {"sounds/explosion", 1.6f, 0.95f, [](SoundSynth& s) { Explosion(s, 1.5f, 55); }},
        {"sounds/car_explosion", 2.2f, 0.95f,
         [](SoundSynth& s) {
             Explosion(s, 2.0f, 48);
             // The three frequencies are not whole multiples of each other, which gives a metallic
             // clang rather than a chord. Each is paired with a value 3% lower: 420 goes with
             // 407.4.
             for (float hz : {420.0f, 613.0f, 877.0f})  // the body panels ring
                 s.Add(Tone{0.02f, 1.4f, 0.12f, {0.002f, 0.45f, 0.2f}, hz, hz * 0.97f, Wave::Sine, 0, 0});
             // The last piece lands at 1.45 s and ends at 1.51 s, well inside the 2.2 s clip.
             for (float at : {0.5f, 0.75f, 1.1f, 1.45f})  // debris landing
                 s.Add(Noise{at, 0.06f, 0.35f, {0.0005f, 0.015f, 0.01f}, 7000, 3000, 800});
         }},
        {"sounds/win", 1.4f, 0.8f,
         [](SoundSynth& s) {
             const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C major, rising
             for (int i = 0; i < 4; ++i) {
                 // Notes start 0.15 s apart and last 0.3 s, so neighbours overlap. The final one
                 // starts at 0.45 s and rings until 1.35 s, just short of the clip's 1.4 s.
                 float len = i == 3 ? 0.9f : 0.3f;
                 s.Add(Note(0.15f * static_cast<float>(i), len, notes[i], 1.0f, Wave::Triangle));
                 // The same note an octave up at a quarter of the gain, which brightens it.
                 s.Add(Note(0.15f * static_cast<float>(i), len, notes[i] * 2, 0.25f, Wave::Sine));
             }
         }},
        {"sounds/lose", 1.9f, 0.75f,
         [](SoundSynth& s) {
             s.Add(Note(0.0f, 0.45f, 392.0f, 1.0f, Wave::Sine, {0.01f, 0.4f, 0.05f}));  // G, E flat, C: falling minor
             s.Add(Note(0.4f, 0.45f, 311.13f, 1.0f, Wave::Sine, {0.01f, 0.4f, 0.05f}));
             Tone last = Note(0.8f, 1.05f, 261.63f, 1.0f, Wave::Sine, {0.01f, 0.6f, 0.2f});
             last.freqEnd = 246.94f;
             last.vibratoHz = 5;
             last.vibratoDepth = 0.01f;
             s.Add(last);
             // Reusing the same Tone keeps the glide and vibrato, so the faint square layer
             // follows the sine exactly.
             last.wave = Wave::Square;
             last.gain = 0.12f;
             s.Add(last);
         }},
        {"sounds/supply", 0.45f, 0.8f,
         [](SoundSynth& s) {
             s.Add(Note(0, 0.15f, 880, 1.0f, Wave::Sine, {0.002f, 0.08f, 0.02f}));
             // Ends at 0.45 s, exactly the clip's length; lengthening it means lengthening the
             // clip too. The next line doubles it an octave higher.
             s.Add(Note(0.1f, 0.35f, 1318.5f, 1.0f, Wave::Sine, {0.002f, 0.12f, 0.05f}));
             s.Add(Note(0.1f, 0.3f, 2637.0f, 0.3f, Wave::Sine, {0.002f, 0.06f, 0.05f}));
         }},
        {"sounds/click", 0.04f, 0.5f,
         [](SoundSynth& s) {
             s.Add(Note(0, 0.03f, 2000, 1.0f, Wave::Square, {0.0005f, 0.006f, 0.005f}));
             s.Add(Noise{0, 0.01f, 0.5f, {0.0002f, 0.003f, 0.002f}, 12000, 12000, 3000});
         }},
        {"sounds/reload", 0.6f, 0.7f,
         [](SoundSynth& s) {
             s.Add(Noise{0, 0.03f, 1, {0.0003f, 0.008f, 0.005f}, 10000, 10000, 2500});  // magazine out
             s.Add(Note(0, 0.04f, 1800, 0.6f, Wave::Sine, {0.0005f, 0.01f, 0.01f}));
             s.Add(Noise{0.08f, 0.2f, 0.35f, {0.05f, 0, 0.05f}, 4000, 6000, 1500});  // slide
             s.Add(Noise{0.35f, 0.04f, 1, {0.0003f, 0.01f, 0.005f}, 9000, 9000, 2000});  // magazine in
             s.Add(Note(0.35f, 0.06f, 1200, 0.7f, Wave::Sine, {0.0005f, 0.015f, 0.01f}));
         }},
        {"sounds/enemy_shot", 0.3f, 0.6f,
         [](SoundSynth& s) {
             // Darker and softer than the player's guns: heard from across the field.
             AddGun(s, {{0, 0.25f, 1, {0.001f, 0.05f, 0.02f}, 4500, 900, 200},
                        {0, 0.1f, 0.6f, {0.001f, 0.03f, 0.02f}, 120, 60, Wave::Sine, 0, 0}});
         }},
        {"sounds/bgm", 8.0f, 0.45f,
         [](SoundSynth& s) {
             // Four bars at 120 beats a minute over A minor, F, C, G; every note ends inside the
             // loop, so it repeats without a seam.
             const float beat = 0.5f;
             // Indexed by bar, as are the chords below: the root feeds the bass line, the four
             // chord notes the arpeggio.
             const float roots[] = {110.0f, 87.31f, 130.81f, 98.0f};
             const float chords[4][4] = {{220.0f, 261.63f, 329.63f, 440.0f},
                                         {174.61f, 220.0f, 261.63f, 349.23f},
                                         {261.63f, 329.63f, 392.0f, 523.25f},
                                         {196.0f, 246.94f, 293.66f, 392.0f}};
             // Sixteen beats of 0.5 s fill the 8 s clip, so changing the tempo or the bar count
             // means changing the clip length as well.
             for (int b = 0; b < 16; ++b) {
                 float t = beat * static_cast<float>(b);
                 s.Add(Tone{t, 0.18f, 1.0f, {0.001f, 0.06f, 0.02f}, 110, 42, Wave::Sine, 0, 0});  // kick
                 if (b % 2 == 1) {  // snare on the back beats
                     s.Add(Noise{t, 0.15f, 0.45f, {0.001f, 0.05f, 0.03f}, 7000, 7000, 700});
                     s.Add(Tone{t, 0.08f, 0.2f, {0.001f, 0.03f, 0.02f}, 190, 170, Wave::Sine, 0, 0});
                 }
                 // Falls halfway between beats. The last one starts at 7.75 s and ends at 7.8 s,
                 // before the loop point.
                 s.Add(Noise{t + beat / 2, 0.05f, 0.18f, {0.0005f, 0.015f, 0.01f}, 14000, 14000, 6000});  // hi-hat
             }
             for (int bar = 0; bar < 4; ++bar) {
                 // A bar is four beats, 2 s, so the bars start at 0, 2, 4 and 6 s.
                 float bt = 4 * beat * static_cast<float>(bar);
                 // Eight bass notes per bar, 0.25 s apart and 0.22 s long; the last of the piece
                 // ends at 7.97 s.
                 for (int e = 0; e < 8; ++e)
                     s.Add(Note(bt + beat / 2 * static_cast<float>(e), 0.22f, roots[bar], 0.35f, Wave::Triangle,
                                {0.005f, 0.15f, 0.03f}));
                 // Sixteen notes of 0.125 s run through the chord four times per bar. The very
                 // last starts at 7.875 s and ends at 8 s, right on the loop point.
                 for (int k = 0; k < 16; ++k)
                     s.Add(Note(bt + beat / 4 * static_cast<float>(k), beat / 4, chords[bar][k % 4], 0.12f, Wave::Triangle,
                                {0.003f, 0.08f, 0.02f}));
             }
         }},
    };
    return recipes;
}

// Hashing the name gives a sound the same seed on every run, whatever its place in the table;
// renaming a sound changes its seed.
uint32_t Seed(const char* name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast to unsigned char keeps bytes above 127 from being sign-extended into the upper bits
    // of the hash.
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

}  // namespace

const std::vector<std::string>& GameSounds::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& r : Recipes()) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

bool GameSounds::IsName(std::string_view name) {
    // Reduced to a key first, so "sounds/click.wav" is recognised as well as "sounds/click".
    std::string key = ClipBank::Key(name);
    const auto& names = Names();
    return std::find(names.begin(), names.end(), key) != names.end();
}

void GameSounds::AddTo(ClipBank& bank) {
    // All rendering happens here, before the call returns. Calling it again on the same bank
    // replaces the clips, which invalidates pointers that Find gave out for them.
    for (auto& r : Recipes()) {
        SoundSynth synth(r.seconds, Seed(r.name));
        r.build(synth);
        bank.Add(synth.Finish(r.name, r.peak));
    }
}

}  // namespace rl
