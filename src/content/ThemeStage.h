// ThemeStage: dresses the game scene in the level's theme (themes/<name>.json) — sun, light and fog, sky, terrain — before the first frame.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace rl {

class Resources;
class Scene;

// A theme file holds fields for the scene's look components by type, with the sun's angles:
//   {"Sun": {"angles": [pitch, yaw]}, "Light": {...}, "Sky": {...}, "Terrain": {...}, "ambient": "sounds/x"}
// Each block sets those fields on the scene's first component of that type; types the scene
// lacks are skipped. The level names its theme in GameLevelData.theme; none leaves the scene as it is.
class ThemeStage : public Component {
public:
    void Start() override;

    // Sets the theme's fields on `scene`'s components. Throws LoadError naming the file and field.
    static void Apply(Scene& scene, const Resources& resources, const std::string& theme);
    // The sound recipe of the theme's bed ("ambient"), empty when it names none. Throws LoadError.
    static std::string Ambient(const Resources& resources, const std::string& theme);
    // Loads and checks a theme file without a scene (for `ridgeline check` and level loading).
    static void Check(const Resources& resources, const std::string& resourcePath);
};

}  // namespace rl
