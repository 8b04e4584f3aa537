/*
 * Runs the life of a scene: objects are created and woken, driven through the frame passes, then
 * destroyed and freed. Register gives a component its slot in components_, and passes_ keeps bits
 * under the same index, so the two must grow, move and shrink together. Tick finds components
 * through those bits. Destruction only empties slots and fills graveyard_; EndOfFrame frees the
 * objects and compacts the list.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <iostream>

#include "platform/log/Log.h"

namespace rl {

namespace {
// Times the enclosing block into the scene's stage timer, when one is set.
class StageClock {
public:
    StageClock(StageTimer* timer, SceneStage stage, const SceneSystem* system = nullptr)
        : timer_(timer), stage_(stage), system_(system) {
        if (timer_) start_ = std::chrono::steady_clock::now();
    }
    ~StageClock() {
        if (timer_)
            timer_->Record(stage_, system_,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }
    StageClock(const StageClock&) = delete;
    StageClock& operator=(const StageClock&) = delete;

private:
    StageTimer* timer_;
    SceneStage stage_;
    const SceneSystem* system_;
    std::chrono::steady_clock::time_point start_{};
};
}  // namespace

// Component::isActiveAndEnabled, inline for the frame passes, which ask it of every component
// they visit on every frame.
inline bool Scene::ActiveAndEnabled(const Component* c) {
    return c->enabled_ && c->IsAlive() && c->owner_->activeInTree_ && c->owner_->IsAlive();
}

Scene::Scene(Services services, std::string name) : services_(services), name_(std::move(name)) {}

Scene::~Scene() {
    // Routines first (their frames may refer to anything), then objects, then systems, so that
    // components can still unregister from their systems in OnDestroy.
    routines_.Clear();
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    // OnDisable and OnDestroy hooks run by the loop above may have started routines, so these are
    // cleared again before the objects are freed.
    routines_.Clear();
    graveyard_.clear();
    roots_.clear();
    foundSystems_.clear();  // a system's destructor may still look others up, among those left
    systems_.clear();
}

size_t Scene::NewSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->parent_ = parent;
    // activeInTree_ starts out true; under a hidden parent this turns it false before the object
    // joins the tree.
    raw->RefreshActive();
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        roots_.push_back(std::move(obj));
    return raw;
}

void Scene::Register(Component* c) {
    // This is the index the push_back below will fill; passes_.Push must follow one for one, or
    // the bits would describe other components.
    c->sceneSlot_ = components_.size();
    components_.push_back(c);
    passes_.Push();
    for (TypedList& l : typedLists_)
        if (l.is(c)) l.items.push_back(c);
}

// The predicate's address is the key. The first request scans the whole component list; after that
// Register and DestroyTree keep the typed list current.
const std::vector<Component*>& Scene::TypeList(bool (*is)(const Component*)) {
    for (TypedList& l : typedLists_)
        if (l.is == is) return l.items;
    TypedList& l = typedLists_.emplace_back(TypedList{is, {}});
    for (Component* c : components_)
        if (c && is(c)) l.items.push_back(c);
    return l.items;
}

// Runs in three rounds: Awake, then OnEnable, then the children. Components A and B get Awake A,
// Awake B, OnEnable A, OnEnable B, so an OnEnable comes after its siblings' Awake. A hook may
// destroy the object, which empties guard and ends the loops.
void Scene::WakeSubtree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    Ref<GameObject> guard(&root);
    for (size_t i = 0; i < root.components_.size() && guard; ++i) {
        Component* c = root.components_[i].get();
        if (!c->IsAlive() || c->awoken_) continue;
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
    }
    for (size_t i = 0; i < root.components_.size() && guard && root.activeInHierarchy(); ++i) {
        Component* c = root.components_[i].get();
        if (!c->IsAlive() || !c->awoken_ || !c->enabled_ || c->enabledCalled_) continue;
        c->enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
    for (size_t i = 0; guard && i < root.children_.size(); ++i) {
        GameObject* ch = root.children_[i].get();
        if (ch->IsAlive() && ch->activeSelf_) WakeSubtree(*ch);
    }
}

void Scene::Unpark(Component& c) {
    // DestroyTree empties a destroyed component's slot, so the pointer test keeps a stale slot
    // number from touching another component's bits.
    if (c.sceneSlot_ < components_.size() && components_[c.sceneSlot_] == &c) passes_.Unpark(c.sceneSlot_);
}

void Scene::SetActiveChanged(GameObject& obj, bool nowActive) {
    if (nowActive) {
        WakeSubtree(obj);
        return;
    }
    // Hidden: OnDisable for everything that was enabled beneath.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        // enabledCalled_ pairs the hooks: without an OnEnable there is no OnDisable, and clearing
        // the flag before the call keeps a nested hide from repeating it.
        if (!c->IsAlive() || !c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        GameObject* ch = obj.children_[i].get();
        if (ch->IsAlive() && ch->activeSelf_) SetActiveChanged(*ch, false);
    }
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* obj) {
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == obj) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            // The ancestors' counts include this subtree's, so its share comes off while parent_
            // still leads to them: with 2 here and 5 on the parent, the parent keeps 3.
            if (const uint32_t w = obj->transform_.watchers_)
                for (GameObject* o = obj->parent_; o; o = o->parent_) o->transform_.watchers_ -= w;
            obj->parent_ = nullptr;
            obj->transform_.Touch();  // its world placement is now its local one
            return owned;
        }
    return nullptr;
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    // A negative delay counts as zero, which falls due at the next EndOfFrame. Asking twice queues
    // two entries; the second finds its Ref empty and is dropped.
    pending_.push_back(Pending{Ref<GameObject>(obj), time_ + std::max(0.0f, delay)});
}

void Scene::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    // The hooks run inside this call, but the memory stays in graveyard_ until EndOfFrame, so a
    // component can destroy its own object and still return from its hook.
    DestroyNow(obj);
}

void Scene::DestroyTree(GameObject* obj) {
    // Children first, so that a parent's OnDestroy still sees a consistent (emptied) subtree.
    for (size_t i = obj->children_.size(); i-- > 0;) {
        GameObject* ch = obj->children_[i].get();
        if (ch->IsAlive()) DestroyTree(ch);
    }
    for (auto& cp : obj->components_) {
        Component* c = cp.get();
        if (!c->IsAlive()) continue;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guard(c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Runs only after an Awake, and before StopAllOf, so that routines started by the hook are
        // stopped too.
        if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        routines_.StopAllOf(*c);
        c->MarkDestroyed();
        if (c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c) {
            // Emptied, not erased: a pass in Tick may be walking the list by index, and the other
            // components' sceneSlot_ must stay true.
            components_[c->sceneSlot_] = nullptr;
            passes_.Leave(c->sceneSlot_, 0xff);
            ++vacated_;
        }
        for (TypedList& l : typedLists_) {
            if (!l.is(c)) continue;
            // The last item fills the gap, so the order is not kept: A B C without A becomes C B.
            auto it = std::find(l.items.begin(), l.items.end(), c);
            assert(it != l.items.end());
            *it = l.items.back();
            l.items.pop_back();
        }
    }
    obj->MarkDestroyed();
}

void Scene::DestroyNow(GameObject* obj) {
    DestroyTree(obj);
    if (auto owned = Detach(obj)) graveyard_.push_back(std::move(owned));
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<const GameObject*> stack;
    // Pushed in reverse so that the first root is popped first: roots A and B, with a child A1
    // under A, are visited as A, A1, B.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o->activeInHierarchy() && o->tag == tag) return const_cast<GameObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

GameObject* Scene::FindByName(std::string_view name) const {
    std::vector<const GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsAlive() && o->name == name) return const_cast<GameObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void Scene::RunSystems(SceneStage stage, float dt, bool pausedOnly) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        SceneSystem* s = systems_[i].get();
        if (pausedOnly && !s->RunsWhilePaused()) continue;
        StageClock clock(stageTimer_, stage, s);
        switch (stage) {
            case SceneStage::Early: s->EarlyStage(dt); break;
            case SceneStage::Tween: s->TweenStage(dt); break;
            case SceneStage::Render: s->RenderStage(dt); break;
            default: break;
        }
    }
}

void Scene::Tick(float dt, const std::function<void()>& inputPoll) {
    inFrame_ = true;
    // Copied once, so a change of paused_ during the input poll does not switch the frame halfway.
    const bool frozen = paused_;
    if (frozen) dt = 0;
    ++frame_;
    deltaTime_ = dt;
    time_ += dt;
    routines_.SetFrame(frame_);

    // 1. input poll
    if (inputPoll) inputPoll();

    if (frozen) {
        // The overlay keeps the last drawn frame, so OnGUI does not run either.
        RunSystems(SceneStage::Early, dt, true);
        // Still run while paused: an object destroyed without delay goes now, while one with delay
        // left waits, since time_ stands still.
        EndOfFrame();
        inFrame_ = false;
        return;
    }

    // 2. Start of components that have not started (created since the last frame).
    {
        StageClock clock(stageTimer_, SceneStage::Start);
        // The count is fixed up front: with 10 slots, a component added by a Start takes slot 10
        // and waits for the next frame.
        size_t count = components_.size();
        for (size_t i = passes_.Next(0, count, Component::kStarted); i < count; i = passes_.Next(i + 1, count, Component::kStarted)) {
            Component* c = components_[i];
            if (!c || c->started_) continue;
            if (!ActiveAndEnabled(c)) {
                passes_.Park(i, Component::kStarted);
                continue;
            }
            if (!c->awoken_) continue;
            // Marked and taken out of the pass before the call, so a Start that faults is not
            // tried again each frame.
            c->started_ = true;
            passes_.Leave(i, Component::kStarted);
            Guard(c, "Start", [&] { c->Start(); });
        }
    }

    // 3. trigger events and other early system work
    RunSystems(SceneStage::Early, dt);

    // 4. Update (components created during this pass start next frame)
    {
        StageClock clock(stageTimer_, SceneStage::Update);
        size_t count = components_.size();
        for (size_t i = passes_.Next(0, count, Component::kIdleUpdate); i < count; i = passes_.Next(i + 1, count, Component::kIdleUpdate)) {
            Component* c = components_[i];
            if (!c) continue;
            if (!ActiveAndEnabled(c)) {
                passes_.Park(i, Component::kIdleUpdate);
                continue;
            }
            // A component added since the Start pass is within the count but must not update yet;
            // its bit stays set, so it is asked again next frame.
            if (!c->started_) continue;
            Guard(c, "Update", [&] { c->Update(dt); });
        }
    }

    // 5. timed routines
    {
        StageClock clock(stageTimer_, SceneStage::Routines);
        routines_.ResumeDue(time_, frame_);
    }

    // 6. tweens
    RunSystems(SceneStage::Tween, dt);

    // 7. LateUpdate
    {
        StageClock clock(stageTimer_, SceneStage::LateUpdate);
        size_t count = components_.size();
        for (size_t i = passes_.Next(0, count, Component::kIdleLateUpdate); i < count; i = passes_.Next(i + 1, count, Component::kIdleLateUpdate)) {
            Component* c = components_[i];
            if (!c) continue;
            if (!ActiveAndEnabled(c)) {
                passes_.Park(i, Component::kIdleLateUpdate);
                continue;
            }
            if (!c->started_) continue;
            Guard(c, "LateUpdate", [&] { c->LateUpdate(dt); });
        }
    }

    // 8. render and the overlay
    RunSystems(SceneStage::Render, dt);
    if (services_.overlayDrawn) {
        StageClock clock(stageTimer_, SceneStage::GUI);
        size_t count = components_.size();
        for (size_t i = passes_.Next(0, count, Component::kIdleGUI); i < count; i = passes_.Next(i + 1, count, Component::kIdleGUI)) {
            Component* c = components_[i];
            if (!c) continue;
            if (!ActiveAndEnabled(c)) {
                passes_.Park(i, Component::kIdleGUI);
                continue;
            }
            if (!c->started_) continue;
            Guard(c, "OnGUI", [&] { c->OnGUI(); });
        }
    }

    // 9. end-of-frame destruction
    {
        StageClock clock(stageTimer_, SceneStage::EndOfFrame);
        EndOfFrame();
    }
    inFrame_ = false;
}

void Scene::EndOfFrame() {
    // time_ is a sum of frame steps and can land a hair short of the due time: 10.4999995 passes
    // for 10.5.
    constexpr double kEps = 1e-6;
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        GameObject* o = p.obj.Get();
        if (!o) {
            pending_.erase(pending_.begin() + static_cast<long>(i));
            continue;
        }
        if (time_ + kEps >= p.due) {
            // Erased before the hooks run, since these may call Destroy and grow pending_, which
            // could leave p dangling.
            pending_.erase(pending_.begin() + static_cast<long>(i));
            DestroyNow(o);
            continue;
        }
        ++i;
    }
    graveyard_.clear();
    // Vacated slots cost the passes nothing (no pass visits them), so the list is compacted only
    // once a quarter of it is vacant, not after every frame that destroys something.
    if (vacated_ == 0 || vacated_ * 4 < components_.size()) return;
    // Of 100 slots, 24 vacant give 96 and return above; 25 give 100 and get here.
    vacated_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        c->sceneSlot_ = kept;
        // kept never exceeds i, as Move requires, so no slot is overwritten before it is read: in
        // A, empty, C the last moves from slot 2 to 1, bits included.
        passes_.Move(i, kept);
        components_[kept++] = c;
    }
    components_.resize(kept);
    passes_.Truncate(kept);
}

void Scene::ReportFault(const Component* c, std::string_view operation, std::string_view what) {
    std::string line;
    if (c) {
        line += std::string(c->TypeName());
        line += " on '" + c->gameObject().name + "'";
    } else {
        line += "scene";
    }
    line += ": ";
    line += operation;
    line += ": ";
    line += what;
    // A fault that recurs every frame builds the same line, and the set lets it into the log once.
    // Objects with the same name share an entry.
    if (reported_.insert(line).second) LogError(line);
}

// Builds a key that puts components in tree order when compared element by element. It is gathered
// from the component up to the root, then reversed: the third component on the first child of the
// second root gives 2, 1, 0, 2.
std::vector<size_t> TreeOrder(const Component& c) {
    std::vector<size_t> place;
    const GameObject& obj = c.gameObject();
    const auto& comps = obj.components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) place.push_back(i);
    // Child places count from 1, so this 0 sorts an object's own components before its children's:
    // 2, 0, 0 comes before 2, 1, 0, 2.
    place.push_back(0);
    for (const GameObject* o = &obj; o; o = o->parent()) {
        const auto& siblings = o->parent() ? o->parent()->children() : o->scene().roots();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == o) place.push_back(i + 1);
    }
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace rl
