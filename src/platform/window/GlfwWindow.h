// GlfwWindow: the game's desktop window — an OpenGL ES 3.0 context through GLFW, resizable or full screen, with focus and minimise state.
#pragma once

#include <string>

struct GLFWwindow;

namespace rl {

class GlfwWindow {
public:
    struct Settings {
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Ridgeline";
    };

    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Opens the window and makes its context current. False with `error` (no display, no GL ES 3).
    bool Open(const Settings& settings, std::string& error);
    GLFWwindow* handle() const { return window_; }

    void PollEvents();
    void SwapBuffers();
    bool shouldClose() const;
    void RequestClose();

    // Framebuffer size in pixels (what the renderer draws) and window size in screen units (what the cursor reports).
    void FramebufferSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Whether the game should run: focused and not minimised.
    bool active() const;
    bool iconified() const;
    bool focused() const;
    // Seconds since GLFW started.
    static double Now();

private:
    GLFWwindow* window_ = nullptr;
    bool initialised_ = false;
};

}  // namespace rl
