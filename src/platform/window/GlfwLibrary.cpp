/*
 * Defines the GLFW function pointers and the loader that fills them.
 */
#include "platform/window/GlfwLibrary.h"

namespace rl {

RL_DEFINE_LIBRARY_LOADER(LoadGlfwLibrary, "libglfw.so.3", RL_GLFW_FUNCTIONS)

}  // namespace rl
