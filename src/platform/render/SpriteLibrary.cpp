/*
 * Keeps named shape functions in one process-wide table and turns them into coverage pixels on
 * request. Add writes the table; Paint looks a shape up, samples it over the unit square and fills
 * a mask, and PaintRgba spreads that mask over white texels. No painted pixels are kept, so a
 * replaced shape shows only in what is painted afterwards.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>

namespace rl {

namespace {

// names[i] belongs to shapes[i], so the two lists must grow together.
struct Library {
    std::vector<std::string> names;
    std::vector<SpriteLibrary::Shape> shapes;
};

// Built on first use, so the game's sprites may be added from static initialisers.
Library& Shapes() {
    static Library lib = [] {
        Library l;
        l.names.emplace_back("white");  // the plain-colour texel of the interface atlas
        l.shapes.emplace_back([](float, float) { return true; });
        return l;
    }();
    return lib;
}

// The pointer leads into a vector that Add can grow, so use it before the next Add.
const SpriteLibrary::Shape* FindShape(std::string_view name) {
    Library& lib = Shapes();
    for (size_t i = 0; i < lib.names.size(); ++i)
        if (lib.names[i] == name) return &lib.shapes[i];
    return nullptr;
}

}  // namespace

void SpriteLibrary::Add(std::string name, Shape inside) {
    Library& lib = Shapes();
    for (size_t i = 0; i < lib.names.size(); ++i)
        if (lib.names[i] == name) {
            lib.shapes[i] = std::move(inside);
            return;
        }
    lib.names.push_back(std::move(name));
    lib.shapes.push_back(std::move(inside));
}

const std::vector<std::string>& SpriteLibrary::Names() { return Shapes().names; }

bool SpriteLibrary::Has(std::string_view name) { return FindShape(name) != nullptr; }

bool SpriteLibrary::Paint(std::string_view name, int size, std::vector<uint8_t>& out) {
    const Shape* inside = FindShape(name);
    // On failure out keeps its old contents.
    if (!inside || size <= 0) return false;
    out.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    const int ss = 4;  // 4x4 samples per pixel for smooth edges
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            int hits = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    // Samples sit mid-cell: pixel 0 is probed at 0.125, 0.375, 0.625 and 0.875 of
                    // its width.
                    float x = (static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / ss) / static_cast<float>(size);
                    float y = 1.0f - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / ss) / static_cast<float>(size);
                    hits += (*inside)(x, y) ? 1 : 0;
                }
            // Multiplying before dividing keeps partial cover: 8 hits of 16 give 8 * 255 / 16 =
            // 127.
            out[static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)] =
                static_cast<uint8_t>(hits * 255 / (ss * ss));
        }
    return true;
}

bool SpriteLibrary::PaintRgba(std::string_view name, int size, std::vector<uint8_t>& out) {
    std::vector<uint8_t> mask;
    if (!Paint(name, size, mask)) return false;
    out.assign(mask.size() * 4, 255);
    // Flips the rows: at size 4, mask row 0 lands in row 3.
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            out[(static_cast<size_t>(size - 1 - row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4 + 3] =
                mask[static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)];
    return true;
}

}  // namespace rl
