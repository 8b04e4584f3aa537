// ModalPanel: marks a panel that covers the game (pause, settings, shop, end screens); while one
// shows, the game's overlay marks (crosshair, hit and damage marks, floating bars) are not drawn.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class Scene;

class ModalPanel : public Component {
public:
    // Whether an active, enabled panel of this kind is in the scene.
    static bool AnyShown(Scene& scene);
};

}  // namespace rl
