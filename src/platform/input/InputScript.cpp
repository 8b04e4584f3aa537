/*
 * Turns the text of an input script into a frame-ordered list of actions, and such a list back
 * into text. Load reads the file into memory under a size limit and hands the text to Parse, which
 * goes line by line, splits each line into words and makes one action from each line that has any.
 * The first bad line ends parsing with an error and an empty action list, so a caller gets the
 * whole script or none of it. Format goes the other way, from actions to lines.
 */
#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace rl {

namespace {

// The words are views into `line`, so they last only as long as the text behind it. Runs of blanks
// yield no empty words, and '\r' counts as a blank, so CRLF line ends leave nothing on the last
// word.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ParseInt64(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both checks are needed: `ec` reports missing digits and overflow, while `ptr` must reach the
    // end so that "12abc" is refused instead of read as 12.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseInt32(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
#ifdef __EMSCRIPTEN__
    // The web build's libc++ has no floating-point from_chars: strtof, refusing what it alone takes
    // (leading blanks or '+', hexadecimal).
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
        s.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtof needs a terminated string, which a view does not promise.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
#else
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan", so finiteness is checked separately.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
#endif
}

static_assert(InputScript::kMaxBytes == Resources::kMaxFileBytes, "scripts and data files share one size limit");

// Reads the whole of a regular file of at most `maxBytes` into `out`; returns an error text, empty on success.
// The file is opened without blocking and checked after opening, so a pipe, a device or a folder
// given by name (or swapped in for the file) is refused, and a file that grows while it is read
// is refused once it passes the limit.
std::string ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return "cannot open the file (" + std::generic_category().message(errno) + ")";
    // Closes the descriptor on every return below, the error ones included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "cannot read the file";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    auto tooLarge = [&](unsigned long long size) {
        return "file too large (" + std::to_string(size) + " bytes, the limit is " + std::to_string(maxBytes) + ")";
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(static_cast<unsigned long long>(st.st_size));
    out.clear();
    // One byte more than the limit, so that a file that grew after fstat can be told from one
    // exactly at the limit. With a limit of 8 the buffer holds 9, and getting 9 bytes means too
    // large.
    out.resize(maxBytes + 1);
    size_t got = 0;
    while (got < out.size()) {
        // read may return fewer bytes than asked for, so the loop goes on until end of file (0) or
        // a full buffer.
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "cannot read the file";
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) return "file too large (more than " + std::to_string(maxBytes) + " bytes)";
    out.resize(got);
    return "";
}

}  // namespace

