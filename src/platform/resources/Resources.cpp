#include "platform/resources/Resources.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/math/WorldBounds.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/resources/FieldCodec.h"
#include "platform/resources/PlainJson.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace fs = std::filesystem;

namespace rl {

namespace {

// Where JSON nesting first goes deeper than `limit` (npos if never), found without parsing,
// so that a hostile file cannot exhaust the stack.
size_t TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escape = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            if (escape) escape = false;
            else if (ch == '\\') escape = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') {
            if (++depth > limit) return i;
        } else if (ch == ']' || ch == '}') --depth;
    }
    return std::string_view::npos;
}

// Finds the byte where nlohmann gives up on a value it read (a number beyond the double range):
// its exception for that carries no position, the streaming parser's report does.
struct FaultLocator : nlohmann::json_sax<Json> {
    size_t at = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        at = position;
        return false;
    }
};

// Builds the document from the parser's events, as nlohmann's own builder does, and refuses a key
// said twice in one object: nlohmann keeps the last of two equal keys, so the first would be
// silently lost (a second "components" would even hide an unknown type). Cheaper than a parse
// with a callback, which is called for every value and keeps a set of keys beside the document.
class DomBuilder : public nlohmann::json_sax<Json> {
public:
    static Json Parse(std::string_view text, const std::string& file) {
        Json root;
        DomBuilder b(root, file);
        Json::sax_parse(text.begin(), text.end(), &b);
        return root;
    }

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        stack_.push_back(Slot(Json::object()));
        return true;
    }
    bool key(string_t& k) override {
        // try_emplace leaves `k` as it is when the key is already there, for the message.
        auto [it, added] = stack_.back()->get_ref<Json::object_t&>().try_emplace(std::move(k), nullptr);
        if (!added) throw LoadError(file_, "", "key \"" + k.substr(0, 60) + "\" appears twice in one object");
        slot_ = &it->second;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        stack_.push_back(Slot(Json::array()));
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Rethrown as its own type (parse_error with its byte, out_of_range for huge numbers).
        if (auto* p = dynamic_cast<const Json::parse_error*>(&e)) throw *p;
        if (auto* o = dynamic_cast<const Json::out_of_range*>(&e)) throw *o;
        throw LoadError(file_, "", std::string("not valid JSON: ") + e.what());
    }

private:
    DomBuilder(Json& root, const std::string& file) : root_(root), file_(file) {}

    // Where the next value goes: the root, the end of the open array, or the slot of the last key.
    Json* Slot(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.get_ref<Json::array_t&>().push_back(std::move(v));
            return &top.get_ref<Json::array_t&>().back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool Put(Json&& v) {
        Slot(std::move(v));
        return true;
    }

    Json& root_;
    const std::string& file_;
    std::vector<Json*> stack_;  // the open objects and arrays, outermost first
    Json* slot_ = nullptr;
};

std::string LineCol(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

bool IsInside(const fs::path& p, const fs::path& root) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    return true;
}

// A data file's bytes, by one open, one fstat and reads straight into the string: a level's start
// reads some forty files, and every call to the file system costs. Opened without blocking so that
// a FIFO or a device is refused rather than waited on.
std::string ReadFile(const fs::path& file, const std::string& display) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        std::error_code ec;
        throw LoadError(display, "", fs::is_regular_file(file, ec) ? "cannot open the file" : "not a readable file");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw LoadError(display, "", "not a readable file");
    const auto size = static_cast<uintmax_t>(st.st_size);
    if (size > Resources::kMaxFileBytes)
        throw LoadError(display, "", "file too large (" + std::to_string(size) + " bytes, the limit is " +
                                         std::to_string(Resources::kMaxFileBytes) + ")");
    // One byte beyond the size asked for: a file that grew since fstat is read to its end.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > Resources::kMaxFileBytes) throw LoadError(display, "", "file too large");
            text.resize(text.size() * 2);
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw LoadError(display, "", "cannot read the file");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return text;
}

Vec3 ReadVec3(const Json& j, const std::string& file, const std::string& where, const char* key) {
    LoadContext ctx;
    ctx.file = file;
    ctx.object = where;
    ctx.field = key;
    Vec3 v;
    Codec<Vec3>::Decode(j, v, ctx);
    return v;
}

