/*
 * Builds a GL context that has no surface, in steps that each depend on the one before: check the
 * client extensions, open and initialise the display, check its extensions, choose a config,
 * create the context, make it current. A failed step sets the error and returns, leaving the
 * destructor to close whatever display was opened.
 */
#include "platform/window/OffscreenContext.h"

#include <cstring>

#include "platform/window/EglLibrary.h"
#include "platform/window/GlesLibrary.h"

namespace rl {

OffscreenContext::~OffscreenContext() {
    // A null display means that EGL was never initialised here and perhaps not even loaded, so no
    // EGL function may be called.
    if (!display_) return;
    auto dpy = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    eglTerminate(dpy);
}

bool OffscreenContext::Create(std::string& error) {
    if (!LoadEglLibrary(error) || !LoadGlesLibrary(error)) return false;
    // Asking with no display lists the client extensions; EGL returns null where it does not
    // support that query.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
        error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        error = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay dpy = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        error = "cannot open the surfaceless EGL display";
        return false;
    }
    // Stored before the remaining checks, so that a failure in any of them still ends in
    // eglTerminate.
    display_ = dpy;
    const char* ext = eglQueryString(dpy, EGL_EXTENSIONS);
    if (!ext || !std::strstr(ext, "EGL_KHR_surfaceless_context")) {
        error = "the EGL display has no surfaceless contexts";
        return false;
    }
    // eglCreateContext makes a context for whichever API is bound on this thread, so this has to
    // come before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL cannot bind OpenGL ES";
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the separate test of the count.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) {
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, anyAttribs, &config, 1, &count) || count == 0) {
            error = "no EGL config for OpenGL ES 3";
            return false;
        }
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        error = "cannot create an OpenGL ES 3.0 context";
        return false;
    }
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        // The member is not set yet, so the destructor would not destroy this context.
        eglDestroyContext(dpy, ctx);
        error = "cannot make the surfaceless context current";
        return false;
    }
    context_ = ctx;
    return true;
}

std::string OffscreenContext::rendererName() const {
    // Before Create succeeds, glGetString may be unresolved and there is no context to ask.
    if (!context_) return "";
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

}  // namespace rl
