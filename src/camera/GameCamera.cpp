#include "camera/GameCamera.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

// A quarter turn of the route heading; a heading of DOWN mirrors UP.
void GameCamera::TurnLeftCam() {
    switch (currentDirection) {
        case CAM_DIRECTION::UP: currentDirection = CAM_DIRECTION::LEFT; break;
        case CAM_DIRECTION::LEFT: currentDirection = CAM_DIRECTION::DOWN; break;
        case CAM_DIRECTION::DOWN: currentDirection = CAM_DIRECTION::RIGHT; break;
        case CAM_DIRECTION::RIGHT: currentDirection = CAM_DIRECTION::UP; break;
    }
}

void GameCamera::TurnRightCam() {
    switch (currentDirection) {
        case CAM_DIRECTION::UP: currentDirection = CAM_DIRECTION::RIGHT; break;
        case CAM_DIRECTION::RIGHT: currentDirection = CAM_DIRECTION::DOWN; break;
        case CAM_DIRECTION::DOWN: currentDirection = CAM_DIRECTION::LEFT; break;
        case CAM_DIRECTION::LEFT: currentDirection = CAM_DIRECTION::UP; break;
    }
}

RL_REGISTER_COMPONENT(GameCamera) {
    t.Field("currentDirection", &GameCamera::currentDirection)
        .Op("TurnLeftCam", &GameCamera::TurnLeftCam)
        .Op("TurnRightCam", &GameCamera::TurnRightCam);
}

}  // namespace rl
