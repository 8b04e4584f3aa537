// Widget: the base of on-screen widgets — a rectangle anchored to the screen, so layouts
// survive a change of screen size. Drawing order is scene order: later widgets are on top.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

template <class C>
class TypeBuilder;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left, y up
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class UiLayout;

class Widget : public Component {
public:
    // The anchor is a point of the screen's safe area in fractions (0,0 bottom-left, 1,1
    // top-right); the rectangle's pivot (fractions of its own size) sits at the anchor plus
    // `offset`. Offsets and sizes are pixels of the 1280x720 reference screen, scaled on others
    // (UiLayout), so at 1280x720 they are screen pixels.
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset;
    Vec2 size{100, 100};
    // Whether the pointer hit test sees this widget.
    bool raycastTarget = true;

    // The object's local position (x, y) shifts the rectangle in units of a tenth of the screen
    // width. Laid-out widgets sit at local zero; tweens move them from there.
    static constexpr float kUnitsPerScreenWidth = 10.0f;

    Rect ScreenRect(int screenWidth, int screenHeight) const;
    Rect ScreenRect() const;
    // The same, on a layout already made for this screen: a pass over many widgets makes it once.
    Rect ScreenRect(const UiLayout& layout, int screenWidth) const;
    // The layout of a screen of this size with the scene's safe-area setting.
    UiLayout Layout(int screenWidth, int screenHeight) const;

    template <class C>
    static void Describe(TypeBuilder<C>& t);
};

}  // namespace rl
