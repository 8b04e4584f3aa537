// AutoPlayer: a bot that acts only through the pointer, as a person does (taps on buttons, press,
// drag and release), but sees more than a person: it reads the game manager's state, the enemies'
// positions through the game camera, and its own run's trace to know what happened.
#pragma once

#include <optional>
#include <string>

#include "platform/input/InputScript.h"
#include "platform/math/Vec3.h"

namespace rl {

class GameRunner;
class Scene;
class Transform;

class AutoPlayer {
public:
    // What a level came to, once its end screen is up.
    struct LevelResult {
        int level = 0;
        std::string result;  // "WIN" or "LOSS"
        double seconds = 0;  // game time from the level's start to the win or the loss
        int kills = 0;
        int coins = 0;
    };

    explicit AutoPlayer(GameRunner& runner);

    // Looks at the screen and queues this frame's input; call before every GameRunner::Step.
    void Act();
    // A level ended and its end screen shows: the result, once per level.
    std::optional<LevelResult> TakeResult();
    // Taps the end screen's button that goes on (next level after a win, replay after a loss).
    // False when no such button shows.
    bool ContinueFromEndScreen();

    // The screen point the bot aims at and its distance from the crosshair, if it sees a target.
    std::optional<Vec2> TargetOnScreen() const { return target_; }
    int level() const { return level_; }
    int kills() const { return kills_; }
    // Levels loaded so far in this run.
    int loads() const { return loads_; }

private:
    enum class Stance { Cover, Up };

    void ReadScreen();
    std::optional<Vec2> FindTarget(Scene& scene) const;
    // Where a struck collider's object would be aimed at: the middle of its shape.
    static Vec3 AimPoint(Transform& t);
    void Press(Vec2 at);
    void Move(Vec2 delta);
    void Release();
    void Tap(const std::string& button);
    void Push(InputAction a);
    void Flush();
    void CountKills();

    GameRunner& runner_;
    InputScript queued_;
    bool held_ = false;
    Vec2 pointer_;
    Stance stance_ = Stance::Cover;
    double coverUntil_ = 0;
    double standSince_ = 0;
    float lastHP_ = -1;
    double lastHurt_ = -100;
    std::optional<Vec2> target_;
    // The run in progress.
    int level_ = 0;
    double levelStart_ = 0;
    int kills_ = 0;
    size_t traceRead_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool reported_ = false;
    std::string endResult_;
    double endTime_ = 0;
    long long tapFrame_ = -1000;
    int loads_ = 0;
};

}  // namespace rl
