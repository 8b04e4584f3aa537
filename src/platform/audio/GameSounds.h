// GameSounds: the recipes of Ridgeline's sounds (shots, explosions, jingles, interface, music), synthesised at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rl {

class ClipBank;

class GameSounds {
public:
    // Every clip name the game's bank holds ("sounds/shot_rifle", "sounds/bgm", ...).
    static const std::vector<std::string>& Names();
    static bool IsName(std::string_view name);
    // Synthesises every game sound into `bank`.
    static void AddTo(ClipBank& bank);
};

}  // namespace rl
