/*
 * Moves the camera between the game's views. A switch records the view state and then places the
 * camera object, either straight from a marker or through GameCamera, which works out a place
 * relative to the soldier. Control also runs the other way: GameCamera::Update calls SwitchReady,
 * SwitchDie and SwitchWin again in each frame their state lasts, so these must give the same
 * result when repeated. The gameCamera reference must be set before a switch that places the
 * camera.
 */
#include "camera/CameraBehaviour.h"

#include "camera/GameCamera.h"
#include "flow/TraceEvents.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

Ref<CameraBehaviour> CameraBehaviour::instance;

void CameraBehaviour::Awake() { instance = this; }

void CameraBehaviour::SetState(CAMERA_STATE s) {
    // Repeated switches to the current state stop here, so the trace gets one event per change and
    // not one per frame.
    if (s == cameraState) return;
    cameraState = s;
    TraceEvent(scene(), "camera", {{"value", EnumNames<CAMERA_STATE>::names[static_cast<size_t>(s)]}});
}

// Sets the position alone; GameCamera::Update resets the rotation just before it calls this.
void CameraBehaviour::SwitchReady() {
    SetState(CAMERA_STATE::Ready);
    gameCamera->transform().SetPosition(readyCameraTrans->position());
}

// The camera is placed before the follow offset is measured, so the walk starts without a jump.
void CameraBehaviour::Switch3RD() {
    gameCamera->SwithCamFollowDirection();
    gameCamera->CaculateOffset();
    SetState(CAMERA_STATE::ThirdPerson);
}

void CameraBehaviour::SwitchJeepShot() {
    SetState(CAMERA_STATE::Jeep);
    // The offset is measured from the camera's present place, so the move has to come first.
    gameCamera->transform().SetPosition(jeepShootCameraTrans->position());
    gameCamera->CaculateOffset();
}

void CameraBehaviour::SwitchWin() {
    SetState(CAMERA_STATE::Win);
    // Facing the route heading with yaw alone drops any pitch left over from aiming; SwithWinCam
    // then changes only the position.
    gameCamera->transform().SetRotation(Quat::Euler(0, gameCamera->currentCamRotate, 0));
    gameCamera->SwithWinCam();
}

void CameraBehaviour::SwitchDie() {
    SetState(CAMERA_STATE::Death);
    gameCamera->transform().SetRotation(Quat::Euler(0, gameCamera->currentCamRotate, 0));
    // Unlike the win view, this one stands at twice its marker's distance from the soldier.
    gameCamera->SwithDieCam();
}

void CameraBehaviour::SwitchFps() {
    // GameCamera::Update does nothing in this state, so the camera stays where it is put here
    // until something else moves it.
    SetState(CAMERA_STATE::Fps);
    gameCamera->transform().SetPosition(tpsCameraTrans->position());
    gameCamera->CaculateOffset();
}

RL_REGISTER_COMPONENT(CameraBehaviour) {
    t.Field("readyCameraTrans", &CameraBehaviour::readyCameraTrans)
        .Field("fpsCameraTrans", &CameraBehaviour::fpsCameraTrans)
        .Field("tpsCameraTrans", &CameraBehaviour::tpsCameraTrans)
        .Field("winCameraTrans", &CameraBehaviour::winCameraTrans)
        .Field("jeepShootCameraTrans", &CameraBehaviour::jeepShootCameraTrans)
        .Field("dieCameraTrans", &CameraBehaviour::dieCameraTrans)
        .Field("cameraState", &CameraBehaviour::cameraState)
        .Field("isSlowChange", &CameraBehaviour::isSlowChange)
        .Field("isForceChange", &CameraBehaviour::isForceChange)
        .Field("is3RD", &CameraBehaviour::is3RD)
        .Field("isBossIn", &CameraBehaviour::isBossIn)
        .Field("isBossOut", &CameraBehaviour::isBossOut)
        .Field("gameCamera", &CameraBehaviour::gameCamera)
        .Op("SwitchReady", &CameraBehaviour::SwitchReady)
        .Op("Switch3RD", &CameraBehaviour::Switch3RD)
        .Op("SwitchJeepShot", &CameraBehaviour::SwitchJeepShot)
        .Op("SwitchWin", &CameraBehaviour::SwitchWin)
        .Op("SwitchDie", &CameraBehaviour::SwitchDie)
        .Op("SwitchFps", &CameraBehaviour::SwitchFps)
        .Op("SwitchShop", &CameraBehaviour::SwitchShop)
        .Op("SwitchJeepMove", &CameraBehaviour::SwitchJeepMove)
        .Op("SwitchLookBoss", &CameraBehaviour::SwitchLookBoss)
        .Op("SwitchDeath", &CameraBehaviour::SwitchDeath);
}

}  // namespace rl