// Refuses an object under `root` whose world position or scale, after its parents', leaves the
// world's range. Errors name the root `rootName`; an object's path is spelt out only when it is at fault.
void CheckPlacement(const GameObject& obj, const GameObject& root, const std::string& file, const std::string& rootName) {
    const Vec3 p = obj.transform().position(), s = obj.transform().lossyScale();
    const bool far = !world::InRange(p, world::kMaxCoordinate);
    if (far || !world::ValidScale(s)) {
        std::vector<const std::string*> names;
        for (const GameObject* o = &obj; o != &root; o = o->parent()) names.push_back(&o->name);
        std::string path = "object \"" + rootName;
        for (auto n = names.rbegin(); n != names.rend(); ++n) path.append("/").append(**n);
        path += '"';
        if (far) throw LoadError(file, path, "its world position lies beyond +-100000 (parents' positions and scales add up)");
        throw LoadError(file, path, "its world scale exceeds 1000 (parents' scales multiply)");
    }
    for (const auto& ch : obj.children()) CheckPlacement(*ch, root, file, rootName);
}

}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    canonicalRoot_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
    // Levels' navigation meshes baked ahead of time (scripts/bake-navmesh) save building them at load.
    NavMeshBake::AddFolder(root_ / "navmesh");
}

std::string Resources::Display(const fs::path& file) const {
    std::error_code ec;
    fs::path rel = fs::relative(file, root_, ec);
    if (!ec && !rel.empty() && *rel.begin() != "..") return (fs::path("resources") / rel).string();
    return file.string();
}

fs::path Resources::Resolve(std::string_view resourcePath, std::string_view extension, const std::string& referrer) const {
    std::string path(resourcePath);
    auto fail = [&](const std::string& what) -> fs::path { throw LoadError(referrer, "", what); };
    if (path.empty()) return fail("empty resource path");
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return fail("resource path \"" + path.substr(0, 120) + "\" has a forbidden character");
    if (path[0] == '/') return fail("resource path \"" + path.substr(0, 120) + "\" is absolute; paths are relative to the resources folder");
    fs::path rel(path);
    for (auto& part : rel)
        if (part == "..") return fail("resource path \"" + path.substr(0, 120) + "\" leaves the resources folder");
    if (!rel.has_extension() && !extension.empty()) rel += std::string(extension);
    fs::path full = root_ / rel;
    auto missing = [&] { return fail("no resource \"" + path.substr(0, 120) + "\" (" + Display(full) + ")"); };
    // The root is canonical already: where no step below it is a symbolic link, the canonical
    // path is the lexical one and no step needs resolving. A link is resolved and must stay inside.
    // The walk's lstat of each step also finds a missing one.
    std::error_code ec;
    fs::path canon = (canonicalRoot_ / rel).lexically_normal();
    bool linked = false;
    for (fs::path step = canonicalRoot_; auto& part : rel) {
        step /= part;
        const fs::file_status st = fs::symlink_status(step, ec);
        if (!fs::exists(st)) return missing();
        if (fs::is_symlink(st)) {
            linked = true;
            break;
        }
    }
    ec.clear();
    if (linked && !fs::exists(full, ec)) return missing();
    if (linked) canon = fs::weakly_canonical(full, ec);
    if (ec || !IsInside(canon, canonicalRoot_))
        return fail("resource path \"" + path.substr(0, 120) + "\" leads outside the resources folder");
    return canon;
}

std::string Resources::DisplayResolved(const fs::path& canon) const {
    return (fs::path("resources") / canon.lexically_relative(canonicalRoot_)).string();
}

std::string Resources::ReadText(const fs::path& file, const std::string& display) { return ReadFile(file, display); }

Json Resources::ParseJson(std::string_view text, const std::string& file) {
    if (text.size() > kMaxFileBytes) throw LoadError(file, "", "file too large");
    // Data files as written take the quick reader. What it reads is valid and within the depth
    // limit, so no check below would have refused it; anything it declines is checked and read
    // (or reported) by the full parser.
    if (std::optional<Json> plain = PlainJson::Read(text, kMaxDepth)) return std::move(*plain);
    if (size_t at = TooDeepAt(text, kMaxDepth); at != std::string_view::npos)
        throw LoadError(file, LineCol(text, at), "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        return DomBuilder::Parse(text, file);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Keep nlohmann's reason, drop its prefix; place it by line and column.
        if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
        throw LoadError(file, LineCol(text, e.byte > 0 ? e.byte - 1 : 0), "not valid JSON: " + what);
    } catch (const Json::exception& e) {
        // Numbers beyond the double range land here.
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        FaultLocator locator;
        Json::sax_parse(text.begin(), text.end(), &locator);
        throw LoadError(file, LineCol(text, locator.at > 0 ? locator.at - 1 : 0), "not valid JSON: " + what);
    }
}

