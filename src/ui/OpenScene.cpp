#include "ui/OpenScene.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

void OpenScene::OpenSceneAnimation() {
    if (!curtain) return;
    curtain->SetActive(true);
    StartCoroutine(Lift());
}

Routine OpenScene::Lift() {
    co_await WaitSeconds(duration);
    if (curtain) curtain->SetActive(false);
}

RL_REGISTER_COMPONENT(OpenScene) { t.Field("curtain", &OpenScene::curtain).Field("duration", &OpenScene::duration); }

}  // namespace rl
