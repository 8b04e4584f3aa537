/*
 * Gathers window events as they arrive and hands them to the game once a frame. GLFW runs the
 * static callbacks while events are polled; they find their object through the window's user
 * pointer and store clicks and movement in the pointer queue and Escape in a flag. Feed then
 * replays the queue and reads the keys and gamepad directly, so it should follow polling in the
 * frame.
 */
#include "platform/window/GlfwInputBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/window/GlfwLibrary.h"

namespace rl {

GlfwInputBackend::GlfwInputBackend(GLFWwindow* window) : window_(window) {
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetKeyCallback(window_, OnKey);
}

// The window must still exist here, so the backend has to go before the window is destroyed.
GlfwInputBackend::~GlfwInputBackend() {
    glfwSetMouseButtonCallback(window_, nullptr);
    glfwSetCursorPosCallback(window_, nullptr);
    glfwSetKeyCallback(window_, nullptr);
    glfwSetWindowUserPointer(window_, nullptr);
}

// With a 1280x720 window and a 2560x1440 framebuffer, the cursor at (320, 180) gives x = 320 *
// 2560 / 1280 = 640 and y = (720 - 180) * 1440 / 720 = 1080.
Vec2 GlfwInputBackend::ToPixels(double x, double y) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // A minimised window can report a size of zero, which would divide by zero below.
    ww = std::max(ww, 1), wh = std::max(wh, 1);
    // Screen units (origin top-left, y down) to framebuffer pixels (origin bottom-left, y up).
    return {static_cast<float>(x * fw / ww), static_cast<float>((wh - y) * fh / wh)};
}

void GlfwInputBackend::OnButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlfwInputBackend*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    // GLFW's button callback carries no position, so the cursor is asked for it.
    glfwGetCursorPos(w, &x, &y);
    Vec2 p = self->ToPixels(x, y);
    PointerQueue& q = self->pointer_;
    // A press while already held, or a release while not held, only goes to Place(), so presses
    // and releases reach the queue strictly in turn.
    if (action == GLFW_PRESS && !q.held())
        q.Press(p);
    else if (action == GLFW_RELEASE && q.held())
        q.Release(p);
    else
        q.Place(p);
}

void GlfwInputBackend::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GlfwInputBackend*>(glfwGetWindowUserPointer(w));
    if (self) self->pointer_.MoveTo(self->ToPixels(x, y));
}

void GlfwInputBackend::OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlfwInputBackend*>(glfwGetWindowUserPointer(w));
    // Key repeats arrive as GLFW_REPEAT and are ignored, so holding Escape counts once.
    if (self && key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) self->escape_ = true;
}

void GlfwInputBackend::Feed(Input& input) {
    pointer_.Replay(input);

    auto key = [&](int k) { return glfwGetKey(window_, k) == GLFW_PRESS ? 1.0f : 0.0f; };
    // Opposite keys cancel out, and Right with D adds up to 2, which the clamp below brings back
    // to 1.
    float ax = key(GLFW_KEY_RIGHT) + key(GLFW_KEY_D) - key(GLFW_KEY_LEFT) - key(GLFW_KEY_A);
    float ay = key(GLFW_KEY_UP) + key(GLFW_KEY_W) - key(GLFW_KEY_DOWN) - key(GLFW_KEY_S);
    // Only the first slot holding a recognised gamepad is used; joysticks without a gamepad
    // mapping are passed over.
    for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_4; ++j) {
        GLFWgamepadstate pad;
        if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &pad)) continue;
        // Hides the drift of a resting stick: 0.1 becomes 0, while 0.15 and above pass unscaled.
        auto dead = [](float v) { return std::fabs(v) < 0.15f ? 0.0f : v; };
        ax += dead(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
        ay -= dead(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);  // the stick reports down as positive
        break;
    }
    input.SetAxis("Analog X", std::clamp(ax, -1.0f, 1.0f));
    input.SetAxis("Analog Y", std::clamp(ay, -1.0f, 1.0f));
}

}  // namespace rl
