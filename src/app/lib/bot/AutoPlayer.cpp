#include "app/lib/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/GameRunner.h"
#include "camera/AimAssist.h"
#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "health/BaseHealth.h"
#include "health/EnemyHealth.h"
#include "health/Explorer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace rl {

namespace {
using GS = GameManager::GAME_STATE;

// Pixels of drag per pixel of aim error: about half the error is turned away in a frame.
constexpr float kDragGain = 1.0f / 5.5f;
// A target this close to the crosshair (pixels) counts as under it.
constexpr float kOnTarget = 18.0f;
// Stand-up and cover rhythm, seconds.
constexpr double kCoverAfterHurt = 1.4;
constexpr double kMinStand = 0.8;
constexpr double kLookAround = 5.0;

bool Alive(GameObject& obj) {
    BaseHealth* h = obj.GetComponentInParent<BaseHealth>();
    return h && !h->dead;
}
}  // namespace

std::optional<AutoPlayer::Profile> AutoPlayer::Profile::Named(const std::string& name) {
    if (name == "strong") return Strong();
    if (name == "human") return Human();
    return std::nullopt;
}

AutoPlayer::AutoPlayer(GameRunner& runner, Profile profile, unsigned seed)
    : runner_(runner), profile_(std::move(profile)), rng_(seed) {}

Vec3 AutoPlayer::AimPoint(Transform& t) {
    GameObject& obj = t.gameObject();
    if (auto* c = obj.GetComponent<CapsuleCollider>()) return t.TransformPoint(c->center);
    if (auto* b = obj.GetComponent<BoxCollider>()) return t.TransformPoint(b->center);
    if (auto* s = obj.GetComponent<SphereCollider>()) return t.TransformPoint(s->center);
    return t.position();
}

// The first thing a ray from the eye to the figure's aim point strikes belongs to the figure.
bool AutoPlayer::InClearView(Scene& scene, const Vec3& eye, const Vec3& aim, Transform& t) {
    RaycastHit hit;
    const Vec3 d = aim - eye;
    if (!Physics::Raycast(scene, eye, d, d.Length() + 1.0f, hit)) return false;
    return &hit.collider->gameObject().transform().root() == &t.root();
}

std::optional<AutoPlayer::Shown> AutoPlayer::OnScreen(const View& view, Transform& t) {
    if (!Alive(t.gameObject())) return std::nullopt;
    const Vec3 aim = AimPoint(t);
    auto screen = view.cam.WorldToScreenPoint(aim, view.width, view.height);
    if (!screen || screen->x < 0 || screen->y < 0 || screen->x > view.width || screen->y > view.height) return std::nullopt;
    return Shown{*screen, aim};
}

// A target counts when it is drawn on the screen and nothing stands between it and the eye.
std::optional<Vec2> AutoPlayer::Sighted(const View& view, Transform& t) {
    auto shown = OnScreen(view, t);
    if (!shown || !InClearView(view.scene, view.eye, shown->aim, t)) return std::nullopt;
    return shown->screen;
}

