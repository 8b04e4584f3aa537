// WebCanvas: the page's canvas as the game's screen — a WebGL 2 (OpenGL ES 3.0) context on it,
// and a drawing size that follows the canvas's size on the page times the device pixel ratio.
#pragma once

#include <string>

namespace rl {

class WebCanvas {
public:
    // `target` is a CSS selector ("#canvas").
    explicit WebCanvas(std::string target) : target_(std::move(target)) {}
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the context and makes it current. False with `error` when the browser has no WebGL 2.
    bool Open(std::string& error);
    // Sizes the drawing buffer to the canvas's CSS size times devicePixelRatio (a phone's real
    // pixels) and gives that size.
    void Fit(int& width, int& height);

private:
    std::string target_;
    int context_ = 0;
};

}  // namespace rl
