// LoadSceneWithDelay: the scene switch behind a loading screen, shared by the play buttons of the game scene and the main menu.
#pragma once

#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class GameObject;
class Scene;

class LoadSceneWithDelay {
public:
    static constexpr double kDelaySeconds = 0.5;

    // Shows `loadingScreen` when it is set, waits the delay, then asks for scene `sceneIndex` of
    // the game's scene list, which replaces the current scene at the end of that frame.
    static Routine Run(Scene& scene, Ref<GameObject> loadingScreen, int sceneIndex);
};

}  // namespace rl
