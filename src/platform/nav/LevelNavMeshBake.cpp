/*
 * Ties a level to its baked navigation mesh by content: the level's geometry is collected from a
 * temporary scene and hashed with default settings, and that hash is the stamp in the bake file.
 * Bake writes mesh and stamp; RequireCurrent hashes the level again and throws if the stamp
 * differs. Both go through InputHashOf, since gathering the input differently would make fresh
 * bakes look stale.
 */
#include "platform/nav/LevelNavMeshBake.h"

#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

namespace rl {

namespace {

constexpr std::string_view kLevels = "levels/";

// The input of the level's build: its geometry from a hidden instance, as the load check builds it,
// with the settings every level is built with.
uint64_t InputHashOf(Resources& resources, const Template& level, NavGeometry* geometryOut = nullptr) {
    Services services;
    services.resources = &resources;
    Scene scratch(services, "navigation bake");
    NavGeometry geometry = NavWorld::CollectGeometry(*resources.BuildHidden(scratch, level));
    // Hashed before the move below empties the geometry.
    const uint64_t hash = NavMeshBake::InputHash(geometry, NavSettings{});
    if (geometryOut) *geometryOut = std::move(geometry);
    return hash;
}

std::string Shown(const Resources& resources, const fs::path& file) {
    return (fs::path("resources") / fs::relative(file, resources.root())).generic_string();
}

}  // namespace

// "levels/Town" gives navmesh/Town.bin under the root; "levels/" alone has no name left and gives
// an empty path.
fs::path LevelNavMeshBake::FileOf(const Resources& resources, const Template& level) {
    if (!level.path.starts_with(kLevels) || level.path.size() == kLevels.size()) return {};
    return resources.root() / "navmesh" / (level.path.substr(kLevels.size()) + ".bin");
}

bool LevelNavMeshBake::Bake(Resources& resources, const Template& level, std::string& error) {
    const fs::path file = FileOf(resources, level);
    if (file.empty()) {
        error = level.file + ": not a level under levels/";
        return false;
    }
    NavGeometry geometry;
    const uint64_t hash = InputHashOf(resources, level, &geometry);
    // BuildFresh, not Build: Build could hand back a bake already on disk instead of a new mesh.
    NavMeshPtr mesh = NavMeshBuilder::BuildFresh(geometry, NavSettings{}, error);
    if (!mesh) {
        error = level.file + ": " + NavWorld::NoNavMesh(error);
        return false;
    }
    if (!NavMeshBake::Write(file, hash, *mesh, error)) {
        error = Shown(resources, file) + ": " + error;
        return false;
    }
    return true;
}

void LevelNavMeshBake::RequireCurrent(Resources& resources, const Template& level) {
    const fs::path file = FileOf(resources, level);
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return;
    std::string error;
    // Loads the whole bake, not just its stamp, so that damaged tile data is found too; the mesh
    // is dropped.
    if (!NavMeshBake::Load(file, InputHashOf(resources, level), error))
        throw LoadError(Shown(resources, file), "",
                        "stale navigation mesh bake of " + level.file + ": " + error + " (run scripts/bake-navmesh)");
}

}  // namespace rl
