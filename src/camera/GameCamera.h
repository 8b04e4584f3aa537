// GameCamera: the aiming camera — its route heading and the quarter turns at path corners.
#pragma once

#include <array>
#include <string_view>

#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"

namespace rl {

class GameCamera : public Component {
public:
    enum class CAM_DIRECTION { UP = 0, DOWN, LEFT, RIGHT };

    CAM_DIRECTION currentDirection = CAM_DIRECTION::UP;

    void TurnLeftCam();
    void TurnRightCam();
};

template <>
struct EnumNames<GameCamera::CAM_DIRECTION> {
    static constexpr std::array<std::string_view, 4> names{"UP", "DOWN", "LEFT", "RIGHT"};
};

}  // namespace rl
