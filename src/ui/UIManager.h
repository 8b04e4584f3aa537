// UIManager: the screens of the game scene — in-level display, win, loss, start menu and shop — and the way out to the main menu.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class Button;
class GameLose;
class GameMenu;
class GameObject;
class GameWin;

class UIManager : public Component {
public:
    Ref<GameMenu> gameMenu;
    Ref<GameWin> gameWin;
    Ref<GameLose> gameLose;
    Ref<GameObject> maskPanel;      // the backdrop behind the win and loss screens
    Ref<GameObject> startMenu;
    Ref<GameObject> shopMenu;
    Ref<Button> playButton;         // leaves for the main menu (scene index 0)
    Ref<GameObject> loadingScreen;  // optional

    void ShowStartMenu(bool status);
    // The win or loss screen over the level, with the in-level display hidden meanwhile.
    void ShowWin();
    void ShowLose();
    void HideLose();
    // The ways on from the win and the loss screen: both reload the game scene.
    void NextLevel();
    void Replay();
    void ShowShopMenu(bool show);
    // Hides the loading screen and makes a press of playButton leave for the main menu.
    void Start() override;
    // Shows the loading screen, waits half a second and loads scene `sceneIndex` of the scene list.
    Routine LoadSceneWithDelay(int sceneIndex);
    // LoadSceneWithDelay for controls and scripts.
    void StartLoadSceneWithDelay(int sceneIndex);
};

}  // namespace rl