std::optional<AutoPlayer::Seen> AutoPlayer::FindTarget(Scene& scene) const {
    GameManager* gm = GameManager::Find();
    if (!gm || !gm->camScript) return std::nullopt;
    Camera* cam = gm->camScript->gameObject().GetComponent<Camera>();
    if (!cam) return std::nullopt;
    int W = scene.services().screenWidth, H = scene.services().screenHeight;
    const View view{scene, *cam, cam->transform().position(), W, H};
    Vec2 centre{static_cast<float>(W / 2), static_cast<float>(H / 2)};
    if (profile_.useBarrels)
        if (auto barrel = FindBarrel(view)) return barrel;
    // The aim assist's pick, when it is in sight. When it is not, it is not in sight as one of the
    // figures below either (the same test of the same placement): those skip it, and its ray.
    const Transform* unsighted = nullptr;
    if (AimAssist* assist = AimAssist::Instance.Get())
        if (Transform* t = assist->currentTarget().Get()) {
            if (auto s = Sighted(view, *t)) return Seen{*s, &t->root()};
            unsighted = t;
        }
    // What else shows on the screen: the nearest enemy figure to the crosshair. The figures on
    // the screen are ranked by that distance first and only then cast a ray each, nearest first,
    // until one is in clear view; equal distances go by the order of a walk of the scene.
    std::vector<Candidate>& onScreen = candidatesScratch_;
    onScreen.clear();
    for (Component* comp : scene.ComponentsOfType<Collider>()) {
        auto* c = static_cast<Collider*>(comp);
        if (!c->IsAlive() || !c->gameObject().CompareTag("Enemy") || !c->isActiveAndEnabled()) continue;
        Transform& t = c->transform();
        if (&t == unsighted) continue;
        auto s = OnScreen(view, t);
        if (!s) continue;
        float dx = s->screen.x - centre.x, dy = s->screen.y - centre.y;
        onScreen.push_back({dx * dx + dy * dy, *s, c});
    }
    std::sort(onScreen.begin(), onScreen.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.dist != b.dist) return a.dist < b.dist;
        return TreeOrder(*a.c) < TreeOrder(*b.c);
    });
    for (const Candidate& k : onScreen)
        if (InClearView(scene, view.eye, k.shown.aim, k.c->transform())) return Seen{k.shown.screen, &k.c->transform().root()};
    return std::nullopt;
}

// A shot at a soldier kills at most him; a barrel's blast kills every soldier it reaches, so it is
// worth the shot once two or more living soldiers stand within the blast radius of a visible barrel.
std::optional<AutoPlayer::Seen> AutoPlayer::FindBarrel(const View& view) const {
    Scene& scene = view.scene;
    // Where the living soldiers stand, taken once for all the barrels.
    std::vector<Vec3>& soldiers = soldiersScratch_;
    soldiers.clear();
    for (Component* c : scene.ComponentsOfType<EnemyHealth>())
        if (auto* e = static_cast<EnemyHealth*>(c); !e->dead && e->isActiveAndEnabled()) soldiers.push_back(e->transform().position());
    auto near = [&](const Explorer& b) {
        const Vec3 at = b.transform().position();
        int count = 0;
        for (const Vec3& p : soldiers)
            if ((p - at).Length() < Explorer::kBlastRadius) ++count;
        return count;
    };
    auto worth = [&](const Explorer& b) { return !b.dead && b.isActiveAndEnabled() && near(b) > 1; };
    // The scene's list of barrels spares walking the whole scene every frame. That walk's order
    // decides between barrels with as many soldiers around them, so it is taken only when more
    // than one barrel is worth the shot.
    std::vector<Explorer*>& barrels = barrelsScratch_;
    barrels.clear();
    for (Component* c : scene.ComponentsOfType<Explorer>())
        if (auto* b = static_cast<Explorer*>(c); worth(*b)) barrels.push_back(b);
    if (barrels.size() > 1) {
        std::vector<Explorer*> all;
        scene.FindObjectsOfType(all);
        barrels.clear();
        for (Explorer* b : all)
            if (worth(*b)) barrels.push_back(b);
    }
    std::optional<Seen> best;
    int bestCount = 1;
    for (Explorer* b : barrels) {
        const int count = near(*b);
        if (count <= bestCount) continue;
        if (auto s = Sighted(view, b->transform())) {
            best = Seen{*s, &b->transform()};
            bestCount = count;
        }
    }
    return best;
}

Vec2 AutoPlayer::AimDrag(Vec2 centre, double now) {
    if (!target_) return {};
    Vec2 e = *target_ - centre;
    if (profile_.name == "strong") {
        if (std::fabs(e.x) > 0.5f || std::fabs(e.y) > 0.5f)
            return {std::clamp(e.x * kDragGain, -1.0f, 1.0f), std::clamp(e.y * kDragGain, -1.0f, 1.0f)};
        return {};
    }
    // A person sees the new target, then swings past it and settles, never quite still.
    if (now - targetSince_ < profile_.reaction) return {};
    aimOffset_ = aimOffset_ * 0.93f;
    if (std::uniform_real_distribution<float>(0, 1)(rng_) < 0.1f) {
        std::normal_distribution<float> n(0, profile_.jitter);
        wobble_ = {n(rng_), n(rng_)};
    }
    Vec2 aim = e + aimOffset_ + wobble_;
    if (std::fabs(aim.x) <= 0.5f && std::fabs(aim.y) <= 0.5f) return {};
    const float m = profile_.maxDrag;
    return {std::clamp(aim.x * kDragGain, -m, m), std::clamp(aim.y * kDragGain, -m, m)};
}

