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
    enum class CAMERA_STATE { Ready = 0, Fps, ThirdPerson, Jeep, JeepMove, Death, Shop, Win, LookBoss };

    Ref<Transform> readyCameraTrans;
    Ref<Transform> fpsCameraTrans;
    Ref<Transform> tpsCameraTrans;
    Ref<Transform> winCameraTrans;
    Ref<Transform> jeepShootCameraTrans;
    Ref<Transform> dieCameraTrans;
    CAMERA_STATE cameraState = CAMERA_STATE::Ready;
    static Ref<CameraBehaviour> instance;
    Ref<GameCamera> gameCamera;

    void Awake() override;
    void SwitchReady();
    void SwitchFps();
    void Switch3RD();
    void SwitchJeepShot();
    void SwitchWin();
    void SwitchDie();

private:
    void SetState(CAMERA_STATE s);
};

template <>
struct EnumNames<CameraBehaviour::CAMERA_STATE> {
    static constexpr std::array<std::string_view, 9> names{"Ready", "Fps", "ThirdPerson", "Jeep", "JeepMove",
                                                           "Death", "Shop", "Win", "LookBoss"};
};

}  // namespace rl
