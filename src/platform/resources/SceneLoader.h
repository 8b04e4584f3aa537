// SceneLoader: scene changes requested by the game, carried out by the runner at the end of
// the frame (the old scene and its routines end), plus quit, web links and the frame rate.
//
// The game's scene list is scenes/list.json: a data file whose root object's children are
// named after the scenes, in index order (index 0 the main menu "menu", index 1 "main").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Scene.h"

namespace rl {

class SceneLoader : public SceneSystem {
public:
    explicit SceneLoader(Scene& scene);

    // The scene names of the game's scene list, in index order. Throws DataFault when the list
    // cannot be read.
    static std::vector<std::string> SceneList(Scene& scene);
    // Asks for scene `name` to replace the current one at the end of the frame; the last request wins.
    static void LoadScene(Scene& scene, std::string_view name);
    // The same by position in the scene list; an index that names no scene is a DataFault.
    static void LoadScene(Scene& scene, int index);
    // Asks the run to end at the end of the frame.
    static void Quit(Scene& scene);
    // Opens a web address in the system browser. The request is always traced; only http and
    // https addresses are opened, by running xdg-open with the address as its argument (never a
    // shell), and a headless run opens nothing.
    static void OpenURL(Scene& scene, std::string_view address);
    // Whether `address` may be handed to the browser: http:// or https:// with a host, and no
    // spaces or control characters.
    static bool IsWebAddress(std::string_view address);

    static void SetTargetFrameRate(int fps) { TargetFrameRate() = fps; }
    static int& TargetFrameRate() {
        static int fps = 60;
        return fps;
    }

    // For the runner: the scene to load next (empty for none), and whether to quit.
    const std::string& pending() const { return pending_; }
    bool quitRequested() const { return quit_; }

private:
    // Starts the browser without waiting for it; false when it could not be started.
    static bool Launch(const std::string& address);
    // Collects browser launchers that have ended, so none is left a zombie.
    static void ReapLaunchers();

    std::string pending_;
    bool quit_ = false;
};

}  // namespace rl
