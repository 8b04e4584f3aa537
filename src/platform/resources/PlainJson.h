// PlainJson: a quick reader for JSON as the data files are written (ASCII, no escapes, each key
// once per object), building the very document nlohmann's parser would, down to the kind of each
// number. It declines anything else, valid or not, and the caller then takes the full parser:
// that one reports the faults, and this one need only be right about what it accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rl {

class PlainJson {
public:
    // The document of `text`, or nullopt when the text is not plain JSON or nests its arrays and
    // objects more than `maxDepth` deep (which also keeps the reader's recursion shallow).
    static std::optional<nlohmann::json> Read(std::string_view text, int maxDepth);

    // A number as the library reads it: a whole number without a sign unsigned, with a minus
    // sign signed, anything with a fraction or an exponent floating.
    struct Number {
        enum class Kind { Unsigned, Signed, Float } kind = Kind::Unsigned;
        std::uint64_t u = 0;
        std::int64_t i = 0;
        double d = 0;
        // The value as the library's get<double>() gives it.
        double AsDouble() const { return kind == Kind::Float ? d : kind == Kind::Signed ? static_cast<double>(i) : static_cast<double>(u); }
    };

    // The reader's steps over text, for readers that go from plain JSON straight to their own
    // data. Each step returns false to decline, leaving the position unspecified.
    class Cursor {
    public:
        explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()), dotDecimal_(DotDecimal()) {}
        bool AtEnd() const { return p_ == end_; }
        // JSON's own four whitespace characters, no others.
        void SkipSpace() {
            while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
        }
        // The next character, or '\0' at the end.
        char Peek() const { return p_ != end_ ? *p_ : '\0'; }
        // Takes `c` when it comes next.
        bool Take(char c) {
            if (p_ == end_ || *p_ != c) return false;
            ++p_;
            return true;
        }
        // A string of printable ASCII only: an escape, a control byte or any other byte declines.
        bool String(std::string_view& out);
        // JSON's number grammar; a whole number beyond 64 bits (the library reads it as floating) declines.
        bool ReadNumber(Number& out);
        // An object's key and the colon after it, with the space around.
        bool Key(std::string_view& out) {
            if (!String(out)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            return true;
        }
        // One of the words true, false or null.
        bool Word(std::string_view word);
        // The comma-separated entries between the brackets `open` and `close`; `entry` reads one.
        template <class Entry>
        bool List(char open, char close, Entry entry) {
            if (!Take(open)) return false;
            SkipSpace();
            if (Take(close)) return true;
            for (;;) {
                if (!entry()) return false;
                SkipSpace();
                if (Take(close)) return true;
                if (!Take(',')) return false;
                SkipSpace();
            }
        }

    private:
        // Whether the locale's decimal point is '.': strtod then reads the text as the library does.
        static bool DotDecimal();
        const char* p_;
        const char* end_;
        const bool dotDecimal_;
    };
};

}  // namespace rl
