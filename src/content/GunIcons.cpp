#include "content/GunIcons.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "content/GunModels.h"

namespace rl {

namespace {

// The outline is rasterised once into a bitmap finer than any atlas cell samples it.
constexpr int kRaster = 512;
constexpr float kMargin = 0.04f;

// Gun `number`'s side outline at kRaster x kRaster, row 0 at the bottom; all zero for a number
// outside the catalogue.
std::vector<uint8_t> Rasterise(int number) {
    std::vector<uint8_t> bits(static_cast<size_t>(kRaster * kRaster), 0);
    MeshData mesh = GunModels::Mesh(number);
    if (mesh.vertices.empty()) return bits;
    // The side view: the gun's length (-y, the muzzle) runs to the right, its top (+z) up.
    auto side = [](const Vec3& p) { return Vec2{-p.y, p.z}; };
    Vec2 lo = side(mesh.vertices.front().position), hi = lo;
    for (const MeshVertex& v : mesh.vertices) {
        Vec2 s = side(v.position);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)}, hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    float scale = (1 - 2 * kMargin) / std::max(hi.x - lo.x, hi.y - lo.y);
    Vec2 offset{0.5f - (lo.x + hi.x) * 0.5f * scale, 0.5f - (lo.y + hi.y) * 0.5f * scale};
    auto toRaster = [&](const Vec3& p) { return (side(p) * scale + offset) * static_cast<float>(kRaster); };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec2 a = toRaster(mesh.vertices[mesh.indices[t]].position), b = toRaster(mesh.vertices[mesh.indices[t + 1]].position),
             c = toRaster(mesh.vertices[mesh.indices[t + 2]].position);
        auto edge = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        float area = edge(a, b, c);
        if (std::fabs(area) < 1e-6f) continue;  // seen edge-on: its neighbours cover it
        int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x}))), x1 = std::min(kRaster - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
        int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y}))), y1 = std::min(kRaster - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float u = edge(b, c, p) / area, v = edge(c, a, p) / area, w = edge(a, b, p) / area;
                if (u >= 0 && v >= 0 && w >= 0) bits[static_cast<size_t>(y * kRaster + x)] = 1;
            }
    }
    return bits;
}

// The bitmap is made on the first sample, not when the shape is registered: a run that never
// paints the atlas (headless, the tools) never pays for it.
struct LazyOutline {
    int number;
    std::once_flag once;
    std::vector<uint8_t> bits;

    const std::vector<uint8_t>& Bits() {
        std::call_once(once, [this] { bits = Rasterise(number); });
        return bits;
    }
};

}  // namespace

SpriteLibrary::Shape GunIcons::Shape(int number) {
    auto outline = std::make_shared<LazyOutline>();
    outline->number = number;
    return [outline](float x, float y) {
        int col = static_cast<int>(x * kRaster), row = static_cast<int>(y * kRaster);
        if (col < 0 || row < 0 || col >= kRaster || row >= kRaster) return false;
        return outline->Bits()[static_cast<size_t>(row * kRaster + col)] != 0;
    };
}

}  // namespace rl
