// Scene: owns a tree of GameObjects and runs the frame. Also holds the scene's systems
// (collision world, navigation, widgets, tweens ...) and the services shared across scenes.
//
// Frame order of Tick: 1 input poll; 2 Start of components created since the last frame;
// 3 systems' early stage (trigger events); 4 Update; 5 timed routines due; 6 systems' tween
// stage; 7 LateUpdate; 8 systems' render stage and OnGUI; 9 end-of-frame destruction.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PassSlots.h"
#include "platform/scene/Ref.h"
#include "platform/time/RoutineScheduler.h"

namespace rl {

class Input;
class SettingsStore;
class Random;
class Trace;
class Resources;
class AudioBackend;

// Services that outlive a scene (a scene reload keeps them). Any may be null in a test.
struct Services {
    Input* input = nullptr;
    SettingsStore* store = nullptr;
    Random* random = nullptr;
    Trace* trace = nullptr;
    Resources* resources = nullptr;
    AudioBackend* audio = nullptr;
    int screenWidth = 1280;
    int screenHeight = 720;
    // Kept clear of controls at both ends of the screen's long side, a fraction of it; negative:
    // the widgets' default (UiLayout).
    float safeAreaInset = -1;
    // Screen pixels per reference pixel of the widgets; 0: fitted to the screen (UiLayout).
    float uiScale = 0;
    // No window, no sound device, no browser: effects on the outside world are only recorded.
    bool headless = true;
    // Something draws the frames' overlay (a window, a picture, a test that reads it). When not,
    // the OnGUI pass is left out: it only queues overlay drawing.
    bool overlayDrawn = true;
};

// The stages of a frame, in the order Tick runs them.
enum class SceneStage : unsigned char { Start, Early, Update, Routines, Tween, LateUpdate, Render, GUI, EndOfFrame };
inline constexpr int kSceneStageCount = 9;

class SceneSystem;

// Receives how long each stage of a frame took (benchmarks and profiling; scenes run without one).
// The system stages report once per system, with `system` set; the other stages with nullptr.
class StageTimer {
public:
    virtual ~StageTimer() = default;
    virtual void Record(SceneStage stage, const SceneSystem* system, double seconds) = 0;
};

// A per-scene service stepped at fixed points of the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void EarlyStage(float /*dt*/) {}   // step 3
    virtual void TweenStage(float /*dt*/) {}   // step 6
    virtual void RenderStage(float /*dt*/) {}  // step 8, before OnGUI
    // Whether the early stage still runs while the scene is paused (the widgets' taps do).
    virtual bool RunsWhilePaused() const { return false; }
};

class Scene {
public:
    explicit Scene(Services services = {}, std::string name = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Services& services() { return services_; }

    // --- clock ---
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long long frameCount() const { return frame_; }
    // Starts this scene's clock where the previous scene's stopped, so that a run's frame numbers
    // and times go on across scene loads. Call before anything is created.
    void ContinueClock(long long frame, double time) {
        frame_ = frame;
        time_ = time;
    }

    // --- objects ---
    // Creates an empty, active object under `parent` (nullptr: a root).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Runs Awake (and OnEnable) for components of `root`'s subtree that are active in the
    // hierarchy and have not woken yet. Loaders call it once an instance is fully built.
    void WakeSubtree(GameObject& root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Destroys at the end of the frame, or `delay` seconds from now (at the end of that frame).
    void Destroy(GameObject* obj, float delay = 0.0f);
    // Destroys at once: handles read empty and OnDestroy has run when this returns. The memory
    // is kept until the end of the frame, so a caller up the stack is never left dangling.
    void DestroyImmediate(GameObject* obj);

    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& r : roots_) r->GetComponentsInChildren(out, includeInactive);
    }

    // Every live component that is a T, active or not, in no set order. The list is built on the
    // first call and kept as components are added and destroyed, so frame code need not walk the
    // scene with dynamic_cast.
    template <class T>
    const std::vector<Component*>& ComponentsOfType() {
        constexpr auto is = [](const Component* c) { return ComponentCast<T>(const_cast<Component*>(c)) != nullptr; };
        return TypeList(+is);
    }

