// GameSession: the live game loop's state — services, the current scene and scene changes — stepped with real frame times and live input.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/log/Trace.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace rl {

struct SessionOptions {
    std::filesystem::path resources;
    std::optional<std::filesystem::path> dataDir;  // the settings folder; the user's default when unset
    std::optional<std::filesystem::path> levelFile;
    std::string tracePath;  // empty: no trace
    uint64_t seed = 1;
    int screenWidth = 1280, screenHeight = 720;
    std::string firstScene;  // empty: "menu" when scenes/menu.json exists, else "main"
    bool silentAudio = false;
};

class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Checks the data the run needs and creates the first scene. Returns an error, empty on success.
    std::string Start();
    // Runs one frame of `dt` seconds; `feed` fills the input at the frame's input step.
    // Carries out a scene change the frame asked for. False once the game asked to quit.
    bool Step(float dt, const std::function<void(Input&)>& feed);
    // Holds the game (no frames, sounds paused) or lets it go on.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The drawing size; widgets lay out for it from the next frame on.
    void SetScreenSize(int width, int height);
    // Writes the trace's end line (once).
    void Finish();

    Scene* scene() { return scene_.get(); }
    Input& input() { return input_; }
    AudioBackend* audio() { return audio_.get(); }
    const std::string& firstScene() const { return options_.firstScene; }

private:
    void Load(const std::string& name);

    SessionOptions options_;
    Input input_;
    Random random_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<AudioBackend> audio_;
    Services services_;
    std::unique_ptr<Scene> scene_;
    long long frame_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    bool finished_ = false;
};

}  // namespace rl
