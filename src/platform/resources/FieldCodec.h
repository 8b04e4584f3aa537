// Field codecs: how a JSON value becomes a typed field of a component or record, with one
// clear error (file, object, component, field) for a value of the wrong kind.
//   numbers: int (32-bit, integral), float (finite); bool; string; enums (name or number);
//   Vec3 [x,y,z] within the world's range (WorldBounds.h); Vec2 [x,y]; Color [r,g,b,a]; Ref<GameObject>/Ref<Transform>/Ref<Component type>
//   {"ref": "Path/From/Root", "component": "Type"}; TemplateRef {"template": "templates/X"};
//   AssetPath {"asset": "sounds/x.wav"}; std::vector<T> arrays; records with a static Describe.
#pragma once

#include <array>
#include <functional>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/math/WorldBounds.h"
#include "platform/resources/LoadError.h"
#include "platform/scene/Ref.h"

namespace rl {

class Component;
class GameObject;
class Resources;
class Transform;
struct Template;
struct TypeInfo;

using Json = nlohmann::json;

// Where a decode is happening, for error messages and reference resolution.
struct LoadContext {
    std::string file;            // shown in errors
    std::string object;          // path of the object being decoded within the file
    // When set, names that object instead of `object`: a builder spells the path out only for an error.
    std::function<std::string()> objectName;
    std::string component;       // component type name
    std::string field;           // dotted field path ("enemyModelList[2].moveSpeed")
    // The parts the open FieldScopes add to `field` (a name, or an index when `name` is null),
    // joined to it only when an error spells the path out.
    struct FieldPart {
        const std::string* name;
        size_t index;
    };
    std::vector<FieldPart> fieldParts;
    GameObject* root = nullptr;  // the instance root that reference paths start from
    Resources* resources = nullptr;
    // With `deferMissing`, the first required reference found empty is kept here instead of
    // failing at once, so that the components' own rules can first explain it in their words.
    bool deferMissing = false;
    std::string missingWhere, missingWhat;

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;
    // Resolves a path from the file's root ("" or "." is the root itself).
    GameObject* ResolveObject(const std::string& path) const;
    Component* ResolveComponent(const std::string& path, const std::string& typeName) const;
    std::shared_ptr<const Template> ResolveTemplate(const std::string& path) const;
    std::string ResolveAsset(const std::string& path) const;
};

// The first live component on `obj` that `accept` takes, restricted to type `typeName` when it is not empty.
Component* FindComponentOn(GameObject* obj, const std::string& typeName, bool (*accept)(Component*));

// Extends the field path for the duration of a decode step. A named part is kept by address
// (a temporary one by copy), so a decode that fails nowhere builds no path.
struct FieldScope {
    FieldScope(LoadContext& c, const std::string& part) : ctx(c) { Open(&part, 0); }
    FieldScope(LoadContext& c, std::string&& part) : ctx(c), own(std::move(part)) { Open(&own, 0); }
    FieldScope(LoadContext& c, size_t index) : ctx(c) { Open(nullptr, index); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;
    ~FieldScope() {
        if (restore) ctx.field = std::move(saved);
        else ctx.fieldParts.pop_back();
    }
    LoadContext& ctx;
    std::string own, saved;
    bool restore = false;

private:
    // An empty part adds nothing: the scope then only puts back the path it found.
    void Open(const std::string* name, size_t index) {
        if (name && name->empty()) {
            saved = ctx.field;
            restore = true;
            return;
        }
        ctx.fieldParts.push_back({name, index});
    }
};

// A template resource referenced from data (an enemy, a bullet, an effect).
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> tmpl;
    explicit operator bool() const { return tmpl != nullptr; }
};

// A resource file referenced from data (a sound, a sprite); the path is confined to the resources folder.
struct AssetPath {
    std::string path;      // as written ("sounds/shot.wav")
    std::string resolved;  // file system path, empty when unset
    explicit operator bool() const { return !path.empty(); }
};

// Enum names for data files: specialise with `static constexpr std::array names{...}` in value order.
template <class E>
struct EnumNames;

template <class T, class = void>
struct Codec;

namespace detail {
inline const char* KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}
// Whether a number read from data may be taken as a float: finite and within a float's range.
inline bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= 3.0e38; }
inline float ReadFloat(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + KindOf(j));
    double v = j.get<double>();
    if (!FitsFloat(v)) ctx.Fail("expected a finite number");
    return static_cast<float>(v);
}
// The value of enum E that data names `name`, as EnumNames<E> spells them.
template <class E>
std::optional<E> EnumNamed(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}
}  // namespace detail

