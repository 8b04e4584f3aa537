// AimController: draws the crosshair while the player can aim and, while shooting, turns its
// object towards the camera's horizontal aim heading.
#pragma once

#include <string>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace rl {

class AimController : public Component {
public:
    // A texture given by sprite name and its size in pixels; an empty sprite is no texture.
    struct Texture {
        std::string sprite;
        int width = 0;
        int height = 0;
        explicit operator bool() const { return !sprite.empty(); }
        template <class F>
        static void Describe(F& f) {
            f.Field("sprite", &Texture::sprite).Field("width", &Texture::width).Field("height", &Texture::height);
        }
    };

    Texture crosshair;
    Vec3 aimPivotOffset{0.5f, 1.2f, 0};
    float aimTurnSmoothing = 0.15f;

    void LateUpdate(float dt) override;
    void OnGUI() override;

    // The crosshair's rectangle (pixels from the top-left) for a texture and a screen size:
    // half the texture's size, centred on the screen's middle pixel.
    static Rect CrosshairRect(int textureWidth, int textureHeight, int screenWidth, int screenHeight);

private:
    void Rotating(float dt);
};

}  // namespace rl
