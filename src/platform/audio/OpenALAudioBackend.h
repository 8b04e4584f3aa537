// OpenALAudioBackend: plays the bank's clips through OpenAL Soft, on the default device or mixed into memory (loopback).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rl {

class ClipBank;

class OpenALAudioBackend : public AudioBackend {
public:
    // Sounds at once; past it a new sound takes the place of the oldest one-shot.
    static constexpr int kMaxVoices = 32;

    // The system's default output, or nullptr when the machine has none or no OpenAL library
    // (said on stderr). Unless ALSOFT_DRIVERS is set, only drivers with an output in sight are
    // tried, so a machine without a sound card gets nullptr without any library printing to stderr.
    static std::unique_ptr<OpenALAudioBackend> OpenDefault(std::shared_ptr<const ClipBank> clips);
    // A device that mixes into memory on request (ALC_SOFT_loopback), stereo at `sampleRate`;
    // nullptr when the library is missing or lacks the extension.
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(std::shared_ptr<const ClipBank> clips, int sampleRate = 44100);

    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    bool loopback() const;
    // Loopback only: mixes the next `frames` stereo frames into `out` (left and right
    // interleaved, -1 to 1). False on a device that plays by itself.
    bool Render(int frames, std::vector<float>& out);

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVoicePosition(VoiceId voice, const Vec3& position) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void PauseAll() override;
    void ResumeAll() override;
    bool paused() const override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Advance(float dt) override;

private:
    void OnGroupVolumes() override;
    struct Impl;
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rl
