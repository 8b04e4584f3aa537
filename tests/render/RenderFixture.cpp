// The render tests' shared GL context: keeping its driver loaded and tearing it down after the last test.
#include "RenderFixture.h"

#include <dlfcn.h>
#include <link.h>

namespace rl::test {

void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && *name)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // handle deliberately kept
            return 0;
        },
        nullptr);
}

}  // namespace rl::test

namespace {
[[maybe_unused]] ::testing::Environment* const kRenderEnvironment =
    ::testing::AddGlobalTestEnvironment(new rl::test::RenderEnvironment);
}
