#include "platform/log/Log.h"

#include <cstdio>
#include <string>

namespace rl {

namespace {
std::function<void(std::string_view)>& Observer() {
    static std::function<void(std::string_view)> observer;
    return observer;
}
bool& ToStdout() {
    static bool on = true;
    return on;
}
}  // namespace

void LogInfo(std::string_view line) {
    if (ToStdout()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (Observer()) Observer()(line);
}

void LogError(std::string_view line) {
    std::string s = "ridgeline: ";
    s += line;
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), stderr);
    std::fflush(stderr);
}

void SetLogObserver(std::function<void(std::string_view)> observer) { Observer() = std::move(observer); }
void SetLogToStdout(bool on) { ToStdout() = on; }

}  // namespace rl
