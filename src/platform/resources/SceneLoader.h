// SceneLoader: scene changes requested by the game, carried out by the runner at the end of
// the frame (the old scene and its routines end), plus quit and the requested frame rate.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Scene.h"

namespace rl {

class SceneLoader : public SceneSystem {
public:
    explicit SceneLoader(Scene&) {}

    static void LoadScene(Scene& scene, std::string_view name) { scene.System<SceneLoader>().pending_ = std::string(name); }
    static void Quit(Scene& scene) { scene.System<SceneLoader>().quit_ = true; }
    static void SetTargetFrameRate(int fps) { TargetFrameRate() = fps; }
    static int& TargetFrameRate() {
        static int fps = 60;
        return fps;
    }

    // For the runner: the scene to load next (empty for none), and whether to quit.
    const std::string& pending() const { return pending_; }
    bool quitRequested() const { return quit_; }

private:
    std::string pending_;
    bool quit_ = false;
};

}  // namespace rl
