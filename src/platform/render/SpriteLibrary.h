// SpriteLibrary: the game's interface sprites (crosshair, weapon icons, coin ...), drawn in code as coverage masks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class SpriteLibrary {
public:
    // Every sprite name the library can paint.
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    // Paints sprite `name` as a `size` x `size` coverage mask (0 empty .. 255 covered), rows
    // top to bottom. False for an unknown name.
    static bool Paint(std::string_view name, int size, std::vector<uint8_t>& out);
    // The same as white RGBA pixels with the coverage in alpha, rows bottom to top (ready for a texture).
    static bool PaintRgba(std::string_view name, int size, std::vector<uint8_t>& out);
};

}  // namespace rl
