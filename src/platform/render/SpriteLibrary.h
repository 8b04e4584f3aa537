// SpriteLibrary: the interface sprites by name, each a coverage shape painted at whatever size is asked; "white" is built in, the game adds its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class SpriteLibrary {
public:
    // Whether a point of the unit square (x right, y up, both 0..1) is inside the shape.
    using Shape = std::function<bool(float x, float y)>;

    // Adds a sprite, or replaces the shape of one of the same name (keeping its place in Names()).
    // Call before the first renderer is made: its atlas holds the sprites there are at that time.
    static void Add(std::string name, Shape inside);
    // Every sprite name the library can paint, in the order added ("white" first).
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    // Paints sprite `name` as a `size` x `size` coverage mask (0 empty .. 255 covered), rows
    // top to bottom. False for an unknown name.
    static bool Paint(std::string_view name, int size, std::vector<uint8_t>& out);
    // The same as white RGBA pixels with the coverage in alpha, rows bottom to top (ready for a texture).
    static bool PaintRgba(std::string_view name, int size, std::vector<uint8_t>& out);
};

}  // namespace rl
