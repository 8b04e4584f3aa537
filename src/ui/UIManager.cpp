#include "ui/UIManager.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "ui/GameMenu.h"

namespace rl {

void UIManager::ShowWin() {
    gameMenu->gameObject().SetActive(false);
    winMenu->SetActive(true);
}

void UIManager::ShowLose() {
    gameMenu->gameObject().SetActive(false);
    loseMenu->SetActive(true);
}

void UIManager::HideLose() {
    loseMenu->SetActive(false);
    gameMenu->gameObject().SetActive(true);
}

RL_REGISTER_COMPONENT(UIManager) {
    t.Field("gameMenu", &UIManager::gameMenu)
        .Field("startMenu", &UIManager::startMenu)
        .Field("winMenu", &UIManager::winMenu)
        .Field("loseMenu", &UIManager::loseMenu)
        .Op("ShowWin", &UIManager::ShowWin)
        .Op("ShowLose", &UIManager::ShowLose)
        .Op("HideLose", &UIManager::HideLose);
}

}  // namespace rl
