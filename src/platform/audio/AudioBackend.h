// AudioBackend: where sounds go: a real device (OpenALAudioBackend) or a record of what would be heard (SilentAudioBackend).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rl {

class ClipBank;

// A playing sound; 0 is no voice.
using VoiceId = uint32_t;

struct PlayRequest {
    std::string clip;  // a clip name of the backend's bank
    Vec3 position;     // world position of a spatial voice
    float volume = 1;  // 0 to 1
    bool loop = false;
    bool spatial = true;   // false: the same wherever the listener is (music, interface)
    bool music = false;    // in the music group (its own volume setting); otherwise an effect
    bool oneShot = false;  // fire and forget (PlayClipAtPoint); otherwise owned by an AudioSource
    long long frame = 0;   // the scene's frame and time of the start, for the record
    double time = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice and returns it, or 0 when nothing starts (an unknown clip, no free voice).
    virtual VoiceId Play(const PlayRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // From Play until the clip ends (a loop: until stopped); a voice held by PauseAll still counts.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVoicePosition(VoiceId voice, const Vec3& position) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;

    // Holds every voice (the app went to the background); voices started meanwhile wait too.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool paused() const = 0;

    // Where the ears are: world position and rotation (forward +z, up +y).
    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;

    // The player's volumes of the two groups, 0 to 1: music voices, and every other voice. A
    // voice sounds at its own volume times its group's; playing voices follow a change at once.
    void SetGroupVolumes(float effects, float music);
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }

    // One frame of scene time has passed. A device keeps its own clock; the silent backend
    // ends its voices by this one, so headless runs stay deterministic.
    virtual void Advance(float dt) = 0;

protected:
    float GroupVolume(bool music) const { return music ? musicVolume_ : effectsVolume_; }
    // The group volumes changed: a device re-applies the gains of its playing voices.
    virtual void OnGroupVolumes() {}

private:
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

// The backend for a run: silent when `headless`, else the default OpenAL device, falling back
// to silent with the line "sound off: no audio device" on stderr when none opens. `clips` null: an empty bank.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, std::shared_ptr<const ClipBank> clips = nullptr);

}  // namespace rl
