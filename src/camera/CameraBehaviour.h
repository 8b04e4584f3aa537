// CameraBehaviour: the camera's view state and the moves between the game's fixed views.
#pragma once

#include <array>
#include <string_view>

#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class GameCamera;

class CameraBehaviour : public Component {
public:
    // GameCamera::Update chooses its branch by this value. The numbers also index the name table
    // below, so a new state needs its name at the same place there.
    enum class CAMERA_STATE { Ready = 0, Fps, ThirdPerson, Jeep, JeepMove, Death, Shop, Win, LookBoss };

    // The ready and jeep markers give a position to copy, while GameCamera reads the win and death
    // markers as a height and a distance from the soldier.
    Ref<Transform> readyCameraTrans;
    Ref<Transform> fpsCameraTrans;
    Ref<Transform> tpsCameraTrans;
    Ref<Transform> winCameraTrans;
    Ref<Transform> jeepShootCameraTrans;
    Ref<Transform> dieCameraTrans;
    // Go through the Switch methods to change this, since a direct write leaves no trace event.
    CAMERA_STATE cameraState = CAMERA_STATE::Ready;
    bool isSlowChange = false;
    bool isForceChange = false;
    bool is3RD = false;
    bool isBossIn = false;
    bool isBossOut = false;
    static Ref<CameraBehaviour> instance;
    Ref<GameCamera> gameCamera;

    void Awake() override;
    // The views; each puts the main camera (the aim camera's object) in place.
    void SwitchReady();
    void Switch3RD();
    void SwitchJeepShot();
    void SwitchWin();
    void SwitchDie();
    void SwitchFps();
    void SwitchShop() {}
    void SwitchJeepMove() {}
    void SwitchLookBoss() {}
    void SwitchDeath() {}
    void SwitchState(CAMERA_STATE /*InState*/) {}

private:
    void SetState(CAMERA_STATE s);
};

// SetState looks names up by the state's number without a range check.
template <>
struct EnumNames<CameraBehaviour::CAMERA_STATE> {
    static constexpr std::array<std::string_view, 9> names{"Ready", "Fps", "ThirdPerson", "Jeep", "JeepMove",
                                                           "Death", "Shop", "Win", "LookBoss"};
};

}  // namespace rl
