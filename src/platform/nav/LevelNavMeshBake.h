// LevelNavMeshBake: the baked navigation mesh of a level of a resources folder (navmesh/<Level>.bin): made, and checked against the level as it is now.
#pragma once

#include <filesystem>
#include <string>

namespace rl {

class Resources;
struct Template;

class LevelNavMeshBake {
public:
    // The bake of level `levels/NAME`: navmesh/NAME.bin in the same resources folder; empty for a
    // template that is not under levels/.
    static std::filesystem::path FileOf(const Resources& resources, const Template& level);
    // Builds the level's mesh from its geometry as level loading collects it and writes its bake.
    // False with the reason in `error`.
    static bool Bake(Resources& resources, const Template& level, std::string& error);
    // Throws a LoadError naming the bake when the level has one that was made from other
    // geometry or settings (or is damaged); a level without a bake is fine, it builds at load.
    static void RequireCurrent(Resources& resources, const Template& level);
};

}  // namespace rl
