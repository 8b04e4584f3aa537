/*
 * Plays the game's sounds through OpenAL, either on the default device or on a loopback device
 * whose output Render hands back as floats. Opening creates a context and a fixed pool of sources;
 * Play looks up the clip, uploads its samples once per name, claims a source and returns a handle.
 * Later calls find the source by that handle, and a handle whose slot has been reused matches
 * nothing. Finished sounds keep their slot until Play needs it. The environment settings have to
 * be in place before the library is loaded, and AL calls need this backend's context to be
 * current.
 */
#include "platform/audio/OpenALAudioBackend.h"

#include "platform/window/OpenAlLibrary.h"

#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "platform/audio/ClipBank.h"
#include "platform/log/Log.h"

namespace rl {

namespace {

// Spatial voices: full volume within this distance, half at twice it.
constexpr float kReferenceDistance = 6.0f;
constexpr float kMaxDistance = 150.0f;

// OpenAL's frame is right-handed (-z forward); the game's is left-handed (+z forward).
void ToAL(const Vec3& v, ALfloat out[3]) {
    // Mirroring z turns (1, 2, 3) into (1, 2, -3). Sources and listener must both go through this,
    // or front and back would swap.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// OpenAL Soft reads its settings once, at the first call into the library: quiet its own log
// unless the user asked for one.
void QuietLibraryLog() { setenv("ALSOFT_LOGLEVEL", "0", 0); }

bool Exists(const std::filesystem::path& p) {
    // The error code overload turns a failure, such as a folder that may not be read, into false
    // instead of an exception.
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

bool PulseServerInSight() {
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    // Without the variable the usual per-user folder is tried: for user id 1000 the socket is
    // /run/user/1000/pulse/native.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path dir = runtime && *runtime ? std::filesystem::path(runtime)
                                                    : std::filesystem::path("/run/user") / std::to_string(getuid());
    return Exists(dir / "pulse" / "native");
}

bool AlsaPlaybackInSight() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // ALSA names playback devices like pcmC0D0p and capture devices like pcmC0D0c, so a
        // machine with only a microphone does not count.
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
}

// The drivers worth trying on this machine, in OpenAL Soft's own order of preference. A driver
// that loads but has no device ends the search (no fall-through) and ALSA prints when it finds
// no card, so drivers without an output in sight are left out.
std::string DriversInSight() {
    // Comma-separated, as ALSOFT_DRIVERS expects: "pulse,alsa" when both are found. An empty
    // result makes OpenDefault give up before loading the library.
    std::string list;
    auto add = [&](const char* d) {
        if (!list.empty()) list += ',';
        list += d;
    };
    if (PulseServerInSight()) add("pulse");
    if (AlsaPlaybackInSight()) add("alsa");
    if (Exists("/dev/dsp")) add("oss");
    return list;
}

// OpenAL is loaded when a device is first opened; a machine without it has no sound, and says why.
bool OpenALLoaded() {
    std::string error;
    if (LoadOpenAlLibrary(error)) return true;
    LogWarning(error);
    return false;
}

}  // namespace

// Owns the device, the context, the sources and the buffers. The voice list is filled by Init and
// keeps its size afterwards, so pointers into it from Find and FreeSlot stay valid.
struct OpenALAudioBackend::Impl {
    struct Voice {
        VoiceId id = 0;  // 0: free
        ALuint source = 0;
        bool loop = false;
        bool oneShot = false;
        bool held = false;  // paused by PauseAll
        bool music = false;
        float volume = 1;   // the voice's own volume, before its group's
        // Start order, higher for newer; FreeSlot uses it to find the oldest voice.
        uint64_t serial = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    ALCenum renderType = 0;
    // Set only for a loopback device; Render checks the loopback flag before calling it.
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::shared_ptr<const ClipBank> clips;
    // One buffer per clip key, shared by the sources that play it and kept until the backend is
    // destroyed.
    std::map<std::string, ALuint, std::less<>> buffers;
    std::vector<Voice> voices;
    VoiceId next = 1;
    uint64_t serial = 0;
    bool paused = false;

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, and a
    // context must not be current when it is destroyed. The checks let a half-opened Impl be
    // released too, so the open functions can simply return on failure.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& v : voices) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
            for (auto& [name, buffer] : buffers) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Contexts are process-wide state in OpenAL; several backends may live side by side.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool Init() {
        // A null context from a failed creation ends here, so callers need no check of their own.
        if (!context || !alcMakeContextCurrent(context)) return false;
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // Clears any earlier error, which the first check in the loop would otherwise take for a
        // failed source.
        alGetError();
        for (int i = 0; i < kMaxVoices; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            // A device may offer fewer sources than asked for; the backend then works with those
            // it got and fails only when there are none.
            if (alGetError() != AL_NO_ERROR) break;
            voices.push_back({0, s});
        }
        return !voices.empty();
    }

