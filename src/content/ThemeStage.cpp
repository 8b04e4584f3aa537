/*
 * Reads a theme's JSON file and either checks it or applies it to a scene. Read settles the file's
 * overall shape for Check, Ambient and Apply, and Decode writes a block's fields onto a component
 * through the type registry: a throwaway one in Check, the scene's own in Apply. Apply then turns
 * the sun, hands the paints to the stage and the model views, and places the dressing last. Start
 * applies the theme of the first level found and logs a LoadError instead of passing it on.
 */
#include "content/ThemeStage.h"

#include <vector>

#include "content/ModelView.h"
#include "content/ThemeDressing.h"
#include "level/GameLevelData.h"
#include "platform/audio/ClipBank.h"
#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

// No fields are registered; Apply fills in the stage's paints.
RL_REGISTER_COMPONENT(ThemeStage) {}

namespace {

// Each string serves as JSON key, registry name and the type name Apply searches for. A name added
// here must belong to a registered type, since the lookup's result is used directly.
const char* const kTypes[] = {"Light", "Sky", "Terrain"};

Json Read(const Resources& resources, const std::string& resourcePath, std::string& display) {
    // Filled in before the file is touched, so errors here and in the caller's later steps name
    // the same file.
    display = "resources/" + resourcePath + ".json";
    std::string text = Resources::ReadText(resources.Resolve(resourcePath, ".json", display), display);
    // Parsing without exceptions turns malformed text into a discarded value. That is not an
    // object, so a syntax error and a top-level list both end in the LoadError below.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) throw LoadError(display, "", "expected a JSON object of look blocks");
    for (auto& [key, value] : j.items()) {
        if (key == "ambient") {
            if (!value.is_string()) throw LoadError(display, key, "expected the name of a sound recipe");
            continue;
        }
        bool known = key == "Sun" || key == "Palette" || key == "Dressing";
        for (const char* t : kTypes) known = known || key == t;
        if (!known) throw LoadError(display, key, "unknown block (expected Sun, Light, Sky, Terrain, Palette, Dressing or ambient)");
        if (!value.is_object()) throw LoadError(display, key, "expected an object of fields");
    }
    if (j.contains("Sun")) {
        // Missing angles become null and fail the same test. Apply relies on this check when it
        // indexes the pair and reads two numbers.
        const Json& a = j["Sun"].value("angles", Json());
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
            throw LoadError(display, "Sun.angles", "expected [pitch, yaw] in degrees");
    }
    return j;
}

struct Palette {
    Color vehicle = ThemeStage::kVehiclePaint, prop = ThemeStage::kPropPaint;
};

Palette ReadPalette(const Json& j, const std::string& display) {
    Palette p;
    // Without the block, or for a paint it leaves out, the default stands: a palette naming only
    // "prop" keeps kVehiclePaint for vehicles.
    if (!j.contains("Palette")) return p;
    LoadContext ctx;
    ctx.file = display;
    ctx.component = "Palette";
    for (auto& [key, value] : j["Palette"].items()) {
        ctx.field = key;
        if (key == "vehicle")
            Codec<Color>::Decode(value, p.vehicle, ctx);
        else if (key == "prop")
            Codec<Color>::Decode(value, p.prop, ctx);
        else
            ctx.Fail("unknown paint (expected vehicle or prop)");
    }
    return p;
}

// Decodes one block's fields onto `c` and runs its type's rules.
void Decode(Component& c, const TypeInfo& type, const Json& block, const Resources& resources, const std::string& display) {
    LoadContext ctx;
    ctx.file = display;
    ctx.component = type.name;
    ctx.resources = const_cast<Resources*>(&resources);
    for (auto& [name, value] : block.items()) {
        const FieldInfo* f = type.FindField(name);
        if (!f) ctx.Fail(type.name + "." + name + ": unknown field");
        f->read(c, value, ctx);
    }
    // Rules run after all the fields, so they see the finished combination. Fields the block omits
    // keep the value the component already had.
    for (auto& rule : type.validators) rule(c, ctx);
}

}  // namespace

