/*
 * Builds a sound by adding events into one float buffer whose length is fixed at construction.
 * Each Add mixes onto what is already there and is cut off at the buffer's end, Echo reworks the
 * buffer as it stands, and Finish scales the sum into 16-bit samples. Noise events share one
 * random state, so their order changes the result.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace rl {

namespace {
constexpr float kTwoPi = 6.283185307179586f;

// One-pole low-pass coefficient for a cut-off at `hz`.
float PoleFor(float hz, int rate) {
    // Staying under half the sample rate keeps the cut-off within what the buffer can hold; at
    // 22050 the cap is 10804.5 Hz. A cut-off of 1000 Hz gives about 0.248.
    float nyquist = 0.49f * static_cast<float>(rate);
    hz = std::clamp(hz, 1.0f, nyquist);
    return 1.0f - std::exp(-kTwoPi * hz / static_cast<float>(rate));
}

}  // namespace

size_t SoundSynth::SampleCount(float seconds, int sampleRate) {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
}

// A zero seed is replaced because xorshift never leaves the state 0.
SoundSynth::SoundSynth(float seconds, uint32_t seed, int sampleRate)
    : rate_(sampleRate), state_(seed ? seed : 0x9e3779b9u), buf_(SampleCount(seconds, sampleRate), 0.0f) {}

float SoundSynth::Rand() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// With the default envelope and length 0.1, t = 0.001 is halfway up the attack and gives 0.5; t =
// 0.095 gives exp(-0.93), about 0.39, halved by the release to about 0.2.
float SoundSynth::Level(const Envelope& e, float t, float length) const {
    float v;
    if (e.attack > 0 && t < e.attack)
        v = t / e.attack;
    else
        v = e.decay > 0 ? std::exp(-(t - e.attack) / e.decay) : 1.0f;
    float left = length - t;
    if (e.release > 0 && left < e.release) v *= std::max(0.0f, left / e.release);
    return v;
}

void SoundSynth::Add(const Noise& n) {
    size_t first = static_cast<size_t>(std::max(0.0f, n.start) * static_cast<float>(rate_));
    size_t count = static_cast<size_t>(n.length * static_cast<float>(rate_));
    float low1 = 0, low2 = 0, bass = 0;
    float highPole = n.high > 0 ? PoleFor(n.high, rate_) : 0.0f;
    // The step is the root over count - 1, so the last sample lands on lowEnd: 8000 to 2000 over
    // three samples has factor 0.5 and visits 8000, 4000, 2000.
    const bool sweep = n.lowStart != n.lowEnd && n.lowStart > 0 && n.lowEnd > 0;
    const float fixedPole = PoleFor(n.lowStart, rate_);
    // Exponential glides advance by a constant factor per sample.
    const double cutoffStep = sweep && count > 1 ? std::pow(n.lowEnd / n.lowStart, 1.0 / static_cast<double>(count - 1)) : 1.0;
    double cutoff = n.lowStart;
    for (size_t i = 0; i < count && first + i < buf_.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate_);
        float pole = sweep ? PoleFor(static_cast<float>(cutoff), rate_) : fixedPole;
        cutoff *= cutoffStep;
        // One draw per sample written, so changing a burst's length also shifts the noise of later
        // bursts.
        float x = Rand();
        low1 += pole * (x - low1);  // two poles for a steeper slope
        low2 += pole * (low1 - low2);
        float y = low2;
        // bass follows the slow part of the signal; taking it away leaves what lies above high.
        if (highPole > 0) {
            bass += highPole * (y - bass);
            y -= bass;
        }
        buf_[first + i] += y * n.gain * Level(n.env, t, n.length);
    }
}

void SoundSynth::Add(const Tone& tone) {
    size_t first = static_cast<size_t>(std::max(0.0f, tone.start) * static_cast<float>(rate_));
    size_t count = static_cast<size_t>(tone.length * static_cast<float>(rate_));
    float end = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    const double pitchStep = tone.freq > 0 && end != tone.freq && count > 1
                                 ? std::pow(end / tone.freq, 1.0 / static_cast<double>(count - 1)) : 1.0;
    double pitch = tone.freq;
    // Summing the phase step by step, instead of computing it from t, keeps the wave free of jumps
    // while the pitch moves.
    double phase = 0;  // in cycles
    for (size_t i = 0; i < count && first + i < buf_.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate_);
        float hz = static_cast<float>(pitch);
        pitch *= pitchStep;
        if (tone.vibratoHz > 0) hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        phase += static_cast<double>(hz) / rate_;
        phase -= std::floor(phase);
        float p = static_cast<float>(phase);
        float v = 0;
        switch (tone.wave) {
            case Wave::Sine: v = std::sin(kTwoPi * p); break;
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
            case Wave::Triangle: v = p < 0.5f ? 4 * p - 1 : 3 - 4 * p; break;
            case Wave::Square: v = p < 0.5f ? 0.7f : -0.7f; break;
            case Wave::Saw: v = 2 * p - 1; break;
        }
        buf_[first + i] += v * tone.gain * Level(tone.env, t, tone.length);
    }
}

void SoundSynth::Echo(float delay, float feedback) {
    size_t d = static_cast<size_t>(delay * static_cast<float>(rate_));
    // A delay under one sample would add each sample to itself, and one past the end has nothing
    // to reach.
    if (d == 0 || d >= buf_.size()) return;
    // In rising order, so each echo is echoed again, quieter.
    for (size_t i = d; i < buf_.size(); ++i) buf_[i] += buf_[i - d] * feedback;
}

AudioClip SoundSynth::Finish(std::string name, float peak) const {
    float top = 0;
    for (float v : buf_) top = std::max(top, std::fabs(v));
    // Only the balance between gains matters, since the loudest sample is brought to peak: 0.9
    // gives about 29490. A silent buffer keeps scale 0, avoiding a division by zero.
    float scale = top > 0 ? peak * 32767.0f / top : 0.0f;
    std::vector<int16_t> pcm(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(buf_[i] * scale, -32767.0f, 32767.0f)));
    return AudioClip(std::move(name), rate_, std::move(pcm));
}

}  // namespace rl