template <>
struct Codec<int> {
    static void Decode(const Json& j, int& out, LoadContext& ctx) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<uint64_t>();
                if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) ctx.Fail("integer beyond 32 bits");
                out = static_cast<int>(v);
                return;
            }
            auto v = j.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                ctx.Fail("integer beyond 32 bits");
            out = static_cast<int>(v);
            return;
        }
        if (j.is_number_float()) {
            double v = j.get<double>();
            if (!std::isfinite(v) || v != std::floor(v)) ctx.Fail("expected an integer");
            if (v < -2147483648.0 || v > 2147483647.0) ctx.Fail("integer beyond 32 bits");
            out = static_cast<int>(v);
            return;
        }
        ctx.Fail(std::string("expected an integer, got ") + detail::KindOf(j));
    }
};

template <>
struct Codec<float> {
    static void Decode(const Json& j, float& out, LoadContext& ctx) { out = detail::ReadFloat(j, ctx); }
};

// Running counts of time are doubles; data gives them as any other number.
template <>
struct Codec<double> {
    static void Decode(const Json& j, double& out, LoadContext& ctx) { out = detail::ReadFloat(j, ctx); }
};

template <>
struct Codec<bool> {
    static void Decode(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, got ") + detail::KindOf(j));
        out = j.get<bool>();
    }
};

template <>
struct Codec<std::string> {
    static void Decode(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + detail::KindOf(j));
        out = j.get<std::string>();
    }
};

template <>
struct Codec<Vec3> {
    static void Decode(const Json& j, Vec3& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 3) ctx.Fail("expected [x, y, z]");
        out = {detail::ReadFloat(j[0], ctx), detail::ReadFloat(j[1], ctx), detail::ReadFloat(j[2], ctx)};
        // Positions, offsets and directions alike: nothing of a level lies beyond the world's range.
        if (!world::InRange(out, world::kMaxCoordinate)) ctx.Fail("each of x, y, z must be within +-100000");
    }
};

template <>
struct Codec<Vec2> {
    static void Decode(const Json& j, Vec2& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) ctx.Fail("expected [x, y]");
        out = {detail::ReadFloat(j[0], ctx), detail::ReadFloat(j[1], ctx)};
    }
};

template <>
struct Codec<Color> {
    static void Decode(const Json& j, Color& out, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected [r, g, b] or [r, g, b, a]");
        out = {detail::ReadFloat(j[0], ctx), detail::ReadFloat(j[1], ctx), detail::ReadFloat(j[2], ctx),
               j.size() == 4 ? detail::ReadFloat(j[3], ctx) : 1.0f};
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Decode(const Json& j, E& out, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            if (std::optional<E> named = detail::EnumNamed<E>(s)) {
                out = *named;
                return;
            }
            std::string known;
            for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
            ctx.Fail("unknown value \"" + s.substr(0, 60) + "\" (one of: " + known + ")");
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < 0 || v >= static_cast<int64_t>(names.size())) ctx.Fail("enum value out of range");
            out = static_cast<E>(v);
            return;
        }
        ctx.Fail(std::string("expected an enum name, got ") + detail::KindOf(j));
    }
};

namespace detail {
inline const std::string* RefPath(const Json& j, LoadContext& ctx, const char* key) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains(key) || !j[key].is_string())
        ctx.Fail(std::string("expected {\"") + key + "\": \"...\"} or null");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != key && it.key() != "component") ctx.Fail("unknown key \"" + it.key().substr(0, 60) + "\" in a reference");
    return &j[key].get_ref<const std::string&>();
}
}  // namespace detail

template <>
struct Codec<Ref<GameObject>> {
    static void Decode(const Json& j, Ref<GameObject>& out, LoadContext& ctx);
};

template <>
struct Codec<Ref<Transform>> {
    static void Decode(const Json& j, Ref<Transform>& out, LoadContext& ctx);
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Decode(const Json& j, Ref<T>& out, LoadContext& ctx) {
        const std::string* p = detail::RefPath(j, ctx, "ref");
        if (!p) {
            out = {};
            return;
        }
        std::string type = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
        GameObject* obj = ctx.ResolveObject(*p);
        T* found = dynamic_cast<T*>(FindComponentOn(obj, type, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
        if (!found) ctx.Fail("object \"" + *p + "\" has no component of the expected type" + (type.empty() ? "" : " " + type));
        out = found;
    }
};

template <>
struct Codec<TemplateRef> {
    static void Decode(const Json& j, TemplateRef& out, LoadContext& ctx) {
        const std::string* p = detail::RefPath(j, ctx, "template");
        if (!p) {
            out = {};
            return;
        }
        out.path = *p;
        out.tmpl = ctx.ResolveTemplate(*p);
    }
};

template <>
struct Codec<AssetPath> {
    static void Decode(const Json& j, AssetPath& out, LoadContext& ctx) {
        const std::string* p = detail::RefPath(j, ctx, "asset");
        if (!p) {
            out = {};
            return;
        }
        out.path = *p;
        out.resolved = ctx.ResolveAsset(*p);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Decode(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + detail::KindOf(j));
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, i);
            Codec<T>::Decode(j[i], out[i], ctx);
        }
    }
};