void AutoPlayer::Push(InputAction a) {
    a.frame = runner_.frame() + 1;
    queued_.actions.push_back(std::move(a));
}

void AutoPlayer::Press(Vec2 at) {
    InputAction a;
    a.kind = InputAction::Kind::Down;
    a.x = at.x;
    a.y = at.y;
    Push(a);
    held_ = true;
    pointer_ = at;
}

void AutoPlayer::Move(Vec2 delta) {
    InputAction a;
    a.kind = InputAction::Kind::Move;
    a.x = delta.x;
    a.y = delta.y;
    Push(a);
    pointer_ = pointer_ + delta;
}

void AutoPlayer::Release() {
    if (!held_) return;
    InputAction a;
    a.kind = InputAction::Kind::Up;
    Push(a);
    held_ = false;
}

void AutoPlayer::Tap(const std::string& button) {
    InputAction a;
    a.kind = InputAction::Kind::Click;
    a.name = button;
    Push(a);
    tapFrame_ = runner_.frame();
}

void AutoPlayer::CountKills() {
    const std::string& lines = runner_.trace().lines();
    while (traceRead_ < lines.size()) {
        size_t nl = lines.find('\n', traceRead_);
        if (nl == std::string::npos) break;
        std::string_view line(lines.data() + traceRead_, nl - traceRead_);
        traceRead_ = nl + 1;
        if (line.find("\"event\":\"death\"") != std::string_view::npos) {
            ++kills_;
        } else if (line.find("\"event\":\"load\"") != std::string_view::npos) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) level_ = j.value("level", 0);
            ++loads_;
            kills_ = 0;
        }
    }
}

void AutoPlayer::ReadScreen() {
    Scene* scene = runner_.scene();
    std::optional<Seen> seen = scene ? FindTarget(*scene) : std::nullopt;
    const Transform* what = seen ? seen->what : nullptr;
    if (what != targetWhat_ && seen) {
        // A new target: the reaction starts over, and the first swing will pass it.
        targetSince_ = scene->time();
        Vec2 centre{static_cast<float>(scene->services().screenWidth / 2), static_cast<float>(scene->services().screenHeight / 2)};
        aimOffset_ = (seen->screen - centre) * profile_.overshoot;
    }
    targetWhat_ = what;
    target_ = seen ? std::optional<Vec2>(seen->screen) : std::nullopt;
}

