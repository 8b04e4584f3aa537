/*
 * Defines the OpenGL ES function pointers and the loader that fills them.
 */
#include "platform/window/GlesLibrary.h"

namespace rl {

RL_DEFINE_LIBRARY_LOADER(LoadGlesLibrary, "libGLESv2.so.2", RL_GLES_FUNCTIONS)

}  // namespace rl
