#include "ui/play.h"

#include "platform/resources/SceneLoader.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "ui/GameSettings.h"
#include "ui/LoadSceneWithDelay.h"

namespace rl {

void play::Start() {
    scene().System<UiSystem>();  // the menu has no other user of taps
    GameSettings::Apply(scene());
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(false);
    Bind(*playButton, "PlayGame");
    Bind(*openPanelButton, "OpenPanel");
    Bind(*noButton, "ClosePanel");
    Bind(*yesButton, "QuitGame");
    Bind(*privacyPolicyButton, "OpenPrivacyPolicy");
    Bind(*moreGamesButton, "OpenMoreGames");
    Bind(*rateUsButton, "OpenRateUs");
}

Routine play::LoadSceneWithDelay(int sceneIndex) { return rl::LoadSceneWithDelay::Run(scene(), loadingScreen, sceneIndex); }

void play::StartLoadSceneWithDelay(int sceneIndex) { StartCoroutine(LoadSceneWithDelay(sceneIndex)); }

void play::PlayGame() { StartLoadSceneWithDelay(1); }
void play::OpenPanel() { panel->SetActive(true); }
void play::ClosePanel() { panel->SetActive(false); }
void play::QuitGame() { SceneLoader::Quit(scene()); }
void play::OpenPrivacyPolicy() { SceneLoader::OpenURL(scene(), privacyPolicyURL); }
void play::OpenMoreGames() { SceneLoader::OpenURL(scene(), moreGamesURL); }
void play::OpenRateUs() { SceneLoader::OpenURL(scene(), rateUsURL); }
void play::OpenSettings() { settingsPanel->SetActive(true); }

void play::Back() {
    GameObject* settings = settingsPanel.Get();
    if (settings && settings->activeSelf())
        settings->SetActive(false);
    else
        panel->SetActive(!panel->activeSelf());
}

void play::Bind(Button& button, const char* operation) {
    Button::Binding b;
    b.target = &gameObject();
    b.component = "play";
    b.operation = operation;
    button.onClick.push_back(b);
}

RL_REGISTER_COMPONENT(play) {
    t.Field("playButton", &play::playButton)
        .Field("openPanelButton", &play::openPanelButton)
        .Field("privacyPolicyButton", &play::privacyPolicyButton)
        .Field("moreGamesButton", &play::moreGamesButton)
        .Field("rateUsButton", &play::rateUsButton)
        .Field("panel", &play::panel)
        .Field("noButton", &play::noButton)
        .Field("yesButton", &play::yesButton)
        .Field("loadingScreen", &play::loadingScreen)
        .Field("settingsPanel", &play::settingsPanel)
        .Field("privacyPolicyURL", &play::privacyPolicyURL)
        .Field("moreGamesURL", &play::moreGamesURL)
        .Field("rateUsURL", &play::rateUsURL)
        .Op("LoadSceneWithDelay", &play::StartLoadSceneWithDelay)
        .Op("PlayGame", &play::PlayGame)
        .Op("OpenPanel", &play::OpenPanel)
        .Op("ClosePanel", &play::ClosePanel)
        .Op("QuitGame", &play::QuitGame)
        .Op("OpenPrivacyPolicy", &play::OpenPrivacyPolicy)
        .Op("OpenMoreGames", &play::OpenMoreGames)
        .Op("OpenRateUs", &play::OpenRateUs)
        .Op("OpenSettings", &play::OpenSettings)
        .Op("Back", &play::Back);
}

}  // namespace rl
