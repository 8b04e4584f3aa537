// WindowedGame: the game in a desktop window — real frame times, mouse and keyboard input, pause on focus loss.
#pragma once

#include <string>
#include <string_view>

namespace rl {

struct WindowOptions {
    std::string resources;   // the resources folder (required)
    std::string dataDir;     // settings folder; empty: the user's default
    std::string levelFile;   // a level played in place of the stored level; empty: none
    std::string trace;       // JSON-lines trace file; empty: none
    unsigned long long seed = 1;
    int width = 1280, height = 720;  // --window WxH
    bool fullscreen = false;         // --fullscreen: the primary monitor at its own mode
    bool vsync = true;
    int maxFps = 60;  // frame limiter when the game sets no target frame rate
    std::string firstScene;  // empty: "menu" when scenes/menu.json exists, else "main"
    long long frames = 0;    // --frames: close after this many game frames (smoke runs); 0 runs until closed
};

// Parses "WxH" (16 to 16384 each).
bool ParseSize(std::string_view text, int& width, int& height);

// Runs the game until the window closes (or Escape, or the game quits). Returns 0, or 1 with a
// message on stderr when no window or GL ES 3.0 context can be had or the data is bad.
int RunWindowedGame(const WindowOptions& options);

}  // namespace rl
