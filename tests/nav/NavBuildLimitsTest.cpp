// The navigation builder at the edges of what it can take: geometry too large, too tall, too
// small or not finite, and settings out of range, each a clean failure with a reason; and a
// level template's mesh built as level loading builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"
#include "nav/NavBoxes.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/Resources.h"
#include "support/TempDir.h"

namespace rl {
namespace {

// One row of the table below: the geometry and settings handed to the builder, and a piece of the
// reason it must give.
struct Limit {
    const char* name;
    std::vector<NavGeometry::Box> boxes;
    NavSettings settings;
    const char* expect;  // empty: builds
};

// Starts from the default settings and applies one change, so a row states just the field it puts
// out of range.
NavSettings With(void (*change)(NavSettings&)) {
    NavSettings s;
    change(s);
    return s;
}

TEST(NavBuildLimits, GeometryAndSettingsBeyondTheGridFailCleanly) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The top lies at y 0, centre -0.5 plus half height 0.5, and the floor measures 20 by 20.
    const NavGeometry::Box floor = NavBox({0, -0.5f, 0}, {10, 0.5f, 10});
    // Half extents count twice: 205 makes a floor 410 long, and the tower reaches from y 0 to
    // 10000. The far crate is small itself, but together with the floor it stretches the bounds to
    // about 1e37. A floor 1e10 across has more than the 2147483647 cells a 32-bit int can count,
    // even with cells one unit wide. NaN needs its own rows because ordered comparisons with it
    // are false, so a plain "too large" test would let it pass.
    const Limit limits[] = {
        {"a sound floor", {floor}, {}, ""},
        // The grid's cell counts would overflow an int (and ask for an exabyte) before any check.
        {"a floor 1e10 across", {NavBox({0, -0.5f, 0}, {5e9f, 0.5f, 10})}, {}, "level too large for one navigation tile"},
        {"a floor 1e9 across both ways", {NavBox({0, -0.5f, 0}, {5e8f, 0.5f, 5e8f})}, {}, "level too large"},
        {"a crate far away", {floor, NavBox({1e37f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false)}, {}, "level too large"},
        {"just over the side", {NavBox({0, -0.5f, 0}, {205, 0.5f, 10})}, {}, "level too large"},
        {"a tower", {floor, NavBox({5, 5000, 5}, {0.5f, 5000, 0.5f}, false)}, {}, "level too tall"},
        {"a floor narrower than a cell", {NavBox({0, -0.5f, 0}, {0.01f, 0.5f, 0.01f})}, {}, "no walkable area"},
        {"a floor of no size", {NavBox({3, 0, 3}, {0, 0, 0})}, {}, "no walkable area"},
        {"a NaN centre", {floor, NavBox({nan, 0, 0}, {1, 1, 1}, false)}, {}, "not a finite number"},
        {"an infinite size", {NavBox({0, 0, 0}, {inf, 1, 1})}, {}, "not a finite number"},
        {"no floor at all", {NavBox({0, 0.5f, 0}, {1, 0.5f, 1}, false)}, {}, "no walkable geometry"},
        {"a tiny cell size", {floor}, With([](NavSettings& s) { s.cellSize = 1e-30f; }), "navigation settings out of range"},
        {"a huge agent", {floor}, With([](NavSettings& s) { s.agentHeight = 1e30f; }), "navigation settings out of range"},
        {"a NaN climb", {floor}, With([](NavSettings& s) { s.agentClimb = std::nanf(""); }), "navigation settings out of range"},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        NavGeometry geo;
        geo.boxes = l.boxes;
        std::string error;
        // Failure shows in two ways that must agree: a null mesh and a reason in error.
        NavMeshPtr mesh = NavMeshBuilder::Build(geo, l.settings, error);
        if (std::string(l.expect).empty()) {
            EXPECT_NE(mesh, nullptr) << error;
            continue;
        }
        EXPECT_EQ(mesh, nullptr);
        EXPECT_NE(error.find(l.expect), std::string::npos) << error;
    }
}

// What loading a level builds: the floors shown once the level is, hidden ones not counted.
TEST(NavBuildLimits, ALevelTemplateIsRefusedWhenItsMeshCannotBeBuilt) {
    // Position -0.5 and height 1 put the top at y 0, the same slab as the floor of the test above,
    // this time written as level data.
    const std::string floor = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavMeshSource"}]})";
    struct Case {
        const char* name;
        std::string text;
        const char* expect;
    };
    // The hidden root still gets its mesh, while the same floor under a hidden child counts as no
    // floor at all: the root's own active flag is disregarded, a child's is not.
    const Case cases[] = {
        {"a floor", R"({"name": "L", "children": [)" + floor + "]}", ""},
        {"a floor on a hidden root", R"({"name": "L", "active": false, "children": [)" + floor + "]}", ""},
        {"a hidden floor", R"({"name": "L", "children": [{"name": "Off", "active": false, "children": [)" + floor + "]}]}",
         "resources/levels/L.json: the navigation mesh cannot be built: no walkable geometry"},
        {"no floor", R"({"name": "L"})", "the navigation mesh cannot be built: no walkable geometry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("levels/L.json", c.text);
        Resources res(dir.path());
        std::string err;
        try {
            // Loading and mesh building share the try block, so err holds the reason whichever of
            // them refuses; a sound level leaves it empty.
            NavWorld::RequireNavMesh(res, *res.LoadTemplate("levels/L"));
        } catch (const LoadError& e) {
            err = e.what();
        }
        if (std::string(c.expect).empty())
            EXPECT_EQ(err, "");
        else
            EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace rl