TemplateNode Resources::ParseNode(const Json& j, const std::string& file, const std::string& path, int depth,
                                  const InstanceExpander& expand) {
    Json own = j;
    return ParseOwnedNode(own, file, path, depth, expand);
}

// The fields' values move from the document into the node: the caller's document is used up.
TemplateNode Resources::ParseOwnedNode(Json& j, const std::string& file, const std::string& path, int depth,
                                       const InstanceExpander& expand) {
    // The root is shown by its name before that name has been read.
    std::string shown = path;
    if (shown.empty()) {
        auto n = j.is_object() ? j.find("name") : j.end();
        shown = n != j.end() && n->is_string() ? n->get<std::string>() : "Root";
    }
    auto fail = [&](const std::string& what) { throw LoadError(file, "object \"" + shown + "\"", what); };
    if (depth > kMaxDepth) fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) fail("expected an object");
    if (j.contains("template")) {
        if (!expand) fail("a placed template instance needs a resources folder");
        return expand(j, file, shown);
    }
    TemplateNode node;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "name") {
            if (!v.is_string()) fail("\"name\" must be a string");
            node.name = v.get<std::string>();
        } else if (k == "tag") {
            if (!v.is_string()) fail("\"tag\" must be a string");
            node.tag = v.get<std::string>();
        } else if (k == "layer") {
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31) fail("\"layer\" must be an integer from 0 to 31");
            node.layer = static_cast<int>(v.get<int64_t>());
        } else if (k == "active") {
            if (!v.is_boolean()) fail("\"active\" must be true or false");
            node.active = v.get<bool>();
        } else if (k == "position") {
            node.position = ReadVec3(v, file, path, "position");
        } else if (k == "rotation") {
            node.rotation = ReadVec3(v, file, path, "rotation");
        } else if (k == "scale") {
            node.scale = ReadVec3(v, file, path, "scale");
            if (!world::ValidScale(node.scale)) fail("\"scale\" must be above 0 and at most 1000 on each axis");
        } else if (k == "components" || k == "children") {
            // handled below, after the name is known
        } else {
            fail("unknown key \"" + k.substr(0, 60) + "\"");
        }
    }
    if (node.name.empty()) node.name = path.empty() ? "Root" : path.substr(path.rfind('/') + 1);
    std::string here = path.empty() ? node.name : path;
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) throw LoadError(file, "object \"" + here + "\"", "\"components\" must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            Json& c = (*it)[i];
            // Spelt out only for an error: most components have none.
            auto where = [&] { return "object \"" + here + "\", components[" + std::to_string(i) + "]"; };
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw LoadError(file, where(), "expected {\"type\": \"...\", \"fields\": {...}}");
            for (auto ck = c.begin(); ck != c.end(); ++ck)
                if (ck.key() != "type" && ck.key() != "fields")
                    throw LoadError(file, where(), "unknown key \"" + ck.key().substr(0, 60) + "\"");
            const std::string& type = c["type"].get_ref<const std::string&>();
            const TypeInfo* info = TypeRegistry::Get().Find(type);
            if (!info) throw LoadError(file, where(), "unknown component type \"" + type.substr(0, 60) + "\"");
            auto fields = c.find("fields");
            TemplateNode::ComponentData data{info, fields != c.end() ? std::move(*fields) : Json::object(), {}};
            if (!data.fields.is_object()) throw LoadError(file, "object \"" + here + "\", " + type, "\"fields\" must be an object");
            data.readers.reserve(data.fields.size());
            for (auto f = data.fields.begin(); f != data.fields.end(); ++f) {
                const FieldInfo* reader = info->FindField(f.key());
                if (!reader)
                    throw LoadError(file, "object \"" + here + "\", " + type, "unknown field \"" + f.key().substr(0, 60) + "\"");
                data.readers.push_back(reader);
            }
            node.components.push_back(std::move(data));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) throw LoadError(file, "object \"" + here + "\"", "\"children\" must be an array");
        for (Json& ch : *it) {
            std::string childName = "?";
            if (ch.is_object() && ch.contains("name") && ch["name"].is_string()) childName = ch["name"].get<std::string>();
            else if (ch.is_object() && ch.contains("template") && ch["template"].is_string()) childName = ch["template"].get<std::string>();
            node.children.push_back(ParseOwnedNode(ch, file, here + "/" + childName, depth + 1, expand));
        }
    }
    return node;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view resourcePath) {
    return LoadTemplate(resourcePath, nullptr);
}

