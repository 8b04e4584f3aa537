// SoundRecipe: how one sound is synthesised (noise bursts, tones and echoes into a buffer of fixed length), read from a data file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace rl {

// A recipe file is one object:
//   {"seconds": 0.45, "peak": 0.9, "parts": [{"noise": {...}}, {"tone": {...}}, {"echo": {"delay": 0.09, "feedback": 0.25}}]}
// Parts are added in order (the noise generator runs on through them, so order matters); a noise
// or tone names only the fields that differ from SoundSynth's defaults.
class SoundRecipe {
public:
    struct Part {
        enum class Kind { Noise, Tone, Echo } kind = Kind::Noise;
        SoundSynth::Noise noise;
        SoundSynth::Tone tone;
        float delay = 0, feedback = 0;  // echo
    };

    float seconds = 0;  // length of the clip
    float peak = 0.9f;  // loudest sample, of full scale
    std::vector<Part> parts;

    // Parses and validates recipe text; throws LoadError naming `display` and the field at fault.
    static SoundRecipe Parse(std::string_view text, const std::string& display);
    // The quick reading Parse takes first: plain JSON text as recipes are written (see PlainJson),
    // straight into a recipe with the same fields and rules. Nullopt for anything else, valid or
    // not, which Parse then reads or reports in full.
    static std::optional<SoundRecipe> ParsePlain(std::string_view text);
    static SoundRecipe Load(const std::filesystem::path& file, const std::string& display);

    // Length of the rendered clip in seconds, known without synthesising it.
    float Duration() const;
    // Synthesises the clip. The noise is seeded from `name`, so a recipe always gives the same samples.
    AudioClip Render(const std::string& name) const;
};

}  // namespace rl
