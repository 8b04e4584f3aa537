// GameRunner: runs the game — loads the first scene as the game does, feeds input (a script, a
// live backend, or both) through the input layer, follows scene changes, and writes the trace.
// Headless runs step at a fixed frame time; the window steps it with real frame times.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace rl {

struct RunOptions {
    std::filesystem::path resources;
    std::optional<std::filesystem::path> dataDir;  // settings folder; the user's default when unset
    std::optional<std::filesystem::path> levelFile;
    std::string tracePath;                         // empty: no trace file
    bool keepTrace = false;                        // keep the trace in memory (tests)
    std::vector<std::string> keepTraceEvents;      // with keepTrace, only these events' lines (empty: all)
    uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    int screenWidth = 1280, screenHeight = 720;
    std::string firstScene = "main";  // empty: "menu" when scenes/menu.json exists, else "main"
    // Headless: no sound device, nothing opened outside; otherwise the trace is written line by line.
    bool headless = true;
    // false: nothing draws the frames (a headless play or replay), so the overlay is not drawn.
    bool overlayDrawn = true;
};

class GameRunner {
public:
    explicit GameRunner(RunOptions options);
    ~GameRunner();

    // Validates the data the run needs (the level file, the first scene) and creates the first
    // scene at frame 0. Returns an error message, empty on success.
    std::string Start();
    // Runs one frame with the script's actions for it; false once the game asked to quit.
    bool Step() { return Step(options_.dt, {}); }
    // Runs one frame of `dt` seconds. `feed` (a live input backend) starts the frame's input, then
    // the script's actions for the frame follow. A paused runner runs no frame.
    bool Step(float dt, const std::function<void(Input&)>& feed);
    // Holds the game (no frames, sounds paused) or lets it go on.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The drawing size; widgets lay out for it from the next frame on.
    void SetScreenSize(int width, int height);
    AudioBackend* audio() { return audio_.get(); }
    const std::string& firstScene() const { return options_.firstScene; }
    // Runs frames until `frames` frames have run in all (or the game quits), then writes the end line.
    void RunTo(long long frames);
    void Finish();

    void SetScript(InputScript script) {
        script_ = std::move(script);
        nextAction_ = 0;
    }
    // Adds actions after those already given (a player deciding frame by frame). Their frames must
    // not be earlier than the last action's; actions for frames already run are skipped.
    void AppendActions(std::vector<InputAction>& actions) {
        for (auto& a : actions) script_.actions.push_back(std::move(a));
        actions.clear();
    }
    long long frame() const { return frame_; }
    // Every action given so far, in order (a played run can be kept as a script).
    const InputScript& script() const { return script_; }
    Scene* scene() { return scene_.get(); }
    Input& input() { return input_; }
    Trace& trace() { return *trace_; }
    SettingsStore& store() { return *store_; }
    Resources& resources() { return *resources_; }
    // Errors met while running the script (a bad click or call), one per line.
    const std::string& scriptErrors() const { return scriptErrors_; }
    // Error reports (data faults, refused input, script errors) made since this runner was created;
    // a run that made any did not go as its data and script say.
    long long errorsReported() const { return ErrorCount() - errorsBefore_; }

    // Calls OPERATION on the first component of type COMPONENT in the scene (hidden ones too).
    std::string CallOperation(const std::string& componentDotOp, std::optional<int> arg);

private:
    // A fresh scene built from scenes/<name>; returns the load error, empty when it loaded.
    std::string LoadFirstScene(const std::string& name);
    void PollInput(const std::function<void(Input&)>& feed);
    void EmitScene(const std::string& name);
    // Reports a bad action of the script (one line, kept in scriptErrors()).
    void ScriptError(const std::string& what);

    RunOptions options_;
    Input input_;
    Random random_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<AudioBackend> audio_;
    Services services_;
    std::unique_ptr<Scene> scene_;
    InputScript script_;
    size_t nextAction_ = 0;
    long long frame_ = 0;
    long long pendingUpFrame_ = -1;
    bool quit_ = false;
    bool paused_ = false;
    bool finished_ = false;
    std::string scriptErrors_;
    long long errorsBefore_ = 0;
};

}  // namespace rl