void ThemeStage::Check(const Resources& resources, const std::string& resourcePath) {
    std::string display;
    Json j = Read(resources, resourcePath, display);
    if (j.contains("ambient")) {
        const std::string name = j["ambient"].get<std::string>();
        // The resolved path is not needed, only whether resolving throws; the error is replaced by
        // one that points at the theme's own field.
        try {
            resources.Resolve(ClipBank::Key(name), ".json", "");
        } catch (const LoadError&) {
            throw LoadError(display, "ambient", "names no sound recipe (" + ClipBank::Key(name).substr(0, 80) + ".json)");
        }
    }
    for (const char* t : kTypes) {
        if (!j.contains(t)) continue;
        const TypeInfo* type = TypeRegistry::Get().Find(t);
        // A scratch component goes through the same fields and rules as a live one, so no scene is
        // needed.
        auto scratch = type->Create();
        Decode(*scratch, *type, j[t], resources, display);
    }
    // The results of this call and the next are dropped; they run for the errors they throw. Parse
    // looks names up in ModelLibrary, so the prop models must be registered before a theme with
    // dressing is checked.
    ReadPalette(j, display);
    if (j.contains("Dressing")) ThemeDressing::Parse(j["Dressing"], display);
}

ThemeStage* ThemeStage::Find(Scene& scene) {
    // The first stage of a shown object in tree order, from the scene's kept list: every model
    // view asks as it wakes.
    return static_cast<ThemeStage*>(
        PickInTreeOrder(scene.ComponentsOfType<ThemeStage>(), [](Component* c) { return c->gameObject().activeInHierarchy(); }));
}

std::string ThemeStage::Ambient(const Resources& resources, const std::string& theme) {
    std::string display;
    // The whole file's shape is checked even for this one name, so a misplaced block elsewhere
    // throws here too.
    Json j = Read(resources, "themes/" + theme, display);
    return j.contains("ambient") ? j["ambient"].get<std::string>() : std::string();
}

void ThemeStage::Apply(Scene& scene, const Resources& resources, const std::string& theme) {
    std::string display;
    Json j = Read(resources, "themes/" + theme, display);
    for (const char* t : kTypes) {
        if (!j.contains(t)) continue;
        const TypeInfo* type = TypeRegistry::Get().Find(t);
        std::vector<Component*> all;
        // The type is known only by name, so all components are listed and the first match takes
        // the block. A scene with no match skips it without an error.
        scene.FindObjectsOfType(all);
        for (Component* c : all)
            if (c->TypeName() == t) {
                Decode(*c, *type, j[t], resources, display);
                break;
            }
    }
    if (j.contains("Sun"))
        if (Light* sun = Light::Main(scene)) {
            const Json& a = j["Sun"]["angles"];
            // [50, -30] sets pitch 50 and yaw -30, with roll always 0.
            sun->transform().SetEulerAngles({a[0].get<float>(), a[1].get<float>(), 0});
        }
    // Everything is read before the scene changes further, so a bad palette or dressing leaves
    // the props as they were.
    Palette paint = ReadPalette(j, display);
    ThemeDressing::Layout dressing;
    if (j.contains("Dressing")) dressing = ThemeDressing::Parse(j["Dressing"], display);
    // Set before the dressing is placed, because new props read their paint from the stage as they
    // wake.
    if (ThemeStage* stage = Find(scene)) stage->vehiclePaint = paint.vehicle, stage->propPaint = paint.prop;
    std::vector<ModelView*> views;
    scene.FindObjectsOfType(views);
    // Views already awake hold their own copy of the paint, so changing the stage alone would not
    // reach them.
    for (ModelView* v : views) v->Repaint(paint.vehicle, paint.prop);
    if (j.contains("Dressing")) ThemeDressing::Place(scene, dressing);
}

void ThemeStage::Start() {
    std::vector<GameLevelData*> levels;
    scene().FindObjectsOfType(levels);
    // With no level, no theme name or no resources, the scene keeps the look it was loaded with.
    if (levels.empty() || levels.front()->theme.empty() || !scene().services().resources) return;
    try {
        Apply(scene(), *scene().services().resources, levels.front()->theme);
    } catch (const LoadError& e) {
        LogError(std::string("ThemeStage.Start: ") + e.what());
    }
}

}  // namespace rl
