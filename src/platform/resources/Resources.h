// Resources: data files under one resources folder. Loads templates and scenes by resource
// path ("levels/Level7" -> <root>/levels/Level7.json), validates them (structure, field
// types, references, each component's data rules) and caches them. Paths are confined to
// the folder: absolute paths, ".." and symbolic links leading outside are refused.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Template.h"

namespace rl {

class GameObject;
class Scene;

class Resources {
public:
    // Largest data file accepted, and the deepest nesting of a file's JSON or object tree.
    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxDepth = 64;

    explicit Resources(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // Resolves a resource path to a file inside the folder; throws LoadError when it escapes or is missing.
    // `extension` is appended when the path has none (".json" for templates).
    std::filesystem::path Resolve(std::string_view resourcePath, std::string_view extension,
                                  const std::string& referrer) const;

    // Loads, validates and caches a template. Throws LoadError.
    std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath);
    // Loads a file given outside the resources folder (the command line's --level-file); its own
    // references still resolve inside the folder.
    std::shared_ptr<const Template> LoadTemplateFile(const std::filesystem::path& file);
    // Validates template text held in memory (the fuzzers' entry), named `display` in errors.
    // Nothing is cached under it; its references resolve inside the folder. Throws LoadError.
    std::shared_ptr<const Template> LoadTemplateText(std::string_view text, const std::string& display);
    // Scenes live under scenes/: LoadScene("main") reads scenes/main.json.
    std::shared_ptr<const Template> LoadScene(std::string_view name) { return LoadTemplate("scenes/" + std::string(name)); }
    // Every "levels/Level<N>" request is answered with this file instead.
    void SetLevelOverride(const std::filesystem::path& file) { levelOverride_ = file; }

    // Builds an instance of `tmpl` in `scene` under `parent`, at the template's own position and
    // rotation unless given, and wakes it. Throws LoadError (the partial instance is removed).
    GameObject* Instantiate(Scene& scene, const Template& tmpl, GameObject* parent = nullptr,
                            const std::optional<Vec3>& position = {}, const std::optional<Quat>& rotation = {});
    // Loads the template at `resourcePath` (as LoadTemplate does) and builds it into `scene` at
    // its own place, woken; returns its root. A template not loaded before is checked by this
    // build itself instead of by a separate build in a scratch scene: a fault throws LoadError,
    // leaves the scene as it was and keeps the template out of the cache.
    GameObject* LoadAndInstantiate(Scene& scene, std::string_view resourcePath);
    // Scenes live under scenes/, as for LoadScene.
    GameObject* LoadAndInstantiateScene(Scene& scene, std::string_view name) {
        return LoadAndInstantiate(scene, "scenes/" + std::string(name));
    }
    // Builds an instance as validation does: at the template's own place, hidden, nothing woken.
    // Throws LoadError.
    GameObject* BuildHidden(Scene& scene, const Template& tmpl) { return Build(scene, tmpl, nullptr, false, {}, {}); }

    // The text of a data file within the size limit; throws LoadError naming `display`.
    static std::string ReadText(const std::filesystem::path& file, const std::string& display);
    // Parses JSON text of a data file with the size and depth limits; throws LoadError naming `file`.
    static nlohmann::json ParseJson(std::string_view text, const std::string& file);
    // Builds the node of a placed template instance ({"template": ..., "overrides": ...}).
    using InstanceExpander = std::function<TemplateNode(const nlohmann::json&, const std::string& file,
                                                        const std::string& path)>;
    // Parses a template's object tree (no field values decoded). Throws LoadError. Without an
    // expander, a placed template instance is refused.
    static TemplateNode ParseNode(const nlohmann::json& j, const std::string& file, const std::string& path, int depth,
                                  const InstanceExpander& expand = {});

private:
    // Where a load's check build goes when it is the scene's own build (LoadAndInstantiate),
    // and the root it made there. Without one, the check builds in a scratch scene.
    struct CheckBuild {
        Scene* scene = nullptr;
        GameObject* root = nullptr;
    };
    std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath, CheckBuild* check);
    std::shared_ptr<const Template> LoadTemplateFile(const std::filesystem::path& file, CheckBuild* check);
    static TemplateNode ParseOwnedNode(nlohmann::json& j, const std::string& file, const std::string& path, int depth,
                                       const InstanceExpander& expand);
    std::shared_ptr<const Template> LoadAndValidate(const std::filesystem::path& file, const std::string& key,
                                                    const std::string& display, CheckBuild* check);
    std::shared_ptr<const Template> Validate(std::string_view text, const std::string& key, const std::string& display,
                                             CheckBuild* check = nullptr);
    GameObject* Build(Scene& scene, const Template& tmpl, GameObject* parent, bool wake,
                      const std::optional<Vec3>& position, const std::optional<Quat>& rotation);
    std::string Display(const std::filesystem::path& file) const;
    // Display of a path Resolve returned (canonical, inside the folder), without asking the file system.
    std::string DisplayResolved(const std::filesystem::path& canon) const;
    // A template instance placed in a file: the referenced template's tree, placed, named and
    // overridden as the instance says. Refuses a template that (through its instances) places itself.
    TemplateNode ExpandInstance(const nlohmann::json& j, const std::string& file, const std::string& path);
    void ApplyOverrides(TemplateNode& node, const nlohmann::json& overrides, const std::string& file,
                        const std::string& where, bool instanceRoot);

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::optional<std::filesystem::path> levelOverride_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
    // Keys cached while the outermost validation under way has not yet succeeded, in order.
    std::vector<std::string> provisional_;
    // Keys of the files being parsed, outermost first: an instance of one of them is a cycle.
    std::vector<std::string> parsing_;
};

}  // namespace rl