std::shared_ptr<const Template> Resources::LoadTemplateFile(const fs::path& file) { return LoadTemplateFile(file, nullptr); }

GameObject* Resources::LoadAndInstantiate(Scene& scene, std::string_view resourcePath) {
    CheckBuild check{&scene};
    auto tmpl = LoadTemplate(resourcePath, &check);
    if (!check.root) return Instantiate(scene, *tmpl);  // loaded before: nothing was built
    check.root->SetActive(tmpl->root.active);
    return check.root;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view resourcePath, CheckBuild* check) {
    std::string key(resourcePath);
    if (key.size() > 5 && key.ends_with(".json")) key.resize(key.size() - 5);
    if (levelOverride_ && key.starts_with("levels/Level")) return LoadTemplateFile(*levelOverride_, check);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    fs::path file = Resolve(key, ".json", "resources");
    return LoadAndValidate(file, key, DisplayResolved(file), check);
}

std::shared_ptr<const Template> Resources::LoadTemplateFile(const fs::path& file, CheckBuild* check) {
    std::string key = "file:" + file.string();
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    return LoadAndValidate(file, key, Display(file), check);
}

std::shared_ptr<const Template> Resources::LoadAndValidate(const fs::path& file, const std::string& key,
                                                           const std::string& display, CheckBuild* check) {
    return Validate(ReadFile(file, display), key, display, check);
}

std::shared_ptr<const Template> Resources::LoadTemplateText(std::string_view text, const std::string& display) {
    return Validate(text, "", display);
}

TemplateNode Resources::ExpandInstance(const Json& j, const std::string& file, const std::string& path) {
    auto fail = [&](const std::string& what) -> TemplateNode { throw LoadError(file, "object \"" + path + "\"", what); };
    static const std::set<std::string, std::less<>> kKeys = {"template", "name", "position", "rotation", "scale", "active", "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kKeys.contains(it.key())) return fail("unknown key \"" + it.key().substr(0, 60) + "\" in a template instance");
    const Json& t = j["template"];
    if (!t.is_string()) return fail("\"template\" must be a resource path");
    std::string key = t.get<std::string>();
    if (key.size() > 5 && key.ends_with(".json")) key.resize(key.size() - 5);
    if (std::find(parsing_.begin(), parsing_.end(), key) != parsing_.end()) {
        std::string chain;
        for (const std::string& k : parsing_) chain += k + " > ";
        return fail("template \"" + key.substr(0, 120) + "\" places itself (" + chain + key.substr(0, 120) + ")");
    }
    if (parsing_.size() >= static_cast<size_t>(kMaxDepth))
        return fail("template instances nested deeper than " + std::to_string(kMaxDepth) + " levels");
    std::shared_ptr<const Template> tmpl;
    try {
        tmpl = LoadTemplate(key);
    } catch (const LoadError& e) {
        // A path that names no file is the instance's fault; a fault inside the file names that file.
        if (e.file() != "resources") throw;
        std::string what = e.what();
        return fail(what.substr(what.find(": ") + 2));
    }
    TemplateNode node = tmpl->root;
    node.instanceOf = key;
    const std::string where = path + " (" + key + ")";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "name") {
            if (!v.is_string()) return fail("\"name\" must be a string");
            node.name = v.get<std::string>();
        } else if (k == "position") {
            node.position = ReadVec3(v, file, where, "position");
        } else if (k == "rotation") {
            node.rotation = ReadVec3(v, file, where, "rotation");
        } else if (k == "scale") {
            node.scale = ReadVec3(v, file, where, "scale");
            if (!world::ValidScale(node.scale)) return fail("\"scale\" must be above 0 and at most 1000 on each axis");
        } else if (k == "active") {
            if (!v.is_boolean()) return fail("\"active\" must be true or false");
            node.active = v.get<bool>();
        }
    }
    if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(node, *it, file, where, true);
    return node;
}

