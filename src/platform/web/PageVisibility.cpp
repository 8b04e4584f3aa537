/*
 * Passes the browser's visibility events to a stored callback, and answers direct queries, taking
 * the page as visible when the query fails.
 */
#include "platform/web/PageVisibility.h"

#include <emscripten/html5.h>

namespace rl {

namespace {
EM_BOOL OnChange(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* changed = static_cast<std::function<void(bool)>*>(user);
    if (*changed) (*changed)(!e->hidden);
    return EM_FALSE;
}
}  // namespace

PageVisibility::PageVisibility(std::function<void(bool)> changed) : changed_(std::move(changed)) {
    // The browser keeps the address of changed_, so the object must stay in place until the
    // destructor unregisters it.
    emscripten_set_visibilitychange_callback(&changed_, EM_FALSE, OnChange);
}

PageVisibility::~PageVisibility() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

bool PageVisibility::visible() const {
    EmscriptenVisibilityChangeEvent status{};
    if (emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return true;
    return !status.hidden;
}

}  // namespace rl
