/*
 * Ties one backend voice to a scene object and sends the backend only what has changed. Play
 * starts the voice and notes the position and volume it sent, LateUpdate compares against those
 * notes, and Stop, which also runs on disable and destroy, gives the voice up. One-shots, whether
 * from a source or from the free functions, are started and then left to themselves. The backend
 * is fetched from the scene for each call, and without one nothing is played.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipBank.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatial", &AudioSource::spatial)
        .Field("music", &AudioSource::music)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
    t.Rule([](AudioSource& s, LoadContext& ctx) {
        if (s.volume < 0 || s.volume > 1) ctx.Fail("volume must be from 0 to 1");
        // A clip name is the resource path of its recipe ("sounds/shot_rifle" is resources/sounds/shot_rifle.json).
        if (!s.clip.empty() && ctx.resources) try {
                // Called only for the LoadError it throws on a bad name; the resolved path is
                // dropped. Without resources the name goes unchecked.
                ctx.resources->Resolve(ClipBank::Key(s.clip), ".json", ctx.file);
            } catch (const LoadError&) {
                ctx.Fail("unknown sound clip \"" + s.clip.substr(0, 60) + "\"");
            }
        if (s.clip.empty() && s.playOnAwake) ctx.Fail("playOnAwake needs a clip");
    });
}

AudioBackend* AudioSource::Backend() const { return scene().services().audio; }

// Spatial and group settings come from the source, so its one-shots share them; volume and looping
// are passed in because a one-shot differs there.
PlayRequest AudioSource::Request(const std::string& name, float vol, bool looping, bool oneShot) const {
    PlayRequest r;
    r.clip = name;
    r.position = transform().position();
    r.volume = vol;
    r.loop = looping;
    r.spatial = spatial;
    r.music = music;
    r.oneShot = oneShot;
    r.frame = scene().frameCount();
    r.time = scene().time();
    return r;
}

void AudioSource::Awake() { scene().System<AudioSystem>(); }

// Runs at every enabling, so a source switched off and on again starts its clip from the
// beginning.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Does nothing if OnDisable has already stopped the voice, since Stop clears the id.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    AudioBackend* audio = Backend();
    if (!audio) return;
    scene().System<AudioSystem>();
    // A source owns at most one voice. Without this the old id would be overwritten, and a looping
    // sound could no longer be stopped from here.
    if (voice_) audio->Stop(voice_);
    PlayRequest r = Request(clip, volume, loop, false);
    // May be 0 when nothing starts, which Stop, isPlaying and LateUpdate all treat as having no
    // voice.
    voice_ = audio->Play(r);
    // Noted so that the next LateUpdate sends nothing unless the object has moved or the volume
    // has changed.
    sentPosition_ = r.position;
    sentVolume_ = volume;
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioBackend* audio = Backend()) audio->Stop(voice_);
    // Cleared even when the backend is gone, so a stale id is not used later.
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioBackend* audio = Backend();
    // The id stays set after a clip runs out by itself, so only the backend can tell whether it
    // still sounds.
    return audio && voice_ && audio->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    AudioBackend* audio = Backend();
    if (!audio) return;
    scene().System<AudioSystem>();
    // The id is not kept, so Stop does not reach this sound and later volume changes do not alter
    // it. A source at 0.5 with a scale of 0.5 plays at 0.25.
    audio->Play(Request(oneShotClip, volume * volumeScale, false, true));
}

void AudioSource::LateUpdate(float /*dt*/) {
    // Follow the object and volume changes made by the game while the sound plays.
    if (!voice_) return;
    AudioBackend* audio = Backend();
    if (!audio) return;
    // A flat voice sounds the same everywhere, so its position is not sent.
    if (spatial) {
        Vec3 p = transform().position();
        if (!(p == sentPosition_)) {
            audio->SetVoicePosition(voice_, p);
            sentPosition_ = p;
        }
    }
    if (volume != sentVolume_) {
        audio->SetVoiceVolume(voice_, volume);
        sentVolume_ = volume;
    }
}

namespace {
// Builds the request without a source, so looping and the music group stay at their defaults, both
// off. Returns 0 when there is no backend or nothing starts.
VoiceId PlayOnce(Scene& scene, const std::string& clip, Vec3 position, float volume, bool spatial) {
    AudioBackend* audio = scene.services().audio;
    if (!audio) return 0;
    scene.System<AudioSystem>();
    PlayRequest r;
    r.clip = clip;
    r.position = position;
    r.volume = volume;
    r.spatial = spatial;
    r.oneShot = true;
    r.frame = scene.frameCount();
    r.time = scene.time();
    return audio->Play(r);
}
}  // namespace

VoiceId PlayClipAtPoint(Scene& scene, const std::string& clip, Vec3 position, float volume) {
    return PlayOnce(scene, clip, position, volume, true);
}

// The position is left at its default because a voice that is not spatial does not depend on it.
VoiceId PlayClipFlat(Scene& scene, const std::string& clip, float volume) { return PlayOnce(scene, clip, {}, volume, false); }

}  // namespace rl
