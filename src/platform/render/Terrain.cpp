/*
 * Computes ground height from distance and noise, and builds a coloured mesh out of it. HeightAt
 * is the one source of shape: BuildMesh places points on rings round the centre, asks it for each
 * height, and colours each facet by the mean height of its corners. Nothing is cached here;
 * Signature condenses the same fields into one number, so a caller can tell when a mesh it built
 * earlier is out of date.
 */
#include "platform/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(Terrain) {
    t.Field("flatRadius", &Terrain::flatRadius)
        .Field("hillRadius", &Terrain::hillRadius)
        .Field("radius", &Terrain::radius)
        .Field("hillHeight", &Terrain::hillHeight)
        .Field("dip", &Terrain::dip)
        .Field("seed", &Terrain::seed)
        .Field("groundColor", &Terrain::groundColor)
        .Field("hillColor", &Terrain::hillColor)
        .Field("peakColor", &Terrain::peakColor)
        .Field("waterColor", &Terrain::waterColor);
    t.Rule([](Terrain& tr, LoadContext& ctx) {
        // Written as a negated whole so that a NaN radius fails too. The strict flatRadius <
        // hillRadius keeps HeightAt's first blend from dividing by zero.
        if (!(tr.flatRadius > 0 && tr.flatRadius < tr.hillRadius && tr.hillRadius <= tr.radius))
            ctx.Fail("radii: need 0 < flatRadius < hillRadius <= radius");
        if (tr.radius > 2000) ctx.Fail("radius: at most 2000 m");
        if (tr.hillHeight < 0) ctx.Fail("hillHeight: must not be negative");
    });
}

namespace {

constexpr float kPi = 3.14159265358979f;

float Hash(int x, int z, int seed) {
    // The casts to unsigned make negative cells and overflow wrap in a defined way, so the same
    // cell and seed give the same value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise in 0..1 with a feature size of one unit.
float Noise(float x, float z, int seed) {
    // floor, not a plain cast, which would round -0.5 to 0 and merge the cells on both sides of
    // the axis.
    int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
    // Easing the fractions gives zero slope at cell borders, which hides the grid.
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed), c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

float Terrain::HeightAt(float x, float z) const {
    float d = std::sqrt(x * x + z * z);
    if (d <= flatRadius) return 0;
    float rise = Smooth(flatRadius, hillRadius, d);
    // Broad noise with 38 m cells carries the hills and 13 m cells add detail; the weights sum to
    // 1, so n stays within 0..1.
    float n = 0.65f * Noise(x / 38, z / 38, seed) + 0.35f * Noise(x / 13, z / 13, seed + 7);
    // The dip is deepest a little past the flat area and gone where the hills stand.
    float between = Smooth(flatRadius, flatRadius + 8, d) * (1 - Smooth(flatRadius + 10, hillRadius * 0.8f, d));
    // The factor runs from 0.45 to 1.2, so past hillRadius a hillHeight of 22 gives ground between
    // 9.9 and 26.4 m. With the default radii the dip comes in from 65 to 73 m and fades out from
    // 75 to 120 m.
    return hillHeight * rise * (0.45f + 0.75f * n) - dip * between;
}

MeshData Terrain::BuildMesh() const {
    MeshData m;
    const int sides = 72;
    // Rings: the flat area's rim, then rings spaced wider with distance out to the edge.
    std::vector<float> rings{flatRadius};
    for (float r = flatRadius; r < radius;) {
        // Steps are 9% of the radius but at least 4 m: 65 is followed by 70.85. The min puts the
        // last ring exactly on radius, which also ends the loop.
        r = std::min(radius, r + std::max(4.0f, r * 0.09f));
        rings.push_back(r);
    }
    auto point = [&](size_t ring, int side) {
        // The modulo makes side 72 the very same point as side 0, so the circle closes without a
        // crack.
        float a = 2 * kPi * static_cast<float>(side % sides) / sides;
        float x = rings[ring] * std::sin(a), z = rings[ring] * std::cos(a);
        return Vec3{x, HeightAt(x, z), z};
    };
    auto colourAt = [&](float h) {
        if (h < -0.3f) return Rgb(waterColor);
        if (h < 0.5f) return Rgb(groundColor);
        // The max avoids dividing by a zero hillHeight. At 22 m the ground colour has blended into
        // hillColor by 5.5 m, and the blend to peakColor starts at 15.4 m.
        float t = std::clamp(h / std::max(1.0f, hillHeight), 0.0f, 1.0f);
        return t < 0.7f ? Lerp(Rgb(groundColor), Rgb(hillColor), std::min(1.0f, t / 0.25f)) : Lerp(Rgb(hillColor), Rgb(peakColor), (t - 0.7f) / 0.3f);
    };
    // Facets are seen from above: corners in the order that makes (b - a) x (c - a) point up.
    auto facet = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 col = colourAt((a.y + b.y + c.y) / 3);
        // A slight per-facet variation keeps large slopes from reading as one flat sheet.
        float v = 0.94f + 0.12f * Hash(static_cast<int>(a.x * 3), static_cast<int>(a.z * 3), seed + 11);
        if (Cross(b - a, c - a).y < 0) std::swap(b, c);
        m.AddFacet(a, b, c, col * v);
    };
    // The flat area as one fan, then the rings of hills.
    for (int s = 0; s < sides; ++s) facet({0, 0, 0}, point(0, s), point(0, s + 1));
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < sides; ++s) {
            Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s), d = point(r + 1, s + 1);
            facet(a, b, d);
            facet(a, d, c);
        }
    return m;
}

uint64_t Terrain::Signature() const {
    // A new field that BuildMesh or HeightAt reads must be listed here as well. Alpha is left out
    // because Rgb drops it.
    float values[] = {flatRadius, hillRadius, radius, hillHeight, dip, static_cast<float>(seed),
                      groundColor.r, groundColor.g, groundColor.b, hillColor.r, hillColor.g, hillColor.b,
                      peakColor.r, peakColor.g, peakColor.b, waterColor.r, waterColor.g, waterColor.b};
    uint64_t h = 1469598103934665603ull;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

Terrain* Terrain::Main(Scene& scene) {
    std::vector<Terrain*> all;
    scene.FindObjectsOfType(all);
    for (Terrain* t : all)
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace rl
