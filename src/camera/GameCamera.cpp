/*
 * Drives the camera from Update, which picks a branch by the state of the CameraBehaviour. While
 * the player walks, the camera glides after the soldier at offset_; while he shoots, touches
 * change angleH_ and angleV_, which are limited, kicked by recoil and turned into a rotation and a
 * position around the player or the car. Route turns change currentDirection, currentCamRotate and
 * offset_ together, and both the walking and the shooting view build on that heading. Awake has to
 * run first, because it sets cam_ and the starting offsets that the branches use.
 */
#include "camera/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraBehaviour.h"
#include "flow/GameManager.h"
#include "flow/TraceEvents.h"
#include "level/GameLevelData.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/Player.h"

namespace rl {

namespace {

// Goes through the GameManager's player, not this component's own player transform, so a current
// game with a player must exist before Awake runs.
Vec3 SoldierPosition() { return GameManager::Current().player->transform().position(); }
Quat Yaw(float degrees) { return Quat::Euler(0, degrees, 0); }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// --- small vector rules ---

float GameCamera::UnsignedAngle(const Vec3& a, const Vec3& b) {
    // Works in double, and the clamp below keeps rounding from pushing the cosine past 1, where
    // acos would give NaN. A zero-length vector has no direction and yields 0.
    double den = std::sqrt(static_cast<double>(a.SqrLength())) * std::sqrt(static_cast<double>(b.SqrLength()));
    if (den < 1e-15) return 0;
    double c = std::clamp(static_cast<double>(Dot(a, b)) / den, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 57.29577951308232);
}

// Turns the short way round: from 350 to 10 the difference -340 wraps to 20, so half way is 360.
// The result is not wrapped back into 0..360. A difference of exactly 180 turns in the positive
// direction.
float GameCamera::LerpAngle(float a, float b, float t) {
    float d = b - a;
    d = d - 360.0f * std::floor(d / 360.0f);
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + Clamp01(t) * d;
}

// Crossed bounds can arise when SetMaxVerticalAngle goes below minVerticalAngle; std::clamp would
// be undefined there. With lo 10 and hi 5, both 7 and 12 give 10.
float GameCamera::ClampAngle(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi < lo ? lo : hi;
    return v;
}

// --- creation ---

void GameCamera::Awake() {
    cam_ = &transform();
    // Must be measured before the camera is moved below: it keeps the placement the scene gave the
    // camera relative to the soldier, which the walking view follows.
    offset_ = transform().position() - SoldierPosition();
    transform().SetPosition(player->position() + pivotOffset + camOffset);
    transform().SetRotation(Quat::Identity());
    smoothPivotOffset_ = pivotOffset;
    smoothCamOffset_ = camOffset;
    if (auto* camera = gameObject().GetComponent<Camera>()) defaultFOV_ = camera->fieldOfView;
    angleH_ = player->rotation().EulerAngles().y;
    // The route heading starts afresh here, so values given earlier to currentCamRotate and
    // currentDirection are overwritten.
    currentCamRotate = 0;
    targetPivotOffset_ = pivotOffset;
    targetCamOffset_ = camOffset;
    currentDirection = CAM_DIRECTION::UP;
    isCustomOffset_ = false;
    targetFOV_ = defaultFOV_;
    targetMaxVerticalAngle_ = maxVerticalAngle;
}

// --- the frame ---

void GameCamera::Update(float dt) {
    using CS = CameraBehaviour::CAMERA_STATE;
    CameraBehaviour& views = *cameraBehaviour;
    // Ready looks along the world's forward axis, while Death and Win keep the route heading but
    // drop the aim angles, so the view is level. States not listed leave the camera as it is.
    switch (views.cameraState) {
        case CS::Ready:
            cam_->SetRotation(Quat::Identity());
            views.SwitchReady();
            break;
        case CS::Death:
            cam_->SetRotation(Yaw(currentCamRotate));
            views.SwitchDie();
            break;
        case CS::Win:
            cam_->SetRotation(Yaw(currentCamRotate));
            views.SwitchWin();
            break;
        case CS::ThirdPerson: OnFootBranch(dt); break;
        case CS::Jeep: VehicleBranch(dt); break;
        default: break;
    }
}

void GameCamera::OnFootBranch(float dt) {
    GameManager& gm = GameManager::Current();
    if (gm.currentGameState == GameManager::GAME_STATE::PLAYER_MOVING) {
        cam_->SetRotation(Yaw(currentCamRotate));
        // Covers a share of the remaining gap each frame: smoothing 5 and dt 0.02 give 10%. The
        // clamp stops a long frame, over 0.2 s at that setting, from overshooting.
        cam_->SetPosition(Lerp(cam_->position(), SoldierPosition() + offset_, Clamp01(smoothing * dt)));
    }
    if (gm.currentGameState != GameManager::GAME_STATE::SHOOTING) return;
    TouchAiming(dt, horizontalAimingSpeed, verticalAimingSpeed);
    angleH_ = ClampAngle(angleH_, minHorizontalAngle, maxHorizontalAngle);
    angleV_ = ClampAngle(angleV_, minVerticalAngle, targetMaxVerticalAngle_);
    Bounce(dt);
    // angleH_ already contains the previous frame's lock turn, so that is taken out before the new
    // one goes in; otherwise the turns would pile up. With angleH_ 20, an old turn of 5 and a new
    // one of 8, the result is 23. As this follows the clamp, a lock can carry the angle past its
    // limits until the next frame.
    if (!IsZero(firstDirection_)) {
        angleH_ -= deltaH_;
        UpdateLockAngle();
        angleH_ += deltaH_;
    }
    if (!IsZero(forwardHorizontalRef_)) ClampHorizontal(dt);
    Quat pivot = Yaw(angleH_);
    // angleV_ grows upwards while a positive Euler x tilts down, hence the minus. The route
    // heading is added only here, so angleH_ stays relative to it.
    Quat aim = Quat::Euler(-angleV_, angleH_ + currentCamRotate, 0);
    cam_->SetRotation(aim);
    // The camera offset is rotated by the full aim, so the camera swings around the pivot as it
    // tilts: the default offset keeps it 2 behind and 0.4 to the right of the line of sight.
    cam_->SetPosition(player->position() + pivot * smoothPivotOffset_ + aim * smoothCamOffset_);
}

// The vehicle turns touches into angles with its own pair of speeds.
void GameCamera::VehicleBranch(float dt) {
    // Unlike on foot, there is no direction lock here, and the upper limit is the fixed jeep
    // field, so SetMaxVerticalAngle has no effect.
    if (GameManager::Current().currentGameState != GameManager::GAME_STATE::SHOOTING) return;
    TouchAiming(dt, horizontalAimingSpeedJeep, verticalAimingSpeedJeep);
    angleH_ = ClampAngle(angleH_, minHorizontalAngleJeep, maxHorizontalAngleJeep);
    angleV_ = ClampAngle(angleV_, minVerticalAngleJeep, maxVerticalAngleJeep);
    Bounce(dt);
    if (!IsZero(forwardHorizontalRef_)) ClampHorizontal(dt);
    Quat pivot = Yaw(angleH_);
    Quat aim = Quat::Euler(-angleV_, angleH_ + currentCamRotate, 0);
    cam_->SetRotation(aim);
    Vec3 car = GameManager::Current().levelData->playerCar->position();
    // The extra offset lifts the camera and brings it closer: the default {0.4, 0, -2} becomes
    // {0.4, 2, -0.5}, still rotated with the aim.
    cam_->SetPosition(car + pivot * smoothPivotOffset_ + aim * (smoothCamOffset_ + Vec3{0, 2, 1.5f}));
}

// A pixel or more of drag per frame gives the full turn rate; less turns proportionally slower.
// The player's sensitivity scales the rate.
void GameCamera::TouchAiming(float dt, float speedH, float speedV) {
    Input* input = scene().services().input;
    if (!input || input->touchCount() < 1) return;
    Touch touch = input->GetTouch(0);
    // Only the first finger counts, and only in a frame in which it moved. At speed 6 and
    // sensitivity 1 the full rate is 15 degrees a second, or 0.3 degrees in a frame of 0.02 s.
    if (touch.phase != TouchPhase::Moved) return;
    // The multiplier comes last, so a sensitivity of 1 leaves every turn bit for bit as it was.
    float dy = invertVertical ? -touch.deltaPosition.y : touch.deltaPosition.y;
    angleH_ += dt * speedH * 2.5f * std::clamp(touch.deltaPosition.x, -1.0f, 1.0f) * aimSensitivity;
    angleV_ += dt * speedV * 2.5f * std::clamp(dy, -1.0f, 1.0f) * aimSensitivity;
}

// Adds recoilAngle_ * 10 * dt, at most the whole recoil: 2 degrees at dt 0.02 adds 0.4. Nothing
// here wears the recoil down, so it pushes every frame until BounceVertical(0). It runs after the
// vertical clamp, so the kick may pass the limit until the next frame.
void GameCamera::Bounce(float dt) { angleV_ = LerpAngle(angleV_, angleV_ + recoilAngle_, 10.0f * dt); }

void GameCamera::UpdateLockAngle() {
    // firstDirection_ was stored flat, so this side is flattened too and only the heading is
    // compared.
    directionToLock_.y = 0;
    float a = UnsignedAngle(firstDirection_, directionToLock_);
    // The y part of the cross product gives the sign: from {0, 0, 1} to {1, 0, 0} it is 1, a turn
    // of +90, and to {-1, 0, 0} it is -90.
    float side = firstDirection_.z * directionToLock_.x - firstDirection_.x * directionToLock_.z;
    deltaH_ = side < 0 ? -a : a;
}

void GameCamera::ClampHorizontal(float dt) {
    // The new rotation is set only after this call, so this is still the view of the previous
    // frame.
    Vec3 fwd = cam_->forward();
    Vec3 f{fwd.x, 0, fwd.z};
    float a = UnsignedAngle(f, forwardHorizontalRef_);
    float side = f.z * forwardHorizontalRef_.x - f.x * forwardHorizontalRef_.z;
    float s = side < 0 ? -a : a;
    Input* input = scene().services().input;
    float mouseX = input ? input->GetAxis("Mouse X") : 0.0f;
    float analogX = input ? input->GetAxis("Analog X") : 0.0f;
    // At 60 frames a second dt * 60 is 1, so a full mouse axis and a full stick weigh the same.
    // Without input acc is 0 and the angle stays put.
    float acc = horizontalAimingSpeed * std::clamp(mouseX, -1.0f, 1.0f) +
                dt * horizontalAimingSpeed * 60.0f * std::clamp(analogX, -1.0f, 1.0f);
    // The angles run from the view to the reference. With a left limit of -45 and the view 60
    // degrees to the right of the reference, s is -60, so a positive acc is taken off angleH_; the
    // other branch mirrors this.
    if (side < 0 && -a < leftRelHorizontalAngle_) {
        if (acc > 0) angleH_ -= acc;
    } else if (s > rightRelHorizontalAngle_ && acc < 0) {
        angleH_ -= acc;
    }
}

// --- control operations ---

void GameCamera::ToggleClampHorizontal(float LeftAngle, float RightAngle, const Vec3& fwd) {
    // A zero fwd switches the limit off, as both branches test for it. fwd should be level: its
    // height is not removed, and {0, 1, 1} would read as 45 degrees off even when faced.
    forwardHorizontalRef_ = fwd;
    leftRelHorizontalAngle_ = LeftAngle;
    rightRelHorizontalAngle_ = RightAngle;
}

void GameCamera::LockOnDirection(const Vec3& direction) {
    // The first call fixes the heading that turns are measured from, until UnlockOnDirection. A
    // purely vertical direction leaves it zero, so the lock stays inactive.
    if (IsZero(firstDirection_)) firstDirection_ = {direction.x, 0, direction.z};
    // Moves only a small share per call, 3% with smooth 10 and dt 0.02, so it has to be called
    // every frame to follow a target.
    directionToLock_ = Lerp(directionToLock_, direction, Clamp01(smooth * 0.15f * scene().deltaTime()));
}

void GameCamera::UnlockOnDirection() {
    // The lock's turn is forgotten but not taken off angleH_, so the view stays where the lock
    // left it instead of jumping back.
    deltaH_ = 0;
    firstDirection_ = {};
    directionToLock_ = {};
}

void GameCamera::AimAtDirection(const Vec3& worldDir) {
    // A direction pointing almost straight up or down has no usable heading, so both angles are
    // left alone.
    if (worldDir.x * worldDir.x + worldDir.z * worldDir.z <= 0.001f) return;
    float h = Quat::LookRotation({worldDir.x, 0, worldDir.z}).EulerAngles().y;
    float p = Quat::LookRotation(worldDir).EulerAngles().x;
    float dt = scene().deltaTime();
    angleH_ = LerpAngle(angleH_, h, 5.0f * dt);
    angleV_ = LerpAngle(angleV_, -p, 5.0f * dt);
}

void GameCamera::SetTargetOffsets(const Vec3& newPivotOffset, const Vec3& newCamOffset) {
    targetPivotOffset_ = newPivotOffset;
    targetCamOffset_ = newCamOffset;
    isCustomOffset_ = true;
}

void GameCamera::ResetTargetOffsets() {
    targetPivotOffset_ = pivotOffset;
    targetCamOffset_ = camOffset;
    isCustomOffset_ = false;
}

float GameCamera::GetCurrentPivotMagnitude(const Vec3& finalPivotOffset) const {
    return (finalPivotOffset - smoothPivotOffset_).Length();
}

// --- view placements and route turns ---

void GameCamera::CaculateOffset() { offset_ = transform().position() - SoldierPosition(); }

// Of a marker only the height (y) and the distance along the heading (z) count; a heading of
// DOWN mirrors UP.
void GameCamera::PlaceByMarker(const Ref<Transform>& marker, float zScale) {
    // The marker's position is used as an offset from the soldier, and its x is ignored. With the
    // soldier at {10, 0, 20}, a marker {3, 4, -6} and scale 1, UP gives {10, 4, 14} and RIGHT
    // gives {4, 4, 20}.
    Vec3 p = SoldierPosition();
    Vec3 m = marker->position();
    float d = zScale * m.z;
    switch (currentDirection) {
        case CAM_DIRECTION::UP: transform().SetPosition({p.x, p.y + m.y, p.z + d}); break;
        case CAM_DIRECTION::DOWN: transform().SetPosition({p.x, p.y + m.y, p.z - d}); break;
        case CAM_DIRECTION::LEFT: transform().SetPosition({p.x - d, p.y + m.y, p.z}); break;
        case CAM_DIRECTION::RIGHT: transform().SetPosition({p.x + d, p.y + m.y, p.z}); break;
    }
}

// Uses the same mapping as PlaceByMarker but only stores the offset, so the walking view glides to
// the new place instead of jumping. It replaces whatever Awake or CaculateOffset measured.
void GameCamera::SetOffSetFollowDirection() {
    Vec3 m = cameraBehaviour->tpsCameraTrans->position();
    switch (currentDirection) {
        case CAM_DIRECTION::UP: offset_ = {0, m.y, m.z}; break;
        case CAM_DIRECTION::DOWN: offset_ = {0, m.y, -m.z}; break;
        case CAM_DIRECTION::LEFT: offset_ = {-m.z, m.y, 0}; break;
        case CAM_DIRECTION::RIGHT: offset_ = {m.z, m.y, 0}; break;
    }
}

void GameCamera::SwithCamFollowDirection() { PlaceByMarker(cameraBehaviour->tpsCameraTrans, 1); }
void GameCamera::SwithWinCam() { PlaceByMarker(cameraBehaviour->winCameraTrans, 1); }
// The scale doubles the marker's distance but not its height: a marker at z -3 puts the camera 6
// behind the soldier.
void GameCamera::SwithDieCam() { PlaceByMarker(cameraBehaviour->dieCameraTrans, 2); }

void GameCamera::TurnLeftCam() {
    switch (currentDirection) {
        case CAM_DIRECTION::UP: currentDirection = CAM_DIRECTION::LEFT; break;
        case CAM_DIRECTION::LEFT: currentDirection = CAM_DIRECTION::DOWN; break;
        case CAM_DIRECTION::DOWN: currentDirection = CAM_DIRECTION::RIGHT; break;
        case CAM_DIRECTION::RIGHT: currentDirection = CAM_DIRECTION::UP; break;
    }
    // The angle has to change in step with currentDirection and is never wrapped: four left turns
    // end at UP with -360, which is the same yaw.
    currentCamRotate -= 90;
    transform().SetRotation(Yaw(currentCamRotate));
    SetOffSetFollowDirection();
    NoteHeading();
}

void GameCamera::TurnRightCam() {
    switch (currentDirection) {
        case CAM_DIRECTION::UP: currentDirection = CAM_DIRECTION::RIGHT; break;
        case CAM_DIRECTION::RIGHT: currentDirection = CAM_DIRECTION::DOWN; break;
        case CAM_DIRECTION::DOWN: currentDirection = CAM_DIRECTION::LEFT; break;
        case CAM_DIRECTION::LEFT: currentDirection = CAM_DIRECTION::UP; break;
    }
    currentCamRotate += 90;
    transform().SetRotation(Yaw(currentCamRotate));
    // Must follow the change of currentDirection, which decides the axis of the new offset.
    SetOffSetFollowDirection();
    NoteHeading();
}

void GameCamera::NoteHeading() {
    // The enum value is the index, so the names must stay in the order of CAM_DIRECTION.
    const char* direction = EnumNames<CAM_DIRECTION>::names[static_cast<size_t>(currentDirection)].data();
    TraceEvent(scene(), "heading", {{"direction", direction}, {"rotate", static_cast<int>(std::lround(currentCamRotate))}});
}

// aimSensitivity and invertVertical are left out because they are the player's options, not scene
// data. The operations listed all take no arguments.
RL_REGISTER_COMPONENT(GameCamera) {
    t.Field("cameraBehaviour", &GameCamera::cameraBehaviour)
        .Field("smoothing", &GameCamera::smoothing)
        .Field("player", &GameCamera::player)
        .Field("pivotOffset", &GameCamera::pivotOffset)
        .Field("camOffset", &GameCamera::camOffset)
        .Field("smooth", &GameCamera::smooth)
        .Field("horizontalAimingSpeed", &GameCamera::horizontalAimingSpeed)
        .Field("verticalAimingSpeed", &GameCamera::verticalAimingSpeed)
        .Field("maxVerticalAngle", &GameCamera::maxVerticalAngle)
        .Field("minVerticalAngle", &GameCamera::minVerticalAngle)
        .Field("maxHorizontalAngle", &GameCamera::maxHorizontalAngle)
        .Field("minHorizontalAngle", &GameCamera::minHorizontalAngle)
        .Field("XAxis", &GameCamera::XAxis)
        .Field("YAxis", &GameCamera::YAxis)
        .Field("currentCamRotate", &GameCamera::currentCamRotate)
        .Field("horizontalAimingSpeedJeep", &GameCamera::horizontalAimingSpeedJeep)
        .Field("verticalAimingSpeedJeep", &GameCamera::verticalAimingSpeedJeep)
        .Field("maxVerticalAngleJeep", &GameCamera::maxVerticalAngleJeep)
        .Field("minVerticalAngleJeep", &GameCamera::minVerticalAngleJeep)
        .Field("maxHorizontalAngleJeep", &GameCamera::maxHorizontalAngleJeep)
        .Field("minHorizontalAngleJeep", &GameCamera::minHorizontalAngleJeep)
        .Field("currentDirection", &GameCamera::currentDirection)
        .Op("UnlockOnDirection", &GameCamera::UnlockOnDirection)
        .Op("ResetTargetOffsets", &GameCamera::ResetTargetOffsets)
        .Op("ResetYCamOffset", &GameCamera::ResetYCamOffset)
        .Op("ResetFOV", &GameCamera::ResetFOV)
        .Op("ResetMaxVerticalAngle", &GameCamera::ResetMaxVerticalAngle)
        .Op("CaculateOffset", &GameCamera::CaculateOffset)
        .Op("SetOffSetFollowDirection", &GameCamera::SetOffSetFollowDirection)
        .Op("SwithCamFollowDirection", &GameCamera::SwithCamFollowDirection)
        .Op("SwithWinCam", &GameCamera::SwithWinCam)
        .Op("SwithDieCam", &GameCamera::SwithDieCam)
        .Op("TurnLeftCam", &GameCamera::TurnLeftCam)
        .Op("TurnRightCam", &GameCamera::TurnRightCam);
}

}  // namespace rl
