/*
 * Owns the services a scene works with and replaces the scene when the game asks for another. The
 * constructor wires the services and observers, Start checks the data and builds the first scene,
 * and each Step ticks the scene once, with input polled from inside the tick. Scene changes and
 * quitting are handled after the tick. The frame number and clock run on across scenes, so script
 * actions and trace events share one timeline. Finish closes the trace with the final state.
 */
#include "app/lib/GameRunner.h"

#include "flow/GameManager.h"
#include "flow/GameTypes.h"
#include "flow/TraceEvents.h"
#include "level/GameLevelData.h"
#include "platform/audio/ClipBank.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/SceneLoader.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace rl {

// The seed is read from options_, which is declared before random_ and so is already filled. The
// error count so far is noted so that errorsReported() covers this runner alone.
GameRunner::GameRunner(RunOptions options)
    : options_(std::move(options)), random_(options_.seed), errorsBefore_(ErrorCount()) {
    // The game's scenes name the game's and the engine's components.
    RegisterGameTypes(TypeRegistry::Get());
    trace_ = options_.tracePath.empty() ? std::make_unique<Trace>() : std::make_unique<Trace>(options_.tracePath);
    trace_->KeepLines(options_.keepTrace);
    trace_->KeepOnly(options_.keepTraceEvents);
    // A played game's trace can be followed while it runs.
    if (!options_.headless) trace_->SetLineBuffered(true);
    if (options_.firstScene.empty()) {
        std::error_code ec;
        // With the error_code form, a failed lookup counts as no menu instead of throwing.
        options_.firstScene = std::filesystem::exists(options_.resources / "scenes" / "menu.json", ec) ? "menu" : "main";
    }
    store_ = options_.dataDir ? std::make_unique<SettingsStore>(*options_.dataDir / "settings.json")
                              : std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    resources_ = std::make_unique<Resources>(options_.resources);
    if (options_.levelFile) resources_->SetLevelOverride(*options_.levelFile);
    // Services holds plain pointers to objects this runner owns, so no scene may outlive the
    // runner.
    services_.input = &input_;
    services_.store = store_.get();
    services_.random = &random_;
    services_.trace = trace_.get();
    services_.resources = resources_.get();
    // Headless runs never open a sound device; the silent backend records what would be heard.
    audio_ = CreateAudioBackend(options_.headless, ClipBank::IndexFolder(options_.resources, "sounds"));
    services_.audio = audio_.get();
    services_.headless = options_.headless;
    services_.overlayDrawn = options_.overlayDrawn;
    services_.screenWidth = options_.screenWidth;
    services_.screenHeight = options_.screenHeight;
    // Writes to the store become trace events. The clock is set first so that each carries the
    // current frame; before the first scene there is none to ask.
    store_->SetWriteObserver([this](std::string_view key, int32_t value) {
        if (scene_) trace_->SetClock(scene_->frameCount(), scene_->time());
        trace_->Emit("store", {{"key", std::string(key)}, {"value", value}});
    });
    SetLogObserver([this](std::string_view line) {
        if (scene_) trace_->SetClock(scene_->frameCount(), scene_->time());
        trace_->Emit("log", {{"line", std::string(line)}});
    });
}

GameRunner::~GameRunner() {
    // The observer holds this, so it is removed before members are destroyed. The scene goes next,
    // while the services it points to still exist.
    SetLogObserver({});
    scene_.reset();
}

std::string GameRunner::Start() {
    try {
        // A level file is checked ahead of the scene, so a fault in it comes back as Start's
        // message before a scene is built.
        if (options_.levelFile) {
            auto level = resources_->LoadTemplateFile(*options_.levelFile);
            GameLevelData::RequireOnRoot(*level);
            NavWorld::RequireNavMesh(*resources_, *level);
        }
    } catch (const LoadError& e) {
        return e.what();
    }
    if (!trace_->ok() && !options_.tracePath.empty()) return options_.tracePath + ": cannot write the trace";
    return LoadFirstScene(options_.firstScene);
}

void GameRunner::EmitScene(const std::string& name) {
    trace_->SetClock(scene_ ? scene_->frameCount() : 0, scene_ ? scene_->time() : 0);
    trace_->Emit("scene", {{"name", name}});
}

