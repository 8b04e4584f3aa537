/*
 * Runs as a coroutine: the screen goes up before the wait, so it is already showing when the load
 * starts.
 */
#include "ui/LoadSceneWithDelay.h"

#include "platform/resources/SceneLoader.h"
#include "platform/scene/GameObject.h"

namespace rl {

Routine LoadSceneWithDelay::Run(Scene& scene, Ref<GameObject> loadingScreen, int sceneIndex) {
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(true);
    co_await WaitSeconds(kDelaySeconds);
    SceneLoader::LoadScene(scene, sceneIndex);
}

}  // namespace rl
