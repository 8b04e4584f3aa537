/*
 * Component types are kept here by name, and the strings in data files are turned into live
 * things: components, operations, objects, templates and asset paths. Lookups by name give null
 * when nothing matches, and Call reports a failure as text. LoadContext instead throws, with Fail
 * adding the file and the place that Where puts together, so code after a Fail is not reached.
 */
#include "platform/resources/TypeRegistry.h"

#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace rl {

// The result points into `fields`, so it holds only while no further field is added. Names must
// match exactly, case included.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
    for (auto& o : ops)
        if (o.name == op) return &o;
    return nullptr;
}

// The component keeps a plain pointer to this TypeInfo, which must therefore outlive it. `create`
// must have been set, as TypeBuilder's constructor does; calling an empty one throws.
std::unique_ptr<Component> TypeInfo::Create() const {
    std::unique_ptr<Component> c = create();
    c->typeInfo_ = this;
    return c;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// A known name gives back its existing entry. Each entry is allocated on its own, so references
// returned earlier stay valid when the vector grows.
TypeInfo& TypeRegistry::Add(std::string name) {
    for (auto& t : types_)
        if (t->name == name) return *t;
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

std::string TypeRegistry::Call(Component& c, std::string_view op, std::optional<int> arg) {
    const TypeInfo* t = c.typeInfo();
    const OpInfo* info = t ? t->FindOp(op) : nullptr;
    if (!info) return std::string(c.TypeName()) + " has no operation " + std::string(op);
    // The argument must fit the operation before anything runs: a Bool operation given 2 is
    // refused, as is an Int one given nothing. Only an operation without an argument reaches the
    // call with the default 0, which its wrapper ignores.
    if (info->arg == OpInfo::Arg::None && arg) return std::string(c.TypeName()) + "." + std::string(op) + " takes no argument";
    if (info->arg != OpInfo::Arg::None && !arg) return std::string(c.TypeName()) + "." + std::string(op) + " needs an argument";
    if (info->arg == OpInfo::Arg::Bool && *arg != 0 && *arg != 1)
        return std::string(c.TypeName()) + "." + std::string(op) + " takes 0 or 1";
    // A fault of the operation (checked access to missing data) is the call's result: the caller
    // reports it once, in its own words, and knows the call failed.
    try {
        info->call(c, arg.value_or(0));
    } catch (const std::exception& e) {
        return std::string(c.TypeName()) + "." + std::string(op) + ": " + e.what();
    }
    return "";
}

// Gives the first living component, in the object's order, that `accept` takes and whose type name
// matches; an empty `typeName` matches any.
Component* FindComponentOn(GameObject* obj, const std::string& typeName, bool (*accept)(Component*)) {
    if (!obj) return nullptr;
    for (auto& c : obj->components()) {
        if (!c->IsAlive() || !accept(c.get())) continue;
        if (typeName.empty() || c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

void Codec<Ref<GameObject>>::Decode(const Json& j, Ref<GameObject>& out, LoadContext& ctx) {
    const std::string* p = detail::RefPath(j, ctx, "ref");
    out = p ? Ref<GameObject>(ctx.ResolveObject(*p)) : Ref<GameObject>();
}

void Codec<Ref<Transform>>::Decode(const Json& j, Ref<Transform>& out, LoadContext& ctx) {
    const std::string* p = detail::RefPath(j, ctx, "ref");
    // ResolveObject returns an object or throws, so its result can be dereferenced without a test.
    out = p ? Ref<Transform>(&ctx.ResolveObject(*p)->transform()) : Ref<Transform>();
}

// For object "Boss", component "Enemy", field "path" and parts 2 and "x", this gives: object
// "Boss", Enemy.path[2].x. Indexes attach directly and names after a dot; empty pieces are left
// out along with their separators.
std::string LoadContext::Where() const {
    std::string w;
    const std::string obj = objectName ? objectName() : object;
    if (!obj.empty()) w += "object \"" + obj + "\"";
    if (!component.empty()) w += (w.empty() ? "" : ", ") + component;
    std::string path = field;
    for (const FieldPart& part : fieldParts) {
        const std::string step = part.name ? *part.name : "[" + std::to_string(part.index) + "]";
        if (step[0] != '[' && !path.empty()) path += '.';
        path += step;
    }
    if (!path.empty()) w += (component.empty() ? (w.empty() ? "" : ", ") : ".") + path;
    return w;
}

void LoadContext::Fail(const std::string& what) const { throw LoadError(file, Where(), what); }

// Paths start at the root of the instance being built, not at the object holding the reference; an
// empty path or "." is that root. Quoted paths are cut to 120 characters to keep messages short.
GameObject* LoadContext::ResolveObject(const std::string& path) const {
    if (!root) Fail("reference outside an instance");
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform().Find(path);
    if (!t) Fail("no object at \"" + path.substr(0, 120) + "\"");
    return &t->gameObject();
}

std::shared_ptr<const Template> LoadContext::ResolveTemplate(const std::string& path) const {
    if (!resources) Fail("no resources to load template \"" + path.substr(0, 120) + "\"");
    try {
        return resources->LoadTemplate(path);
    } catch (const LoadError& e) {
        // An error in another file is wrapped, so the message shows which reference here led to
        // it. One that already names this file is passed on unchanged.
        if (e.file() != file) Fail("template \"" + path.substr(0, 120) + "\" cannot be loaded: " + e.what());
        throw;
    }
}

std::string LoadContext::ResolveAsset(const std::string& path) const {
    if (!resources) Fail("no resources to find \"" + path.substr(0, 120) + "\"");
    try {
        return resources->Resolve(path, "", file).string();
    } catch (const LoadError& e) {
        // Thrown again through Fail so that the error also names the object and field holding the
        // path.
        Fail(e.what());
    }
}

}  // namespace rl
