// Baked navigation meshes: a bake is served only for the very input it was made from and is then
// the same mesh as a build; any change of the geometry or the mesh settings, and any damage to the
// file, leaves the builder building. A level's bake is checked against the level as it is now.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "platform/nav/LevelNavMeshBake.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavMeshBuilder.h"
#include "nav/NavBoxes.h"
#include "platform/resources/Resources.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace rl {
namespace {

// A floor with a crate and a ramp of triangles: every kind of input the builder reads.
NavGeometry Yard() {
    // Other tests reach into this by position: boxes[1] is the crate and meshes[0] the ramp, so
    // keep that order.
    NavGeometry geo;
    geo.boxes = {NavBox({0, -0.5f, 0}, {12, 0.5f, 12}), NavBox({3, 0.5f, 2}, {1, 0.5f, 1}, false)};
    NavGeometry::Mesh ramp;
    // The ramp rises from y 0 to 1 over 6 units of z, about 9.5 degrees, as two triangles sharing
    // the edge from vertex 0 to vertex 2.
    ramp.vertices = {{-10, 0, -10}, {-6, 0, -10}, {-6, 1, -4}, {-10, 1, -4}};
    ramp.indices = {0, 1, 2, 0, 2, 3};
    geo.meshes.push_back(ramp);
    return geo;
}

// Copies tile 0, the one tile the builder fits a level into. The mesh owns the original bytes, so
// a copy is needed where the mesh is a temporary.
std::vector<unsigned char> TileBytes(const dtNavMesh& mesh) {
    const dtMeshTile* tile = mesh.getTile(0);
    return {tile->data, tile->data + tile->dataSize};
}

std::vector<unsigned char> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
}

