#include "camera/CameraBehaviour.h"

#include "camera/GameCamera.h"
#include "flow/TraceEvents.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

Ref<CameraBehaviour> CameraBehaviour::instance;

void CameraBehaviour::Awake() { instance = this; }

void CameraBehaviour::SetState(CAMERA_STATE s) {
    if (s == cameraState) return;
    cameraState = s;
    TraceEvent(scene(), "camera", {{"value", EnumNames<CAMERA_STATE>::names[static_cast<size_t>(s)]}});
}

// The views' placements belong to the aim camera; here the state changes that every view reads.
void CameraBehaviour::SwitchReady() { SetState(CAMERA_STATE::Ready); }
void CameraBehaviour::SwitchFps() { SetState(CAMERA_STATE::Fps); }
void CameraBehaviour::Switch3RD() { SetState(CAMERA_STATE::ThirdPerson); }
void CameraBehaviour::SwitchJeepShot() { SetState(CAMERA_STATE::Jeep); }
void CameraBehaviour::SwitchWin() { SetState(CAMERA_STATE::Win); }
void CameraBehaviour::SwitchDie() { SetState(CAMERA_STATE::Death); }

RL_REGISTER_COMPONENT(CameraBehaviour) {
    t.Field("readyCameraTrans", &CameraBehaviour::readyCameraTrans)
        .Field("fpsCameraTrans", &CameraBehaviour::fpsCameraTrans)
        .Field("tpsCameraTrans", &CameraBehaviour::tpsCameraTrans)
        .Field("winCameraTrans", &CameraBehaviour::winCameraTrans)
        .Field("jeepShootCameraTrans", &CameraBehaviour::jeepShootCameraTrans)
        .Field("dieCameraTrans", &CameraBehaviour::dieCameraTrans)
        .Field("gameCamera", &CameraBehaviour::gameCamera)
        .Op("SwitchReady", &CameraBehaviour::SwitchReady)
        .Op("SwitchFps", &CameraBehaviour::SwitchFps)
        .Op("Switch3RD", &CameraBehaviour::Switch3RD)
        .Op("SwitchJeepShot", &CameraBehaviour::SwitchJeepShot)
        .Op("SwitchWin", &CameraBehaviour::SwitchWin)
        .Op("SwitchDie", &CameraBehaviour::SwitchDie);
}

}  // namespace rl
