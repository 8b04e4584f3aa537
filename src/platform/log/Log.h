// The diagnostic log (stdout) and error reports (stderr). A run can observe diagnostic
// lines (the trace records them) and silence stdout (headless runs keep stdout for results).
#pragma once

#include <functional>
#include <string_view>

namespace rl {

// A diagnostic line of the game ("Shooting"): printed on stdout unless silenced, and passed to the observer.
void LogInfo(std::string_view line);
// An error report: one line on stderr, prefixed "ridgeline: ".
void LogError(std::string_view line);

void SetLogObserver(std::function<void(std::string_view line)> observer);
void SetLogToStdout(bool on);

}  // namespace rl
