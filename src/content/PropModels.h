// PropModels: the low-poly props kit — barrel, crate, sandbags, wall, rock for the levels' cover, and trees, rocks, dunes, buildings, fences, cranes and containers for the themes' dressing.
#pragma once

#include <array>
#include <string_view>

namespace rl {

// Cover props are centred on their template's plain shape and stay inside its box (a ModelView
// fits them to the shape's size). Dressing props stand on their base at the origin.
class PropModels {
public:
    static constexpr std::array<std::string_view, 5> kCover{"prop-barrel", "prop-crate", "prop-sandbags", "prop-wall", "prop-rock"};
    static constexpr std::array<std::string_view, 12> kDressing{
        "prop-tree", "prop-pine", "prop-pine-snow", "prop-boulder", "prop-boulder-snow", "prop-mesa", "prop-dune",
        "prop-house", "prop-fence", "prop-crane", "prop-container", "prop-bollard"};

    // Adds the models to ModelLibrary (replacing any of the same name).
    static void Register();
};

}  // namespace rl
