// Screenshot: plays the game headless to a frame and writes that frame as a PNG, drawn off screen without any X server.
#pragma once

#include <string>

namespace rl {

struct ScreenshotOptions {
    std::string resources;  // the resources folder (required)
    std::string dataDir;    // settings folder; empty: a fresh scratch folder, so progress is never touched
    std::string levelFile;  // --level-file
    std::string script;     // --script: an input script played on the way; empty: none
    std::string scene = "main";  // --scene: the first scene
    std::string out = "screenshot.png";  // --out
    long long frame = 60;   // --frame: the frame drawn
    int width = 1280, height = 720;  // --size WxH
    unsigned long long seed = 1;
    float dt = 1.0f / 60.0f;
};

// Returns 0 once the PNG is written; 1 with a message on stderr otherwise (no EGL device, bad data, unwritable file).
int RunScreenshot(const ScreenshotOptions& options);

}  // namespace rl
