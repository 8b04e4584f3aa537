#include "platform/web/BackGesture.h"

#include <emscripten.h>

namespace {

// The page's side: one history entry of the game's own on top of the page's, and a count of the
// backs that popped it.
EM_JS(void, rl_back_install, (), {
    var state = {presses: 0, guarded: false};
    state.arm = function() {
        if (state.guarded) return;
        history.pushState({ridgeline: 'back'}, '');
        state.guarded = true;
    };
    state.onPop = function() {
        state.guarded = false;
        state.presses++;
        state.arm();
    };
    window.addEventListener('popstate', state.onPop);
    // Should the entry be gone all the same, the next touch puts it back.
    ['touchend', 'mousedown', 'keydown'].forEach(function(ev) { document.addEventListener(ev, state.arm, true); });
    Module.ridgelineBack = state;
    state.arm();
});

EM_JS(void, rl_back_remove, (), {
    var state = Module.ridgelineBack;
    if (!state) return;
    window.removeEventListener('popstate', state.onPop);
    ['touchend', 'mousedown', 'keydown'].forEach(function(ev) { document.removeEventListener(ev, state.arm, true); });
    delete Module.ridgelineBack;
});

EM_JS(int, rl_back_take, (), {
    var state = Module.ridgelineBack;
    if (!state) return 0;
    var n = state.presses;
    state.presses = 0;
    return n;
});

}  // namespace

namespace rl {

BackGesture::BackGesture() { rl_back_install(); }

BackGesture::~BackGesture() { rl_back_remove(); }

int BackGesture::TakePresses() { return rl_back_take(); }

}  // namespace rl
