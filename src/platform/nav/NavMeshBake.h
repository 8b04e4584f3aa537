// NavMeshBake: navigation meshes built ahead of time and kept as files, each stamped with a hash of the geometry and settings it came from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/nav/NavMeshBuilder.h"

namespace rl {

// A bake is a 32-byte header (magic, format, input hash, payload hash and size) and Detour's tile
// data as the builder made it. The input hash covers everything the builder reads, so a bake
// whose hash matches a build's input is that build's result, byte for byte; any change to a level
// (or to the settings, or to the builder's format) makes the old bake simply not match.
class NavMeshBake {
public:
    // Bumped whenever the builder would make a different mesh from the same input.
    static constexpr uint32_t kFormat = 1;

    // The hash of a build's input: the geometry, the settings the mesh depends on, the format.
    static uint64_t InputHash(const NavGeometry& geometry, const NavSettings& settings);

    // Writes `mesh` (a single-tile mesh made by the builder) as the bake of input `inputHash`,
    // through a temporary file and a rename. False with the reason in `error`.
    static bool Write(const std::filesystem::path& file, uint64_t inputHash, const dtNavMesh& mesh, std::string& error);
    // The input hash a bake file was made from; empty when the file is missing or no bake of this format.
    static std::optional<uint64_t> ReadStamp(const std::filesystem::path& file);
    // The mesh of a bake made from `inputHash`; null when the file is not that bake or is damaged
    // (the reason in `error`).
    static NavMeshPtr Load(const std::filesystem::path& file, uint64_t inputHash, std::string& error);

    // Folders whose *.bin bakes the builder looks through before it builds (a resources folder's
    // navmesh/ folder is added when the folder is opened).
    static void AddFolder(const std::filesystem::path& folder);
    // The mesh of the first bake in those folders made from `inputHash`, or null.
    static NavMeshPtr Find(uint64_t inputHash);
    // How many meshes Find has served in this process (benchmarks and tests see whether loading used a bake).
    static long long served();
};

}  // namespace rl
