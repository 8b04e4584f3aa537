/*
 * Turns its object towards the camera's aim heading while the game state is SHOOTING, and draws
 * the crosshair sprite on the overlay. The heading is read from GameCamera's angles, so that
 * camera must be reachable through the game manager whenever shooting is on. Drawing runs apart
 * from turning and depends on the crosshair texture and the game state.
 */
#include "camera/AimController.h"

#include <algorithm>
#include <cmath>

#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "platform/render/Overlay.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

void AimController::LateUpdate(float dt) {
    if (GameManager::Current().currentGameState == GameManager::GAME_STATE::SHOOTING) Rotating(dt);
}

// The turn's fraction grows with the remaining angle: a wide gap closes fast, a narrow one slowly.
void AimController::Rotating(float dt) {
    GameCamera& cam = *GameManager::Current().camScript;
    // GetH is relative to the route heading: an aim angle of 20 on a heading of 90 gives a yaw of
    // 110.
    Quat target = Quat::Euler(0, cam.GetH() + cam.currentCamRotate, 0);
    Quat current = transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from handing acos a value above 1.
    float c = std::min(1.0f, std::fabs(Dot(current, target)));
    float a = c > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(c) * 57.29577951308232f;
    if (a == 0.0f) return;
    // With smoothing 0.15 and a 0.02 s frame, 40 degrees left gives t = 0.12, a turn of 4.8
    // degrees; 10 degrees left gives 0.03, a turn of 0.3.
    float t = std::clamp(a * aimTurnSmoothing * dt, 0.0f, 1.0f);
    transform().SetRotation(Quat::Slerp(current, target, t));
}

Rect AimController::CrosshairRect(int textureWidth, int textureHeight, int screenWidth, int screenHeight) {
    float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
    // A 64-pixel texture is drawn 32 wide, so on a 1280-pixel screen its left edge is 640 - 16 =
    // 624.
    return {static_cast<float>(screenWidth / 2) - w * 0.5f * 0.5f, static_cast<float>(screenHeight / 2) - h * 0.5f * 0.5f,
            w * 0.5f, h * 0.5f};
}

void AimController::OnGUI() {
    if (!crosshair) return;
    using GS = GameManager::GAME_STATE;
    GS s = GameManager::Current().currentGameState;
    if (s == GS::READY || s == GS::SUPPLY || s == GS::WIN || s == GS::DEAD) return;
    int W = scene().services().screenWidth, H = scene().services().screenHeight;
    Rect top = CrosshairRect(crosshair.width, crosshair.height, W, H);
    // The overlay counts pixels from the bottom-left.
    Rect bottomUp{top.x, static_cast<float>(H) - top.y - top.height, top.width, top.height};
    Overlay::DrawSprite(scene(), bottomUp, crosshair.sprite);
}

RL_REGISTER_COMPONENT(AimController) {
    t.Field("crosshair", &AimController::crosshair)
        .Field("aimPivotOffset", &AimController::aimPivotOffset)
        .Field("aimTurnSmoothing", &AimController::aimTurnSmoothing)
        .Rule([](AimController& a, LoadContext& ctx) {
            // A texture without a sprite passes whatever its size, since it is not drawn.
            if (a.crosshair && (a.crosshair.width <= 0 || a.crosshair.height <= 0)) {
                ctx.field = "crosshair";
                ctx.Fail("a crosshair needs a width and a height above 0");
            }
        });
}

}  // namespace rl
