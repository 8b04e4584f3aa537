// GameCamera: the aiming camera — places the main camera every frame from two aim angles,
// trails the soldier while he walks, and turns the whole view at the route's corners.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class CameraBehaviour;

class GameCamera : public Component {
public:
    enum class CAM_DIRECTION { UP = 0, DOWN, LEFT, RIGHT };

    Ref<CameraBehaviour> cameraBehaviour;
    float smoothing = 5;
    Ref<Transform> player;
    Vec3 pivotOffset{0, 1.7f, 0};
    Vec3 camOffset{0.4f, 0, -2};
    float smooth = 10;
    float horizontalAimingSpeed = 6;
    float verticalAimingSpeed = 6;
    float maxVerticalAngle = 30;
    float minVerticalAngle = -60;
    float maxHorizontalAngle = 30;
    float minHorizontalAngle = -60;
    std::string XAxis = "Analog X";
    std::string YAxis = "Analog Y";
    float currentCamRotate = 0;
    float horizontalAimingSpeedJeep = 6;
    float verticalAimingSpeedJeep = 6;
    float maxVerticalAngleJeep = 30;
    float minVerticalAngleJeep = -60;
    float maxHorizontalAngleJeep = 30;
    float minHorizontalAngleJeep = -60;
    CAM_DIRECTION currentDirection = CAM_DIRECTION::UP;
    // The player's options (not scene data): a multiplier of the drag's turn, and whether
    // dragging up tilts the view down. 1 and false turn the view exactly as described above.
    float aimSensitivity = 1;
    bool invertVertical = false;

    void Awake() override;
    void Update(float dt) override;

    float GetH() const { return angleH_; }
    void BounceVertical(float degrees) { recoilAngle_ = degrees; }
    void ToggleClampHorizontal(float LeftAngle, float RightAngle, const Vec3& fwd);
    void LockOnDirection(const Vec3& direction);
    void UnlockOnDirection();
    void AimAtDirection(const Vec3& worldDir);
    void SetTargetOffsets(const Vec3& newPivotOffset, const Vec3& newCamOffset);
    void ResetTargetOffsets();
    void ResetYCamOffset() { targetCamOffset_.y = camOffset.y; }
    void SetYCamOffset(float y) { targetCamOffset_.y = y; }
    void SetXCamOffset(float x) { targetCamOffset_.x = x; }
    void SetFOV(float customFOV) { targetFOV_ = customFOV; }
    void ResetFOV() { targetFOV_ = defaultFOV_; }
    void SetMaxVerticalAngle(float angle) { targetMaxVerticalAngle_ = angle; }
    void ResetMaxVerticalAngle() { targetMaxVerticalAngle_ = maxVerticalAngle; }
    float GetCurrentPivotMagnitude(const Vec3& finalPivotOffset) const;

    // --- view placements and route turns ---
    void CaculateOffset();
    void SetOffSetFollowDirection();
    void SwithCamFollowDirection();
    void SwithWinCam();
    void SwithDieCam();
    void TurnLeftCam();
    void TurnRightCam();

    // Read-outs of the working values (the bot and tests look, never write).
    float angleV() const { return angleV_; }
    const Vec3& offset() const { return offset_; }
    float recoilAngle() const { return recoilAngle_; }
    float targetFOV() const { return targetFOV_; }
    float targetMaxVerticalAngle() const { return targetMaxVerticalAngle_; }
    // Sets the aim angles directly (start-up of a test or a restored view).
    void SetAngles(float h, float v) {
        angleH_ = h;
        angleV_ = v;
    }

    // The small vector rules the camera works with.
    static bool IsZero(const Vec3& v) { return v.SqrLength() < 1e-10f; }
    static float UnsignedAngle(const Vec3& a, const Vec3& b);
    static float LerpAngle(float a, float b, float t);
    // Clamp in which the lower bound wins when the bounds are crossed.
    static float ClampAngle(float v, float lo, float hi);

private:
    void OnFootBranch(float dt);
    void VehicleBranch(float dt);
    void TouchAiming(float dt, float speedH, float speedV);
    void Bounce(float dt);
    void UpdateLockAngle();
    void ClampHorizontal(float dt);
    void PlaceByMarker(const Ref<Transform>& marker, float zScale);
    void NoteHeading();

    Vec3 offset_;
    float angleH_ = 0;
    float angleV_ = 0;
    Ref<Transform> cam_;
    Vec3 smoothPivotOffset_;
    Vec3 smoothCamOffset_;
    Vec3 targetPivotOffset_;
    Vec3 targetCamOffset_;
    float defaultFOV_ = 60;
    float targetFOV_ = 60;
    float targetMaxVerticalAngle_ = 30;
    bool isCustomOffset_ = false;
    float deltaH_ = 0;
    Vec3 firstDirection_;
    Vec3 directionToLock_;
    float recoilAngle_ = 0;
    Vec3 forwardHorizontalRef_;
    float leftRelHorizontalAngle_ = 0;
    float rightRelHorizontalAngle_ = 0;
};

template <>
struct EnumNames<GameCamera::CAM_DIRECTION> {
    static constexpr std::array<std::string_view, 4> names{"UP", "DOWN", "LEFT", "RIGHT"};
};

}  // namespace rl
