// Slider: a horizontal bar showing a value between its bounds.
#pragma once

#include "platform/scene/Ref.h"
#include "platform/ui/Widget.h"

namespace rl {

class Image;

class Slider : public Widget {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 1;
    Color backgroundColor{0.1f, 0.1f, 0.1f, 0.7f};
    Color fillColor{0, 1, 0, 1};

    // The image that shows the filled part; it follows the value every frame.
    Ref<Image> fillRect;

    void SetValue(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    void LateUpdate(float dt) override;
    float Normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }
};

}  // namespace rl
