// OpenScene: the opening curtain shown when the game scene starts.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class GameObject;

class OpenScene : public Component {
public:
    Ref<GameObject> curtain;
    float duration = 0.5f;

    // Shows the curtain and lifts it; returns at once.
    void OpenSceneAnimation();

private:
    Routine Lift();
};

}  // namespace rl
