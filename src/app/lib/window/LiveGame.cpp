#include "app/lib/window/LiveGame.h"

#include <algorithm>
#include <optional>

#include "app/lib/GameRunner.h"
#include "platform/render/Renderer.h"

namespace rl {

LiveGame::LiveGame(GameRunner& session, Renderer& renderer, InputHooks input)
    : session_(session), renderer_(renderer), input_(std::move(input)) {}

bool LiveGame::Frame(double now, bool active, int width, int height) {
    if (last_ < 0) last_ = now;
    if (!active && focused_) {
        focused_ = false;
        input_.release();
        // In a level the pause menu holds the game (and stays up when the focus comes back);
        // elsewhere the whole run waits.
        if (!session_.CallOperation("PauseMenu.Pause", std::nullopt).empty()) session_.SetPaused(true);
    } else if (active && !focused_) {
        focused_ = true;
        input_.discard();
        session_.SetPaused(false);
        last_ = now;  // the time away is not game time
    }
    if (width <= 0 || height <= 0) return true;
    session_.SetScreenSize(width, height);

    float dt = static_cast<float>(now - last_);
    last_ = now;
    dt = std::clamp(dt, 1e-4f, 0.1f);  // a stall (a drag of the window) is not a leap in the game
    if (!session_.paused()) {
        if (!session_.Step(dt, input_.feed)) return false;
        ++played_;
    }
    renderer_.Render(*session_.scene(), width, height);
    return true;
}

}  // namespace rl
