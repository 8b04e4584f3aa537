/*
 * Opens and owns one GLFW window together with its OpenGL ES context. Open loads both libraries,
 * starts GLFW, creates the window and makes its context current; the small methods after it
 * forward to GLFW and need Open to have succeeded. The destructor undoes only the steps that were
 * reached.
 */
#include "platform/window/GlfwWindow.h"

#include "platform/window/GlesLibrary.h"
#include "platform/window/GlfwLibrary.h"

namespace rl {

namespace {
// GLFW's error callback takes no user data, so the latest message is kept in a static for Open to
// append to its own.
std::string& LastGlfwError() {
    static std::string e;
    return e;
}
void OnGlfwError(int code, const char* description) {
    LastGlfwError() = "GLFW error " + std::to_string(code) + ": " + (description ? description : "");
}
}  // namespace

// Both tests also keep the GLFW pointers from being called when the library never loaded. The
// window goes first, since terminating ends GLFW itself.
GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    if (initialised_) glfwTerminate();
}

bool GlfwWindow::Open(const Settings& s, std::string& error) {
    if (!LoadGlfwLibrary(error) || !LoadGlesLibrary(error)) return false;
    // GLFW allows this before glfwInit, and it has to come first for a failed start to leave its
    // reason.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "cannot start GLFW (is there a display?) " + LastGlfwError();
        return false;
    }
    // Set at once, so that a window that fails to open below still gets GLFW terminated by the
    // destructor.
    initialised_ = true;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWmonitor* monitor = nullptr;
    int w = s.width, h = s.height;
    // Full screen takes the monitor's current mode in place of the requested size, which avoids a
    // mode switch. Without a primary monitor, the pointer stays null and a normal window of the
    // requested size opens.
    if (s.fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
            w = mode->width;
            h = mode->height;
            glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
        }
    }
    window_ = glfwCreateWindow(w, h, s.title.c_str(), monitor, nullptr);
    if (!window_) {
        error = "cannot open an OpenGL ES 3.0 window: " + LastGlfwError();
        return false;
    }
    glfwMakeContextCurrent(window_);
    // The swap interval applies to the current context, so this must follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(s.vsync ? 1 : 0);
    return true;
}

void GlfwWindow::PollEvents() { glfwPollEvents(); }
void GlfwWindow::SwapBuffers() { glfwSwapBuffers(window_); }
bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(window_) != 0; }
void GlfwWindow::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
void GlfwWindow::FramebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window_, &width, &height); }
void GlfwWindow::WindowSize(int& width, int& height) const { glfwGetWindowSize(window_, &width, &height); }
bool GlfwWindow::iconified() const { return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0; }
bool GlfwWindow::focused() const { return glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0; }
bool GlfwWindow::active() const { return focused() && !iconified(); }
double GlfwWindow::Now() { return glfwGetTime(); }

}  // namespace rl
