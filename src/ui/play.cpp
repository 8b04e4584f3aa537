/*
 * Drives the main menu. Start applies the stored settings, hides the loading screen, ties seven
 * buttons to this component's operations by name and hides the link buttons whose address is a
 * placeholder. From then on the buttons act through those operations: PlayGame starts the delayed
 * load, OpenPanel and ClosePanel show and hide the panel whose yes button quits, and the link
 * operations open their stored addresses.
 */
#include "ui/play.h"

#include <cctype>
#include <utility>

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
    // The seven buttons are dereferenced without a test, so each must be set in the scene;
    // loadingScreen may be left unset.
    Bind(*playButton, "PlayGame");
    Bind(*openPanelButton, "OpenPanel");
    Bind(*noButton, "ClosePanel");
    Bind(*yesButton, "QuitGame");
    Bind(*privacyPolicyButton, "OpenPrivacyPolicy");
    Bind(*moreGamesButton, "OpenMoreGames");
    Bind(*rateUsButton, "OpenRateUs");
    // A link to a placeholder address would lead nowhere: its button is not shown.
    for (auto [button, url] : {std::pair{privacyPolicyButton.Get(), &privacyPolicyURL}, std::pair{moreGamesButton.Get(), &moreGamesURL},
                               std::pair{rateUsButton.Get(), &rateUsURL}})
        if (IsPlaceholderAddress(*url)) button->gameObject().SetActive(false);
}

// Cuts the address down to its host and compares that with the reserved names. The scheme is
// optional: without "://" the host is taken from the start of the text.
bool play::IsPlaceholderAddress(std::string_view url) {
    size_t scheme = url.find("://");
    std::string_view host = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    // The host ends at a port, path, query or fragment, so "my.Test:80/a" leaves "my.Test". With
    // none of these, find_first_of gives npos and substr keeps the whole rest.
    host = host.substr(0, host.find_first_of("/:?#"));
    // Host names ignore case, so a lower-case copy is compared. The cast to unsigned char matters
    // because tolower is undefined for negative char values.
    std::string h(host);
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The size test comes first because the subtraction is unsigned: for a tail longer than the
    // host it would wrap to a huge position and compare would throw.
    auto endsWith = [&](std::string_view tail) { return h.size() >= tail.size() && h.compare(h.size() - tail.size(), tail.size(), tail) == 0; };
    // The names reserved for examples and tests never resolve to a real page.
    for (std::string_view reserved : {".example", ".invalid", ".test", ".localhost"})
        if (endsWith(reserved) || h == reserved.substr(1)) return true;
    // Matches the name itself or a subdomain of it. The added dot keeps a longer name such as
    // "myexample.com" from matching.
    for (std::string_view reserved : {"example.com", "example.net", "example.org"})
        if (h == reserved || endsWith(std::string(".") + std::string(reserved))) return true;
    // An address with no host, the empty one included, counts as a placeholder too.
    return h.empty();
}

Routine play::LoadSceneWithDelay(int sceneIndex) { return rl::LoadSceneWithDelay::Run(scene(), loadingScreen, sceneIndex); }

void play::StartLoadSceneWithDelay(int sceneIndex) { StartCoroutine(LoadSceneWithDelay(sceneIndex)); }

// Index 1 of the scene list, where index 0 is the main menu.
void play::PlayGame() { StartLoadSceneWithDelay(1); }
void play::OpenPanel() { panel->SetActive(true); }
void play::ClosePanel() { panel->SetActive(false); }
void play::QuitGame() { SceneLoader::Quit(scene()); }
void play::OpenPrivacyPolicy() { SceneLoader::OpenURL(scene(), privacyPolicyURL); }
void play::OpenMoreGames() { SceneLoader::OpenURL(scene(), moreGamesURL); }
void play::OpenRateUs() { SceneLoader::OpenURL(scene(), rateUsURL); }
void play::OpenSettings() { settingsPanel->SetActive(true); }

// Closes one layer per press: an open settings screen goes first and leaves the panel alone;
// otherwise the panel is toggled, so a second press takes back the first.
void play::Back() {
    GameObject* settings = settingsPanel.Get();
    if (settings && settings->activeSelf())
        settings->SetActive(false);
    else
        panel->SetActive(!panel->activeSelf());
}

// Appends to the button's list, so bindings it already has stay. The operation must be one of the
// names registered with Op below.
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
