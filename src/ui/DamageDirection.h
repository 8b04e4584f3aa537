// DamageDirection: when the player is hit, an arc around the crosshair on the side the shot came
// from (top: ahead, right: from the right, bottom: from behind), fading over a second.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace rl {

class Scene;

class DamageDirection : public Component {
public:
    float radius = 150;        // reference pixels from the screen's centre to the arc
    float dotSize = 18;        // the arc is a row of overlapping discs this wide
    float arcDegrees = 48;     // how much of the circle one arc covers
    int dots = 11;
    float showSeconds = 1.1f;
    Color color{0.95f, 0.12f, 0.08f, 0.9f};

    // Marks a hit on the player by a shot from `from` on the scene's indicator, if it has one.
    static void Note(Scene& scene, Vec3 from);

    void Hit(Vec3 from);
    void Update(float dt) override;
    void OnGUI() override;

    // The direction of `from` as seen by a camera at `eye` looking along `forward`, on the level's
    // plane: radians clockwise from straight ahead, -pi..pi (so +pi/2 is to the right).
    static float ScreenAngle(Vec3 eye, Vec3 forward, Vec3 from);
    // The discs of an arc centred at `angle` (as ScreenAngle) around the screen's centre, pixels
    // from the bottom-left; `scale` is the layout's.
    std::vector<Rect> ArcRects(float angle, int screenWidth, int screenHeight, float scale) const;

    struct Mark {
        Vec3 from;
        float left = 0;  // seconds still shown
    };
    const std::vector<Mark>& marks() const { return marks_; }

private:
    static constexpr size_t kMaxMarks = 4;  // the latest hits; an older one gives way
    std::vector<Mark> marks_;
};

}  // namespace rl
