#include "platform/log/Log.h"

#include <algorithm>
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
long long& Errors() {
    static long long count = 0;
    return count;
}

// Length of the well-formed UTF-8 character at the start of `s` that is safe to print, or 0
// when its first byte must be escaped (a control byte, DEL, a C1 control, a malformed sequence).
size_t PrintableCharLength(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return b0 >= 0x20 && b0 != 0x7f ? 1 : 0;
    size_t n;
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        n = 2;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        n = 3;
        if (b0 == 0xe0) lo = 0xa0;  // overlong
        if (b0 == 0xed) hi = 0x9f;  // surrogates
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        n = 4;
        if (b0 == 0xf0) lo = 0x90;  // overlong
        if (b0 == 0xf4) hi = 0x8f;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    const auto b1 = static_cast<unsigned char>(s[1]);
    if (b1 < lo || b1 > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0;
    if (b0 == 0xc2 && b1 <= 0x9f) return 0;  // C1 controls (U+0080..U+009F)
    return n;
}

void WriteStderr(std::string line) {
    line += '\n';
    // One write per line so that lines from different sources do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
}  // namespace

std::string Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 3);
    size_t i = 0;
    while (i < text.size()) {
        std::string_view piece;
        char escape[5];
        size_t n = PrintableCharLength(text.substr(i));
        if (n > 0) {
            piece = text.substr(i, n);
        } else {
            const auto b = static_cast<unsigned char>(text[i]);
            switch (b) {
                case '\n': piece = "\\n"; break;
                case '\r': piece = "\\r"; break;
                case '\t': piece = "\\t"; break;
                case '\0': piece = "\\0"; break;
                default:
                    std::snprintf(escape, sizeof escape, "\\x%02x", b);
                    piece = std::string_view(escape, 4);
            }
            n = 1;
        }
        if (out.size() + piece.size() > maxBytes) {
            out += "...";
            break;
        }
        out += piece;
        i += n;
    }
    return out;
}

std::string Quoted(std::string_view value) { return "\"" + Printable(value) + "\""; }

void LogInfo(std::string_view line) {
    if (ToStdout()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (Observer()) Observer()(line);
}

void LogError(std::string_view line) {
    ++Errors();
    LogWarning(line);
}

void LogWarning(std::string_view line) { WriteStderr("ridgeline: " + Printable(line, kMaxLineBytes)); }

void WriteErrorLine(std::string_view line) { WriteStderr(Printable(line, kMaxLineBytes)); }

long long ErrorCount() { return Errors(); }

void SetLogObserver(std::function<void(std::string_view)> observer) { Observer() = std::move(observer); }
void SetLogToStdout(bool on) { ToStdout() = on; }

}  // namespace rl
