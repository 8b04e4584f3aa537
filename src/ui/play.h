// play: the main menu — play, settings, quit with a confirmation panel, and three web links.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class Button;
class GameObject;

class play : public Component {
public:
    Ref<Button> playButton;
    Ref<Button> openPanelButton;
    Ref<Button> privacyPolicyButton;
    Ref<Button> moreGamesButton;
    Ref<Button> rateUsButton;
    Ref<GameObject> panel;  // the quit confirmation
    Ref<Button> noButton;
    Ref<Button> yesButton;
    Ref<GameObject> loadingScreen;  // optional
    Ref<GameObject> settingsPanel;  // optional: the settings screen
    // Settings of the scene data; these defaults lead nowhere.
    std::string privacyPolicyURL = "https://example.invalid/privacy-policy";
    std::string moreGamesURL = "https://example.invalid/more-games";
    std::string rateUsURL = "https://example.invalid/rate";

    // Hides the loading screen and binds the seven buttons to the press handlers below.
    void Start() override;
    // Shows the loading screen, waits half a second and loads scene `sceneIndex` of the scene list.
    Routine LoadSceneWithDelay(int sceneIndex);
    // LoadSceneWithDelay for controls and scripts.
    void StartLoadSceneWithDelay(int sceneIndex);

    // --- press handlers ---
    void PlayGame();
    void OpenPanel();
    void ClosePanel();
    void QuitGame();
    void OpenPrivacyPolicy();
    void OpenMoreGames();
    void OpenRateUs();
    void OpenSettings();
    // The back key: closes the settings screen or the quit panel, else asks before quitting.
    void Back();

    // Whether `url` names a host reserved for examples (ridgeline.example, example.invalid ...),
    // whose link buttons the menu hides.
    static bool IsPlaceholderAddress(std::string_view url);

private:
    void Bind(Button& button, const char* operation);
};

}  // namespace rl
