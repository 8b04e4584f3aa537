// SoundSynth: a mono buffer that a SoundRecipe adds shaped noise bursts and tones into, then turns into a clip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rl {

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // Loudness over an event's life: a linear rise, then an exponential fall with time constant
    // `decay` (0: hold), and a linear fade over the last `release` seconds so nothing clicks.
    struct Envelope {
        float attack = 0.002f;
        float decay = 0.1f;
        float release = 0.01f;
        template <class Fields>
        static void Describe(Fields& f) {
            f.Field("attack", &Envelope::attack).Field("decay", &Envelope::decay).Field("release", &Envelope::release);
        }
    };
    // White noise through a low-pass that sweeps from `lowStart` to `lowEnd` Hz, minus what lies below `high` Hz.
    struct Noise {
        float start = 0, length = 0.1f, gain = 1;
        Envelope env;
        float lowStart = 8000, lowEnd = 8000, high = 0;
        template <class Fields>
        static void Describe(Fields& f) {
            f.Field("start", &Noise::start).Field("length", &Noise::length).Field("gain", &Noise::gain);
            f.Field("envelope", &Noise::env).Field("lowStart", &Noise::lowStart).Field("lowEnd", &Noise::lowEnd).Field("high", &Noise::high);
        }
    };
    enum class Wave { Sine, Triangle, Square, Saw };
    // A tone gliding from `freq` to `freqEnd` Hz (0: steady), with an optional vibrato (depth as a fraction of the pitch).
    struct Tone {
        float start = 0, length = 0.1f, gain = 1;
        Envelope env;
        float freq = 440, freqEnd = 0;
        Wave wave = Wave::Sine;
        float vibratoHz = 0, vibratoDepth = 0;
        template <class Fields>
        static void Describe(Fields& f) {
            f.Field("start", &Tone::start).Field("length", &Tone::length).Field("gain", &Tone::gain).Field("envelope", &Tone::env);
            f.Field("freq", &Tone::freq).Field("freqEnd", &Tone::freqEnd).Field("wave", &Tone::wave);
            f.Field("vibratoHz", &Tone::vibratoHz).Field("vibratoDepth", &Tone::vibratoDepth);
        }
    };

    // An empty buffer of `seconds`; `seed` fixes the noise, so a recipe always gives the same samples.
    SoundSynth(float seconds, uint32_t seed, int sampleRate = kSampleRate);

    // Samples in a buffer of `seconds`.
    static size_t SampleCount(float seconds, int sampleRate);

    int sampleRate() const { return rate_; }
    const std::vector<float>& buffer() const { return buf_; }

    void Add(const Noise& n);
    void Add(const Tone& t);
    // Feeds the buffer back into itself `delay` seconds later (a repeating, fading echo).
    void Echo(float delay, float feedback);
    // Scales to `peak` (of full scale) and converts to 16-bit samples.
    AudioClip Finish(std::string name, float peak) const;

private:
    float Rand();  // deterministic, -1 to 1
    float Level(const Envelope& e, float t, float length) const;

    int rate_;
    uint32_t state_;
    std::vector<float> buf_;
};

}  // namespace rl
