/*
 * Turns recipe text into a checked list of parts and renders that list through a SoundSynth. Parse
 * first tries ParsePlain, which reads straight into the recipe and answers nullopt on any doubt;
 * only then does the route through a Json tree run, which throws LoadError with the place of the
 * fault. Both routes share CheckPart, SecondsValid and PeakValid, so a limit changed there holds
 * for both. Render feeds the parts to the synth in file order.
 */
#include "platform/audio/SoundRecipe.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/resources/FieldCodec.h"
#include "platform/resources/PlainRecord.h"
#include "platform/resources/Resources.h"

namespace rl {

// The names stand in the same order as the Wave enumerators; keep the two in step when adding a
// wave.
template <>
struct EnumNames<SoundSynth::Wave> {
    static constexpr std::array names{"sine", "triangle", "square", "saw"};
};

namespace {

uint32_t Seed(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast stops bytes above 127 from being sign-extended, so a name gives the same seed
    // whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Fail throws LoadError, so the first broken rule ends the check.
void CheckEvent(float start, float length, float gain, const SoundSynth::Envelope& env, LoadContext& ctx) {
    if (start < 0) ctx.Fail("start must not be negative");
    if (length <= 0) ctx.Fail("length must be above 0");
    if (gain < 0) ctx.Fail("gain must not be negative");
    if (env.attack < 0 || env.decay < 0 || env.release < 0) ctx.Fail("envelope times must not be negative");
}

// The rules a part's values keep, once read.
void CheckPart(const SoundRecipe::Part& part, LoadContext& ctx) {
    switch (part.kind) {
        case SoundRecipe::Part::Kind::Noise: {
            const auto& n = part.noise;
            CheckEvent(n.start, n.length, n.gain, n.env, ctx);
            // Both ends of the sweep must be positive because the synth glides by their ratio;
            // high may be 0, which turns the high-pass off.
            if (n.lowStart <= 0 || n.lowEnd <= 0 || n.high < 0) ctx.Fail("filter frequencies must be above 0 (high: 0 or above)");
            break;
        }
        case SoundRecipe::Part::Kind::Tone: {
            const auto& t = part.tone;
            CheckEvent(t.start, t.length, t.gain, t.env, ctx);
            // A freqEnd of 0 passes because the synth takes it as a steady tone at freq.
            if (t.freq <= 0 || t.freqEnd < 0) ctx.Fail("freq must be above 0 (freqEnd: 0 or above)");
            break;
        }
        case SoundRecipe::Part::Kind::Echo:
            if (part.delay <= 0) ctx.Fail("delay must be above 0");
            // Below 1, each repeat is quieter than the last: 0.5 gives 0.5, 0.25, 0.125.
            if (part.feedback < 0 || part.feedback >= 1) ctx.Fail("feedback must be from 0 to below 1");
            break;
    }
}

// NaN fails the comparisons here and in PeakValid. At 22050 samples a second, the limit of 60 caps
// a clip at 1,323,000 samples.
bool SecondsValid(float seconds) { return seconds > 0 && seconds <= 60; }
bool PeakValid(float peak) { return peak > 0 && peak <= 1; }

SoundRecipe::Part DecodePart(const Json& j, LoadContext& ctx) {
    SoundRecipe::Part part;
    // Exactly one key is required, so begin() below has an entry to point at and that entry alone
    // decides the kind.
    if (!j.is_object() || j.size() != 1) ctx.Fail("expected {\"noise\": {...}}, {\"tone\": {...}} or {\"echo\": {...}}");
    const std::string& kind = j.begin().key();
    FieldScope scope(ctx, kind);
    const Json& body = j.begin().value();
    if (kind == "noise") {
        part.kind = SoundRecipe::Part::Kind::Noise;
        Codec<SoundSynth::Noise>::Decode(body, part.noise, ctx);
    } else if (kind == "tone") {
        part.kind = SoundRecipe::Part::Kind::Tone;
        Codec<SoundSynth::Tone>::Decode(body, part.tone, ctx);
    } else if (kind == "echo") {
        part.kind = SoundRecipe::Part::Kind::Echo;
        if (!body.is_object()) ctx.Fail(std::string("expected an object, got ") + detail::KindOf(body));
        // Fields left out keep 0: CheckPart then refuses a missing delay but accepts a missing
        // feedback.
        for (auto it = body.begin(); it != body.end(); ++it) {
            FieldScope field(ctx, it.key());
            if (it.key() == "delay") part.delay = detail::ReadFloat(*it, ctx);
            else if (it.key() == "feedback") part.feedback = detail::ReadFloat(*it, ctx);
            else ctx.Fail("unknown field");
        }
    } else {
        ctx.Fail("unknown part (one of: noise, tone, echo)");
    }
    CheckPart(part, ctx);
    return part;
}

// --- the quick reading: plain JSON text straight into a recipe ---

using plain::Cursor;

// Gives an echo's two fields the same Describe form as Noise and Tone, so plain::Read can fill
// them; ReadPlainPart then copies them into the Part.
struct EchoFields {
    float delay = 0, feedback = 0;
    template <class Fields>
    static void Describe(Fields& f) {
        f.Field("delay", &EchoFields::delay).Field("feedback", &EchoFields::feedback);
    }
};

// The key count refuses a second kind at once, and the final test refuses an empty object,
// matching DecodePart's rule of one key.
bool ReadPlainPart(Cursor& in, SoundRecipe::Part& part) {
    int keys = 0;
    return plain::ReadObject(in, [&](std::string_view kind) {
        if (++keys > 1) return false;
        if (kind == "noise") {
            part.kind = SoundRecipe::Part::Kind::Noise;
            return plain::Read(in, part.noise);
        }
        if (kind == "tone") {
            part.kind = SoundRecipe::Part::Kind::Tone;
            return plain::Read(in, part.tone);
        }
        if (kind == "echo") {
            part.kind = SoundRecipe::Part::Kind::Echo;
            EchoFields echo;
            if (!plain::Read(in, echo)) return false;
            part.delay = echo.delay;
            part.feedback = echo.feedback;
            return true;
        }
        return false;
    }) && keys == 1;
}

}  // namespace

std::optional<SoundRecipe> SoundRecipe::ParsePlain(std::string_view text) {
    if (text.size() > Resources::kMaxFileBytes) return std::nullopt;
    Cursor in(text);
    SoundRecipe r;
    int seen = 0;  // bits: seconds, peak, parts
    in.SkipSpace();
    const bool read = plain::ReadObject(in, [&](std::string_view key) {
        const int bit = key == "seconds" ? 1 : key == "peak" ? 2 : key == "parts" ? 4 : 0;
        // An unknown or repeated key gives up. After seconds and peak, seen is 1 | 2 = 3, so a
        // second peak finds 3 & 2 set and returns false.
        if (bit == 0 || (seen & bit)) return false;
        seen |= bit;
        if (bit == 1) return plain::Read(in, r.seconds);
        if (bit == 2) return plain::Read(in, r.peak);
        return plain::ReadArray(in, [&] { return ReadPlainPart(in, r.parts.emplace_back()); });
    });
    in.SkipSpace();
    // Text left over after the object is refused too. Seconds must be present, but peak is checked
    // only when given; otherwise its default of 0.9 stands.
    if (!read || !in.AtEnd() || !(seen & 1) || !SecondsValid(r.seconds) || ((seen & 2) && !PeakValid(r.peak))) return std::nullopt;
    LoadContext ctx;
    // A broken rule becomes nullopt because this context carries no file name; Parse then meets
    // the fault again on the full route and reports it with its place.
    try {
        for (const Part& p : r.parts) CheckPart(p, ctx);
    } catch (const LoadError&) {
        return std::nullopt;
    }
    return r;
}

SoundRecipe SoundRecipe::Parse(std::string_view text, const std::string& display) {
    if (std::optional<SoundRecipe> quick = ParsePlain(text)) return std::move(*quick);
    Json j = Resources::ParseJson(text, display);
    LoadContext ctx;
    ctx.file = display;
    if (!j.is_object()) ctx.Fail("expected an object with seconds, peak and parts");
    SoundRecipe r;
    bool sawSeconds = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldScope scope(ctx, it.key());
        if (it.key() == "seconds") {
            r.seconds = detail::ReadFloat(*it, ctx);
            sawSeconds = true;
            if (!SecondsValid(r.seconds)) ctx.Fail("must be above 0 and at most 60");
        } else if (it.key() == "peak") {
            r.peak = detail::ReadFloat(*it, ctx);
            if (!PeakValid(r.peak)) ctx.Fail("must be above 0 and at most 1");
        } else if (it.key() == "parts") {
            if (!it->is_array()) ctx.Fail(std::string("expected an array, got ") + detail::KindOf(*it));
            for (size_t i = 0; i < it->size(); ++i) {
                FieldScope item(ctx, "[" + std::to_string(i) + "]");
                r.parts.push_back(DecodePart((*it)[i], ctx));
            }
        } else {
            ctx.Fail("unknown field");
        }
    }
    if (!sawSeconds) ctx.Fail("seconds is missing");
    return r;
}

SoundRecipe SoundRecipe::Load(const std::filesystem::path& file, const std::string& display) {
    return Parse(Resources::ReadText(file, display), display);
}

float SoundRecipe::Duration() const {
    // Going through SampleCount applies the same rounding as the synth's buffer: 0.0001 s is 2.205
    // samples, rounded to 2, so about 0.00009 s is returned.
    return static_cast<float>(SoundSynth::SampleCount(seconds, SoundSynth::kSampleRate)) / static_cast<float>(SoundSynth::kSampleRate);
}

AudioClip SoundRecipe::Render(const std::string& name) const {
    // The name picks the noise, so renaming a recipe that has noise parts changes its samples.
    SoundSynth synth(seconds, Seed(name));
    for (const Part& p : parts) switch (p.kind) {
            case Part::Kind::Noise: synth.Add(p.noise); break;
            case Part::Kind::Tone: synth.Add(p.tone); break;
            // An echo repeats only what earlier parts have put in the buffer; parts after it are
            // not echoed.
            case Part::Kind::Echo: synth.Echo(p.delay, p.feedback); break;
        }
    return synth.Finish(name, peak);
}

}  // namespace rl
