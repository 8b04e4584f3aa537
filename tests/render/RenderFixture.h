// Off-screen drawing for the render tests: one surfaceless GL context per program, a framebuffer and pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenContext.h"

namespace rl::test {

struct Pixel {
    int r, g, b, a;
    int Brightness() const { return r + g + b; }
};

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows bottom-up, like the screen's y-up pixels
    Pixel At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Mean brightness (r+g+b) over a pixel rectangle.
    double MeanBrightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) sum += At(x, y).Brightness();
        return n ? sum / n : 0;
    }
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    // Kept for the whole program and never torn down: unloading the GL driver at exit would
    // strand its own small allocations, which the leak checker then blames on the tests.
    static OffscreenContext* Context() {
        static std::string error;
        static OffscreenContext* kept = [] {
            auto* c = new OffscreenContext;
            if (c->Create(error)) return c;
            delete c;
            return static_cast<OffscreenContext*>(nullptr);
        }();
        if (!kept) lastError() = error;
        return kept;
    }
    static std::string& lastError() {
        static std::string e;
        return e;
    }

    void SetUp() override {
        if (!Context()) GTEST_SKIP() << "no EGL surfaceless device on this machine: " << lastError();
        std::string error;
        ASSERT_TRUE(target.Create(kWidth, kHeight, error)) << error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        services.screenWidth = kWidth;
        services.screenHeight = kHeight;
        services.uiScale = 1;  // widgets placed in the target's pixels
        scene = std::make_unique<Scene>(services, "render-test");
    }

    Frame Draw() {
        target.Bind();
        renderer.Render(*scene, kWidth, kHeight);
        return {kWidth, kHeight, target.ReadPixels()};
    }

    Services services;
    RenderTarget target;
    Renderer renderer;
    std::unique_ptr<Scene> scene;
};

}  // namespace rl::test
