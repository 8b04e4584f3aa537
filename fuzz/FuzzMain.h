// The body of a fuzz target: run one check, abort on a broken promise so libFuzzer keeps the input.
// Included by exactly one file of each target, which it gives libFuzzer's start-up hook.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/GameTypes.h"
#include "platform/resources/TypeRegistry.h"

// Before the first input: the data the targets read names the game's and the engine's components.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    rl::RegisterGameTypes(rl::TypeRegistry::Get());
    return 0;
}

namespace rl::fuzz {

inline int Verdict(const std::string& problem) {
    if (problem.empty()) return 0;
    std::fprintf(stderr, "broken promise: %s\n", problem.c_str());
    std::abort();
}

}  // namespace rl::fuzz