// Overrides of one object of an instance: "ComponentType": {"field": value, ...} replaces those
// fields of the object's first component of that type; "Child/Path": {...} does the same for a
// child, where "position", "rotation", "scale" and "active" may be given too.
void Resources::ApplyOverrides(TemplateNode& node, const Json& o, const std::string& file, const std::string& where,
                               bool instanceRoot) {
    if (!o.is_object()) throw LoadError(file, where, "overrides must be an object");
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        const std::string at = where + " > " + k.substr(0, 60);
        if (!instanceRoot && (k == "position" || k == "rotation" || k == "scale")) {
            Vec3& slot = k == "position" ? node.position : k == "rotation" ? node.rotation : node.scale;
            slot = ReadVec3(v, file, where, k.c_str());
            if (k == "scale" && !world::ValidScale(slot)) throw LoadError(file, at, "must be above 0 and at most 1000 on each axis");
            continue;
        }
        if (!instanceRoot && k == "active") {
            if (!v.is_boolean()) throw LoadError(file, at, "must be true or false");
            node.active = v.get<bool>();
            continue;
        }
        if (!v.is_object()) throw LoadError(file, at, "expected an object of overrides");
        auto comp = std::find_if(node.components.begin(), node.components.end(),
                                 [&](const TemplateNode::ComponentData& c) { return c.type->name == k; });
        if (comp != node.components.end()) {
            for (auto f = v.begin(); f != v.end(); ++f) {
                if (!comp->type->FindField(f.key()))
                    throw LoadError(file, at + "." + f.key().substr(0, 60), "unknown field \"" + f.key().substr(0, 60) + "\"");
                comp->fields[f.key()] = f.value();
            }
            // An override may add fields: the readers follow the fields' order again.
            comp->readers.clear();
            for (auto f = comp->fields.begin(); f != comp->fields.end(); ++f) comp->readers.push_back(comp->type->FindField(f.key()));
            continue;
        }
        // A child path, one name per step.
        TemplateNode* target = &node;
        std::string rest = k;
        while (target && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string step = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            auto ch = std::find_if(target->children.begin(), target->children.end(),
                                   [&](const TemplateNode& c) { return c.name == step; });
            target = ch == target->children.end() ? nullptr : &*ch;
        }
        if (!target || target == &node)
            throw LoadError(file, at, "names no component of this object and no child of it");
        ApplyOverrides(*target, v, file, where + "/" + k.substr(0, 120), false);
    }
}

// An empty key validates without caching.
std::shared_ptr<const Template> Resources::Validate(std::string_view text, const std::string& key,
                                                    const std::string& display, CheckBuild* check) {
    Json j = ParseJson(text, display);
    auto tmpl = std::make_shared<Template>();
    tmpl->path = key.empty() ? display : key;
    tmpl->file = display;
    parsing_.push_back(tmpl->path);
    try {
        tmpl->root = ParseOwnedNode(j, display, "", 0, [this](const Json& inst, const std::string& file, const std::string& path) {
            return ExpandInstance(inst, file, path);
        });
    } catch (...) {
        parsing_.pop_back();
        throw;
    }
    parsing_.pop_back();
    // Cached before validation, so that templates referring to each other do not recurse forever.
    // Until the outermost validation succeeds, whatever was cached during it may have been checked
    // against a template that then fails: a failure takes all of them out of the cache again.
    const size_t mark = provisional_.size();
    if (!key.empty()) {
        cache_[key] = tmpl;
        provisional_.push_back(key);
    }
    try {
        if (check) {
            check->root = BuildHidden(*check->scene, *tmpl);
        } else {
            Services services;
            services.resources = this;
            Scene scratch(services, "validation");
            BuildHidden(scratch, *tmpl);
        }
    } catch (...) {
        for (size_t i = mark; i < provisional_.size(); ++i) cache_.erase(provisional_[i]);
        provisional_.resize(mark);
        throw;
    }
    if (mark == 0) provisional_.clear();
    return tmpl;
}

GameObject* Resources::Instantiate(Scene& scene, const Template& tmpl, GameObject* parent,
                                   const std::optional<Vec3>& position, const std::optional<Quat>& rotation) {
    return Build(scene, tmpl, parent, true, position, rotation);
}