    ALint State(const Voice& v) const {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }

    Voice* Find(VoiceId id) {
        // Free slots carry id 0, so without this a zero handle would match one of them.
        if (id == 0) return nullptr;
        for (auto& v : voices)
            if (v.id == id) return &v;
        return nullptr;
    }

    Voice* FreeSlot() {
        for (auto& v : voices)
            if (v.id == 0) return &v;
        // A voice that ended by itself still has its id. Taking its slot is fine, since Play then
        // writes a new id and the old handle stops matching.
        for (auto& v : voices)
            if (ALint s = State(v); s == AL_STOPPED || s == AL_INITIAL) return &v;
        // All busy: the oldest one-shot gives way, else the oldest sound that would end anyway.
        Voice* pick = nullptr;
        // With one-shots of serial 5 and 9 and an ordinary sound of serial 2, the first pass picks
        // 5, although 2 is older. Loops are not picked, so if every voice loops the result is null
        // and the new sound is dropped.
        for (bool oneShotsOnly : {true, false}) {
            for (auto& v : voices)
                if (!v.loop && (v.oneShot || !oneShotsOnly) && (!pick || v.serial < pick->serial)) pick = &v;
            if (pick) break;
        }
        return pick;
    }

    ALuint Buffer(const AudioClip& clip) {
        std::string key = ClipBank::Key(clip.name());
        if (auto it = buffers.find(key); it != buffers.end()) return it->second;
        // Empties the error state so that the checks below see only this buffer's errors.
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(b, AL_FORMAT_MONO16, clip.samples().data(), static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)),
                     clip.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            // Nothing is cached after a failed upload, so the next Play of the clip tries again.
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers.emplace(std::move(key), b);
        return b;
    }
};

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALAudioBackend::~OpenALAudioBackend() = default;

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenDefault(std::shared_ptr<const ClipBank> clips) {
    QuietLibraryLog();
    // A non-empty ALSOFT_DRIVERS is the user's own choice, so the search for drivers is skipped.
    if (const char* chosen = std::getenv("ALSOFT_DRIVERS"); !chosen || !*chosen) {
        std::string drivers = DriversInSight();
        if (drivers.empty()) return nullptr;
        setenv("ALSOFT_DRIVERS", drivers.c_str(), 0);
    }
    if (!OpenALLoaded()) return nullptr;
    auto impl = std::make_unique<Impl>();
    // An empty bank stands in for a null one, so Play can use it without a check.
    impl->clips = clips ? std::move(clips) : std::make_shared<const ClipBank>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) return nullptr;
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->Init()) return nullptr;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(std::shared_ptr<const ClipBank> clips, int sampleRate) {
    QuietLibraryLog();
    // The library has to be loaded before the extension query; the short-circuit keeps that order.
    if (!OpenALLoaded() || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->clips = clips ? std::move(clips) : std::make_shared<const ClipBank>();
    impl->loopback = true;
    impl->render = render;
    impl->device = open(nullptr);
    if (!impl->device) return nullptr;
    // Float samples are preferred, with 16-bit as the fallback that Render converts; a type left
    // at 0 means neither is supported.
    for (ALCenum type : {ALC_FLOAT_SOFT, ALC_SHORT_SOFT})
        if (supported(impl->device, sampleRate, ALC_STEREO_SOFT, type)) {
            impl->renderType = type;
            break;
        }
    if (!impl->renderType) return nullptr;
    // Plain stereo panning (no head-related filtering), so what is rendered is easy to reason about.
    std::vector<ALCint> attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, impl->renderType,
                                 ALC_FREQUENCY, sampleRate};
    if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    // The attribute list is made of key and value pairs and must end with a zero.
    attrs.push_back(0);
    impl->context = alcCreateContext(impl->device, attrs.data());
    if (!impl->Init()) return nullptr;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

bool OpenALAudioBackend::loopback() const { return impl_->loopback; }

bool OpenALAudioBackend::Render(int frames, std::vector<float>& out) {
    if (!impl_->loopback || frames < 0) return false;
    // Two interleaved channels: 480 frames give 960 floats. A refused call leaves the output
    // untouched, while zero frames succeed with an empty one.
    out.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (frames == 0) return true;
    if (impl_->renderType == ALC_FLOAT_SOFT) {
        impl_->render(impl_->device, out.data(), frames);
    } else {
        std::vector<ALshort> pcm(out.size());
        impl_->render(impl_->device, pcm.data(), frames);
        // Scales 16-bit samples to the float range: -32768 becomes -1 and 16384 becomes 0.5.
        for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.0f;
    }
    return true;
}

VoiceId OpenALAudioBackend::Play(const PlayRequest& request) {
    Impl& m = *impl_;
    m.MakeCurrent();
    // The first request for a recipe synthesises it here, so a first play can take longer than
    // later ones.
    const AudioClip* clip = m.clips->Find(request.clip);
    if (!clip || clip->samples().empty()) return 0;
    ALuint buffer = m.Buffer(*clip);
    Impl::Voice* v = buffer ? m.FreeSlot() : nullptr;
    if (!v) return 0;

    ALuint s = v->source;
    // The slot may come from a sound still playing, and OpenAL rejects a new buffer on a source
    // that is playing or paused.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
    v->music = request.music;
    v->volume = std::clamp(request.volume, 0.0f, 1.0f);
    // The voice's own volume is kept apart from its group's, so either can change later: 0.5 in a
    // group at 0.4 gives a gain of 0.2.
    alSourcef(s, AL_GAIN, v->volume * GroupVolume(v->music));
    ALfloat pos[3] = {0, 0, 0};
    if (request.spatial) {
        ToAL(request.position, pos);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Relative to the listener, at the origin and without rolloff, the sound is the same
        // everywhere. All of this is set again on each play because the slot may last have held a
        // spatial voice.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcefv(s, AL_POSITION, pos);
    alSourcePlay(s);
    v->held = m.paused;
    // A sound started during a pause is held at its beginning and marked, so ResumeAll starts it
    // with the rest.
    if (m.paused) alSourcePause(s);

    v->id = m.next++;
    // Skips 0 if the counter wraps, since 0 means no voice.
    if (m.next == 0) m.next = 1;
    v->loop = request.loop;
    v->oneShot = request.oneShot;
    v->serial = ++m.serial;
    return v->id;
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    impl_->MakeCurrent();
    if (Impl::Voice* v = impl_->Find(voice)) {
        alSourceStop(v->source);
        // Frees the slot at once and makes the handle stale; stopping it again does nothing.
        v->id = 0;
        v->held = false;
    }
}

bool OpenALAudioBackend::IsPlaying(VoiceId voice) const {
    impl_->MakeCurrent();
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return false;
    ALint s = impl_->State(*v);
    // A paused voice counts as playing, so a pause does not look like the end of a sound.
    return s == AL_PLAYING || s == AL_PAUSED;
}

void OpenALAudioBackend::SetVoicePosition(VoiceId voice, const Vec3& position) {
    impl_->MakeCurrent();
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    ALint relative = AL_FALSE;
    alGetSourcei(v->source, AL_SOURCE_RELATIVE, &relative);
    // For such a voice the position would be an offset from the listener, and moving it would pull
    // the sound to one side.
    if (relative) return;  // not placed in the world
    ALfloat pos[3];
    ToAL(position, pos);
    alSourcefv(v->source, AL_POSITION, pos);
}

void OpenALAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    impl_->MakeCurrent();
    if (Impl::Voice* v = impl_->Find(voice)) {
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        alSourcef(v->source, AL_GAIN, v->volume * GroupVolume(v->music));
    }
}

void OpenALAudioBackend::OnGroupVolumes() {
    impl_->MakeCurrent();
    // Free slots are skipped because Play works out the gain afresh when it claims one.
    for (auto& v : impl_->voices)
        if (v.id) alSourcef(v.source, AL_GAIN, v.volume * GroupVolume(v.music));
}

void OpenALAudioBackend::PauseAll() {
    Impl& m = *impl_;
    if (m.paused) return;
    m.MakeCurrent();
    m.paused = true;
    for (auto& v : m.voices)
        if (v.id && m.State(v) == AL_PLAYING) {
            alSourcePause(v.source);
            v.held = true;
        }
}

void OpenALAudioBackend::ResumeAll() {
    Impl& m = *impl_;
    if (!m.paused) return;
    m.MakeCurrent();
    m.paused = false;
    for (auto& v : m.voices) {
        // The state check matters: playing a stopped source would start its sound over from the
        // beginning.
        if (v.id && v.held && m.State(v) == AL_PAUSED) alSourcePlay(v.source);
        v.held = false;
    }
}

bool OpenALAudioBackend::paused() const { return impl_->paused; }

void OpenALAudioBackend::SetListener(const Vec3& position, const Quat& rotation) {
    impl_->MakeCurrent();
    ALfloat pos[3];
    ToAL(position, pos);
    alListenerfv(AL_POSITION, pos);
    // OpenAL takes the facing and up vectors as six floats in one call. With no rotation the
    // facing vector is (0, 0, -1) after the mirror.
    ALfloat at[3], up[3];
    ToAL(rotation * Vec3::Forward(), at);
    ToAL(rotation * Vec3::Up(), up);
    ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::Advance(float /*dt*/) {
    // The device runs on its own clock; finished voices are reclaimed when a slot is needed.
}

}  // namespace rl
