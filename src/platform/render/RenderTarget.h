// RenderTarget: an off-screen framebuffer (colour plus depth and stencil) to draw into and read back as pixels or a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/GlesLibrary.h"

namespace rl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Needs a current GL ES 3 context. False (with `error`) when the framebuffer is incomplete.
    bool Create(int width, int height, std::string& error);
    void Bind() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // RGBA bytes, rows from the bottom up (GL order).
    std::vector<uint8_t> ReadPixels() const;
    // Writes the colour buffer as a PNG, top row first.
    bool SavePng(const std::string& path) const;
    static bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba);

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace rl
