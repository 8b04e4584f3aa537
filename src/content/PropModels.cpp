#include "content/PropModels.h"

#include <cmath>

#include "content/LowPolyKit.h"
#include "content/ModelView.h"
#include "platform/render/ModelLibrary.h"

namespace rl {

namespace {

const Vec3 kBark{0.3f, 0.21f, 0.13f};
const Vec3 kLeaf{0.24f, 0.42f, 0.18f};
const Vec3 kNeedle{0.13f, 0.3f, 0.17f};
const Vec3 kSnow{0.9f, 0.92f, 0.96f};
const Vec3 kStone{0.47f, 0.47f, 0.48f};
const Vec3 kDark{0.08f, 0.08f, 0.09f};
const Vec3 kGlass{0.16f, 0.22f, 0.27f};

// Stretches a mesh by `s` along the axes; flat facets keep their normals by the inverse stretch.
MeshData Scaled(MeshData m, Vec3 s) {
    for (MeshVertex& v : m.vertices) {
        v.position = {v.position.x * s.x, v.position.y * s.y, v.position.z * s.z};
        v.normal = Vec3{v.normal.x / s.x, v.normal.y / s.y, v.normal.z / s.z}.Normalized();
    }
    return m;
}

// The explosive barrel, built on its base and then centred like the other cover: red, with
// black-and-yellow hazard bands and a warning mark on four sides, so it reads as the thing to shoot.
MeshData Barrel() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 red{0.82f, 0.1f, 0.06f}, yellow{0.98f, 0.78f, 0.08f};
    k.Lathe({0, 0, 0}, {{0.34f, 0}, {0.38f, 0.04f}, {0.38f, 1.16f}, {0.34f, 1.2f}}, 12, red);
    for (float y : {0.3f, 0.9f}) k.Lathe({0, y - 0.03f, 0}, {{0.395f, 0}, {0.395f, 0.06f}}, 12, red * 0.6f);  // rolling hoops
    k.Lathe({0, 0.48f, 0}, {{0.39f, 0}, {0.39f, 0.24f}}, 12, yellow);
    for (float y : {0.5f, 0.68f}) k.Lathe({0, y, 0}, {{0.392f, 0}, {0.392f, 0.04f}}, 12, kDark);
    // A flame-shaped warning mark on each side of the band: a dark diamond.
    for (int side = 0; side < 4; ++side) {
        float a = 1.5707963f * static_cast<float>(side) + 0.3927f;
        Vec3 out{std::sin(a), 0, std::cos(a)};
        Vec3 c = out * 0.39f + Vec3{0, 0.6f, 0};
        k.Prism(c, c + out * 0.03f, 0.075f, 4, kDark);
    }
    k.Lathe({0, 1.2f, 0}, {{0.3f, 0}, {0.3f, 0.015f}}, 12, {0.3f, 0.3f, 0.3f});
    k.Prism({0.16f, 1.2f, 0.05f}, {0.16f, 1.25f, 0.05f}, 0.05f, 6, {0.3f, 0.3f, 0.3f});  // bung
    for (MeshVertex& v : m.vertices) v.position.y -= 0.6f;
    return m;
}

// A wooden crate of planks in a darker frame, with a brace across each side.
MeshData Crate() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 plank{0.62f, 0.45f, 0.26f}, frame{0.42f, 0.29f, 0.15f};
    const float w = 0.8f, h = 0.6f, t = 0.12f;
    k.Box({0, 0, 0}, {1.5f, 1.1f, 1.5f}, plank);
    for (float y : {-h + t / 2, h - t / 2}) {
        k.Box({0, y, w - t / 2}, {1.6f, t, t}, frame);
        k.Box({0, y, -w + t / 2}, {1.6f, t, t}, frame);
        k.Box({w - t / 2, y, 0}, {t, t, 1.6f}, frame);
        k.Box({-w + t / 2, y, 0}, {t, t, 1.6f}, frame);
    }
    for (float x : {-w + t / 2, w - t / 2})
        for (float z : {-w + t / 2, w - t / 2}) k.Box({x, 0, z}, {t, 1.2f, t}, frame);
    // Diagonal braces on the four sides.
    const float in = 0.76f;
    k.Prism({-0.62f, -0.42f, in}, {0.62f, 0.42f, in}, 0.06f, 4, frame);
    k.Prism({-0.62f, 0.42f, -in}, {0.62f, -0.42f, -in}, 0.06f, 4, frame);
    k.Prism({in, -0.42f, -0.62f}, {in, 0.42f, 0.62f}, 0.06f, 4, frame);
    k.Prism({-in, 0.42f, -0.62f}, {-in, -0.42f, 0.62f}, 0.06f, 4, frame);
    return m;
}

