#include "platform/audio/SoundRecipe.h"

#include <array>

#include "platform/resources/FieldCodec.h"
#include "platform/resources/Resources.h"

namespace rl {

template <>
struct EnumNames<SoundSynth::Wave> {
    static constexpr std::array names{"sine", "triangle", "square", "saw"};
};

namespace {

uint32_t Seed(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

void CheckEvent(float start, float length, float gain, const SoundSynth::Envelope& env, LoadContext& ctx) {
    if (start < 0) ctx.Fail("start must not be negative");
    if (length <= 0) ctx.Fail("length must be above 0");
    if (gain < 0) ctx.Fail("gain must not be negative");
    if (env.attack < 0 || env.decay < 0 || env.release < 0) ctx.Fail("envelope times must not be negative");
}

SoundRecipe::Part DecodePart(const Json& j, LoadContext& ctx) {
    SoundRecipe::Part part;
    if (!j.is_object() || j.size() != 1) ctx.Fail("expected {\"noise\": {...}}, {\"tone\": {...}} or {\"echo\": {...}}");
    const std::string& kind = j.begin().key();
    FieldScope scope(ctx, kind);
    const Json& body = j.begin().value();
    if (kind == "noise") {
        part.kind = SoundRecipe::Part::Kind::Noise;
        Codec<SoundSynth::Noise>::Decode(body, part.noise, ctx);
        const auto& n = part.noise;
        CheckEvent(n.start, n.length, n.gain, n.env, ctx);
        if (n.lowStart <= 0 || n.lowEnd <= 0 || n.high < 0) ctx.Fail("filter frequencies must be above 0 (high: 0 or above)");
    } else if (kind == "tone") {
        part.kind = SoundRecipe::Part::Kind::Tone;
        Codec<SoundSynth::Tone>::Decode(body, part.tone, ctx);
        const auto& t = part.tone;
        CheckEvent(t.start, t.length, t.gain, t.env, ctx);
        if (t.freq <= 0 || t.freqEnd < 0) ctx.Fail("freq must be above 0 (freqEnd: 0 or above)");
    } else if (kind == "echo") {
        part.kind = SoundRecipe::Part::Kind::Echo;
        if (!body.is_object()) ctx.Fail(std::string("expected an object, got ") + detail::KindOf(body));
        for (auto it = body.begin(); it != body.end(); ++it) {
            FieldScope field(ctx, it.key());
            if (it.key() == "delay") part.delay = detail::ReadFloat(*it, ctx);
            else if (it.key() == "feedback") part.feedback = detail::ReadFloat(*it, ctx);
            else ctx.Fail("unknown field");
        }
        if (part.delay <= 0) ctx.Fail("delay must be above 0");
        if (part.feedback < 0 || part.feedback >= 1) ctx.Fail("feedback must be from 0 to below 1");
    } else {
        ctx.Fail("unknown part (one of: noise, tone, echo)");
    }
    return part;
}

}  // namespace

SoundRecipe SoundRecipe::Parse(std::string_view text, const std::string& display) {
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
            if (r.seconds <= 0 || r.seconds > 60) ctx.Fail("must be above 0 and at most 60");
        } else if (it.key() == "peak") {
            r.peak = detail::ReadFloat(*it, ctx);
            if (r.peak <= 0 || r.peak > 1) ctx.Fail("must be above 0 and at most 1");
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
    return static_cast<float>(SoundSynth::SampleCount(seconds, SoundSynth::kSampleRate)) / static_cast<float>(SoundSynth::kSampleRate);
}

AudioClip SoundRecipe::Render(const std::string& name) const {
    SoundSynth synth(seconds, Seed(name));
    for (const Part& p : parts) switch (p.kind) {
            case Part::Kind::Noise: synth.Add(p.noise); break;
            case Part::Kind::Tone: synth.Add(p.tone); break;
            case Part::Kind::Echo: synth.Echo(p.delay, p.feedback); break;
        }
    return synth.Finish(name, peak);
}

}  // namespace rl
