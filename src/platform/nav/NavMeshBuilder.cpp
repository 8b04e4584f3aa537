/*
 * Turns boxes and triangle meshes into a one-tile Detour navigation mesh. Build first looks for a
 * bake of the same input and otherwise calls BuildFresh, which checks settings and bounds,
 * voxelises floors and obstacles, cuts obstacle footprints out of the walkable area, shrinks it by
 * the agent radius and traces the rest into polygons for Detour. The steps depend on their order,
 * as each reads what the one before left in the heightfield or compact heightfield. Range checks
 * come before conversions to int and before allocation, so that bad input ends in an error
 * message.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/nav/NavMeshBake.h"

namespace rl {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Any nonzero bit would do for the default filter; polygons that are not walkable get 0.
constexpr unsigned short kWalkFlag = 1;
// Largest grid side of a single tile: keeps memory bounded and vertex indices within Detour's 16 bits.
constexpr int kMaxGridSide = 2048;

// Keeps Recast's first error message for the report.
class BuildContext : public rcContext {
public:
    // Logging must be on for doLog to be called; the timers are not used.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Makes a deleter out of a Recast free function, so that every early return in BuildFresh releases
// the intermediate results.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Starts inside out, so the first point sets both ends and Empty stays true until then. A NaN
// coordinate loses every comparison and leaves the bounds as they were, which is why BuildFresh
// tests points with Finite as well.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    void Add(const Vec3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    bool Empty() const { return min.x > max.x; }
};

// Bits 0, 1 and 2 of the index choose the sign along x, y and z: corner 5 (binary 101) is +x, -y,
// +z before rotation.
void BoxCorners(const NavGeometry::Box& b, Vec3 out[8]) {
    for (int i = 0; i < 8; ++i) {
        Vec3 local{(i & 1) ? b.halfExtents.x : -b.halfExtents.x, (i & 2) ? b.halfExtents.y : -b.halfExtents.y,
                   (i & 4) ? b.halfExtents.z : -b.halfExtents.z};
        out[i] = b.center + b.rotation * local;
    }
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A cell index from a float position on the grid, clamped to [lo, hi] before the conversion so
// that it is defined for any value (NaN gives lo).
int Cell(float v, int lo, int hi) {
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// Cells along one side of the grid from `lo` to `hi`, rounded as Recast rounds them; -1 unless
// that is from 1 to `limit`. The range is checked in double first, so the float arithmetic and
// the conversion to int that follow are defined.
int CellCount(float lo, float hi, float cell, int limit) {
    // A side from 0 to 10 with cells of 0.3 gives 33.3 + 0.5, so 33 cells. A side under half a
    // cell stays below 1 and gives -1, just as one that is too long does; the caller has to tell
    // the two apart. The negated comparisons also turn NaN into -1.
    const double n = (static_cast<double>(hi) - lo) / cell + 0.5;
    if (!(n >= 1.0) || !(n < static_cast<double>(limit) + 1.0)) return -1;
    const int cells = static_cast<int>((hi - lo) / cell + 0.5f);
    return cells >= 1 && cells <= limit ? cells : -1;
}

// Fills the voxel columns inside an oriented box as solid, sampling each column at the cell
// centre. The top of a column is walkable when the box face it leaves through is flat enough.
bool RasterizeBox(rcContext* ctx, rcHeightfield& hf, const NavGeometry::Box& box, bool walkable, float minNormalY,
                  int mergeThreshold) {
    // The box is treated as three pairs of parallel faces, one pair for each rotated axis, each
    // half an extent either side of the centre.
    const Vec3 axes[3] = {box.rotation * Vec3::Right(), box.rotation * Vec3::Up(), box.rotation * Vec3::Forward()};
    const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    Vec3 corners[8];
    BoxCorners(box, corners);
    Bounds footprint;
    for (const Vec3& c : corners) footprint.Add(c);
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    // The clamps differ so that a box beside the grid gives an empty loop: beyond the low side x1
    // is -1 and x0 is 0, beyond the high side x0 is width and x1 is width - 1. The same holds for
    // z.
    const int x0 = Cell(std::floor((footprint.min.x - hf.bmin[0]) * ics), 0, hf.width);
    const int x1 = Cell(std::floor((footprint.max.x - hf.bmin[0]) * ics), -1, hf.width - 1);
    const int z0 = Cell(std::floor((footprint.min.z - hf.bmin[2]) * ics), 0, hf.height);
    const int z1 = Cell(std::floor((footprint.max.z - hf.bmin[2]) * ics), -1, hf.height - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The vertical line through the cell centre, p(t) = (px, t, pz), in box coordinates.
            const Vec3 d{hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs - box.center.x, -box.center.y,
                         hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs - box.center.z};
            float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
            int topAxis = 1;
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                // Along the line the coordinate on this axis is k + t * a, so the pair of faces
                // bounds t. For an upright box centred at height 1 with half height 0.5, the up
                // axis gives k = -1 and a = 1, hence t from 0.5 to 1.5, which are world heights.
                const float k = Dot(d, axes[i]), a = axes[i].y;
                // The line runs parallel to these faces, so they set no limit on t: the column is
                // either between them for its whole length or misses the box. This also avoids
                // dividing by almost zero.
                if (std::fabs(a) < 1e-6f) {
                    inside = std::fabs(k) <= half[i];
                    continue;
                }
                float t0 = (-half[i] - k) / a, t1 = (half[i] - k) / a;
                if (t0 > t1) std::swap(t0, t1);
                tmin = std::max(tmin, t0);
                // The smallest exit height is the top of the column, and the axis that set it
                // tells which face is there, for the slope test below.
                if (t1 < tmax) {
                    tmax = t1;
                    topAxis = i;
                }
                inside = tmin <= tmax;
            }
            if (!inside || tmax < hf.bmin[1] || tmin > hf.bmax[1]) continue;
            // The bottom rounds down and the top up, and the top is at least one cell higher, so a
            // thin plate still leaves a span. With the grid starting at 0.25 and cells 0.25 high,
            // heights 0.5 to 1.5 become cells 1 to 5.
            const int smin = Cell(std::floor((tmin - hf.bmin[1]) * ich), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int smax = Cell(std::ceil((tmax - hf.bmin[1]) * ich), smin + 1, RC_SPAN_MAX_HEIGHT);
            const bool flat = std::fabs(axes[topAxis].y) >= minNormalY;
            const unsigned char area = walkable && flat ? RC_WALKABLE_AREA : RC_NULL_AREA;
            if (!rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                           mergeThreshold))
                return false;
        }
    return true;
}

// Only the surface is voxelised, unlike a box, which is filled. Triangles with an index outside
// the vertex list are skipped, and so are one or two indices left over at the end: 7 indices make
// two triangles. False means that Recast could not add a triangle.
bool RasterizeMesh(rcContext* ctx, rcHeightfield& hf, const NavGeometry::Mesh& mesh, bool walkable, float minNormalY,
                   int mergeThreshold) {
    const size_t nv = mesh.vertices.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= nv || static_cast<size_t>(b) >= nv ||
            static_cast<size_t>(c) >= nv)
            continue;
        const Vec3 &v0 = mesh.vertices[static_cast<size_t>(a)], &v1 = mesh.vertices[static_cast<size_t>(b)],
                   &v2 = mesh.vertices[static_cast<size_t>(c)];
        const Vec3 n = Cross(v1 - v0, v2 - v0).Normalized();
        // The absolute value makes the winding of a triangle irrelevant: a floor counts whichever
        // way its normal points.
        const unsigned char area = walkable && std::fabs(n.y) >= minNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA;
        const float p0[3] = {v0.x, v0.y, v0.z}, p1[3] = {v1.x, v1.y, v1.z}, p2[3] = {v2.x, v2.y, v2.z};
        if (!rcRasterizeTriangle(ctx, p0, p1, p2, area, hf, mergeThreshold)) return false;
    }
    return true;
}

// Convex hull of points on the ground plane (x, z), counter-clockwise.
std::vector<Vec3> FootprintHull(std::vector<Vec3> pts) {
    std::sort(pts.begin(), pts.end(), [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    auto cross = [](const Vec3& o, const Vec3& a, const Vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Each pass pushes a point at most once, so twice the number of points is room enough.
    std::vector<Vec3> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // t keeps this pass from popping points of the first one. For the unit square the first pass
    // leaves (0,0), (1,0), (1,1), so k is 3 and t is 4; this pass adds (0,1) and then (0,0) again.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The last point repeats the first and is dropped. Duplicates and points on a straight edge
    // went earlier through the <= 0 tests, so an upright box's eight corners come down to four.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Marks every span within an obstacle's footprint, from an agent height below its base to its
// top, as not walkable: the floor it stands on, anything too low to pass under, and its own top.
void CutFootprint(rcContext* ctx, rcCompactHeightfield& chf, const std::vector<Vec3>& points, float agentHeight) {
    if (points.size() < 3) return;
    float ymin = points[0].y, ymax = points[0].y;
    for (const Vec3& p : points) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    std::vector<Vec3> hull = FootprintHull(points);
    // All points lie on one line or on one spot, as for a vertical plate, so there is no area to
    // mark.
    if (hull.size() < 3) return;
    std::vector<float> verts;
    for (const Vec3& p : hull) verts.insert(verts.end(), {p.x, ymin, p.z});
    // With an agent 2 high, an obstacle whose base is at 2.5 is marked from 0.5 up and leaves a
    // floor at 0 walkable; with its base at 1.5 the range starts at -0.5 and blocks that floor.
    // The extra cell at the top covers the rounding up of voxel tops. As the outline is a convex
    // hull, the notch of an L-shaped obstacle is blocked too.
    rcMarkConvexPolyArea(ctx, verts.data(), static_cast<int>(hull.size()), ymin - agentHeight, ymax + chf.ch,
                         RC_NULL_AREA, chf);
}

}  // namespace

// The search goes by content, so any registered bake with the same geometry and settings serves.
// An unreadable bake is no error for the caller: the mesh is then built.
NavMeshPtr NavMeshBuilder::Build(const NavGeometry& geo, const NavSettings& s, std::string& error) {
    if (NavMeshPtr baked = NavMeshBake::Find(NavMeshBake::InputHash(geo, s))) {
        error.clear();
        return baked;
    }
    return BuildFresh(geo, s, error);
}

NavMeshPtr NavMeshBuilder::BuildFresh(const NavGeometry& geo, const NavSettings& s, std::string& error) {
    error.clear();
    // Agent sizes in cells become ints: keep them to what a grid can hold.
    auto cells = [](float v, float cell) { return v / cell; };
    // Each condition is phrased as what must hold and then negated, so that NaN is refused along
    // with values out of range.
    if (!(s.cellSize >= 0.01f && s.cellSize <= 10) || !(s.cellHeight >= 0.01f && s.cellHeight <= 10) ||
        !(s.agentHeight > 0) || !(s.agentRadius >= 0) || !(s.agentClimb >= 0) ||
        !(cells(s.agentHeight, s.cellHeight) <= RC_SPAN_MAX_HEIGHT) || !(cells(s.agentClimb, s.cellHeight) <= RC_SPAN_MAX_HEIGHT) ||
        !(cells(s.agentRadius, s.cellSize) <= kMaxGridSide) || !(s.maxSlope >= 0 && s.maxSlope <= 90)) {
        error = "navigation settings out of range (cell sizes from 0.01 to 10, a positive agent height, agent sizes within the grid)";
        return nullptr;
    }
    Bounds bounds;
    bool anyFloor = false, allFinite = true;
    for (const auto& b : geo.boxes) {
        Vec3 c[8];
        BoxCorners(b, c);
        for (const Vec3& p : c) {
            allFinite = allFinite && Finite(p);
            bounds.Add(p);
        }
        anyFloor = anyFloor || b.walkable;
    }
    for (const auto& m : geo.meshes) {
        for (const Vec3& p : m.vertices) {
            allFinite = allFinite && Finite(p);
            bounds.Add(p);
        }
        // A walkable mesh without a single triangle is no floor, though its vertices still widen
        // the bounds.
        anyFloor = anyFloor || (m.walkable && m.indices.size() >= 3);
    }
    if (!allFinite) {
        error = "level geometry with a position or size that is not a finite number";
        return nullptr;
    }
    if (!anyFloor || bounds.Empty()) {
        error = "no walkable geometry (mark floors with a NavMeshSource)";
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounded against the agent: height and radius up, climb down, so the mesh does not promise
    // passages it cannot use. With cells 0.2 high, a height of 1.7 needs 9 cells and a climb of
    // 0.5 allows 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Recast counts edge lengths and region areas in cells, but the detail sampling distance and
    // error in world units. Cells of 0.25 turn the 12 units here into 48 cells.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour polygons hold at most six vertices, and its tile builder refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Room above the highest floor for the agent's clearance.
    const float bmin[3] = {bounds.min.x, bounds.min.y - cfg.ch, bounds.min.z};
    const float bmax[3] = {bounds.max.x, bounds.max.y + s.agentHeight, bounds.max.z};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // The grid size in double and checked on both sides before anything becomes an int: Recast's
    // own computation overflows for huge levels, and its allocation is width x height.
    cfg.width = CellCount(bmin[0], bmax[0], cfg.cs, kMaxGridSide);
    cfg.height = CellCount(bmin[2], bmax[2], cfg.cs, kMaxGridSide);
    if (cfg.width < 0 || cfg.height < 0) {
        // CellCount gives -1 for both too small and too large. If both sides are below the
        // maximum, the cause must be a side of less than half a cell. With cells of 0.2 the
        // maximum is 409.6 units, reported as 409.
        if (bmax[0] - bmin[0] < kMaxGridSide * cfg.cs && bmax[2] - bmin[2] < kMaxGridSide * cfg.cs) {
            error = "no walkable area (the floors are narrower than a navigation cell)";
            return nullptr;
        }
        char size[64];
        std::snprintf(size, sizeof size, "%.0f x %.0f m", static_cast<double>(bmax[0]) - bmin[0],
                      static_cast<double>(bmax[2]) - bmin[2]);
        error = std::string("level too large for one navigation tile (") + size + "; at most " +
                std::to_string(static_cast<int>(kMaxGridSide * cfg.cs)) + " m a side)";
        return nullptr;
    }
    // Only the check matters here, the count is not used: span heights are stored in a limited
    // number of bits, so the vertical range must fit them.
    if (CellCount(bmin[1], bmax[1], cfg.ch, RC_SPAN_MAX_HEIGHT) < 0) {
        error = "level too tall for the navigation cell height";
        return nullptr;
    }

    BuildContext ctx;
    // Returns a null pointer constant, so `return fail(...)` ends the build and sets the message
    // in one statement. Recast's own first error is added when there is one.
    auto fail = [&](const char* step) {
        error = std::string("navigation mesh: ") + step + " failed";
        if (!ctx.firstError.empty()) error += ": " + ctx.firstError;
        return nullptr;
    };

    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    // Slopes are compared by the height of the unit normal. For 45 degrees the limit is about
    // 0.707: a 30 degree ramp, at 0.866, passes and a 60 degree one, at 0.5, does not.
    const float minNormalY = std::cos(cfg.walkableSlopeAngle * 0.017453292f);
    // Floors first, obstacles after: where spans merge, the one added last decides whether the
    // column top is walkable, and an obstacle must win over the floor it stands on.
    for (int pass = 0; pass < 2; ++pass) {
        const bool walkable = pass == 0;
        for (const auto& b : geo.boxes)
            if (b.walkable == walkable && !RasterizeBox(&ctx, *hf, b, walkable, minNormalY, cfg.walkableClimb))
                return fail("rasterising a box");
        for (const auto& m : geo.meshes)
            if (m.walkable == walkable && !RasterizeMesh(&ctx, *hf, m, walkable, minNormalY, cfg.walkableClimb))
                return fail("rasterising a mesh");
    }
    // This filter can make spans walkable again, such as low steps beside a floor, while the next
    // two only take walkability away. Run last, it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compact heightfield");
    // The compact form holds all that later steps need, so the voxels are released before more is
    // allocated.
    hf.reset();
    // Done after the filters, since the first of them may have made the top of a low obstacle
    // walkable again, and before the erosion, so that the agent's radius is also kept clear around
    // each obstacle.
    for (const auto& b : geo.boxes)
        if (!b.walkable) {
            Vec3 c[8];
            BoxCorners(b, c);
            CutFootprint(&ctx, *chf, std::vector<Vec3>(c, c + 8), s.agentHeight);
        }
    for (const auto& m : geo.meshes)
        if (!m.walkable) CutFootprint(&ctx, *chf, m.vertices, s.agentHeight);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // The regions grow from this distance field, so it has to exist first and be computed on the
    // eroded area. The border size of 0 below fits a single tile, which has no neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    // Recast does not treat an empty result as a failure, so it gets its own message here, before
    // Detour is asked to build from it.
    if (pmesh->npolys == 0) {
        error = "no walkable area left (floors too small for the agent, or covered by obstacles)";
        return nullptr;
    }
    // Detour's default filter rejects polygons without flags.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zero leaves out what is not set below, such as off-mesh links, and puts the only tile at
    // grid position 0, 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's sizes in world units, not the rounded cell counts that Recast
    // worked with.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour allocates this buffer, and it belongs to this function until init succeeds; then the
    // mesh frees it through DT_TILE_FREE_DATA. Both error paths in between must therefore free it
    // themselves.
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "navigation mesh: Detour refused the polygon mesh (" + std::to_string(pmesh->nverts) +
                " vertices; at most 65535)";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        error = "navigation mesh: out of memory";
        return nullptr;
    }
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "navigation mesh: Detour could not load the tile";
        return nullptr;
    }
    return mesh;
}

}  // namespace rl