// Whether a field holds a reference (an object, a component, a template, an asset) or a list of them.
enum class RefKind { None, Single, List };
template <class T>
struct RefKindOf : std::integral_constant<RefKind, RefKind::None> {};
template <class T>
struct RefKindOf<Ref<T>> : std::integral_constant<RefKind, RefKind::Single> {};
template <>
struct RefKindOf<TemplateRef> : std::integral_constant<RefKind, RefKind::Single> {};
template <>
struct RefKindOf<AssetPath> : std::integral_constant<RefKind, RefKind::Single> {};
template <class T>
struct RefKindOf<std::vector<T>>
    : std::integral_constant<RefKind, RefKindOf<T>::value == RefKind::Single ? RefKind::List : RefKind::None> {};

// A reference must name something unless its registration marks it optional: a single one
// must be given and not null, a list of them may be absent or empty but holds no null.
inline void RequireReference(const Json& fields, const std::string& name, RefKind kind, LoadContext& ctx) {
    if (kind == RefKind::None) return;
    auto it = fields.find(name);
    FieldScope scope(ctx, name);
    auto missing = [&ctx](const char* what) {
        if (!ctx.deferMissing) ctx.Fail(what);
        if (ctx.missingWhat.empty()) {
            ctx.missingWhere = ctx.Where();
            ctx.missingWhat = what;
        }
    };
    if (kind == RefKind::Single) {
        if (it == fields.end() || it->is_null()) missing("missing reference (this field must name something)");
        return;
    }
    if (it == fields.end() || !it->is_array()) return;
    for (size_t i = 0; i < it->size(); ++i)
        if ((*it)[i].is_null()) {
            FieldScope at(ctx, i);
            missing("missing reference (a list of references holds no null)");
            return;
        }
}

// Plain records (LevelSegment, EnemyModel ...) describe their fields with
//   static void Describe(RecordFields<R>& f) { f.Field("name", &R::name); }
// and `.Optional()` after a reference field that may stay empty.
template <class R>
class RecordFields {
public:
    template <class F>
    RecordFields& Field(const char* name, F R::*member) {
        RequirePending();
        auto it = json_.find(name);
        if (it != json_.end()) {
            ++matched_;
            FieldScope scope(ctx_, name);
            Codec<F>::Decode(*it, rec_.*member, ctx_);
        }
        names_.push_back(name);
        pendingKind_ = RefKindOf<F>::value;
        return *this;
    }
    // The reference field just described may be left out or null.
    RecordFields& Optional() {
        pendingKind_ = RefKind::None;
        return *this;
    }
    RecordFields(const Json& j, R& rec, LoadContext& ctx) : json_(j), rec_(rec), ctx_(ctx) {}
    void Finish() {
        RequirePending();
        if (matched_ == json_.size()) return;
        for (auto it = json_.begin(); it != json_.end(); ++it) {
            bool known = false;
            for (auto n : names_) known = known || it.key() == n;
            if (!known) ctx_.Fail("unknown field \"" + it.key().substr(0, 60) + "\"");
        }
    }

private:
    // The last field's reference requirement waits for a possible Optional().
    void RequirePending() {
        if (pendingKind_ != RefKind::None) RequireReference(json_, names_.back(), pendingKind_, ctx_);
        pendingKind_ = RefKind::None;
    }

    const Json& json_;
    R& rec_;
    LoadContext& ctx_;
    size_t matched_ = 0;
    RefKind pendingKind_ = RefKind::None;
    std::vector<const char*> names_;
};

template <class R>
concept DescribedRecord = requires(RecordFields<R>& f) { R::Describe(f); };

template <DescribedRecord R>
struct Codec<R, void> {
    static void Decode(const Json& j, R& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail(std::string("expected an object, got ") + detail::KindOf(j));
        RecordFields<R> f(j, out, ctx);
        R::Describe(f);
        f.Finish();
    }
};

}  // namespace rl
