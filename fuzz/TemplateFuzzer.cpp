// Bytes as a template file's text: JSON limits, the object tree, every field's decoding,
// references and each component type's data rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzChecks.h"
#include "FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rl::Resources resources(RIDGELINE_SOURCE_RESOURCES);
    return rl::fuzz::Verdict(rl::fuzz::CheckTemplateText(resources, {reinterpret_cast<const char*>(data), size}));
}