// Three staggered courses of filled bags: five on the bottom, the middle one laid over the
// joints with half bags at the ends, four narrower ones on top.
MeshData Sandbags() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 sand{0.62f, 0.52f, 0.34f};
    const float course = 1.1f / 3, bag = 0.6f;
    int n = 0;
    auto lay = [&](float x, float length, int row, float depth) {
        float y = -0.55f + course * (static_cast<float>(row) + 0.5f);
        float shade = 0.9f + 0.1f * static_cast<float>((n++ * 7) % 4) / 3.0f;
        k.Frustum({x, y, 0}, {length * 0.98f, depth}, {length * 0.84f, depth * 0.8f}, course * 0.98f, sand * shade);
    };
    for (int b = 0; b < 5; ++b) lay(-1.2f + bag * static_cast<float>(b), bag, 0, 0.8f);
    for (int b = 0; b < 4; ++b) lay(-0.9f + bag * static_cast<float>(b), bag, 1, 0.76f);
    for (float x : {-1.35f, 1.35f}) lay(x, bag / 2, 1, 0.76f);
    for (int b = 0; b < 4; ++b) lay(-0.9f + bag * static_cast<float>(b), bag, 2, 0.62f);
    return m;
}

// A rendered block wall between three pillars, with a cap and a plinth and a patch of bare brick.
MeshData Wall() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 plaster{0.66f, 0.63f, 0.57f}, pillar{0.55f, 0.53f, 0.49f}, brick{0.55f, 0.3f, 0.22f};
    k.Box({0, 0, 0}, {0.44f, 1.8f, 3.9f}, plaster);
    for (float z : {-1.78f, 0.0f, 1.78f}) k.Box({0, 0, z}, {0.6f, 2.0f, 0.44f}, pillar);
    k.Box({0, 0.94f, 0}, {0.54f, 0.12f, 3.96f}, pillar * 0.9f);
    k.Box({0, -0.9f, 0}, {0.52f, 0.2f, 3.96f}, pillar * 0.8f);
    k.Box({0.225f, 0.2f, 0.9f}, {0.02f, 0.5f, 0.8f}, brick);
    k.Box({-0.225f, -0.3f, -0.8f}, {0.02f, 0.4f, 0.6f}, brick);
    return m;
}

// A long low boulder of uneven facets, centred in a 2 x 1 x 0.8 box.
MeshData Rock(Vec3 tone) {
    MeshData m;
    LowPolyKit k(m);
    k.Lathe({0, 0, 0}, {{0.78f, 0}, {0.96f, 0.28f}, {0.82f, 0.6f}, {0.42f, 0.9f}, {0, 0.98f}}, 7, tone);
    k.Lathe({0.55f, 0, 0.1f}, {{0.4f, 0}, {0.44f, 0.3f}, {0.2f, 0.6f}, {0, 0.64f}}, 5, tone * 0.85f);
    k.Lathe({-0.6f, 0, -0.1f}, {{0.35f, 0}, {0.38f, 0.2f}, {0, 0.45f}}, 5, tone * 1.1f);
    return m;
}

MeshData CoverRock() {
    // Built 2 m wide and 1 m high on its base, then squeezed to 0.8 deep and centred.
    MeshData m = Scaled(Rock(kStone), {1.0f, 1.0f, 0.4f});
    for (MeshVertex& v : m.vertices) v.position.y -= 0.5f;
    return m;
}

// A broadleaf tree, about 6 m: a trunk and two lumpy crowns.
MeshData Tree() {
    MeshData m;
    LowPolyKit k(m);
    k.Prism({0, 0, 0}, {0, 2.6f, 0}, 0.22f, 6, kBark, 0.16f);
    k.Lathe({0, 1.8f, 0}, {{0.5f, 0}, {1.7f, 0.8f}, {1.9f, 1.8f}, {1.3f, 3.0f}, {0, 3.6f}}, 7, kLeaf);
    k.Lathe({0.7f, 3.2f, 0.4f}, {{0.4f, 0}, {1.1f, 0.6f}, {0.8f, 1.5f}, {0, 1.9f}}, 6, kLeaf * 1.15f);
    return m;
}

