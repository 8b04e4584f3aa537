/*
 * Expands the header's function list into the loader for libEGL.so.1.
 */
#include "platform/window/EglLibrary.h"

namespace rl {

RL_DEFINE_LIBRARY_LOADER(LoadEglLibrary, "libEGL.so.1", RL_EGL_FUNCTIONS)

}  // namespace rl
