/*
 * Stands in for a sound device by keeping a list of voices and counting down their clip lengths as
 * Advance is called. Play adds a voice and returns its id; the voice leaves the list through Stop,
 * when its time runs out, or when room is needed. Starts, stops, pauses and resumes also go into a
 * bounded event record, while a voice that ends by itself or gives way leaves no event there.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/ClipBank.h"
#include "platform/time/FrameTime.h"

namespace rl {

SilentAudioBackend::SilentAudioBackend(std::shared_ptr<const ClipBank> clips)
    : clips_(clips ? std::move(clips) : std::make_shared<const ClipBank>()) {}

void SilentAudioBackend::Record(AudioEvent e) {
    // Dropping from the front keeps the newest events; dropped_ counts the ones pushed out.
    if (events_.size() >= kRecordLimit) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(e));
}

SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId SilentAudioBackend::Play(const PlayRequest& request) {
    AudioEvent e{AudioEvent::Kind::Play, 0, request};
    e.request.volume = std::clamp(request.volume, 0.0f, 1.0f);
    // Only the clip's length matters here: nothing is synthesised for a run nobody hears.
    std::optional<float> duration = clips_->Duration(request.clip);
    // A one-shot of zero length starts no voice, just like an unknown clip: the event is still
    // recorded, with voice 0, and 0 is returned.
    if (duration && (request.loop || *duration > 0)) {
        e.voice = next_++;
        // Zero means no voice, so the counter skips it when it wraps.
        if (next_ == 0) next_ = 1;
        if (voices_.size() >= kVoiceLimit) {
            // Like a device out of voices: the oldest sound that would end anyway gives way.
            auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
            // Voices sit in start order, so the first one-shot found is the oldest; when all of
            // them loop, the oldest loop goes.
            voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
        }
        voices_.push_back({e.voice, *duration, request.loop, request.position, e.request.volume});
    }
    VoiceId id = e.voice;
    Record(std::move(e));
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    // Reached only for a voice that was still held, so stopping twice records one event.
    Record({AudioEvent::Kind::Stop, voice, {}});
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const { return voice != 0 && FindVoice(voice) != nullptr; }

bool SilentAudioBackend::VoiceState(VoiceId voice, Vec3& position, float& volume) const {
    const Voice* v = FindVoice(voice);
    if (!v) return false;
    position = v->position;
    volume = v->volume;
    return true;
}

void SilentAudioBackend::SetVoicePosition(VoiceId voice, const Vec3& position) {
    if (Voice* v = FindVoice(voice)) v->position = position;
}

void SilentAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = FindVoice(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::PauseAll() {
    if (paused_) return;
    paused_ = true;
    Record({AudioEvent::Kind::PauseAll, 0, {}});
}

void SilentAudioBackend::ResumeAll() {
    if (!paused_) return;
    paused_ = false;
    Record({AudioEvent::Kind::ResumeAll, 0, {}});
}

void SilentAudioBackend::SetListener(const Vec3& position, const Quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void SilentAudioBackend::Advance(float dt) {
    // While paused, the remaining times stand still, so a one-shot resumes with what it had left.
    if (paused_ || dt <= 0) return;
    for (auto& v : voices_)
        if (!v.loop) v.remaining -= dt;
    // A clip is over once its whole length has been heard.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && FrameTime::CountdownReached(v.remaining, 0, 1); });
}

std::vector<PlayRequest> SilentAudioBackend::plays() const {
    std::vector<PlayRequest> out;
    for (auto& e : events_)
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e.request);
    return out;
}

}  // namespace rl