// A pine, about 8 m: three tiers of needles, with snow on each tier's top in the snowy kind.
MeshData Pine(bool snowy) {
    MeshData m;
    LowPolyKit k(m);
    k.Prism({0, 0, 0}, {0, 2.0f, 0}, 0.2f, 6, kBark);
    const float tiers[3][3] = {{1.4f, 2.2f, 3.4f}, {3.0f, 1.7f, 3.0f}, {4.6f, 1.2f, 3.2f}};  // base height, radius, tier height
    for (const auto& t : tiers) {
        k.Lathe({0, t[0], 0}, {{t[1], 0}, {t[1] * 0.12f, t[2]}}, 7, kNeedle);
        if (snowy) k.Lathe({0, t[0] + t[2] * 0.55f, 0}, {{t[1] * 0.52f, 0}, {t[1] * 0.12f, t[2] * 0.45f}}, 7, kSnow);
    }
    return m;
}

MeshData SnowBoulder() {
    MeshData m = Rock(kStone * 0.85f);
    LowPolyKit k(m);
    k.Lathe({0, 0.62f, 0}, {{0.72f, 0}, {0.44f, 0.3f}, {0, 0.4f}}, 7, kSnow);
    return Scaled(std::move(m), {1.6f, 1.4f, 1.3f});
}

// A flat-topped desert outcrop in bands of red-brown rock.
MeshData Mesa() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 rock{0.62f, 0.38f, 0.24f};
    k.Lathe({0, 0, 0}, {{4.2f, 0}, {3.6f, 1.6f}, {3.3f, 3.0f}}, 7, rock);
    k.Lathe({0, 3.0f, 0}, {{3.0f, 0}, {2.6f, 2.4f}, {2.3f, 2.6f}}, 7, rock * 1.12f);
    return m;
}

// A low sand dune, long across the wind and steep on its lee side.
MeshData Dune() {
    MeshData m;
    LowPolyKit k(m);
    k.Lathe({0, 0, 0}, {{6.0f, 0}, {4.6f, 1.2f}, {2.2f, 2.4f}, {0, 2.7f}}, 8, {0.85f, 0.72f, 0.48f});
    return Scaled(std::move(m), {1.6f, 1.0f, 0.8f});
}

// A flat-roofed house of one storey, 8 x 6 m: windows on every side, a door in front, a
// parapet around the roof and a water tank on it.
MeshData House() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 wall{0.78f, 0.72f, 0.6f}, trim{0.6f, 0.55f, 0.46f}, door{0.32f, 0.2f, 0.12f};
    const float w = 8, d = 6, h = 3.4f;
    k.Box({0, h / 2, 0}, {w, h, d}, wall);
    k.Box({0, h + 0.1f, 0}, {w + 0.2f, 0.2f, d + 0.2f}, trim);                        // roof slab
    for (float s : {-1.0f, 1.0f}) {
        k.Box({0, h + 0.4f, s * (d / 2 + 0.05f)}, {w + 0.2f, 0.4f, 0.1f}, trim);     // parapet
        k.Box({s * (w / 2 + 0.05f), h + 0.4f, 0}, {0.1f, 0.4f, d + 0.2f}, trim);
    }
    k.Prism({2.2f, h + 0.2f, -1.2f}, {2.2f, h + 1.3f, -1.2f}, 0.55f, 8, {0.25f, 0.25f, 0.27f});  // water tank
    k.Box({0, 1.05f, d / 2 + 0.03f}, {1.1f, 2.1f, 0.08f}, door);
    k.Box({0, 2.2f, d / 2 + 0.1f}, {1.4f, 0.12f, 0.25f}, trim);                       // lintel
    const Vec3 sill{0.9f, 0.86f, 0.78f};
    for (float x : {-2.6f, 2.6f})
        for (float z : {-1.0f, 1.0f}) {
            k.Box({x, 1.9f, z * (d / 2 + 0.03f)}, {1.1f, 1.0f, 0.08f}, kGlass);
            k.Box({x, 1.35f, z * (d / 2 + 0.08f)}, {1.3f, 0.1f, 0.18f}, sill);
        }
    for (float x : {-1.0f, 1.0f}) {
        k.Box({x * (w / 2 + 0.03f), 1.9f, 0}, {0.08f, 1.0f, 1.1f}, kGlass);
        k.Box({x * (w / 2 + 0.08f), 1.35f, 0}, {0.18f, 0.1f, 1.3f}, sill);
    }
    return m;
}

// Four metres of post-and-rail fence along x.
MeshData Fence() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 wood{0.45f, 0.34f, 0.22f};
    for (float x : {-2.0f, 0.0f, 2.0f}) k.Box({x, 0.6f, 0}, {0.14f, 1.2f, 0.14f}, wood * 0.85f);
    for (float y : {0.45f, 0.95f}) k.Box({0, y, 0}, {4.1f, 0.1f, 0.06f}, wood);
    return m;
}

