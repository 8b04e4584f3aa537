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

// Keeps every library loaded so far mapped for the rest of the program. Terminating the GL display
// unloads the driver, whose long-lived allocations would then read as leaks with no names.
void PinLoadedLibraries();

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

    // One context for the whole program, made on first use and torn down by RenderEnvironment
    // after the last test: the driver's worker threads must be joined before the process exits,
    // or the leak checker's stop-the-world pass at exit can crash on them.
    static OffscreenContext* Context() {
        if (!context() && lastError().empty()) {
            auto c = std::make_unique<OffscreenContext>();
            if (c->Create(lastError())) {
                PinLoadedLibraries();
                context() = std::move(c);
            }
        }
        return context().get();
    }
    static std::unique_ptr<OffscreenContext>& context() {
        static std::unique_ptr<OffscreenContext> c;
        return c;
    }
    static std::string& lastError() {
        static std::string e;
        return e;
    }
    friend class RenderEnvironment;

    void SetUp() override {
        if (!Context()) GTEST_SKIP() << "no EGL surfaceless device on this machine: " << lastError();
        std::string error;
        ASSERT_TRUE(target.Create(kWidth, kHeight, error)) << error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        services.screenWidth = kWidth;
        services.screenHeight = kHeight;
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

// Ends the shared context once every test has run.
class RenderEnvironment : public ::testing::Environment {
public:
    void TearDown() override { RenderTest::context().reset(); }
};

}  // namespace rl::test
