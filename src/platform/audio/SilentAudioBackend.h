// SilentAudioBackend: plays nothing and records every start, stop and pause, for headless runs and tests.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rl {

class ClipBank;

struct AudioEvent {
    enum class Kind { Play, Stop, PauseAll, ResumeAll };
    Kind kind = Kind::Play;
    VoiceId voice = 0;     // Play: 0 when the clip is unknown; Stop: the voice stopped
    PlayRequest request;   // Play only
};

class SilentAudioBackend : public AudioBackend {
public:
    // The record keeps the most recent events up to this many (a long run must not grow without end).
    static constexpr size_t kRecordLimit = 1u << 16;
    // Voices held at once; past it the oldest one that would end by itself gives way.
    static constexpr size_t kVoiceLimit = 1024;

    // `clips` null: an empty bank, so every clip is unknown.
    explicit SilentAudioBackend(std::shared_ptr<const ClipBank> clips = nullptr);

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVoicePosition(VoiceId voice, const Vec3& position) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void PauseAll() override;
    void ResumeAll() override;
    bool paused() const override { return paused_; }
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Advance(float dt) override;

    // --- the record ---
    const std::deque<AudioEvent>& events() const { return events_; }
    // The Play events only, oldest first.
    std::vector<PlayRequest> plays() const;
    size_t droppedEvents() const { return dropped_; }
    void ClearRecord() { events_.clear(); }
    size_t playingCount() const { return voices_.size(); }
    const Vec3& listenerPosition() const { return listenerPosition_; }
    const Quat& listenerRotation() const { return listenerRotation_; }
    // Current position and volume of a playing voice (false when it is not playing).
    bool VoiceState(VoiceId voice, Vec3& position, float& volume) const;

private:
    struct Voice {
        VoiceId id;
        double remaining;  // seconds left; ignored for a loop
        bool loop;
        Vec3 position;
        float volume;
    };
    void Record(AudioEvent e);
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;

    std::shared_ptr<const ClipBank> clips_;
    std::vector<Voice> voices_;
    std::deque<AudioEvent> events_;
    size_t dropped_ = 0;
    VoiceId next_ = 1;
    bool paused_ = false;
    Vec3 listenerPosition_;
    Quat listenerRotation_;
};

}  // namespace rl
