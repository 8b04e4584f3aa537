// Trace: the JSON-lines record of a run. Every line starts with the frame, the scene time
// (seconds, 4 decimals) and the event name; the rest are the event's fields in the order given.
// A trace holds no wall-clock time, host name or path, so identical runs give identical bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rl {

class Trace {
public:
    using Fields = nlohmann::ordered_json;

    Trace() = default;  // a trace that records nothing
    // Writes to `path`; `ok()` tells whether it could be opened.
    explicit Trace(const std::string& path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool ok() const { return file_ != nullptr; }
    // Writes every line out as it is made, so that another program can follow a live run.
    void SetLineBuffered(bool on) {
        if (file_) std::setvbuf(file_, nullptr, on ? _IOLBF : _IOFBF, on ? 0 : BUFSIZ);
    }
    // Sets the frame and time stamped on the following lines.
    void SetClock(long long frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    void Emit(std::string_view event, const Fields& fields = Fields::object());
    // Lines written so far (kept only when `keepLines` is on; tests read them).
    void KeepLines(bool on) { keep_ = on; }
    // Keeps only the lines of these events (empty: every line). A run that writes no file then
    // spells out only these: the bot's count of deaths and levels reads two kinds of line.
    void KeepOnly(std::vector<std::string> events) { keepOnly_ = std::move(events); }
    const std::string& lines() const { return lines_; }

private:
    std::FILE* file_ = nullptr;
    long long frame_ = 0;
    double time_ = 0;
    bool keep_ = false;
    std::vector<std::string> keepOnly_;
    std::string lines_;
    std::string buf_;
};

}  // namespace rl
