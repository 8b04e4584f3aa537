// GlfwInputBackend: feeds the game's Input from a GLFW window — the left mouse button is the touch, arrows and gamepad drive "Analog X/Y".
#pragma once

#include "platform/input/PointerQueue.h"
#include "platform/math/Vec3.h"

struct GLFWwindow;

namespace rl {

class Input;

class GlfwInputBackend {
public:
    // Installs the window's mouse callbacks; the window must outlive the backend.
    explicit GlfwInputBackend(GLFWwindow* window);
    ~GlfwInputBackend();
    GlfwInputBackend(const GlfwInputBackend&) = delete;
    GlfwInputBackend& operator=(const GlfwInputBackend&) = delete;

    // Starts the frame in `input` and replays what happened since the last call, in order:
    // presses, releases and movement (in pixels, origin bottom-left, y up), then the axes.
    void Feed(Input& input);
    // Lets go of a held pointer (focus lost): the game sees it released in the next fed frame.
    void ReleasePointer() { pointer_.ReleasePointer(); }
    // Forgets movement gathered while the game was held, so resuming does not jump the aim.
    void DiscardMovement() { pointer_.DiscardMovement(); }
    // Whether the game asked to leave with the Escape key.
    bool escapePressed() const { return escape_; }
    // Whether Escape (the back key) was pressed since the last call; clears it.
    bool TakeEscape() {
        bool e = escape_;
        escape_ = false;
        return e;
    }

private:
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    Vec2 ToPixels(double x, double y) const;

    GLFWwindow* window_;
    PointerQueue pointer_;
    bool escape_ = false;
};

}  // namespace rl
