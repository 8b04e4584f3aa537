/*
 * Plays the game to a chosen frame without a window and saves that frame as a PNG. The off-screen
 * context comes first, since the render target and renderer need it, and being declared first it
 * is also destroyed last. The runner then plays up to the frame, and only its final scene is
 * drawn. Each failure logs a message and returns 1.
 */
#include "app/lib/window/Screenshot.h"

#include <filesystem>

#include "app/lib/GameRunner.h"
#include "platform/log/Log.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/window/OffscreenContext.h"

namespace fs = std::filesystem;

namespace rl {

int RunScreenshot(const ScreenshotOptions& o) {
    if (o.width < 16 || o.height < 16 || o.width > 16384 || o.height > 16384) {
        LogError("screenshot size out of range");
        return 1;
    }
    OffscreenContext context;
    std::string error;
    if (!context.Create(error)) {
        LogError("no off-screen GL: " + error);
        return 1;
    }
    RenderTarget target;
    Renderer renderer;
    // The renderer is initialised only if the target was created, so error holds the message of
    // whichever step failed.
    if (!target.Create(o.width, o.height, error) || !renderer.Init(error)) {
        LogError("renderer: " + error);
        return 1;
    }
    if (!renderer.fontError().empty()) LogError("text will not show: " + renderer.fontError());

    RunOptions ro;
    ro.resources = o.resources;
    if (!o.levelFile.empty()) ro.levelFile = o.levelFile;
    ro.seed = o.seed;
    ro.firstScene = o.scene;
    ro.dt = o.dt;
    ro.screenWidth = o.width;
    ro.screenHeight = o.height;
    if (!o.dataDir.empty()) {
        ro.dataDir = o.dataDir;
    } else {
        std::error_code ec;
        fs::path scratch = fs::temp_directory_path(ec) / "ridgeline-screenshot";
        // The scratch folder has a fixed name, so it is emptied first to keep settings saved by an
        // earlier run out of this picture.
        fs::remove_all(scratch, ec);
        ro.dataDir = scratch;
    }
    InputScript script;
    if (!o.script.empty()) {
        auto loaded = InputScript::Load(o.script);
        if (!loaded.ok) {
            LogError(loaded.error);
            return 1;
        }
        script = std::move(loaded.script);
    }
    SetLogToStdout(false);
    GameRunner runner(ro);
    runner.SetScript(std::move(script));
    error = runner.Start();
    if (!error.empty()) {
        LogError(error);
        return 1;
    }
    runner.RunTo(o.frame);
    if (!runner.scene()) {
        LogError("no scene to draw");
        return 1;
    }
    target.Bind();
    renderer.Render(*runner.scene(), o.width, o.height);
    if (!target.SavePng(o.out)) {
        LogError(o.out + ": cannot write the PNG");
        return 1;
    }
    return 0;
}

}  // namespace rl
