// The body of a fuzz target: run one check, abort on a broken promise so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rl::fuzz {

inline int Verdict(const std::string& problem) {
    if (problem.empty()) return 0;
    std::fprintf(stderr, "broken promise: %s\n", problem.c_str());
    std::abort();
}

}  // namespace rl::fuzz
