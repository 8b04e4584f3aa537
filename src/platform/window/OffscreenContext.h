// OffscreenContext: an OpenGL ES 3.0 context without any window or X server (EGL surfaceless), for screenshots, tests and benchmarks.
#pragma once

#include <string>

namespace rl {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Opens the surfaceless display and makes a GL ES 3.0 context current on this thread.
    // False with `error` when the machine offers no such device.
    bool Create(std::string& error);
    bool ok() const { return context_ != nullptr; }
    // The GL renderer string ("llvmpipe ..."), once created.
    std::string rendererName() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace rl
