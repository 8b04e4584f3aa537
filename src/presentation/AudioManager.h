// AudioManager: the game's sound sources in one place, reached through its instance, and the sounds of the fight around the player (footsteps, bullets going past, the level's bed).
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Animator;
class AudioSource;
class BoxCollider;
class ProjectileEnemy;

class AudioManager : public Component {
public:
    static Ref<AudioManager> instance;
    Ref<AudioSource> bombAudio;
    Ref<AudioSource> carBomb;
    Ref<AudioSource> vitory;
    Ref<AudioSource> lose;
    Ref<AudioSource> supply;
    std::vector<Ref<AudioSource>> gunAudio;
    // The level's looping bed; it plays the recipe its theme names ("ambient"), its own clip
    // when the theme names none.
    Ref<AudioSource> ambientAudio;

    // A foot lands at these points of the walk clip (shares of its length, 0 to below 1).
    std::string walkState = "run";
    std::vector<float> footfalls{0.0f, 0.5f};
    std::string footstepSound = "sounds/footstep";
    float footstepVolume = 0.6f;
    // Enemies' feet are heard within this distance of the player, fading out towards it.
    float enemyStepRange = 12.0f;
    float enemyStepVolume = 0.5f;

    // An enemy bullet that goes past the player within `whizRadius` of his body whizzes, within
    // `crackRadius` it cracks; one that strikes something within `thudRadius` of him thuds.
    std::string crackSound = "sounds/bullet_crack";
    std::string whizSound = "sounds/bullet_whiz";
    std::string thudSound = "sounds/bullet_thud";
    float crackRadius = 1.2f;
    float whizRadius = 3.5f;
    float thudRadius = 4.0f;
    float impactVolume = 0.8f;
    // Height above the soldier's feet that bullets are measured from.
    static constexpr float kBodyHeight = 1.0f;

    void Awake() override { instance = this; }
    void Start() override;
    void Update(float dt) override;

    // An enemy projectile moved from `from` to `to` in this frame.
    void ProjectileMoved(ProjectileEnemy& projectile, Vec3 from, Vec3 to);

    // How many of `footfalls` the walk clip passes from `before` (excluded) to `now` (included)
    // seconds into a looping clip of `clipLength` seconds.
    static int FootfallsBetween(float before, float now, float clipLength, const std::vector<float>& footfalls);
    // Where a straight step from `from` to `to` passes `point` closest. `passed` is true when that
    // closest point lies within the step: it was approaching before and goes away after.
    struct Pass {
        Vec3 at;
        float distance = 0;
        bool passed = false;
    };
    static Pass ClosestPass(Vec3 from, Vec3 to, Vec3 point);
    // The share (0 to 1) of a step from `from` to `to` at which it goes into the box from `lo` to
    // `hi`, or above 1 when it does not (a step that starts inside does not go in).
    static float SegmentEntersBox(Vec3 from, Vec3 to, Vec3 lo, Vec3 hi);
    // Loudness of something `distance` away from the player that is heard up to `radius`.
    static float Falloff(float distance, float radius);

private:
    struct Flyby {
        Ref<ProjectileEnemy> projectile;
        Vec3 at;
        float distance;
        long long frame;
    };
    void PlaySteps(Animator& animator, Vec3 at, float volume, float dt);

    // Bullets that went past in a frame are heard the next one, once it is sure they did not strike him.
    std::vector<Flyby> flybys_;
    // What bullets can thud into (boxes that are neither triggers nor fighters), gathered once a frame when needed.
    std::vector<Ref<BoxCollider>> solids_;
    long long solidsFrame_ = -1;
};

}  // namespace rl
