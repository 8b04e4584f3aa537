/*
 * Defines the OpenAL function pointers and the loader that fills them.
 */
#include "platform/window/OpenAlLibrary.h"

namespace rl {

RL_DEFINE_LIBRARY_LOADER(LoadOpenAlLibrary, "libopenal.so.1", RL_OPENAL_FUNCTIONS)

}  // namespace rl
