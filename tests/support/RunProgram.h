// Runs the built `ridgeline` program with an argument vector (never a shell) and collects its
// exit status and output.
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/TempDir.h"

namespace rl::test {

struct ProgramResult {
    int status;  // exit status, or 128 + signal
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the built program with `args` as its argument vector; killed after `seconds` (a hang fails the test).
inline ProgramResult RunProgram(const std::vector<std::string>& args, unsigned seconds = 120) {
    TempDir io;
    const std::string outFile = (io.path() / "out").string(), errFile = (io.path() / "err").string();
    const std::string bin = RIDGELINE_BINARY;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr)) _exit(127);
        alarm(seconds);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st), ReadAll(outFile), ReadAll(errFile)};
}

}  // namespace rl::test
