/*
 * Plays the game in a desktop window. Setup goes from window to renderer, input and session, each
 * failure returning 1. The loop then polls events, passes the framebuffer size and focus state to
 * LiveGame, which steps and draws, and finally swaps buffers and waits for the next frame. Leaving
 * the loop by any break still reaches Finish, which writes the trace's end line.
 */
#include "app/lib/window/WindowedGame.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/lib/GameRunner.h"
#include "app/lib/window/LiveGame.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/SceneLoader.h"
#include "platform/window/GlfwInputBackend.h"
#include "platform/window/GlfwWindow.h"

namespace rl {

bool ParseSize(std::string_view text, int& width, int& height) {
    std::string s(text);
    int w = 0, h = 0;
    char tail = 0;
    // The %c catches trailing text: "1280x720" fills two fields and passes, "1280x720p" fills
    // three and "1280" only one, so both are refused. The outputs are written only on success.
    if (std::sscanf(s.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

int RunWindowedGame(const WindowOptions& o) {
    GlfwWindow window;
    std::string error;
    GlfwWindow::Settings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    ws.vsync = o.vsync;
    if (!window.Open(ws, error)) {
        LogError(error);
        return 1;
    }
    // Declared after the window, so the GL objects go before the context does.
    Renderer renderer;
    if (!renderer.Init(error)) {
        LogError("renderer: " + error);
        return 1;
    }
    if (!renderer.fontError().empty()) LogError("text will not show: " + renderer.fontError());
    GlfwInputBackend input(window.handle());

    RunOptions so;
    so.resources = o.resources;
    if (!o.dataDir.empty()) so.dataDir = o.dataDir;
    if (!o.levelFile.empty()) so.levelFile = o.levelFile;
    so.tracePath = o.trace;
    so.seed = o.seed;
    so.headless = false;
    // The session starts with the framebuffer's real size, which can differ from the window size
    // asked for.
    window.FramebufferSize(so.screenWidth, so.screenHeight);
    so.firstScene = o.firstScene;
    GameRunner session(so);
    error = session.Start();
    if (!error.empty()) {
        LogError(error);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    LiveGame live(session, renderer,
                  {[&](Input& in) { input.Feed(in); }, [&] { input.ReleasePointer(); }, [&] { input.DiscardMovement(); }});
    while (true) {
        auto frameStart = Clock::now();
        window.PollEvents();
        if (window.shouldClose()) break;
        // The back key opens the pause menu in a level and asks before quitting on the menu;
        // a scene with neither still closes on it.
        if (input.TakeEscape() && !session.CallOperation("PauseMenu.Back", std::nullopt).empty() &&
            !session.CallOperation("play.Back", std::nullopt).empty())
            break;

        int fw = 0, fh = 0;
        window.FramebufferSize(fw, fh);
        // A minimised window is passed on as size 0, so Frame still handles the loss of focus but
        // neither steps nor draws.
        if (window.iconified()) fw = fh = 0;
        if (!live.Frame(GlfwWindow::Now(), window.active(), fw, fh)) break;
        // Nothing was drawn, so there is no swap or limiter to wait on; the sleep keeps the loop
        // from spinning.
        if (fw <= 0 || fh <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        window.SwapBuffers();
        // played() counts stepped frames only, so time spent paused does not use up the limit.
        if (o.frames > 0 && live.played() >= o.frames) break;

        // The frame limiter: the game's target rate, else the option; vsync usually does the waiting.
        int fps = SceneLoader::TargetFrameRate() > 0 ? SceneLoader::TargetFrameRate() : o.maxFps;
        if (fps > 0) {
            // The wait is measured from the start of the pass: at 60 fps the next one is due about
            // 16.7 ms after frameStart, however long the work took. If that moment has passed,
            // sleep_until returns at once.
            auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    session.Finish();
    return 0;
}

}  // namespace rl
