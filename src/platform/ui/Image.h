// Image: a sprite or plain colour widget with a fill amount (bars, reload circles).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/resources/FieldCodec.h"
#include "platform/ui/Widget.h"

namespace rl {

class Image : public Widget {
public:
    enum class FillMethod { Simple, Horizontal, Radial360 };

    std::string sprite;  // name of a sprite the renderer knows; empty draws the plain colour
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::Simple;
    float fillAmount = 1;  // 0..1; values outside are drawn clamped
    // Rounds the corners of a plain (Simple) image by this many reference pixels; 0 is square.
    float cornerRadius = 0;
};

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Simple", "Horizontal", "Radial360"};
};

}  // namespace rl
