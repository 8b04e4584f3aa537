// AutoPlayer: a bot that acts only through the pointer, as a person does (taps on buttons, press,
// drag and release), but sees more than a person: it reads the game manager's state, the enemies'
// positions through the game camera, and its own run's trace to know what happened.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/math/Vec3.h"

namespace rl {

class Camera;
class Collider;
class GameRunner;
class Component;
class Explorer;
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

    // How the bot plays. The strong profile aims at once and straight, stands up on a rhythm and
    // shoots a barrel when that kills more than one enemy; the human one plays as a person would.
    struct Profile {
        std::string name = "strong";
        double reaction = 0;        // seconds from a new target appearing to the first drag towards it
        float overshoot = 0;        // the first swing passes the target by this share of the distance
        float maxDrag = 1;          // pixels of drag per frame, at most
        float jitter = 0;           // pixels of aim wobble left once on target: shots that miss
        bool standOnlyForTarget = false;
        double burstSeconds = 0;    // firing run before ducking to reload (0: never)
        double reloadSeconds = 0;
        float hardHit = 0;          // share of the hit points lost within half a second that sends him down (0: only the strong rule)
        bool useBarrels = true;
        static Profile Strong() { return {}; }
        static Profile Human() { return {"human", 0.25, 0.35f, 0.6f, 6.0f, true, 2.5, 1.2, 0.08f, false}; }
        // The profile of this name, or none.
        static std::optional<Profile> Named(const std::string& name);
    };

    explicit AutoPlayer(GameRunner& runner, Profile profile = Profile::Strong(), unsigned seed = 0);

    // Looks at the screen and queues this frame's input; call before every GameRunner::Step.
    void Act();
    // A level ended and its end screen shows: the result, once per level.
    std::optional<LevelResult> TakeResult();
    // Taps the end screen's button that goes on (next level after a win, replay after a loss).
    // False when no such button shows.
    bool ContinueFromEndScreen();

    // The screen point the bot aims at and its distance from the crosshair, if it sees a target.
    std::optional<Vec2> TargetOnScreen() const { return target_; }
    // The trace events the bot reads (its runner must keep their lines).
    static inline const std::vector<std::string> kTraceEventsRead{"death", "load"};
    int level() const { return level_; }
    int kills() const { return kills_; }
    // Levels loaded so far in this run.
    int loads() const { return loads_; }

private:
    enum class Stance { Cover, Up };

    void ReadScreen();
    struct Seen {
        Vec2 screen;
        const Transform* what;  // the root of the figure or barrel aimed at
    };
    // The eye the bot looks through this frame and the screen it looks at.
    struct View {
        Scene& scene;
        const Camera& cam;
        Vec3 eye;
        int width, height;
    };
    // The point of a figure or barrel aimed at, and where it shows on the screen.
    struct Shown {
        Vec2 screen;
        Vec3 aim;
    };
    std::optional<Seen> FindTarget(Scene& scene) const;
    // Where a living figure or barrel shows on the screen, if it does (its aim point is worked
    // out once for the projection and the ray).
    static std::optional<Shown> OnScreen(const View& view, Transform& t);
    // The same, when also nothing hides it from the eye.
    static std::optional<Vec2> Sighted(const View& view, Transform& t);
    // A barrel on the screen with more living soldiers within its blast than one shot kills.
    std::optional<Seen> FindBarrel(const View& view) const;
    // The drag of this frame towards the target, as the profile aims.
    Vec2 AimDrag(Vec2 centre, double now);
    // Where a struck collider's object would be aimed at: the middle of its shape.
    static Vec3 AimPoint(Transform& t);
    // Nothing stands between the eye and `aim`, the figure's aim point.
    static bool InClearView(Scene& scene, const Vec3& eye, const Vec3& aim, Transform& t);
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
    const Transform* targetWhat_ = nullptr;
    Profile profile_;
    std::mt19937 rng_;
    double targetSince_ = 0;  // when the current target was first seen
    Vec2 aimOffset_;          // where the human's aim goes past or beside the target, decaying
    Vec2 wobble_;
    double burstUntil_ = 0;
    float hurtWindowHP_ = -1;
    double hurtWindowStart_ = 0;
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
    // A figure on the screen, ranked by its distance from the crosshair (squared pixels).
    struct Candidate {
        float dist;
        Shown shown;
        Collider* c;
    };
    // Storage kept between frames for the target and barrel searches' lists.
    mutable std::vector<Candidate> candidatesScratch_;
    mutable std::vector<Vec3> soldiersScratch_;
    mutable std::vector<Explorer*> barrelsScratch_;
};

}  // namespace rl
