#include "presentation/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "content/ThemeStage.h"
#include "enemies/EnemyController.h"
#include "enemies/ProjectileEnemy.h"
#include "flow/GameManager.h"
#include "level/Battle.h"
#include "level/GameLevelData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/Player.h"
#include "presentation/AnimatorController.h"
#include "presentation/EnemyAnimator.h"

namespace rl {

Ref<AudioManager> AudioManager::instance;

int AudioManager::FootfallsBetween(float before, float now, float clipLength, const std::vector<float>& footfalls) {
    if (!(clipLength > 0) || !(now > before)) return 0;
    // Count the landings at or below each end over all loops; the difference is what lies between.
    // A landing within kSlack of a frame's time counts as reached: the clip's time is a sum of
    // frame times, a little off a landing that falls on a frame.
    constexpr double kSlack = 1e-4;
    auto upTo = [&](float t) {
        double loops = std::floor((static_cast<double>(t) + kSlack) / clipLength);
        double into = static_cast<double>(t) - loops * clipLength;
        int n = 0;
        for (float f : footfalls) n += static_cast<double>(f) * clipLength <= into + kSlack ? 1 : 0;
        return loops * static_cast<double>(footfalls.size()) + n;
    };
    return static_cast<int>(std::lround(upTo(now) - upTo(before)));
}

AudioManager::Pass AudioManager::ClosestPass(Vec3 from, Vec3 to, Vec3 point) {
    Vec3 step = to - from;
    float len2 = step.SqrLength();
    float t = len2 > 0 ? Dot(point - from, step) / len2 : 1.0f;
    Pass pass;
    pass.passed = t >= 0 && t < 1;
    pass.at = from + step * std::clamp(t, 0.0f, 1.0f);
    pass.distance = Distance(pass.at, point);
    return pass;
}

float AudioManager::SegmentEntersBox(Vec3 from, Vec3 to, Vec3 lo, Vec3 hi) {
    // Slabs: the share of the step at which it is inside all three pairs of faces.
    float enter = 0, leave = 1;
    bool startsInside = true;
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        startsInside = startsInside && a[i] > l[i] && a[i] < h[i];
        float d = b[i] - a[i];
        if (d == 0) {
            if (a[i] < l[i] || a[i] > h[i]) return 2.0f;
            continue;
        }
        float t0 = (l[i] - a[i]) / d, t1 = (h[i] - a[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 2.0f;
    }
    // A step that begins inside was counted when it went in.
    return startsInside ? 2.0f : enter;
}

float AudioManager::Falloff(float distance, float radius) {
    if (!(radius > 0) || distance >= radius) return 0;
    // Never quite silent at the edge of hearing, loudest at the player.
    return 0.25f + 0.75f * (1.0f - std::max(0.0f, distance) / radius);
}

void AudioManager::Start() {
    AudioSource* bed = ambientAudio.Get();
    if (!bed) return;
    std::vector<GameLevelData*> levels;
    scene().FindObjectsOfType(levels);
    if (!levels.empty() && !levels.front()->theme.empty() && scene().services().resources) try {
            std::string name = ThemeStage::Ambient(*scene().services().resources, levels.front()->theme);
            if (!name.empty()) bed->clip = name;
        } catch (const LoadError& e) {
            LogError(std::string("AudioManager.Start: ") + e.what());
        }
    // The bed waits for its theme: started here rather than on waking, so that a clip the theme
    // replaces is never made.
    if (bed->isActiveAndEnabled() && !bed->clip.empty()) bed->Play();
}

void AudioManager::PlaySteps(Animator& animator, Vec3 at, float volume, float dt) {
    if (animator.currentState() != walkState || !animator.hasBody() || !(volume > 0)) return;
    const AnimationClip* clip = animator.clips().Find(walkState);
    if (!clip || !clip->loop()) return;
    float length = clip->duration();
    float now = animator.stateTime();
    // The state began this frame when less than a frame has passed in it: its first landing counts.
    float before = now >= dt ? now - dt : -1e-3f;
    if (FootfallsBetween(before, now, length, footfalls) > 0) PlayClipAtPoint(scene(), footstepSound, at, volume);
}

void AudioManager::Update(float dt) {
    // Bullets that went past last frame and are still flying missed him.
    long long frame = scene().frameCount();
    std::erase_if(flybys_, [&](const Flyby& f) {
        if (f.frame >= frame) return false;
        ProjectileEnemy* p = f.projectile.Get();
        if (p && p->speed > 0)
            PlayClipAtPoint(scene(), f.distance <= crackRadius ? crackSound : whizSound, f.at, impactVolume * Falloff(f.distance, whizRadius));
        return true;
    });

    GameManager* gm = GameManager::Find();
    if (!gm || !gm->player) return;
    Player& player = *gm->player;
    Vec3 home = player.transform().position();
    if (AnimatorController* ac = player.animatorController.Get())
        if (Animator* a = ac->animator.Get()) PlaySteps(*a, home, footstepVolume, dt);
    if (!gm->levelData) return;
    for (const Ref<EnemyBase>& e : gm->levelData->enemyControlList) {
        auto* soldier = ComponentCast<EnemyController>(e.Get());
        EnemyAnimator* look = soldier ? soldier->enemyAnimator.Get() : nullptr;
        Animator* a = look ? look->animator.Get() : nullptr;
        // Only a walking soldier's feet are heard: the others' places are not needed.
        if (!a || a->currentState() != walkState) continue;
        Vec3 at = soldier->transform().position();
        PlaySteps(*a, at, enemyStepVolume * Falloff(Distance(at, home), enemyStepRange), dt);
    }
}

void AudioManager::ProjectileMoved(ProjectileEnemy& projectile, Vec3 from, Vec3 to) {
    // Heard only in the scene this manager serves, and only with somewhere for sound to go.
    if (&projectile.scene() != &scene() || !scene().services().audio) return;
    const long long frame = scene().frameCount();
    Battle* battle = Battle::Find(scene());
    if (!battle) return;
    Vec3 body = battle->PlayerPosition() + Vec3::Up() * kBodyHeight;
    Pass pass = ClosestPass(from, to, body);
    if (pass.distance > std::max(whizRadius, thudRadius)) return;
    if (pass.passed && pass.distance <= whizRadius) flybys_.push_back({&projectile, pass.at, pass.distance, frame});
    // Enemy bullets fly through walls; where this step enters something solid near him, it thuds.
    // Measured against the boxes themselves rather than asked of the physics world: a query there
    // brings moved colliders up to date early, which would change what the game's own rays meet.
    if (frame != solidsFrame_) {
        solids_.clear();
        // The scene's kept list of boxes, not a walk of the scene (the order does not matter:
        // the nearest entry wins, and equal entries meet at the same point).
        for (Component* c : scene().ComponentsOfType<BoxCollider>()) {
            auto* b = static_cast<BoxCollider*>(c);
            if (!b->isActiveAndEnabled() || b->isTrigger) continue;
            if (!b->gameObject().CompareTag("Player") && !b->gameObject().CompareTag("Enemy")) solids_.push_back(b);
        }
        solidsFrame_ = frame;
    }
    float nearest = 2.0f;
    Vec3 hitPoint;
    for (const Ref<BoxCollider>& ref : solids_) {
        BoxCollider* box = ref.Get();
        if (!box || !box->isActiveAndEnabled()) continue;
        float t = SegmentEntersBox(box->transform().InverseTransformPoint(from), box->transform().InverseTransformPoint(to),
                                   box->center - box->size * 0.5f, box->center + box->size * 0.5f);
        if (t < nearest) {
            nearest = t;
            hitPoint = Lerp(from, to, t);
        }
    }
    if (nearest <= 1.0f) {
        float d = Distance(hitPoint, body);
        if (d <= thudRadius) PlayClipAtPoint(scene(), thudSound, hitPoint, impactVolume * Falloff(d, thudRadius));
    }
}

RL_REGISTER_COMPONENT(AudioManager) {
    t.Field("bombAudio", &AudioManager::bombAudio)
        .Field("carBomb", &AudioManager::carBomb)
        .Field("vitory", &AudioManager::vitory)
        .Field("lose", &AudioManager::lose)
        .Field("supply", &AudioManager::supply)
        .Field("gunAudio", &AudioManager::gunAudio)
        .Field("ambientAudio", &AudioManager::ambientAudio).Optional()
        .Field("walkState", &AudioManager::walkState)
        .Field("footfalls", &AudioManager::footfalls)
        .Field("footstepSound", &AudioManager::footstepSound)
        .Field("footstepVolume", &AudioManager::footstepVolume)
        .Field("enemyStepRange", &AudioManager::enemyStepRange)
        .Field("enemyStepVolume", &AudioManager::enemyStepVolume)
        .Field("crackSound", &AudioManager::crackSound)
        .Field("whizSound", &AudioManager::whizSound)
        .Field("thudSound", &AudioManager::thudSound)
        .Field("crackRadius", &AudioManager::crackRadius)
        .Field("whizRadius", &AudioManager::whizRadius)
        .Field("thudRadius", &AudioManager::thudRadius)
        .Field("impactVolume", &AudioManager::impactVolume);
    t.Rule([](AudioManager& m, LoadContext& ctx) {
        for (float f : m.footfalls)
            if (f < 0 || f >= 1) ctx.Fail("footfalls must be from 0 to below 1");
        if (m.crackRadius < 0 || m.whizRadius < 0 || m.thudRadius < 0 || m.enemyStepRange < 0) ctx.Fail("radii must not be negative");
    });
}

}  // namespace rl