// Serves the first scene and later changes alike. On a load error the new scene stays in place and
// the message is returned.
std::string GameRunner::LoadFirstScene(const std::string& name) {
    double time = scene_ ? scene_->time() : 0.0;
    // The time is saved above because the old scene goes first; assigning directly would build the
    // new scene while the old one still lived.
    scene_.reset();
    scene_ = std::make_unique<Scene>(services_, name);
    scene_->ContinueClock(frame_, time);
    // Emitted before loading, so that events caused by the load follow their scene's name in the
    // trace.
    EmitScene(name);
    try {
        resources_->LoadAndInstantiateScene(*scene_, name);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

void GameRunner::PollInput(const std::function<void(Input&)>& feed) {
    if (feed)
        feed(input_);
    else
        input_.BeginFrame();
    // The release of a tap or click comes before this frame's actions. A tap at frame 10 is
    // released at 11, and another tap at 11 can then press again and book its release for 12.
    if (pendingUpFrame_ == frame_) {
        input_.PointerUp();
        pendingUpFrame_ = -1;
    }
    auto& actions = script_.actions;
    // Relies on actions being in frame order. Those for earlier frames are passed over, not run
    // late: at frame 20 an action for 18 is dropped.
    while (nextAction_ < actions.size() && actions[nextAction_].frame <= frame_) {
        const InputAction& a = actions[nextAction_++];
        if (a.frame < frame_) continue;
        switch (a.kind) {
            case InputAction::Kind::Down: input_.PointerDown({a.x, a.y}); break;
            case InputAction::Kind::Move: input_.PointerMove({a.x, a.y}); break;
            case InputAction::Kind::Up: input_.PointerUp(); break;
            case InputAction::Kind::Tap:
                input_.PointerDown({a.x, a.y});
                pendingUpFrame_ = frame_ + 1;
                break;
            case InputAction::Kind::Click: {
                Button* b = scene_->System<UiSystem>().FindButton(a.name);
                if (!b) {
                    ScriptError("click: no active button named " + Quoted(a.name));
                    break;
                }
                // The position is looked up when the click runs, so scripts need no coordinates
                // and follow the layout.
                input_.PointerDown(b->ScreenRect().Center());
                pendingUpFrame_ = frame_ + 1;
                break;
            }
            case InputAction::Kind::Call: {
                std::string err = CallOperation(a.name, a.arg);
                if (!err.empty()) ScriptError("call: " + err);
                break;
            }
        }
    }
}

void GameRunner::ScriptError(const std::string& what) {
    // The text is made printable and limited in length, which keeps each error to one line.
    std::string line = Printable("frame " + std::to_string(frame_) + ": " + what, kMaxLineBytes);
    scriptErrors_ += line + "\n";
    LogError(line);
}

// Needs a scene, and calls just the first match even if several components share the type.
std::string GameRunner::CallOperation(const std::string& componentDotOp, std::optional<int> arg) {
    size_t dot = componentDotOp.find('.');
    // "A.b" splits into type "A" and operation "b". Without a dot, npos + 1 wraps to 0 and both
    // become the whole text.
    std::string type = componentDotOp.substr(0, dot), op = componentDotOp.substr(dot + 1);
    std::vector<Component*> all;
    scene_->FindObjectsOfType<Component>(all, true);
    for (Component* c : all)
        if (c->TypeName() == type) return TypeRegistry::Call(*c, op, arg);
    return "no component " + Quoted(type) + " in the scene for " + Quoted(componentDotOp);
}

bool GameRunner::Step(float dt, const std::function<void(Input&)>& feed) {
    if (quit_ || !scene_) return false;
    // Returns true because the game has not ended; the frame number stays where it is.
    if (paused_) return true;
    // Counted before the tick, so the first frame run is 1.
    ++frame_;
    scene_->Tick(dt, [&] { PollInput(feed); });
    if (auto* loader = scene_->FindSystem<SceneLoader>()) {
        if (loader->quitRequested()) {
            quit_ = true;
            return false;
        }
        if (!loader->pending().empty()) {
            // Copied because the loader goes away with the scene that LoadFirstScene destroys.
            // This waits until Tick has returned for the same reason. A failed load is logged and
            // does not stop the run.
            std::string next = loader->pending();
            if (std::string err = LoadFirstScene(next); !err.empty()) LogError(err);
        }
    }
    return true;
}

void GameRunner::SetPaused(bool paused) {
    // A repeated call with the same value does not pause or resume the sounds again.
    if (paused == paused_) return;
    paused_ = paused;
    if (audio_) paused ? audio_->PauseAll() : audio_->ResumeAll();
}

void GameRunner::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Kept here for scenes built later and set below for the one that is running.
    services_.screenWidth = width;
    services_.screenHeight = height;
    if (scene_) {
        scene_->services().screenWidth = width;
        scene_->services().screenHeight = height;
    }
}

// The number is a total, not an addition: after 100 frames, RunTo(150) runs 50 more. The runner
// must not be paused, since frame_ would then stand still.
void GameRunner::RunTo(long long frames) {
    while (frame_ < frames && Step()) {
    }
}

void GameRunner::Finish() {
    // Later calls do nothing, so the trace gets a single end event.
    if (finished_) return;
    finished_ = true;
    std::string state = "none";
    if (GameManager* gm = GameManager::Find()) state = GameStateName(gm->currentGameState);
    trace_->SetClock(scene_ ? scene_->frameCount() : frame_, scene_ ? scene_->time() : 0);
    trace_->Emit("end", {{"frames", frame_}, {"state", state}});
}

}  // namespace rl
