// EglLibrary: the EGL functions the off-screen GL context needs, resolved from libEGL when the context is first made.
#pragma once

#include <string>

#ifdef __egl_h_
#error "include platform/window/EglLibrary.h instead of <EGL/egl.h>: the functions come from the loader"
#endif

// Only the types and constants: the functions are the loader's variables below.
#define EGL_EGL_PROTOTYPES 0
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/window/SharedLibrary.h"

#define RL_EGL_FUNCTIONS(X) \
    X(PFNEGLBINDAPIPROC, eglBindAPI) \
    X(PFNEGLCHOOSECONFIGPROC, eglChooseConfig) \
    X(PFNEGLCREATECONTEXTPROC, eglCreateContext) \
    X(PFNEGLDESTROYCONTEXTPROC, eglDestroyContext) \
    X(PFNEGLGETPROCADDRESSPROC, eglGetProcAddress) \
    X(PFNEGLINITIALIZEPROC, eglInitialize) \
    X(PFNEGLMAKECURRENTPROC, eglMakeCurrent) \
    X(PFNEGLQUERYSTRINGPROC, eglQueryString) \
    X(PFNEGLTERMINATEPROC, eglTerminate)

namespace rl {

RL_EGL_FUNCTIONS(RL_DECLARE_FUNCTION)

// Opens libEGL and resolves every function above, on the first call; false with `error` when the
// library or one of its functions is missing. EGL must not be called unless this succeeded.
bool LoadEglLibrary(std::string& error);

}  // namespace rl
