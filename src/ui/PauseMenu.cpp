#include "ui/PauseMenu.h"

#include "flow/GameManager.h"
#include "flow/TraceEvents.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/resources/SceneLoader.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "ui/GameSettings.h"

namespace rl {

void PauseMenu::Awake() { GameSettings::Apply(scene()); }

void PauseMenu::Hold(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    scene().SetPaused(paused);
    if (AudioBackend* audio = scene().services().audio) paused ? audio->PauseAll() : audio->ResumeAll();
    TraceEvent(scene(), "pause", {{"paused", paused}});
}

void PauseMenu::Pause() {
    Hold(true);
    panel->SetActive(true);
}

void PauseMenu::Resume() {
    if (GameObject* s = settingsPanel.Get()) s->SetActive(false);
    panel->SetActive(false);
    Hold(false);
    // A finger lifted while the game was held (the tap on Resume, a focus loss) was never seen
    // by the frozen game: a soldier left standing takes cover, as that release would have made him.
    GameManager* gm = GameManager::instance.Get();
    Input* input = scene().services().input;
    if (gm && gm->currentGameState == GameManager::GAME_STATE::SHOOTING && !(input && input->GetMouseButton(0)))
        gm->SetGameState(GameManager::GAME_STATE::COVER);
}

void PauseMenu::Back() {
    GameObject* s = settingsPanel.Get();
    if (s && s->activeSelf())
        s->SetActive(false);
    else if (paused_)
        Resume();
    else
        Pause();
}

void PauseMenu::OpenSettings() { settingsPanel->SetActive(true); }

void PauseMenu::RestartLevel() {
    // A loss never advances the stored level, nor does this: the same level loads again.
    Hold(false);
    GameManager::instance->NextLevel();
}

void PauseMenu::MainMenu() {
    // The sound comes back with the next scene; the frozen level is not played meanwhile.
    if (AudioBackend* audio = scene().services().audio) audio->ResumeAll();
    SceneLoader::LoadScene(scene(), 0);
}

RL_REGISTER_COMPONENT(PauseMenu) {
    t.Field("panel", &PauseMenu::panel)
        .Field("settingsPanel", &PauseMenu::settingsPanel)
        .Op("Pause", &PauseMenu::Pause)
        .Op("Resume", &PauseMenu::Resume)
        .Op("Back", &PauseMenu::Back)
        .Op("OpenSettings", &PauseMenu::OpenSettings)
        .Op("RestartLevel", &PauseMenu::RestartLevel)
        .Op("MainMenu", &PauseMenu::MainMenu);
}

}  // namespace rl
