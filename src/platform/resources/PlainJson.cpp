/*
 * Turns JSON text into a library document in one forward pass, giving up at the first thing it
 * does not handle. Read starts a Reader, whose Value picks a method from the next character;
 * Object and Array call Value again for each entry, one level deeper. They all move the same
 * Cursor, so each step begins where the last one stopped. A false from any step passes straight up
 * to Read, which drops the partly built document.
 */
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

bool PlainJson::Cursor::DotDecimal() { return std::string_view(std::localeconv()->decimal_point) == "."; }

// The result is a view into the text being read, so it holds only while that text lives. With
// escapes declined, the bytes between the quotes are already the value.
bool PlainJson::Cursor::String(std::string_view& out) {
    if (!Take('"')) return false;
    const char* start = p_;
    while (p_ != end_ && *p_ != '"') {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c >= 0x7f || c == '\\') return false;
        ++p_;
    }
    if (p_ == end_) return false;
    out = std::string_view(start, static_cast<size_t>(p_ - start));
    ++p_;
    return true;
}

// The length test comes first so the comparison never looks past the end. What follows the word is
// left to the caller: "truex" passes here, then declines where a comma, bracket or end is due.
bool PlainJson::Cursor::Word(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
}

bool PlainJson::Cursor::ReadNumber(Number& out) {
    auto digit = [this](const char* p) { return p != end_ && *p >= '0' && *p <= '9'; };
    const char* start = p_;
    const char* q = p_;
    if (q != end_ && *q == '-') ++q;
    if (!digit(q)) return false;
    // A leading zero stands alone: "012" reads as 0, and the "12" left over makes the caller
    // decline.
    if (*q == '0') ++q;
    else
        while (digit(q)) ++q;
    bool whole = true;
    if (q != end_ && *q == '.') {
        whole = false;
        if (!digit(++q)) return false;
        while (digit(q)) ++q;
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
        whole = false;
        ++q;
        if (q != end_ && (*q == '+' || *q == '-')) ++q;
        if (!digit(q)) return false;
        while (digit(q)) ++q;
    }
    p_ = q;
    // The text's form picks the kind: "5" is Unsigned, "-5" Signed and "5.0" Float.
    if (whole && *start == '-') {
        auto [ptr, ec] = std::from_chars(start, q, out.i);
        out.kind = Number::Kind::Signed;
        return ec == std::errc() && ptr == q;
    }
    if (whole) {
        // 18446744073709551615 still fits; one more makes from_chars report a range error, and the
        // number declines.
        auto [ptr, ec] = std::from_chars(start, q, out.u);
        out.kind = Number::Kind::Unsigned;
        return ec == std::errc() && ptr == q;
    }
    out.kind = Number::Kind::Float;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // The nearest double to the text, as the library's strtod gives it (both round correctly),
    // without its copy and locale work. Beyond the range of a double, strtod decides below.
    if (auto [ptr, ec] = std::from_chars(start, q, out.d); ec == std::errc() && ptr == q) return std::isfinite(out.d);
#endif
    // strtod as the library calls it, on the text as written: only where the locale's decimal
    // point is '.', the library's own substitute then changing nothing.
    char buffer[64];
    const auto length = static_cast<size_t>(q - start);
    // The buffer needs a byte for the terminator, so 63 characters is the longest number taken
    // here.
    if (!dotDecimal_ || length >= sizeof buffer) return false;
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
    char* stop = nullptr;
    out.d = std::strtod(buffer, &stop);
    // A value beyond the double range is the library's error to report.
    return stop == buffer + length && std::isfinite(out.d);
}

namespace {

// One pass over the text into the library's document; every method returns false to decline.
class Reader {
public:
    Reader(std::string_view text, int maxDepth) : in_(text), maxDepth_(maxDepth) {}

    bool Document(Json& out) {
        in_.SkipSpace();
        if (!Value(out, 0)) return false;
        in_.SkipSpace();
        return in_.AtEnd();
    }

private:
    bool Value(Json& out, int depth) {
        switch (in_.Peek()) {
            // Peek gives this at the end of the text and for a real zero byte; neither can begin a
            // value.
            case '\0': return false;
            // Depth counts open brackets: with a limit of 1, "[1]" is read and "[[1]]" declines.
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string_view s;
                if (!in_.String(s)) return false;
                out = std::string(s);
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
        return in_.List('{', '}', [&] {
            std::string_view key;
            if (!in_.Key(key)) return false;
            // A repeated key is not added, so {"a":1,"a":2} declines at the second "a".
            auto [slot, added] = members.try_emplace(std::string(key), nullptr);
            return added && Value(slot->second, depth);
        });
    }

    bool Array(Json& out, int depth) {
        if (depth > maxDepth_) return false;
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        return in_.List('[', ']', [&] {
            // The reference from back() stays good during the nested read, which fills that
            // element and never grows this array.
            items.emplace_back();
            return Value(items.back(), depth);
        });
    }

    template <class V>
    bool Word(std::string_view word, Json& out, V value) {
        if (!in_.Word(word)) return false;
        out = value;
        return true;
    }

    bool Number(Json& out) {
        PlainJson::Number n;
        if (!in_.ReadNumber(n)) return false;
        switch (n.kind) {
            case PlainJson::Number::Kind::Unsigned: out = static_cast<Json::number_unsigned_t>(n.u); break;
            case PlainJson::Number::Kind::Signed: out = static_cast<Json::number_integer_t>(n.i); break;
            case PlainJson::Number::Kind::Float: out = static_cast<Json::number_float_t>(n.d); break;
        }
        return true;
    }

    PlainJson::Cursor in_;
    const int maxDepth_;
};

}  // namespace

std::optional<Json> PlainJson::Read(std::string_view text, int maxDepth) {
    Json doc;
    if (!Reader(text, maxDepth).Document(doc)) return std::nullopt;
    return doc;
}

}  // namespace rl
