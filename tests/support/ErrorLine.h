// What every error the program prints about bad input must be: exactly one line on stderr, no
// control byte but its newline, well-formed UTF-8, and short whatever the input held.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rl::test {

// Empty when `err` is one clean line, else what is wrong with it.
inline std::string ErrorLineProblem(const std::string& err) {
    if (err.empty() || err.back() != '\n') return "not one line ended by a newline";
    if (std::count(err.begin(), err.end(), '\n') != 1) return "more than one line";
    if (err.size() > 1100) return "a line of " + std::to_string(err.size()) + " bytes";
    for (size_t i = 0; i + 1 < err.size(); ++i) {
        const auto b = static_cast<unsigned char>(err[i]);
        if (b < 0x20 || b == 0x7f) return "a control byte at " + std::to_string(i);
        if (b < 0x80) continue;
        // A lead byte and its continuation bytes; overlong forms, surrogates and C1 controls are faults too.
        size_t n = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
        if (n == 0 || b > 0xf4 || i + n > err.size() - 1) return "a malformed UTF-8 byte at " + std::to_string(i);
        unsigned cp = b & (0x7f >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(err[i + k]);
            if ((c & 0xc0) != 0x80) return "a malformed UTF-8 byte at " + std::to_string(i + k);
            cp = cp << 6 | (c & 0x3f);
        }
        static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return "a malformed UTF-8 character at " + std::to_string(i);
        if (cp >= 0x80 && cp <= 0x9f) return "a C1 control at " + std::to_string(i);
        i += n - 1;
    }
    return "";
}

}  // namespace rl::test
