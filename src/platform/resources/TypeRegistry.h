// TypeRegistry: every component class registers its name, a factory, its public fields (by
// their code names, so data and code read alike), the operations that controls and scripts can
// call, and optional data rules. Loaders use it to build objects from JSON and to validate.
//
//   RL_REGISTER_COMPONENT(EnemyPoint) { t.Field("isTargeted", &EnemyPoint::isTargeted); }
// Reference fields must name something in the data unless followed by `.Optional()`.
// A base class shares its fields through a template `static void Describe(TypeBuilder<C>&)`
// that each derived registration calls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"

namespace rl {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    RefKind refs = RefKind::None;  // a reference (or a list of them): must name something
    bool optional = false;         // a reference that the data may leave empty
};

struct OpInfo {
    enum class Arg { None, Int, Bool };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, int)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Data rules beyond the field types, run once an instance is fully decoded.
    std::vector<std::function<void(Component&, LoadContext&)>> validators;

    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
    // Creates a component of this type, tagged with its type info.
    std::unique_ptr<Component> Create() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    TypeInfo& Add(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    // Calls operation `op` (with `arg` if it takes one) on `c`. Returns an error text, empty on success.
    static std::string Call(Component& c, std::string_view op, std::optional<int> arg);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {
        info_.create = [] { return std::make_unique<C>(); };
    }
    template <class F, class Owner>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        info_.fields.push_back({name, [member, fieldName = std::string(name)](Component& c, const nlohmann::json& j,
                                                                              LoadContext& ctx) {
            FieldScope scope(ctx, fieldName);
            Codec<F>::Decode(j, static_cast<C&>(c).*member, ctx);
        }, RefKindOf<F>::value});
        return *this;
    }
    // The reference field just described may be left out or null (the code fills it or copes without).
    TypeBuilder& Optional() {
        info_.fields.back().optional = true;
        return *this;
    }
    template <class Owner>
    TypeBuilder& Op(const char* name, void (Owner::*fn)()) {
        info_.ops.push_back({name, OpInfo::Arg::None, [fn](Component& c, int) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class Owner>
    TypeBuilder& Op(const char* name, void (Owner::*fn)(int)) {
        info_.ops.push_back({name, OpInfo::Arg::Int, [fn](Component& c, int v) { (static_cast<C&>(c).*fn)(v); }});
        return *this;
    }
    template <class Owner>
    TypeBuilder& Op(const char* name, void (Owner::*fn)(bool)) {
        info_.ops.push_back(
            {name, OpInfo::Arg::Bool, [fn](Component& c, int v) { (static_cast<C&>(c).*fn)(v != 0); }});
        return *this;
    }
    TypeBuilder& Rule(std::function<void(C&, LoadContext&)> rule) {
        info_.validators.push_back([rule = std::move(rule)](Component& c, LoadContext& ctx) { rule(static_cast<C&>(c), ctx); });
        return *this;
    }
private:
    TypeInfo& info_;
};

}  // namespace rl

// Defines `RegisterType_C(TypeRegistry&)`, which registers component class `C` under its own name;
// the body describes it through `t`. Nothing registers itself: each layer's list
// (RegisterPlatformTypes, RegisterGameTypes) calls these, so a program links only what it names.
// Registering twice is harmless: a name already known is left as it is.
#define RL_REGISTER_COMPONENT(C)                                   \
    static void RlDescribe_##C(::rl::TypeBuilder<C>& t);           \
    void RegisterType_##C(::rl::TypeRegistry& registry) {          \
        if (registry.Find(#C)) return;                             \
        ::rl::TypeBuilder<C> builder(registry.Add(#C));            \
        RlDescribe_##C(builder);                                   \
    }                                                              \
    static void RlDescribe_##C([[maybe_unused]] ::rl::TypeBuilder<C>& t)