GameObject* Resources::Build(Scene& scene, const Template& tmpl, GameObject* parent, bool wake,
                             const std::optional<Vec3>& position, const std::optional<Quat>& rotation) {
    // Every object made, with its parent's index (-1 for the root): enough to spell out an
    // object's path, which is done only when an error names it.
    struct Made {
        const TemplateNode* node;
        int parent;
    };
    struct Pending {
        const TemplateNode::ComponentData* data;
        Component* component;
        int object;        // index in `made`
        GameObject* base;  // where its reference paths start: the file's root or the enclosing instance
    };
    struct Maker {
        Scene& scene;
        std::vector<Made> made;
        std::vector<Pending> pending;

        void AddParts(const TemplateNode& n, GameObject* o, GameObject* base) {
            const int index = static_cast<int>(made.size()) - 1;
            for (auto& c : n.components) pending.push_back({&c, o->AddComponent(c.type->Create()), index, base});
            for (auto& ch : n.children) Make(ch, o, index, base);
        }
        void Make(const TemplateNode& n, GameObject* p, int parentIndex, GameObject* base) {
            GameObject* o = scene.CreateObject(n.name, p);
            if (!n.instanceOf.empty()) base = o;
            o->tag = n.tag;
            o->layer = n.layer;
            o->transform().SetLocalPosition(n.position);
            o->transform().SetLocalEulerAngles(n.rotation);
            o->transform().SetLocalScale(n.scale);
            if (p) o->SetActive(n.active);
            made.push_back({&n, parentIndex});
            AddParts(n, o, base);
        }
        // An object as errors show it: its path, with the template an instance root came from.
        std::string Shown(int index) const {
            const TemplateNode& n = *made[static_cast<size_t>(index)].node;
            const int up = made[static_cast<size_t>(index)].parent;
            std::string s = up < 0 ? std::string() : Shown(up);
            s = s.empty() ? n.name : s + "/" + n.name;
            return n.instanceOf.empty() ? s : s + " (" + n.instanceOf + ")";
        }
    };
    Maker maker{scene, {}, {}};
    // The root is built hidden so that nothing wakes before every field is decoded.
    GameObject* root = scene.CreateObject(tmpl.root.name, nullptr);
    root->SetActive(false);
    Ref<GameObject> rootRef(root);
    try {
        root->tag = tmpl.root.tag;
        root->layer = tmpl.root.layer;
        maker.made.push_back({&tmpl.root, -1});
        maker.AddParts(tmpl.root, root, root);

        LoadContext ctx;
        ctx.file = tmpl.file;
        ctx.root = root;
        ctx.resources = this;
        ctx.deferMissing = true;
        int current = 0;
        ctx.objectName = [&] { return maker.Shown(current); };
        for (auto& p : maker.pending) {
            current = p.object;
            ctx.root = p.base;
            ctx.component = p.data->type->name;
            assert(p.data->readers.size() == p.data->fields.size());
            auto reader = p.data->readers.begin();
            for (auto f = p.data->fields.begin(); f != p.data->fields.end(); ++f, ++reader) {
                ctx.field.clear();
                (*reader)->read(*p.component, f.value(), ctx);
            }
            ctx.field.clear();
            for (const FieldInfo& f : p.data->type->fields)
                RequireReference(p.data->fields, f.name, f.optional ? RefKind::None : f.refs, ctx);
        }
        for (auto& p : maker.pending) {
            current = p.object;
            ctx.root = p.base;
            ctx.component = p.data->type->name;
            ctx.field.clear();
            for (auto& rule : p.data->type->validators) rule(*p.component, ctx);
        }
        if (!ctx.missingWhat.empty()) throw LoadError(ctx.file, ctx.missingWhere, ctx.missingWhat);
    } catch (...) {
        scene.DestroyImmediate(rootRef.Get());
        throw;
    }
    root->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    root->transform().SetLocalPosition(position.value_or(tmpl.root.position));
    root->transform().SetLocalRotation(rotation.value_or(Quat::Euler(tmpl.root.rotation)));
    root->transform().SetLocalScale(tmpl.root.scale);
    if (position && parent) root->transform().SetPosition(*position);
    if (rotation && parent) root->transform().SetRotation(*rotation);
    if (wake) {
        root->SetActive(tmpl.root.active);
        return root;
    }
    root->SetActive(false);
    // Validation places the template where it stands in its own file: every object must lie
    // within the world there, whatever its parents' positions and scales add up to.
    try {
        CheckPlacement(*root, *root, tmpl.file, tmpl.root.name);
    } catch (...) {
        scene.DestroyImmediate(rootRef.Get());
        throw;
    }
    return root;
}

}  // namespace rl
