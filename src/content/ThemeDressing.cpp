/*
 * Turns a theme's dressing block into scenery in three steps. Parse checks the JSON and fills a
 * Layout, Plan draws each prop's spot, turn, size and tint from a Stream seeded by that layout,
 * and Place swaps the scene's old dressing root for a new one with a ModelView per placement. Plan
 * changes nothing in the scene, so the same layout and terrain give the same list. The order of
 * its draws is part of the result: adding or moving one rearranges the props that follow.
 */
#include "content/ThemeDressing.h"

#include <cmath>

#include "content/ModelView.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/Terrain.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

namespace {

// The dressing's own numbers (splitmix32-style): the same stream from the same seed on every
// machine, apart from the game's generator.
class Stream {
public:
    // The odd multiplier gives different seeds different starting states, and unsigned overflow
    // wraps by definition, so the stream does not depend on the machine.
    explicit Stream(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        // Only this copy is mixed; the state itself just moves on by a fixed step.
        uint32_t z = (state_ += 0x9E3779B9u);
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        return z ^ (z >> 16);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint32_t state_;
};

float ReadNumber(const Json& block, const char* key, float fallback, LoadContext& ctx) {
    if (!block.contains(key)) return fallback;
    // Set before decoding so that an error names this key; an absent key has already returned its
    // default.
    ctx.field = key;
    float v = 0;
    Codec<float>::Decode(block[key], v, ctx);
    return v;
}

bool InPlayArea(float x, float z) {
    // The comparisons are strict, so a prop at exactly x = 48 counts as outside.
    return x > ThemeDressing::kPlayMinX && x < ThemeDressing::kPlayMaxX && z > ThemeDressing::kPlayMinZ &&
           z < ThemeDressing::kPlayMaxZ;
}

}  // namespace

ThemeDressing::Layout ThemeDressing::Parse(const Json& block, const std::string& display) {
    LoadContext ctx;
    ctx.file = display;
    ctx.component = "Dressing";
    Layout layout;
    // Unknown keys are refused first, so a misspelt optional field cannot quietly leave its
    // default in force.
    for (auto& [key, value] : block.items())
        if (key != "seed" && key != "inner" && key != "outer" && key != "props") {
            ctx.field = key;
            ctx.Fail("unknown field (expected seed, inner, outer or props)");
        }
    if (block.contains("seed")) {
        ctx.field = "seed";
        int seed = 0;
        Codec<int>::Decode(block["seed"], seed, ctx);
        // Negative seeds are accepted and wrap: -1 becomes 4294967295.
        layout.seed = static_cast<uint32_t>(seed);
    }
    layout.inner = ReadNumber(block, "inner", layout.inner, ctx);
    layout.outer = ReadNumber(block, "outer", layout.outer, ctx);
    // Checked once both ends are known, since a block may give just one: an inner of 140 alone
    // clashes with the default outer of 130. NaN fails as well.
    if (!(layout.inner >= 0 && layout.outer > layout.inner && layout.outer <= 1000)) {
        ctx.field = "outer";
        ctx.Fail("the ring needs 0 <= inner < outer <= 1000");
    }
    const Json& props = block.contains("props") ? block["props"] : Json::array();
    if (!props.is_array()) {
        ctx.field = "props";
        ctx.Fail("expected a list of props");
    }
    for (size_t i = 0; i < props.size(); ++i) {
        const Json& p = props[i];
        std::string at = "props[" + std::to_string(i) + "]";
        ctx.field = at;
        if (!p.is_object()) ctx.Fail("expected an object");
        Kind kind;
        for (auto& [key, value] : p.items())
            if (key != "model" && key != "count" && key != "scale" && key != "tints") {
                ctx.field = at + "." + key;
                ctx.Fail("unknown field (expected model, count, scale or tints)");
            }
        ctx.field = at + ".model";
        // A missing model or count reaches its decoder as null, whereas scale and tints are
        // skipped when absent.
        Codec<std::string>::Decode(p.value("model", Json()), kind.model, ctx);
        if (!ModelLibrary::Has(kind.model)) ctx.Fail("no model called \"" + kind.model.substr(0, 60) + "\"");
        ctx.field = at + ".count";
        Codec<int>::Decode(p.value("count", Json()), kind.count, ctx);
        if (kind.count < 0 || kind.count > kMaxCount) ctx.Fail("must be 0 to " + std::to_string(kMaxCount));
        if (p.contains("scale")) {
            ctx.field = at + ".scale";
            Vec2 s;
            Codec<Vec2>::Decode(p["scale"], s, ctx);
            // Equal ends are allowed, so [1, 1] gives every copy the same size.
            if (!(s.x > 0 && s.y >= s.x && s.y <= 20)) ctx.Fail("expected [least, most] with 0 < least <= most <= 20");
            kind.minScale = s.x, kind.maxScale = s.y;
        }
        if (p.contains("tints")) {
            ctx.field = at + ".tints";
            if (!p["tints"].is_array()) ctx.Fail("expected a list of colours");
            for (const Json& c : p["tints"]) Codec<Color>::Decode(c, kind.tints.emplace_back(), ctx);
        }
        layout.kinds.push_back(std::move(kind));
    }
    return layout;
}

std::vector<ThemeDressing::Placement> ThemeDressing::Plan(const Layout& layout, const Terrain* terrain) {
    Vec3 centre = terrain ? terrain->transform().position() : Vec3{};
    Stream rng(layout.seed);
    std::vector<Placement> out;
    // Squared because a ring's area grows with the square of its radius.
    float in2 = layout.inner * layout.inner, out2 = layout.outer * layout.outer;
    for (const Kind& kind : layout.kinds)
        for (int n = 0; n < kind.count; ++n) {
            // A few tries for a spot on dry ground outside the play area; a prop finding none is left out.
            for (int attempt = 0; attempt < 16; ++attempt) {
                // Drawing the squared radius evenly spreads props evenly over the ground. For a
                // ring of 58 to 130 the range is 3364 to 16900, and its middle, 10132, gives a
                // radius of about 100.7 instead of 94, so props do not crowd the inner edge.
                float angle = rng.Range(0, 6.2831853f), r = std::sqrt(rng.Range(in2, out2));
                float x = centre.x + r * std::sin(angle), z = centre.z + r * std::cos(angle);
                float yaw = rng.Range(0, 360), scale = rng.Range(kind.minScale, kind.maxScale);
                // Drawn even for a kind without tints, and before any spot is rejected, so each
                // try uses five numbers and editing a tint list moves no prop.
                uint32_t pick = rng.Next();
                if (InPlayArea(x, z)) continue;
                float ground = centre.y;
                if (terrain) {
                    float h = terrain->HeightAt(x - centre.x, z - centre.z);
                    // Heights are relative to the terrain's own position: ground at -0.2 is kept,
                    // ground at -0.5 costs a try.
                    if (h < -0.3f) continue;  // water
                    ground += h;
                }
                Color tint = kind.tints.empty() ? Color{} : kind.tints[pick % kind.tints.size()];
                out.push_back({kind.model, {x, ground, z}, yaw, scale, tint});
                break;
            }
        }
    return out;
}

GameObject* ThemeDressing::Place(Scene& scene, const Layout& layout) {
    // Removed at once, before a new root takes the same name, so applying a second theme does not
    // pile up two dressings.
    if (GameObject* old = scene.FindByName(kRootName)) scene.DestroyImmediate(old);
    GameObject* root = scene.CreateObject(kRootName);
    for (const Placement& p : Plan(layout, Terrain::Main(scene))) {
        GameObject* obj = scene.CreateObject(p.model, root);
        obj->transform().SetPosition(p.position);
        obj->transform().SetEulerAngles({0, p.yaw, 0});
        obj->transform().SetLocalScale({p.scale, p.scale, p.scale});
        auto* view = obj->AddComponent<ModelView>();
        view->model = p.model;
        view->tint = p.tint;
        view->castShadow = false;  // the flattened shadows lie on the flat ground only
    }
    // Waking comes after every field is set, because ModelView's Awake copies the model name and
    // shadow flag into its look just once.
    scene.WakeSubtree(*root);
    return root;
}

}  // namespace rl
