// AudioSource: a sound owned by an object (music, an engine, a weapon), started, restarted and stopped by the game.
#pragma once

#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace rl {

class Scene;

class AudioSource : public Component {
public:
    std::string clip;          // a clip name ("sounds/bgm")
    float volume = 1.0f;       // 0 to 1
    bool loop = false;
    bool playOnAwake = false;  // plays whenever the source becomes enabled
    bool spatial = false;      // true: heard from the object's place; false: the same everywhere
    bool music = false;        // in the music group (the music volume setting); else an effect

    void Awake() override;
    void OnEnable() override;
    void LateUpdate(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Plays `clip` from its start; playing again while it plays restarts it. Nothing happens
    // without an audio backend.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays another clip once from this source's place, alongside whatever the source plays.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);

private:
    AudioBackend* Backend() const;
    PlayRequest Request(const std::string& name, float vol, bool looping, bool oneShot) const;

    VoiceId voice_ = 0;
    Vec3 sentPosition_;
    float sentVolume_ = 1.0f;
};

// Plays `clip` once at `position` in the world; nothing happens without an audio backend.
VoiceId PlayClipAtPoint(Scene& scene, const std::string& clip, Vec3 position, float volume = 1.0f);
// Plays `clip` once, the same wherever the listener is (interface sounds).
VoiceId PlayClipFlat(Scene& scene, const std::string& clip, float volume = 1.0f);

}  // namespace rl
