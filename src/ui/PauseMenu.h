// PauseMenu: holds the level still under a menu (resume, settings, restart, main menu), opened by
// the HUD's pause button, the back key or the window losing focus; applies the settings at load.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;

class PauseMenu : public Component {
public:
    Ref<GameObject> panel;          // the pause menu with its backdrop
    Ref<GameObject> settingsPanel;  // the settings screen, shown over the pause menu

    // Applies the stored settings to the new scene.
    void Awake() override;

    // Freezes the scene (its clock and every component but the widgets) and holds the sound.
    void Pause();
    void Resume();
    // The back key: closes the settings screen, else resumes a paused game, else pauses.
    void Back();
    void OpenSettings();
    void RestartLevel();
    // Straight to the main menu; the level stays frozen until the scene goes.
    void MainMenu();

    bool isPaused() const { return paused_; }

private:
    void Hold(bool paused);
    bool paused_ = false;
};

}  // namespace rl
