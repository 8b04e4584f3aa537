// Input: the primary pointer (held / pressed / released this frame, position), touches with
// phase and movement, and named axes. A backend (the window, or a script player in headless
// runs) feeds it at the start of every frame; the game only reads it.
// Coordinates are screen pixels with the origin at the bottom-left and y up.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vec3.h"

namespace rl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Stationary;
};

class Input {
public:
    // --- backend side ---
    // Starts a frame: pressed/released flags, movement and axes of the last frame are cleared.
    void BeginFrame();
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 delta);
    void PointerUp();
    // Moves the pointer without a touch (a mouse hovering).
    void SetPointerPosition(Vec2 position) { position_ = position; }
    void SetAxis(std::string_view name, float value);

    // --- game side ---
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && pressed_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && released_; }
    Vec2 mousePosition() const { return position_; }
    // One touch while the pointer is down, and in the frame it goes up (phase Ended).
    int touchCount() const { return (held_ || released_) ? 1 : 0; }
    Touch GetTouch(int index) const;
    // "Mouse X" / "Mouse Y": pointer movement this frame; other axes as the backend set them; 0 if unknown.
    float GetAxis(std::string_view name) const;

private:
    bool held_ = false, pressed_ = false, released_ = false;
    Vec2 position_;
    Vec2 delta_;
    std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace rl
