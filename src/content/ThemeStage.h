// ThemeStage: dresses the game scene in the level's theme (themes/<name>.json) — sun, light and fog, sky, terrain, paints and scenery — before the first frame.
#pragma once

#include <string>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class Resources;
class Scene;

// A theme file holds fields for the scene's look components by type, with the sun's angles:
//   {"Sun": {"angles": [pitch, yaw]}, "Light": {...}, "Sky": {...}, "Terrain": {...},
//    "Palette": {"vehicle": [r, g, b], "prop": [r, g, b]}, "Dressing": {...}, "ambient": "sounds/x"}
// Each look block sets those fields on the scene's first component of that type; types the scene
// lacks are skipped. The palette paints the vehicles' and the cover props' models (ModelView's
// paint), the dressing places scenery beyond the play area (ThemeDressing), the ambient names the
// theme's sound bed. The level names its theme in GameLevelData.theme; none leaves the scene as it is.
class ThemeStage : public Component {
public:
    // The paints of a scene without a theme (or a theme without a palette): olive drab, as is.
    static constexpr Color kVehiclePaint{0.42f, 0.46f, 0.3f, 1};
    static constexpr Color kPropPaint{1, 1, 1, 1};

    // The paints in use: models woken after the theme was applied take them from here.
    Color vehiclePaint = kVehiclePaint;
    Color propPaint = kPropPaint;

    void Start() override;
    // The scene's first ThemeStage, or nullptr.
    static ThemeStage* Find(Scene& scene);

    // Sets the theme's fields on `scene`'s components. Throws LoadError naming the file and field.
    static void Apply(Scene& scene, const Resources& resources, const std::string& theme);
    // The sound recipe of the theme's bed ("ambient"), empty when it names none. Throws LoadError.
    static std::string Ambient(const Resources& resources, const std::string& theme);
    // Loads and checks a theme file without a scene (for `ridgeline check` and level loading).
    static void Check(const Resources& resources, const std::string& resourcePath);
};

}  // namespace rl
