// GlfwLibrary: the GLFW functions the desktop window and its input use, resolved from libglfw when the window is first opened.
#pragma once

#include <string>

#ifdef _glfw3_h_
#error "include platform/window/GlfwLibrary.h instead of <GLFW/glfw3.h>: the functions come from the loader"
#endif

// GLFW's header has no switch to leave its prototypes out: they are declared but never called
// (the variables below, in namespace rl, are), and give each variable its type. No GL header:
// GL comes from GlesLibrary.h.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/window/SharedLibrary.h"

#define RL_GLFW_FUNCTIONS(X) \
    X(decltype(&::glfwCreateWindow), glfwCreateWindow) \
    X(decltype(&::glfwDestroyWindow), glfwDestroyWindow) \
    X(decltype(&::glfwGetCursorPos), glfwGetCursorPos) \
    X(decltype(&::glfwGetFramebufferSize), glfwGetFramebufferSize) \
    X(decltype(&::glfwGetGamepadState), glfwGetGamepadState) \
    X(decltype(&::glfwGetKey), glfwGetKey) \
    X(decltype(&::glfwGetPrimaryMonitor), glfwGetPrimaryMonitor) \
    X(decltype(&::glfwGetTime), glfwGetTime) \
    X(decltype(&::glfwGetVideoMode), glfwGetVideoMode) \
    X(decltype(&::glfwGetWindowAttrib), glfwGetWindowAttrib) \
    X(decltype(&::glfwGetWindowSize), glfwGetWindowSize) \
    X(decltype(&::glfwGetWindowUserPointer), glfwGetWindowUserPointer) \
    X(decltype(&::glfwInit), glfwInit) \
    X(decltype(&::glfwJoystickIsGamepad), glfwJoystickIsGamepad) \
    X(decltype(&::glfwMakeContextCurrent), glfwMakeContextCurrent) \
    X(decltype(&::glfwPollEvents), glfwPollEvents) \
    X(decltype(&::glfwSetCursorPosCallback), glfwSetCursorPosCallback) \
    X(decltype(&::glfwSetErrorCallback), glfwSetErrorCallback) \
    X(decltype(&::glfwSetKeyCallback), glfwSetKeyCallback) \
    X(decltype(&::glfwSetMouseButtonCallback), glfwSetMouseButtonCallback) \
    X(decltype(&::glfwSetWindowShouldClose), glfwSetWindowShouldClose) \
    X(decltype(&::glfwSetWindowUserPointer), glfwSetWindowUserPointer) \
    X(decltype(&::glfwSwapBuffers), glfwSwapBuffers) \
    X(decltype(&::glfwSwapInterval), glfwSwapInterval) \
    X(decltype(&::glfwTerminate), glfwTerminate) \
    X(decltype(&::glfwWindowHint), glfwWindowHint) \
    X(decltype(&::glfwWindowShouldClose), glfwWindowShouldClose)

namespace rl {

RL_GLFW_FUNCTIONS(RL_DECLARE_FUNCTION)

// Opens libglfw and resolves every function above, on the first call; false with `error` when the
// library or one of its functions is missing. GLFW must not be called unless this succeeded.
bool LoadGlfwLibrary(std::string& error);

}  // namespace rl
