// The diagnostic log (stdout) and error reports (stderr). A run can observe diagnostic
// lines (the trace records them) and silence stdout (headless runs keep stdout for results).
// Every line about bad input is made printable here, so that no data, script or command-line
// text can break a line, move the terminal's cursor or flood the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rl {

// A value quoted in an error line is cut to this many bytes; a whole error line to kMaxLineBytes.
inline constexpr size_t kMaxValueBytes = 200;
inline constexpr size_t kMaxLineBytes = 1024;

// `text` made safe to print as part of one line: control bytes, DEL, C1 controls and bytes that
// are not well-formed UTF-8 become escapes (\n, \r, \t, \0, else \xNN); text longer than
// `maxBytes` after escaping is cut at a character boundary and "..." is appended. Printable
// text (valid UTF-8 included) passes unchanged, and cleaning cleaned text changes nothing.
std::string Printable(std::string_view text, size_t maxBytes = kMaxValueBytes);
// A value in double quotes for an error line: `"` + Printable(value) + `"`.
std::string Quoted(std::string_view value);

// A diagnostic line of the game ("Shooting"): printed on stdout unless silenced, and passed to the observer.
void LogInfo(std::string_view line);
// An error report about the data or the input: one cleaned line on stderr, prefixed "ridgeline: ",
// counted in ErrorCount() (a run that reported one ends with a failure status).
void LogError(std::string_view line);
// A message about the surroundings (no browser to start), not about the data: like LogError, not counted.
void LogWarning(std::string_view line);
// One cleaned line on stderr as it is, without prefix and not counted (`check` prints its faults so).
void WriteErrorLine(std::string_view line);
// How many LogError reports this process has made; a run compares it before and after.
long long ErrorCount();

void SetLogObserver(std::function<void(std::string_view line)> observer);
void SetLogToStdout(bool on);

}  // namespace rl