void AutoPlayer::Act() {
    Scene* scene = runner_.scene();
    if (!scene) return;
    int loadsBefore = loads_;
    CountKills();
    if (loads_ != loadsBefore) {
        // A new level starts from its start menu.
        if (held_) Release();
        started_ = ended_ = reported_ = false;
        kills_ = 0;
        levelStart_ = scene->time();
        stance_ = Stance::Cover;
        lastHP_ = -1;
    }
    GameManager* gm = GameManager::Find();
    double now = scene->time();
    long long frame = runner_.frame();
    if (gm) {
        switch (gm->currentGameState) {
            case GS::READY:
                if (!started_ && frame - tapFrame_ > 20 && scene->System<UiSystem>().FindButton("PlayButton")) {
                    Tap("PlayButton");
                    started_ = true;
                    levelStart_ = now;
                }
                break;
            case GS::WIN:
            case GS::DEAD:
                if (!ended_) {
                    ended_ = true;
                    endResult_ = gm->currentGameState == GS::WIN ? "WIN" : "LOSS";
                    endTime_ = now - levelStart_;
                }
                Release();
                break;
            case GS::SUPPLY:
            case GS::PLAYER_MOVING:
                Release();
                stance_ = Stance::Cover;
                coverUntil_ = now;
                break;
            case GS::COVER:
            case GS::SHOOTING: {
                // Ducked, the strong bot needs no target: it stands on its rhythm and presses
                // before it aims. A profile that stands for what it sees, or that tracks when a
                // target first showed, reads the screen on every frame.
                if (stance_ == Stance::Up || profile_.standOnlyForTarget || profile_.name != "strong") {
                    ReadScreen();
                } else {
                    target_.reset();
                    targetWhat_ = nullptr;
                }
                float hp = gm->currentPlayerHP;
                if (lastHP_ >= 0 && hp < lastHP_) lastHurt_ = now;
                lastHP_ = hp;
                bool hurtBadly = now - lastHurt_ < 0.25 && hp < 0.6f * gm->playerHPMax;
                if (profile_.hardHit > 0) {
                    // Hit hard: a share of the hit points gone within half a second.
                    if (hurtWindowHP_ < 0 || now - hurtWindowStart_ > 0.5) {
                        hurtWindowHP_ = hp;
                        hurtWindowStart_ = now;
                    }
                    hurtBadly = hurtWindowHP_ - hp >= profile_.hardHit * gm->playerHPMax;
                }
                int W = scene->services().screenWidth, H = scene->services().screenHeight;
                Vec2 centre{static_cast<float>(W / 2), static_cast<float>(H / 2)};
                if (stance_ == Stance::Up) {
                    double stood = now - standSince_;
                    const double lookAround = profile_.standOnlyForTarget ? 1.0 : kLookAround;
                    const bool reload = profile_.burstSeconds > 0 && now >= burstUntil_;
                    if ((hurtBadly && stood > kMinStand) || (!target_ && stood > lookAround) || reload) {
                        Release();
                        stance_ = Stance::Cover;
                        coverUntil_ = now + (reload && !hurtBadly ? profile_.reloadSeconds : kCoverAfterHurt);
                        hurtWindowHP_ = -1;
                    }
                } else if (now >= coverUntil_ && (!profile_.standOnlyForTarget || target_ || now - coverUntil_ > 3.0)) {
                    // A person stands for a target seen over the cover, or now and then to look for one.
                    stance_ = Stance::Up;
                    standSince_ = now;
                    std::uniform_real_distribution<double> burst(0.7, 1.3);
                    burstUntil_ = now + profile_.burstSeconds * burst(rng_);
                }
                if (stance_ != Stance::Up) break;
                if (!held_) {
                    // Press where no control sits: a little left of and above the crosshair.
                    Press({centre.x - 0.1f * W, centre.y + 0.1f * H});
                    break;
                }
                Vec2 drag;
                if (target_) {
                    drag = AimDrag(centre, now);
                } else {
                    // Nothing in view: sweep the view slowly across the aim range and back to level.
                    double phase = std::fmod(now - standSince_, 8.0);
                    float dir = phase < 2.0 ? -1.0f : (phase < 6.0 ? 1.0f : -1.0f);
                    GameCamera* cam = gm->camScript.Get();
                    float v = cam ? cam->angleV() : 0.0f;
                    drag = {dir, std::clamp(-v * 0.2f, -1.0f, 1.0f)};
                }
                if (drag.x != 0.0f || drag.y != 0.0f) Move(drag);
                break;
            }
        }
    }
    Flush();
}

// Hands this frame's decisions to the runner, after what it was given before.
void AutoPlayer::Flush() {
    if (queued_.actions.empty()) return;
    runner_.AppendActions(queued_.actions);
}

std::optional<AutoPlayer::LevelResult> AutoPlayer::TakeResult() {
    if (!ended_ || reported_ || !runner_.scene()) return std::nullopt;
    UiSystem& ui = runner_.scene()->System<UiSystem>();
    const char* button = endResult_ == "WIN" ? "NextButton" : "ReplayButton";
    if (!ui.FindButton(button)) return std::nullopt;
    reported_ = true;
    CountKills();
    LevelResult r;
    r.level = level_;
    r.result = endResult_;
    r.seconds = endTime_;
    r.kills = kills_;
    r.coins = runner_.store().GetInt("Coin");
    return r;
}

bool AutoPlayer::ContinueFromEndScreen() {
    if (!runner_.scene()) return false;
    const char* button = endResult_ == "WIN" ? "NextButton" : "ReplayButton";
    if (!runner_.scene()->System<UiSystem>().FindButton(button)) return false;
    Tap(button);
    Flush();
    return true;
}

}  // namespace rl
