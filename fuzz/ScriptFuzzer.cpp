// Bytes as an input script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzChecks.h"
#include "FuzzMain.h"

// Hands the bytes to the script check as text and returns its verdict to libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return rl::fuzz::Verdict(rl::fuzz::CheckScriptText({reinterpret_cast<const char*>(data), size}));
}
