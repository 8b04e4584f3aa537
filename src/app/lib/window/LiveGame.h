// LiveGame: one frame of the game as a person plays it, in a desktop window or a browser page —
// held while the window or page is inactive, otherwise stepped by the real frame time and drawn.
#pragma once

#include <functional>

namespace rl {

class GameRunner;
class Input;
class Renderer;

class LiveGame {
public:
    // What the frame needs from the platform's input back end.
    struct InputHooks {
        std::function<void(Input&)> feed;  // starts the frame's input and replays what happened
        std::function<void()> release;     // lets go of a held pointer
        std::function<void()> discard;     // forgets movement gathered while held
    };

    LiveGame(GameRunner& session, Renderer& renderer, InputHooks input);

    // One frame at `now` (seconds on any steady clock). Inactive (focus lost, page hidden): the
    // held pointer is let go; in a level the pause menu opens (and stays when the focus is back),
    // elsewhere the game and its sounds wait until it is active again; the time away is not game
    // time. A size of 0 (minimised) draws nothing. False once the game quit.
    bool Frame(double now, bool active, int width, int height);
    // Game frames run so far.
    long long played() const { return played_; }

private:
    GameRunner& session_;
    Renderer& renderer_;
    InputHooks input_;
    bool focused_ = true;
    double last_ = -1;
    long long played_ = 0;
};

}  // namespace rl
