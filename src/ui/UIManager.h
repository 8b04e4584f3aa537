// UIManager: the screens of the game scene — start menu, in-level display, win and loss.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameMenu;
class GameObject;

class UIManager : public Component {
public:
    Ref<GameMenu> gameMenu;
    Ref<GameObject> startMenu;
    Ref<GameObject> winMenu;
    Ref<GameObject> loseMenu;

    // The win or loss screen over the level; the in-level display is hidden meanwhile.
    void ShowWin();
    void ShowLose();
    void HideLose();
};

}  // namespace rl
