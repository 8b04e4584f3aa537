#include "platform/resources/PlainJson.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rl {

using Json = nlohmann::json;

namespace {

// One pass over the text; every method returns false to decline.
class Reader {
public:
    Reader(std::string_view text, int maxDepth) : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // JSON's own four whitespace characters, no others.
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return Word("true", out, true);
            case 'f': return Word("false", out, false);
            case 'n': return Word("null", out, nullptr);
            default: return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        if (depth > maxDepth_) return false;
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        return List('}', [&] {
            std::string key;
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            auto [slot, added] = members.try_emplace(std::move(key), nullptr);
            return added && Value(slot->second, depth);
        });
    }

    bool Array(Json& out, int depth) {
        if (depth > maxDepth_) return false;
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        return List(']', [&] {
            items.emplace_back();
            return Value(items.back(), depth);
        });
    }

    // The comma-separated entries after an opening bracket, up to `close`; `entry` reads one.
    template <class Entry>
    bool List(char close, Entry entry) {
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            if (!entry()) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == close) {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    // Printable ASCII only: an escape, a control byte or any other byte is left to the full parser.
    bool String(std::string& out) {
        const char* start = ++p_;
        while (p_ != end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c >= 0x7f || c == '\\') return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out.assign(start, p_);
        ++p_;
        return true;
    }

    template <class V>
    bool Word(std::string_view word, Json& out, V value) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        out = value;
        return true;
    }

    static bool Digit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

    // JSON's grammar, then the library's kinds: a whole number without a sign is unsigned, with a
    // minus sign signed, anything with a fraction or an exponent floating. A whole number beyond
    // 64 bits (the library reads it as floating) is declined.
    bool Number(Json& out) {
        const char* start = p_;
        const char* q = p_;
        if (q != end_ && *q == '-') ++q;
        if (!Digit(q, end_)) return false;
        if (*q == '0') ++q;
        else
            while (Digit(q, end_)) ++q;
        bool whole = true;
        if (q != end_ && *q == '.') {
            whole = false;
            if (!Digit(++q, end_)) return false;
            while (Digit(q, end_)) ++q;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (!Digit(q, end_)) return false;
            while (Digit(q, end_)) ++q;
        }
        p_ = q;
        if (whole && *start == '-') {
            std::int64_t v = 0;
            auto [ptr, ec] = std::from_chars(start, q, v);
            if (ec != std::errc() || ptr != q) return false;
            out = static_cast<Json::number_integer_t>(v);
        } else if (whole) {
            std::uint64_t v = 0;
            auto [ptr, ec] = std::from_chars(start, q, v);
            if (ec != std::errc() || ptr != q) return false;
            out = static_cast<Json::number_unsigned_t>(v);
        } else {
            // strtod as the library calls it, on the text as written: only where the locale's
            // decimal point is '.', the library's own substitute then changing nothing.
            char buffer[64];
            const auto length = static_cast<size_t>(q - start);
            if (!dotDecimal_ || length >= sizeof buffer) return false;
            std::memcpy(buffer, start, length);
            buffer[length] = '\0';
            char* stop = nullptr;
            const double v = std::strtod(buffer, &stop);
            // A value beyond the double range is the library's error to report.
            if (stop != buffer + length || !std::isfinite(v)) return false;
            out = static_cast<Json::number_float_t>(v);
        }
        return true;
    }

    const char* p_;
    const char* end_;
    const int maxDepth_;
    const bool dotDecimal_ = std::string_view(std::localeconv()->decimal_point) == ".";
};

}  // namespace

std::optional<Json> PlainJson::Read(std::string_view text, int maxDepth) {
    Json doc;
    if (!Reader(text, maxDepth).Document(doc)) return std::nullopt;
    return doc;
}

}  // namespace rl
