// HitMarker: the brief cross around the crosshair that tells the player his shot struck
// something that takes damage (an enemy, a car, a barrel).
#pragma once

#include <string>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace rl {

class Scene;

class HitMarker : public Component {
public:
    std::string sprite = "hitmarker";
    float size = 46;             // reference pixels (1280x720)
    float showSeconds = 0.22f;   // fully shown, then fading over the same time again
    Color color{1, 1, 1, 1};
    Color killColor{1, 0.3f, 0.2f, 1};  // the mark of a shot that killed

    // Shows the scene's marker, if it has one; `killed` when the shot took the last hit points.
    static void Note(Scene& scene, bool killed);

    void Show(bool killed);
    void Update(float dt) override;
    void OnGUI() override;

    // Strength of the mark now, 0 when none shows.
    float alpha() const;
    // Where the mark sits on a screen: centred on the crosshair (the screen's centre).
    static Rect Place(int screenWidth, int screenHeight, float scale, float size);

private:
    float left_ = 0;  // seconds of the mark still to show, fade included
    bool killed_ = false;
};

}  // namespace rl
