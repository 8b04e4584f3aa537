// OpenAlLibrary: the OpenAL functions the sound backend calls, resolved from libopenal when a device is first opened (the web build links them).
#pragma once

#include <string>

#ifdef __EMSCRIPTEN__

#include <AL/al.h>
#include <AL/alc.h>

namespace rl {
inline bool LoadOpenAlLibrary(std::string&) { return true; }
}  // namespace rl

#else

#if defined(AL_AL_H) || defined(AL_ALC_H)
#error "include platform/window/OpenAlLibrary.h before <AL/al.h> and <AL/alc.h>: the functions come from the loader"
#endif

// Only the types and constants where the headers allow it (OpenAL Soft 1.19's declare the
// prototypes regardless; they are never called: the variables below, in namespace rl, are).
#define AL_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>

#include "platform/window/SharedLibrary.h"

#define RL_OPENAL_FUNCTIONS(X) \
    X(LPALBUFFERDATA, alBufferData) \
    X(LPALDELETEBUFFERS, alDeleteBuffers) \
    X(LPALDELETESOURCES, alDeleteSources) \
    X(LPALDISTANCEMODEL, alDistanceModel) \
    X(LPALGENBUFFERS, alGenBuffers) \
    X(LPALGENSOURCES, alGenSources) \
    X(LPALGETERROR, alGetError) \
    X(LPALGETSOURCEI, alGetSourcei) \
    X(LPALLISTENERFV, alListenerfv) \
    X(LPALSOURCEPAUSE, alSourcePause) \
    X(LPALSOURCEPLAY, alSourcePlay) \
    X(LPALSOURCESTOP, alSourceStop) \
    X(LPALSOURCEF, alSourcef) \
    X(LPALSOURCEFV, alSourcefv) \
    X(LPALSOURCEI, alSourcei) \
    X(LPALCCLOSEDEVICE, alcCloseDevice) \
    X(LPALCCREATECONTEXT, alcCreateContext) \
    X(LPALCDESTROYCONTEXT, alcDestroyContext) \
    X(LPALCGETCURRENTCONTEXT, alcGetCurrentContext) \
    X(LPALCGETPROCADDRESS, alcGetProcAddress) \
    X(LPALCISEXTENSIONPRESENT, alcIsExtensionPresent) \
    X(LPALCMAKECONTEXTCURRENT, alcMakeContextCurrent) \
    X(LPALCOPENDEVICE, alcOpenDevice)

namespace rl {

RL_OPENAL_FUNCTIONS(RL_DECLARE_FUNCTION)

// Opens libopenal and resolves every function above, on the first call; false with `error` when
// the library or one of its functions is missing. OpenAL must not be called unless this succeeded.
bool LoadOpenAlLibrary(std::string& error);

}  // namespace rl

#endif
