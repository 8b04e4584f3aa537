// PlainRecord: data records read straight from plain JSON text (see PlainJson) into their
// fields, as each record describes them (`template <class F> static void Describe(F& f)`), with
// the value rules of their decoders (FieldCodec). Anything else, valid or not, is declined: the
// caller then decodes the full document, which reads or reports it. Depends on PlainJson, FieldCodec.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/math/WorldBounds.h"
#include "platform/resources/FieldCodec.h"
#include "platform/resources/PlainJson.h"

namespace rl {
namespace plain {

using Cursor = PlainJson::Cursor;

// A number as a float, as the decoders take one: finite and within a float's range.
inline bool Read(Cursor& in, float& out) {
    PlainJson::Number n;
    if (!in.ReadNumber(n)) return false;
    const double v = n.AsDouble();
    if (!detail::FitsFloat(v)) return false;
    out = static_cast<float>(v);
    return true;
}

inline bool Read(Cursor& in, bool& out) {
    if (in.Word("true")) return out = true, true;
    if (in.Word("false")) return out = false, true;
    return false;
}

inline bool Read(Cursor& in, std::string& out) {
    std::string_view s;
    if (!in.String(s)) return false;
    out.assign(s);
    return true;
}

// `{"key": value, ...}`; `entry(key)` reads one value and says whether it is taken.
template <class Entry>
bool ReadObject(Cursor& in, Entry entry) {
    return in.List('{', '}', [&] {
        std::string_view key;
        return in.Key(key) && entry(key);
    });
}

// `[value, ...]`; `item()` reads one value.
template <class Item>
bool ReadArray(Cursor& in, Item item) {
    return in.List('[', ']', item);
}

// [x, y, z] within the world's range, as positions and offsets are.
inline bool Read(Cursor& in, Vec3& out) {
    float v[3];
    int n = 0;
    if (!ReadArray(in, [&] { return n < 3 && Read(in, v[n++]); }) || n != 3) return false;
    out = {v[0], v[1], v[2]};
    return world::InRange(out, world::kMaxCoordinate);
}

template <class E>
    requires std::is_enum_v<E>
bool Read(Cursor& in, E& out) {
    const auto& names = EnumNames<E>::names;
    if (in.Peek() == '"') {
        std::string_view s;
        if (!in.String(s)) return false;
        std::optional<E> named = detail::EnumNamed<E>(s);
        if (named) out = *named;
        return named.has_value();
    }
    PlainJson::Number n;
    if (!in.ReadNumber(n) || n.kind == PlainJson::Number::Kind::Float) return false;
    const bool inRange = n.kind == PlainJson::Number::Kind::Unsigned ? n.u < names.size()
                                                                      : n.i >= 0 && n.i < static_cast<int64_t>(names.size());
    if (!inRange) return false;
    out = static_cast<E>(n.kind == PlainJson::Number::Kind::Unsigned ? n.u : static_cast<uint64_t>(n.i));
    return true;
}

template <class R>
    requires std::is_class_v<R>
bool Read(Cursor& in, R& rec);

template <class T>
bool Read(Cursor& in, std::vector<T>& out) {
    out.clear();
    return ReadArray(in, [&] { return Read(in, out.emplace_back()); });
}

// Reads the value of the field of record R that `key` names.
template <class R>
struct Fields {
    Cursor& in;
    std::string_view key;
    R& rec;
    int index = 0;
    int matched = -1;
    bool ok = false;
    template <class F>
    Fields& Field(const char* name, F R::*member) {
        if (matched < 0 && key == name) {
            matched = index;
            ok = Read(in, rec.*member);
        }
        ++index;
        return *this;
    }
};

// A record: each key names one of its fields, once.
template <class R>
    requires std::is_class_v<R>
bool Read(Cursor& in, R& rec) {
    uint64_t seen = 0;
    return ReadObject(in, [&](std::string_view key) {
        Fields<R> f{in, key, rec};
        R::Describe(f);
        if (f.matched < 0 || f.matched >= 64 || !f.ok || (seen >> f.matched & 1u)) return false;
        seen |= uint64_t{1} << f.matched;
        return true;
    });
}

// A whole text that is one record, or nullopt.
template <class R>
std::optional<R> ReadDocument(std::string_view text) {
    Cursor in(text);
    R rec;
    in.SkipSpace();
    if (!Read(in, rec)) return std::nullopt;
    in.SkipSpace();
    if (!in.AtEnd()) return std::nullopt;
    return rec;
}

}  // namespace plain
}  // namespace rl