// Builds through BuildFresh, since Build may hand out a bake and a comparison against that would
// prove nothing. A failed build is reported with its reason and comes back as null.
NavMeshPtr Fresh(const NavGeometry& geo, const NavSettings& s = {}) {
    std::string error;
    NavMeshPtr mesh = NavMeshBuilder::BuildFresh(geo, s, error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

TEST(NavMeshBake, ABakeLoadsAsTheSameMeshItWasMadeFromAndTheBuilderServesIt) {
    test::TempDir dir;
    const NavGeometry geo = Yard();
    NavMeshPtr built = Fresh(geo);
    ASSERT_NE(built, nullptr);
    const uint64_t hash = NavMeshBake::InputHash(geo, {});
    std::string error;
    ASSERT_TRUE(NavMeshBake::Write(dir.path() / "navmesh" / "Yard.bin", hash, *built, error)) << error;
    // The .tmp name must be gone once Write reports success, leaving just the finished file.
    EXPECT_FALSE(fs::exists(dir.path() / "navmesh" / "Yard.bin.tmp"));
    EXPECT_EQ(NavMeshBake::ReadStamp(dir.path() / "navmesh" / "Yard.bin"), hash);

    NavMeshPtr loaded = NavMeshBake::Load(dir.path() / "navmesh" / "Yard.bin", hash, error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(TileBytes(*loaded), TileBytes(*built));

    // Opening the resources folder offers its bakes to the builder.
    Resources resources(dir.path());
    // served() is a running count shared by the tests in this program, so they compare it with its
    // value just before the build instead of with a fixed number.
    const long long served = NavMeshBake::served();
    NavMeshPtr viaBuilder = NavMeshBuilder::Build(geo, {}, error);
    ASSERT_NE(viaBuilder, nullptr) << error;
    EXPECT_EQ(NavMeshBake::served(), served + 1);
    EXPECT_EQ(TileBytes(*viaBuilder), TileBytes(*built));
}

// Each change the mesh depends on gives another input hash; the crowd's settings do not.
TEST(NavMeshBake, TheInputHashFollowsEverythingTheMeshDependsOn) {
    struct Change {
        const char* name;
        void (*apply)(NavGeometry&, NavSettings&);
        // False for a setting the mesh does not depend on: a hash that followed it would make good
        // bakes count as stale.
        bool changesMesh;
    };
    // A shift of 0.001 must show, so the hash may not round coordinates to anything coarser.
    // Swapping two indices keeps the same three points but reverses the triangle's winding, so
    // index order has to count as well. The last three rows touch crowd settings and must leave
    // the hash alone.
    const Change changes[] = {
        {"a crate moved by a millimetre", [](NavGeometry& g, NavSettings&) { g.boxes[1].center.x += 0.001f; }, true},
        {"a crate turned", [](NavGeometry& g, NavSettings&) { g.boxes[1].rotation = Quat::Euler({0, 10, 0}); }, true},
        {"a crate grown", [](NavGeometry& g, NavSettings&) { g.boxes[1].halfExtents.y = 0.6f; }, true},
        {"a crate made floor", [](NavGeometry& g, NavSettings&) { g.boxes[1].walkable = true; }, true},
        {"a crate added", [](NavGeometry& g, NavSettings&) { g.boxes.push_back(NavBox({-3, 0.5f, 5}, {1, 0.5f, 1}, false)); }, true},
        {"a ramp vertex raised", [](NavGeometry& g, NavSettings&) { g.meshes[0].vertices[2].y = 1.1f; }, true},
        {"a ramp triangle turned over", [](NavGeometry& g, NavSettings&) { std::swap(g.meshes[0].indices[1], g.meshes[0].indices[2]); }, true},
        {"the ramp an obstacle", [](NavGeometry& g, NavSettings&) { g.meshes[0].walkable = false; }, true},
        {"a wider agent", [](NavGeometry&, NavSettings& s) { s.agentRadius = 0.5f; }, true},
        {"a taller agent", [](NavGeometry&, NavSettings& s) { s.agentHeight = 2.0f; }, true},
        {"a higher step", [](NavGeometry&, NavSettings& s) { s.agentClimb = 0.5f; }, true},
        {"a steeper slope", [](NavGeometry&, NavSettings& s) { s.maxSlope = 50; }, true},
        {"finer cells", [](NavGeometry&, NavSettings& s) { s.cellSize = 0.15f; }, true},
        {"finer layers", [](NavGeometry&, NavSettings& s) { s.cellHeight = 0.05f; }, true},
        {"a larger crowd", [](NavGeometry&, NavSettings& s) { s.maxAgents = 300; }, false},
        {"better avoidance", [](NavGeometry&, NavSettings& s) { s.avoidanceQuality = 3; }, false},
        {"larger crowd agents", [](NavGeometry&, NavSettings& s) { s.maxAgentRadius = 2; }, false},
    };
    const uint64_t base = NavMeshBake::InputHash(Yard(), {});
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        NavGeometry g = Yard();
        NavSettings s;
        c.apply(g, s);
        EXPECT_EQ(NavMeshBake::InputHash(g, s) != base, c.changesMesh);
    }
}

// A stale bake beside the level is never served: the changed level is built.
TEST(NavMeshBake, ABakeOfOtherInputIsNotServed) {
    test::TempDir dir;
    const NavGeometry geo = Yard();
    std::string error;
    // Written before Resources opens the folder, because opening is what offers the bakes to the
    // builder.
    ASSERT_TRUE(NavMeshBake::Write(dir.path() / "navmesh" / "Yard.bin", NavMeshBake::InputHash(geo, {}), *Fresh(geo), error));
    Resources resources(dir.path());
    NavGeometry moved = Yard();
    // Moves the crate from z 2 to z 4, so the bake on file is whole but belongs to other input.
    moved.boxes[1].center.z += 2;
    const long long served = NavMeshBake::served();
    NavMeshPtr mesh = NavMeshBuilder::Build(moved, {}, error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(NavMeshBake::served(), served);
    EXPECT_EQ(TileBytes(*mesh), TileBytes(*Fresh(moved)));
    // Build returns a mesh here, so the reason for passing over the bake is read by loading it
    // directly.
    EXPECT_EQ(NavMeshBake::Load(dir.path() / "navmesh" / "Yard.bin", NavMeshBake::InputHash(moved, {}), error), nullptr);
    EXPECT_EQ(error, "made from other geometry or settings");
}

// Damage anywhere in the file is found before Detour sees the data.
TEST(NavMeshBake, ADamagedBakeIsRefusedAndTheMeshBuilt) {
    const NavGeometry geo = Yard();
    const uint64_t hash = NavMeshBake::InputHash(geo, {});
    test::TempDir made;
    std::string error;
    ASSERT_TRUE(NavMeshBake::Write(made.path() / "Yard.bin", hash, *Fresh(geo), error));
    const std::vector<unsigned char> good = FileBytes(made.path() / "Yard.bin");
    // The cases cut the file to 20 bytes, write at offsets 24 to 27 and flip a bit in the middle;
    // more than 200 bytes leaves room for these and puts the middle at offset 100 or later.
    ASSERT_GT(good.size(), 200u);
    struct Damage {
        const char* name;
        void (*apply)(std::vector<unsigned char>&);
        const char* expect;
    };
    // Two messages part the cases. A header that is cut, foreign or absurd means the file is no
    // bake at all; a sound header whose length or content does not fit means a damaged one. So a
    // cut to 20 bytes gives the first and a loss of the last 7 bytes the second. Four 0xff bytes
    // read as 4294967295 unsigned, far more than the file holds.
    const Damage damages[] = {
        {"cut short", [](std::vector<unsigned char>& b) { b.resize(b.size() - 7); }, "damaged"},
        {"cut in its header", [](std::vector<unsigned char>& b) { b.resize(20); }, "not a navigation mesh bake"},
        {"empty", [](std::vector<unsigned char>& b) { b.clear(); }, "not a navigation mesh bake"},
        {"a byte flipped in the tile", [](std::vector<unsigned char>& b) { b[b.size() / 2] ^= 0x10; }, "damaged"},
        {"bytes after the tile", [](std::vector<unsigned char>& b) { b.push_back(0); }, "damaged"},
        {"another magic", [](std::vector<unsigned char>& b) { b[0] = 'X'; }, "not a navigation mesh bake"},
        {"another format", [](std::vector<unsigned char>& b) { b[4] += 1; }, "not a navigation mesh bake"},
        {"a huge tile size", [](std::vector<unsigned char>& b) { std::memset(&b[24], 0xff, 4); }, "not a navigation mesh bake"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        test::TempDir dir;
        std::vector<unsigned char> bytes = good;
        d.apply(bytes);
        fs::create_directories(dir.path() / "navmesh");
        WriteBytes(dir.path() / "navmesh" / "Yard.bin", bytes);
        EXPECT_EQ(NavMeshBake::Load(dir.path() / "navmesh" / "Yard.bin", hash, error), nullptr);
        EXPECT_NE(error.find(d.expect), std::string::npos) << error;
        // Opened after the damaged file is in place, so the builder is offered it and has to turn
        // it down; the mesh still comes, and the served count stays as it was.
        Resources resources(dir.path());
        const long long served = NavMeshBake::served();
        NavMeshPtr mesh = NavMeshBuilder::Build(geo, {}, error);
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_EQ(NavMeshBake::served(), served);
    }
}

// A test below finds the crate by the text [2, 0.5, 2], which occurs once here; a change to that
// text or its spacing must be made there too.
const char* const kFlat = R"({"name": "L", "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavMeshSource"}]},
    {"name": "Crate", "position": [2, 0.5, 2], "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "NavMeshSource", "fields": {"walkable": false}}]}]})";

// Opens the folder anew on each call, so files rewritten between calls are read as they are now.
// Returns the refusal, or an empty string when the bake is current or there is none.
std::string CheckError(const fs::path& root) {
    Resources res(root);
    try {
        LevelNavMeshBake::RequireCurrent(res, *res.LoadTemplate("levels/L"));
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

TEST(NavMeshBake, ALevelsBakeIsCheckedAgainstTheLevelAsItIsNow) {
    test::TempDir dir;
    dir.Write("levels/L.json", kFlat);
    EXPECT_EQ(CheckError(dir.path()), "") << "no bake: built at load, no fault";
    {
        Resources res(dir.path());
        auto level = res.LoadTemplate("levels/L");
        EXPECT_EQ(LevelNavMeshBake::FileOf(res, *level), dir.path() / "navmesh" / "L.bin");
        std::string error;
        ASSERT_TRUE(LevelNavMeshBake::Bake(res, *level, error)) << error;
    }
    EXPECT_EQ(CheckError(dir.path()), "");

    std::string moved = kFlat;
    // 11 is the length of [2, 0.5, 2]; the new text moves the crate by 1 in x while the bake stays
    // as it was.
    moved.replace(moved.find("[2, 0.5, 2]"), 11, "[3, 0.5, 2]");
    dir.Write("levels/L.json", moved);
    EXPECT_EQ(CheckError(dir.path()),
              "resources/navmesh/L.bin: stale navigation mesh bake of resources/levels/L.json: made from other "
              "geometry or settings (run scripts/bake-navmesh)");

    std::vector<unsigned char> bytes = FileBytes(dir.path() / "navmesh" / "L.bin");
    bytes.back() ^= 1;
    WriteBytes(dir.path() / "navmesh" / "L.bin", bytes);
    // Puts the original level back, so the bake matches its input again and the flipped bit is the
    // one fault left to name.
    dir.Write("levels/L.json", kFlat);
    EXPECT_NE(CheckError(dir.path()).find("resources/navmesh/L.bin: stale navigation mesh bake of resources/levels/L.json: damaged"),
              std::string::npos);
}

// The bundled bakes, through the program: baking a copy of the bundled data makes exactly the
// committed files (so they are current and the game's loads take them), and `check` names a
// bake left behind by a changed level.
TEST(NavMeshBake, TheBundledBakesAreCurrentAndCheckNamesAStaleOne) {
    test::TempDir dir;
    const fs::path copy = dir.path() / "resources";
    // Works on a copy, so baking does not write into the source resources it is compared with.
    fs::copy(RIDGELINE_SOURCE_RESOURCES, copy, fs::copy_options::recursive);
    test::ProgramResult bake = test::RunProgram({"bake-navmesh", "--resources", copy.string()});
    ASSERT_EQ(bake.status, 0) << bake.err;
    size_t levels = 0;
    for (const auto& e : fs::directory_iterator(copy / "levels")) {
        SCOPED_TRACE(e.path().string());
        const fs::path name = fs::path("navmesh") / e.path().filename().replace_extension(".bin");
        ASSERT_TRUE(fs::exists(fs::path(RIDGELINE_SOURCE_RESOURCES) / name)) << "run scripts/bake-navmesh";
        // Comparing whole files works only as long as baking the same input gives the same bytes
        // each time.
        EXPECT_EQ(FileBytes(copy / name), FileBytes(fs::path(RIDGELINE_SOURCE_RESOURCES) / name)) << "run scripts/bake-navmesh";
        ++levels;
    }
    // The copy also brought the committed bakes along, so one whose level is gone would make this
    // count larger than the number of levels.
    EXPECT_EQ(std::distance(fs::directory_iterator(copy / "navmesh"), fs::directory_iterator()), static_cast<long>(levels));

    // Level 2's bake put in level 1's place.
    fs::copy_file(copy / "navmesh" / "Level2.bin", copy / "navmesh" / "Level1.bin", fs::copy_options::overwrite_existing);
    test::ProgramResult check = test::RunProgram({"check", (copy / "levels").string(), "--resources", copy.string()});
    EXPECT_EQ(check.status, 1);
    // The whole error output is compared, so naming a second level or printing anything more fails
    // the test too.
    EXPECT_EQ(check.err, "resources/navmesh/Level1.bin: stale navigation mesh bake of resources/levels/Level1.json: "
                         "made from other geometry or settings (run scripts/bake-navmesh)\n");
}

}  // namespace
}  // namespace rl