// A yellow gantry crane over the quay: four legs, a girder on top, a boom reaching out and a cab.
MeshData Crane() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 yellow{0.88f, 0.66f, 0.12f}, steel{0.3f, 0.3f, 0.32f};
    for (float x : {-4.0f, 4.0f})
        for (float z : {-3.0f, 3.0f}) k.Frustum({x, 7.0f, z}, {0.8f, 0.8f}, {0.5f, 0.5f}, 14.0f, yellow);
    for (float x : {-4.0f, 4.0f}) k.Box({x, 1.2f, 0}, {0.5f, 0.4f, 6.4f}, yellow * 0.85f);  // sill beams
    k.Box({0, 14.4f, 0}, {9.2f, 1.0f, 7.0f}, yellow);
    k.Box({0, 15.2f, 8.0f}, {1.2f, 0.8f, 24.0f}, yellow * 0.92f);                            // boom
    k.Frustum({0, 17.5f, -1.0f}, {1.6f, 1.6f}, {0.6f, 0.6f}, 5.0f, yellow * 0.9f);           // A-frame
    k.Box({0, 13.4f, 3.5f}, {2.0f, 1.6f, 2.0f}, {0.85f, 0.85f, 0.82f});                       // cab
    k.Box({0, 13.4f, 4.52f}, {1.6f, 0.8f, 0.06f}, kGlass);
    k.Prism({0, 14.8f, 12.0f}, {0, 9.0f, 12.0f}, 0.05f, 4, steel);                            // hoist cable
    k.Box({0, 8.8f, 12.0f}, {2.4f, 0.3f, 1.0f}, steel);                                       // spreader
    return m;
}

// A twelve-metre shipping container with ribbed sides and door bars at the back; tinted per
// instance. Seen only from afar, so a rib every two metres does.
MeshData Container() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 paint{0.95f, 0.95f, 0.95f};
    const float l = 12, w = 2.44f, h = 2.6f;
    k.Box({0, h / 2, 0}, {w, h, l}, paint * 0.9f);
    for (int i = 0; i < 6; ++i) {
        float z = -l / 2 + 1.0f + 2.0f * static_cast<float>(i);
        k.Box({0, h / 2, z}, {w + 0.08f, h * 0.9f, 0.5f}, paint);
    }
    for (float s : {-1.0f, 1.0f}) k.Box({s * 0.3f, h / 2, -l / 2 - 0.03f}, {0.05f, h * 0.9f, 0.05f}, kDark);
    return m;
}

// A mooring bollard.
MeshData Bollard() {
    MeshData m;
    LowPolyKit k(m);
    k.Lathe({0, 0, 0}, {{0.35f, 0}, {0.28f, 0.15f}, {0.25f, 0.7f}, {0.4f, 0.8f}, {0.38f, 0.9f}, {0, 0.92f}}, 8, {0.14f, 0.14f, 0.16f});
    return m;
}

}  // namespace

void PropModels::Register() {
    ModelLibrary::Add("prop-barrel", [] { return ModelView::Rigid(Barrel()); });
    ModelLibrary::Add("prop-crate", [] { return ModelView::Rigid(Crate()); });
    ModelLibrary::Add("prop-sandbags", [] { return ModelView::Rigid(Sandbags()); });
    ModelLibrary::Add("prop-wall", [] { return ModelView::Rigid(Wall()); });
    ModelLibrary::Add("prop-rock", [] { return ModelView::Rigid(CoverRock()); });
    ModelLibrary::Add("prop-tree", [] { return ModelView::Rigid(Tree()); });
    ModelLibrary::Add("prop-pine", [] { return ModelView::Rigid(Pine(false)); });
    ModelLibrary::Add("prop-pine-snow", [] { return ModelView::Rigid(Pine(true)); });
    ModelLibrary::Add("prop-boulder", [] { return ModelView::Rigid(Scaled(Rock(kStone), {1.8f, 1.5f, 1.6f})); });
    ModelLibrary::Add("prop-boulder-snow", [] { return ModelView::Rigid(SnowBoulder()); });
    ModelLibrary::Add("prop-mesa", [] { return ModelView::Rigid(Mesa()); });
    ModelLibrary::Add("prop-dune", [] { return ModelView::Rigid(Dune()); });
    ModelLibrary::Add("prop-house", [] { return ModelView::Rigid(House()); });
    ModelLibrary::Add("prop-fence", [] { return ModelView::Rigid(Fence()); });
    ModelLibrary::Add("prop-crane", [] { return ModelView::Rigid(Crane()); });
    ModelLibrary::Add("prop-container", [] { return ModelView::Rigid(Container()); });
    ModelLibrary::Add("prop-bollard", [] { return ModelView::Rigid(Bollard()); });
}

}  // namespace rl