    // --- systems ---
    // The scene's system of type T (the first one that is a T), made on first use. Systems are
    // never removed before the scene goes, so each type's answer is remembered once found, and
    // a "none" until another system is added.
    template <class T>
    T& System() {
        if (T* t = FindSystem<T>()) return *t;
        systems_.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*systems_.back());
    }
    template <class T>
    T* FindSystem() const {
        const size_t slot = SystemSlot<T>();
        if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1);
        Found& f = foundSystems_[slot];
        if (f.system) return static_cast<T*>(f.system);
        if (f.looked == systems_.size()) return nullptr;
        for (; f.looked < systems_.size(); ++f.looked)
            if (auto* t = dynamic_cast<T*>(systems_[f.looked].get())) {
                f.system = t;
                return t;
            }
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }

    // --- pause ---
    // A paused scene's frames keep counting but its clock stands still: only the input poll, the
    // systems that run while paused (widget taps) and immediate destruction happen. The
    // state is read once at the start of a frame, so a tap that pauses lets its own frame finish.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // --- the frame ---
    // Advances the clock by `dt` and runs one frame. `inputPoll` runs as step 1.
    void Tick(float dt, const std::function<void()>& inputPoll = {});
    // Times every stage of the following frames into `timer` (nullptr: no timing, the default).
    // The timer is not owned and must outlive its use.
    void SetStageTimer(StageTimer* timer) { stageTimer_ = timer; }

    // Reports a run-time data fault of a component operation: one stderr line, once per distinct fault.
    void ReportFault(const Component* c, std::string_view operation, std::string_view what);
    // Calls `fn` and turns any exception it throws (a data fault, a checked access that failed, a
    // library error) into a fault report instead of a crash; the operation stops there.
    template <class F>
    void Guard(const Component* c, std::string_view operation, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFault(c, operation, e.what());
        }
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(Component* c);
    static bool ActiveAndEnabled(const Component* c);
    const std::vector<Component*>& TypeList(bool (*is)(const Component*));
    void DestroyNow(GameObject* obj);
    void DestroyTree(GameObject* obj);
    void SetActiveChanged(GameObject& obj, bool nowActive);
    // The passes parked at `c` while it was hidden or disabled visit it again. Called wherever
    // a component may become active and enabled: its object shown in the tree, or it enabled.
    void Unpark(Component& c);
    void EndOfFrame();
    std::unique_ptr<GameObject> Detach(GameObject* obj);
    void RunSystems(SceneStage stage, float dt, bool pausedOnly = false);

    struct Pending {
        Ref<GameObject> obj;
        double due;
    };

    Services services_;
    std::string name_;
    double time_ = 0;
    float deltaTime_ = 0;
    long long frame_ = 0;
    bool inFrame_ = false;
    bool paused_ = false;

    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    struct Found {
        SceneSystem* system = nullptr;  // the type's system once found
        size_t looked = 0;              // systems_ before this index are known not to be one
    };
    mutable std::vector<Found> foundSystems_;  // by SystemSlot
    static size_t NewSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; nulled when destroyed
    PassSlots passes_;                    // per slot of components_: the passes that visit it
    size_t vacated_ = 0;                  // slots of components_ nulled since the last compaction
    struct TypedList {
        bool (*is)(const Component*);
        std::vector<Component*> items;
    };
    std::vector<TypedList> typedLists_;  // one per type asked for by ComponentsOfType
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::set<std::string> reported_;
    StageTimer* stageTimer_ = nullptr;
};

// Where a component stands in its scene's tree order, as a key that compares as a walk of the
// scene meets it: root and child indices (each + 1) from the root down, then 0 and the
// component's index, so an object's components come before its children.
std::vector<size_t> TreeOrder(const Component& c);

// Of `components` (a kept list, in no set order), the one `pick` accepts that a walk of the scene
// meets first, or with `last` the one it meets last; nullptr when it accepts none. Tree order is
// worked out only when more than one is accepted.
template <class Pick>
Component* PickInTreeOrder(const std::vector<Component*>& components, Pick&& pick, bool last = false) {
    Component* best = nullptr;
    std::vector<size_t> bestOrder;
    for (Component* c : components) {
        if (!pick(c)) continue;
        if (!best) {
            best = c;
            continue;
        }
        if (bestOrder.empty()) bestOrder = TreeOrder(*best);
        std::vector<size_t> order = TreeOrder(*c);
        if (last ? order > bestOrder : order < bestOrder) {
            best = c;
            bestOrder = std::move(order);
        }
    }
    return best;
}

}  // namespace rl
