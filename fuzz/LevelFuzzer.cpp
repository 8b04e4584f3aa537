// Bytes as a level file: checked as `ridgeline check` checks it and, when it passes, loaded into
// the main scene and played headless by the bot for some seconds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("ridgeline-fuzz-level-" + std::to_string(getpid()));
    return rl::fuzz::Verdict(
        rl::fuzz::CheckLevelText(RIDGELINE_SOURCE_RESOURCES, {reinterpret_cast<const char*>(data), size}, scratch));
}