InputScript::ParseResult InputScript::Parse(std::string_view text, std::string_view source) {
    ParseResult result;
    long long lineNo = 0;
    size_t pos = 0;
    // Reports the line being parsed and drops the actions gathered before it. The source name is
    // cut to half the line limit, which leaves room for the reason.
    auto fail = [&](const std::string& what) {
        result.ok = false;
        result.error = Printable(source, kMaxLineBytes / 2) + ":" + std::to_string(lineNo) + ": " + what;
        result.script.actions.clear();
        return result;
    };
    // `<=` lets an empty text, or the end after a last newline, pass once as an empty line. "5
    // up\n" has size 5: the first pass leaves pos at 5, the second sees an empty line and sets pos
    // to 6, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // The comment is cut before the words are split, so a name cannot contain '#'.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = SplitWords(line);
        if (w.empty()) continue;
        InputAction a;
        if (!ParseInt64(w[0], a.frame) || a.frame < 0 || a.frame > kMaxFrame)
            return fail("expected a frame number from 0 to " + std::to_string(kMaxFrame) + ", got " + Quoted(w[0]));
        if (w.size() < 2) return fail("missing action after the frame number");
        std::string_view verb = w[1];
        // `w` also holds the frame and the verb, hence n + 2: "5 tap 10 20" is four words for two
        // arguments.
        auto needArgs = [&](size_t n) { return w.size() == n + 2; };
        if (verb == "down" || verb == "move" || verb == "tap") {
            a.kind = verb == "down" ? InputAction::Kind::Down
                     : verb == "move" ? InputAction::Kind::Move : InputAction::Kind::Tap;
            if (!needArgs(2)) return fail("'" + std::string(verb) + "' takes two numbers");
            if (!ParseFloat(w[2], a.x) || !ParseFloat(w[3], a.y))
                return fail("'" + std::string(verb) + "' takes two finite numbers, got " + Quoted(w[2]) + " " + Quoted(w[3]));
        } else if (verb == "up") {
            a.kind = InputAction::Kind::Up;
            if (!needArgs(0)) return fail("'up' takes no arguments");
        } else if (verb == "click") {
            a.kind = InputAction::Kind::Click;
            if (!needArgs(1)) return fail("'click' takes one widget name");
            a.name = std::string(w[2]);
        } else if (verb == "call") {
            a.kind = InputAction::Kind::Call;
            if (w.size() != 3 && w.size() != 4) return fail("'call' takes COMPONENT.OPERATION and an optional integer");
            a.name = std::string(w[2]);
            size_t dot = a.name.find('.');
            // Only the first dot is examined, and it needs text on both sides: "A." has its dot at
            // 1 and size 2, so it is refused.
            if (dot == std::string::npos || dot == 0 || dot + 1 == a.name.size())
                return fail("'call' needs COMPONENT.OPERATION, got " + Quoted(a.name));
            if (w.size() == 4) {
                int v;
                if (!ParseInt32(w[3], v)) return fail("'call' argument must be a 32-bit integer, got " + Quoted(w[3]));
                a.arg = v;
            }
        } else {
            return fail("unknown action " + Quoted(verb));
        }
        result.script.actions.push_back(std::move(a));
    }
    // Lines may come in any frame order. The sort must be stable, or a press and release in one
    // frame could swap: frames 10 down, 5 up, 10 up become 5 up, 10 down, 10 up.
    std::stable_sort(result.script.actions.begin(), result.script.actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.frame < b.frame; });
    result.ok = true;
    return result;
}

std::string InputScript::Format() const {
    std::string out;
    char buf[160];
    for (const InputAction& a : actions) {
        switch (a.kind) {
            // Nine significant digits are enough to bring any float back exactly; 0.1f is written
            // as 0.100000001.
            case InputAction::Kind::Down: std::snprintf(buf, sizeof buf, "%lld down %.9g %.9g\n", a.frame, a.x, a.y); break;
            case InputAction::Kind::Move: std::snprintf(buf, sizeof buf, "%lld move %.9g %.9g\n", a.frame, a.x, a.y); break;
            case InputAction::Kind::Tap: std::snprintf(buf, sizeof buf, "%lld tap %.9g %.9g\n", a.frame, a.x, a.y); break;
            case InputAction::Kind::Up: std::snprintf(buf, sizeof buf, "%lld up\n", a.frame); break;
            // Only the fixed-size start goes through `buf`; the name has no length limit here and
            // is appended to `out` below.
            case InputAction::Kind::Click: std::snprintf(buf, sizeof buf, "%lld click ", a.frame); break;
            case InputAction::Kind::Call: std::snprintf(buf, sizeof buf, "%lld call ", a.frame); break;
        }
        out += buf;
        if (a.kind == InputAction::Kind::Click || a.kind == InputAction::Kind::Call) {
            out += a.name;
            if (a.arg) out += " " + std::to_string(*a.arg);
            out += "\n";
        }
    }
    return out;
}

InputScript::ParseResult InputScript::Load(const std::string& path) {
    std::string text;
    if (std::string err = ReadRegularFile(path, kMaxBytes, text); !err.empty()) {
        ParseResult r;
        r.error = Printable(path, kMaxLineBytes / 2) + ": the input script cannot be used: " + err;
        return r;
    }
    return Parse(text, path);
}

}  // namespace rl
