/*
 * Builds a rig from two JSON files and shares it through a cache for the whole process. Parse
 * turns parent names into indices, builds the skeleton and only then reads the clip file, because
 * the clips' tracks are matched against the skeleton's part names. Load puts the cache in front of
 * Parse, and the codec calls Load, so a field that holds a path ends up with a ready rig.
 */
#include "platform/anim/Rig.h"

#include <map>
#include <mutex>

#include "platform/resources/Resources.h"

namespace rl {

namespace {

struct PartData {
    std::string name, parent;
    Vec3 joint, boxCenter, boxSize;
    static void Describe(RecordFields<PartData>& f) {
        f.Field("name", &PartData::name).Field("parent", &PartData::parent).Field("joint", &PartData::joint);
        f.Field("boxCenter", &PartData::boxCenter).Field("boxSize", &PartData::boxSize);
    }
};

struct RigFile {
    std::string clips;
    std::vector<PartData> parts;
    static void Describe(RecordFields<RigFile>& f) { f.Field("clips", &RigFile::clips).Field("parts", &RigFile::parts); }
};

// "rigs/hero" and "rigs/hero.json" both become "resources/rigs/hero.json", the name shown in
// errors.
std::string DisplayOf(std::string_view resourcePath) {
    std::string p(resourcePath);
    return "resources/" + (p.ends_with(".json") ? p : p + ".json");
}

}  // namespace

Rig Rig::Parse(std::string_view text, const std::string& display, const Resources& resources) {
    Json j = Resources::ParseJson(text, display);
    LoadContext ctx;
    ctx.file = display;
    RigFile file;
    Codec<RigFile>::Decode(j, file, ctx);
    if (file.parts.empty()) throw LoadError(display, "parts", "a rig needs at least one part");
    std::vector<Bone> bones;
    for (size_t i = 0; i < file.parts.size(); ++i) {
        const PartData& p = file.parts[i];
        std::string at = "parts[" + std::to_string(i) + "]";
        if (p.name.empty()) throw LoadError(display, at + ".name", "a part needs a name");
        // Names must be unique because parents and clip tracks refer to parts by name alone.
        for (const Bone& b : bones)
            if (b.name == p.name) throw LoadError(display, at + ".name", "a second part called \"" + p.name.substr(0, 60) + "\"");
        int parent = -1;
        if (i > 0) {
            // Searches only the parts already added, so a parent's index is always below its
            // child's, as the Skeleton constructor demands. With "torso" at 0, an "armL" that
            // names it gets parent 0; a part naming itself or a later part fails.
            for (size_t k = 0; k < bones.size(); ++k)
                if (bones[k].name == p.parent) parent = static_cast<int>(k);
            if (parent < 0) throw LoadError(display, at + ".parent", "no earlier part called \"" + p.parent.substr(0, 60) + "\"");
        } else if (!p.parent.empty()) {
            throw LoadError(display, at + ".parent", "the first part is the root and has no parent");
        }
        // Zero is allowed; the negated test also refuses NaN.
        if (!(p.boxSize.x >= 0 && p.boxSize.y >= 0 && p.boxSize.z >= 0))
            throw LoadError(display, at + ".boxSize", "sizes must not be negative");
        // Values follow the order of Bone's members, so the file's joint becomes restOffset.
        bones.push_back({p.name, parent, p.joint, p.boxCenter, p.boxSize});
    }
    Rig rig;
    rig.skeleton = Skeleton(std::move(bones));
    if (file.clips.empty()) throw LoadError(display, "clips", "a rig needs its clip file");
    // The rig's display name goes with the path, since the rig is what names it; reading and
    // parsing below use the clip file's own name, so an error points at the right file.
    std::filesystem::path clipFile = resources.Resolve(file.clips, ".json", display);
    std::string clipDisplay = DisplayOf(file.clips);
    rig.clips = ClipLibrary::Parse(Resources::ReadText(clipFile, clipDisplay), clipDisplay, &rig.skeleton);
    // With at least one clip, ClipLibrary::Get has a real clip to return for any state name.
    if (rig.clips.Names().empty()) throw LoadError(clipDisplay, "clips", "a rig needs at least one clip");
    return rig;
}

std::shared_ptr<const Rig> Rig::Load(const Resources& resources, std::string_view resourcePath) {
    // Keyed by folder and path as written, so a character spawned again costs no file-system look-up.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Rig>, std::less<>> cache;
    // The line break keeps folder and path apart, so "a" with "bc" and "ab" with "c" do not share
    // a key.
    std::string key = resources.root().string() + '\n' + std::string(resourcePath);
    {
        // Held only for the look-up, so reading one rig does not block threads that want another.
        // A load that throws stores nothing, and the next call tries again.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    std::string display = DisplayOf(resourcePath);
    std::filesystem::path file = resources.Resolve(resourcePath, ".json", display);
    auto rig = std::make_shared<const Rig>(Parse(Resources::ReadText(file, display), display, resources));
    std::lock_guard lock(mutex);
    // Two threads may have parsed the same rig meanwhile; emplace keeps the first one stored and
    // both callers get that.
    return cache.emplace(std::move(key), std::move(rig)).first->second;
}

void Codec<RigRef>::Decode(const Json& j, RigRef& out, LoadContext& ctx) {
    // An explicit null clears the reference, both path and rig, and counts as having no rig.
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected a rig's resource path, got ") + detail::KindOf(j));
    out.path = j.get<std::string>();
    if (!ctx.resources) ctx.Fail("no resources to load rig \"" + out.path.substr(0, 120) + "\"");
    try {
        out.rig = Rig::Load(*ctx.resources, out.path);
    } catch (const LoadError& e) {
        // Passes the inner message on, so the report tells both which field asked for the rig and
        // what was wrong in its files.
        ctx.Fail("rig \"" + out.path.substr(0, 120) + "\" cannot be loaded: " + e.what());
    }
}

}  // namespace rl
