// AudioClip: a named sound as mono 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rl {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    float duration() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f; }
    // Largest absolute sample, 0 to 1 of full scale.
    float Peak() const;

private:
    std::string name_;
    int sampleRate_ = 22050;
    std::vector<int16_t> samples_;
};

}  // namespace rl
