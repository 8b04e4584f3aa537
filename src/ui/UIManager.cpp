/*
 * Switches the game scene's screens by turning their objects on and off. The win and loss screens
 * share the mask panel and take the place of the in-level display; NextLevel and Replay undo that
 * before they hand over to GameManager. The way to the main menu runs through a binding that Start
 * adds to playButton, which leads by name to an operation registered below and from there to a
 * coroutine.
 */
#include "ui/UIManager.h"

#include "flow/GameManager.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/GameLose.h"
#include "ui/GameMenu.h"
#include "ui/GameWin.h"
#include "ui/LoadSceneWithDelay.h"

namespace rl {

void UIManager::ShowStartMenu(bool status) { startMenu->SetActive(status); }

void UIManager::ShowWin() {
    maskPanel->SetActive(true);
    gameMenu->gameObject().SetActive(false);
    gameWin->gameObject().SetActive(true);
}

void UIManager::ShowLose() {
    maskPanel->SetActive(true);
    gameMenu->gameObject().SetActive(false);
    gameLose->gameObject().SetActive(true);
}

void UIManager::HideLose() {
    maskPanel->SetActive(false);
    gameMenu->gameObject().SetActive(true);
    gameLose->gameObject().SetActive(false);
}

void UIManager::NextLevel() {
    maskPanel->SetActive(false);
    gameMenu->gameObject().SetActive(true);
    gameWin->gameObject().SetActive(false);
    GameManager::Current().NextLevel();
}

// Makes the same GameManager call as the way on from a win. The level still repeats, because a
// loss does not advance the stored level.
void UIManager::Replay() {
    HideLose();
    GameManager::Current().NextLevel();
}

void UIManager::ShowShopMenu(bool show) { shopMenu->SetActive(show); }

void UIManager::Start() {
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(false);
    Button::Binding toMenu;
    toMenu.target = &gameObject();
    // The binding refers to its target by name, so these two strings must match the registration
    // below, where "LoadSceneWithDelay" stands for StartLoadSceneWithDelay, the wrapper that
    // returns nothing.
    toMenu.component = "UIManager";
    toMenu.operation = "LoadSceneWithDelay";
    toMenu.arg = 0;
    // Set along with arg, since 0 is a real scene index here and cannot itself mean that no
    // argument is given.
    toMenu.hasArg = true;
    playButton->onClick.push_back(toMenu);
}

// The rl:: is needed: inside this class the bare name finds this method and not the helper class.
Routine UIManager::LoadSceneWithDelay(int sceneIndex) { return rl::LoadSceneWithDelay::Run(scene(), loadingScreen, sceneIndex); }

void UIManager::StartLoadSceneWithDelay(int sceneIndex) { StartCoroutine(LoadSceneWithDelay(sceneIndex)); }

RL_REGISTER_COMPONENT(UIManager) {
    t.Field("gameMenu", &UIManager::gameMenu)
        .Field("gameWin", &UIManager::gameWin)
        .Field("gameLose", &UIManager::gameLose)
        .Field("maskPanel", &UIManager::maskPanel)
        .Field("startMenu", &UIManager::startMenu)
        .Field("shopMenu", &UIManager::shopMenu)
        .Field("playButton", &UIManager::playButton)
        .Field("loadingScreen", &UIManager::loadingScreen)
        .Op("ShowStartMenu", &UIManager::ShowStartMenu)
        .Op("ShowWin", &UIManager::ShowWin)
        .Op("ShowLose", &UIManager::ShowLose)
        .Op("HideLose", &UIManager::HideLose)
        .Op("NextLevel", &UIManager::NextLevel)
        .Op("Replay", &UIManager::Replay)
        .Op("ShowShopMenu", &UIManager::ShowShopMenu)
        .Op("LoadSceneWithDelay", &UIManager::StartLoadSceneWithDelay);
}

}  // namespace rl
