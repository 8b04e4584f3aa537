// InputScript: the headless runs' input, one action per line: `FRAME ACTION ARGS`.
//   F down X Y | F move DX DY | F up | F tap X Y | F click NAME | F call COMPONENT.OPERATION [INT]
// `#` starts a comment. Parsing reports the first bad line by number and never trusts the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

struct InputAction {
    enum class Kind { Down, Move, Up, Tap, Click, Call };
    long long frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;     // down, tap: position; move: delta
    std::string name;       // click: widget name; call: "Component.Operation"
    std::optional<int> arg; // call: the integer argument
};

struct InputScript {
    // Bounds of a script: its file is at most kMaxBytes (the data files' limit), and no action is
    // later than frame kMaxFrame (at 60 frames per second about four and a half hours of play).
    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr long long kMaxFrame = 1'000'000;

    std::vector<InputAction> actions;  // sorted by frame, file order within a frame

    struct ParseResult;
    // Parses script text; `source` names it in errors ("script.txt:4: ...").
    // Errors are one printable line.
    static ParseResult Parse(std::string_view text, std::string_view source);
    // Reads a regular file of at most kMaxBytes (never waits on a pipe or device) and parses it.
    static ParseResult Load(const std::string& path);
    // The script as text that Parse reads back to the same actions (numbers keep every bit).
    std::string Format() const;
};

struct InputScript::ParseResult {
    bool ok = false;
    InputScript script;
    std::string error;
};

}  // namespace rl
