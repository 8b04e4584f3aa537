// PageVisibility: tells when the page is hidden (another tab, the phone's home screen, a locked
// screen) and shown again. While hidden the browser runs no frames, so the change is told at once.
#pragma once

#include <functional>

namespace rl {

class PageVisibility {
public:
    // `changed(visible)` is called on every change, from the browser's event.
    explicit PageVisibility(std::function<void(bool visible)> changed);
    ~PageVisibility();
    PageVisibility(const PageVisibility&) = delete;
    PageVisibility& operator=(const PageVisibility&) = delete;

    bool visible() const;

private:
    std::function<void(bool)> changed_;
};

}  // namespace rl
