// OpenScene: the opening animation played at every load of the game scene.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;
class Image;
class Transform;

class OpenScene : public Component {
public:
    Ref<Image> maskImg;     // faded out to transparent black
    Ref<Transform> bG1;     // two background pieces that slide apart
    Ref<Transform> bG2;
    Ref<GameObject> root;   // shown for the animation, hidden at its end

    // The pieces slide apart during the first second, the mask fades during the second, then the
    // animation hides itself. Returns at once; nothing waits for it.
    void OpenSceneAnimation();
};

}  // namespace rl
