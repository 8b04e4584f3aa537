/*
 * Opens a WebGL 2 context on the page's canvas and keeps its drawing buffer matched to the
 * displayed size. Open has to succeed before any GL call; Fit can be repeated to follow size
 * changes.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>

namespace rl {

WebCanvas::~WebCanvas() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // a phone's pixel count is high enough, and fill rate is dear
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(target_.c_str(), &attrs);
    // Failure is stored as 0, so the destructor has nothing to destroy.
    if (context_ <= 0) {
        context_ = 0;
        error = "this browser offers no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    return true;
}

void WebCanvas::Fit(int& width, int& height) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(target_.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = static_cast<int>(std::lround(cssW * ratio));
    height = static_cast<int>(std::lround(cssH * ratio));
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(target_.c_str(), &w, &h);
    // Setting a canvas's size clears it even when nothing changed, so equal sizes are skipped. A
    // collapsed canvas keeps its old buffer, though the caller still receives the zero.
    if ((w != width || h != height) && width > 0 && height > 0)
        emscripten_set_canvas_element_size(target_.c_str(), width, height);
}

}  // namespace rl
