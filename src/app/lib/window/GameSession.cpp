/*
 * Runs the game frame by frame over one scene at a time. The constructor builds the services and
 * gathers raw pointers to them in services_, from which each scene is made. Start has to come
 * before Step, which returns false while there is no scene. Step ticks the scene and then acts on
 * a quit or scene change found in its SceneLoader. frame_ and the clock carry on across scene
 * changes, so the trace keeps one timeline.
 */
#include "app/lib/window/GameSession.h"

#include "flow/GameManager.h"
#include "platform/log/Log.h"
#include "platform/resources/SceneLoader.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

// random_ reads the seed from the member, as the parameter has been moved from; this relies on
// options_ being declared before random_.
GameSession::GameSession(SessionOptions options) : options_(std::move(options)), random_(options_.seed) {
    trace_ = options_.tracePath.empty() ? std::make_unique<Trace>() : std::make_unique<Trace>(options_.tracePath);
    // A played game's trace can be followed while it runs.
    trace_->SetLineBuffered(true);
    store_ = options_.dataDir ? std::make_unique<SettingsStore>(*options_.dataDir / "settings.json")
                              : std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    resources_ = std::make_unique<Resources>(options_.resources);
    if (options_.levelFile) resources_->SetLevelOverride(*options_.levelFile);
    audio_ = CreateAudioBackend(options_.silentAudio);
    if (options_.firstScene.empty()) {
        std::error_code ec;
        options_.firstScene = std::filesystem::exists(options_.resources / "scenes" / "menu.json", ec) ? "menu" : "main";
    }
    services_.input = &input_;
    services_.store = store_.get();
    services_.random = &random_;
    services_.trace = trace_.get();
    services_.resources = resources_.get();
    services_.audio = audio_.get();
    services_.screenWidth = options_.screenWidth;
    services_.screenHeight = options_.screenHeight;
    store_->SetWriteObserver([this](std::string_view key, int32_t value) {
        if (scene_) trace_->SetClock(scene_->frameCount(), scene_->time());
        trace_->Emit("store", {{"key", std::string(key)}, {"value", value}});
    });
    SetLogObserver([this](std::string_view line) {
        if (scene_) trace_->SetClock(scene_->frameCount(), scene_->time());
        trace_->Emit("log", {{"line", std::string(line)}});
    });
}

GameSession::~GameSession() {
    // The observer captures this and writes to trace_, so it must be unhooked before the members
    // go, or a later log line would call into a dead session.
    SetLogObserver({});
    scene_.reset();
}

std::string GameSession::Start() {
    try {
        if (options_.levelFile) {
            auto level = resources_->LoadTemplateFile(*options_.levelFile);
            bool hasLevel = false;
            for (auto& c : level->root.components) hasLevel = hasLevel || c.type->name == "GameLevelData";
            if (!hasLevel) return LoadError::Format(level->file, "", "the root object has no GameLevelData");
        }
        // Load only logs a LoadError and goes on, so the first scene is tried here, where a
        // failure can still be returned to the caller.
        resources_->LoadScene(options_.firstScene);
    } catch (const LoadError& e) {
        return e.what();
    }
    if (!trace_->ok() && !options_.tracePath.empty()) return options_.tracePath + ": cannot write the trace";
    Load(options_.firstScene);
    return "";
}

void GameSession::Load(const std::string& name) {
    // The time is read before the old scene is destroyed. The reset then comes ahead of
    // make_unique, so two scenes never exist side by side.
    double time = scene_ ? scene_->time() : 0.0;
    scene_.reset();
    scene_ = std::make_unique<Scene>(services_, name);
    scene_->ContinueClock(frame_, time);
    trace_->SetClock(frame_, time);
    trace_->Emit("scene", {{"name", name}});
    try {
        resources_->Instantiate(*scene_, *resources_->LoadScene(name));
    } catch (const LoadError& e) {
        LogError(e.what());
    }
}

bool GameSession::Step(float dt, const std::function<void(Input&)>& feed) {
    if (quit_ || !scene_) return false;
    if (paused_) return true;
    ++frame_;
    scene_->Tick(dt, [&] {
        if (feed)
            feed(input_);
        else
            input_.BeginFrame();
    });
    if (auto* loader = scene_->FindSystem<SceneLoader>()) {
        // Quit is tested first, so a frame that asks for both a quit and a new scene loads
        // nothing.
        if (loader->quitRequested()) {
            quit_ = true;
            return false;
        }
        if (!loader->pending().empty()) {
            // The name is copied because Load destroys the scene, and the loader found in it,
            // before using the name.
            std::string next = loader->pending();
            Load(next);
        }
    }
    return true;
}

void GameSession::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (audio_) paused ? audio_->PauseAll() : audio_->ResumeAll();
}

void GameSession::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    services_.screenWidth = width;
    services_.screenHeight = height;
    // services_ serves scenes made later, while the running scene is updated through its own
    // services().
    if (scene_) {
        scene_->services().screenWidth = width;
        scene_->services().screenHeight = height;
    }
}

void GameSession::Finish() {
    if (finished_) return;
    finished_ = true;
    std::string state = "none";
    if (GameManager* gm = GameManager::instance.Get()) state = GameStateName(gm->currentGameState);
    trace_->SetClock(scene_ ? scene_->frameCount() : frame_, scene_ ? scene_->time() : 0);
    trace_->Emit("end", {{"frames", frame_}, {"state", state}});
}

}  // namespace rl
