// LevelReport: what a level holds (theme, stops, waves, enemies by kind) and the enemy points its
// soldiers cannot use, found on the level's own navigation mesh.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rl {

class Resources;
struct Template;

struct LevelReport {
    std::string file;
    std::string theme;
    std::string kind;  // "run" or "vehicle"
    int stops = 0;     // segments: the places the player fights from
    int waves = 0;
    std::map<std::string, int> enemies;  // by enemy type
    // One line each, naming the point's object path: spawn points of walking enemies off the
    // mesh, patrol points off the mesh or out of reach of where the wave's soldiers start.
    std::vector<std::string> faults;

    // Builds `level` hidden and its navigation mesh as loading does; throws LoadError when the
    // mesh cannot be built or the template is not a level.
    static LevelReport Of(Resources& resources, const Template& level);
    // "forest, run, 3 stops, 5 waves; enemies: 10 Soldier, 2 Sniper"
    std::string Summary() const;
};

}  // namespace rl
