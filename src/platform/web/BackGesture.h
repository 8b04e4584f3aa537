// BackGesture: the phone's back (the browser's history back) kept on the page and counted, so the game can treat it as its back key.
#pragma once

namespace rl {

// The page keeps one extra history entry of its own on top; going back pops it, which the
// browser tells as a popstate, and the entry is put back at once so the next back comes here
// too. One instance per page.
class BackGesture {
public:
    BackGesture();
    ~BackGesture();
    BackGesture(const BackGesture&) = delete;
    BackGesture& operator=(const BackGesture&) = delete;

    // Backs since the last call.
    int TakePresses();
};

}  // namespace rl
