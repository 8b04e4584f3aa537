/*
 * Keeps each object's cached active state in step with its ancestors and passes messages to
 * components. SetActive changes the own flag, RefreshActive carries the result down the tree, and
 * only then does the scene run the enable or disable hooks.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace rl {

GameObject::GameObject(Scene& scene, std::string n) : scene_(scene), transform_(*this), name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInTree_);
    if (now == activeInTree_) return;
    activeInTree_ = now;
    if (now)
        for (auto& c : components_) scene_.Unpark(*c);
    for (auto& ch : children_) ch->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || !IsAlive()) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    RefreshActive();
    bool after = activeInHierarchy();
    // Under a hidden parent the own flag changes but before and after are both false, so no hooks
    // run.
    if (before != after) scene_.SetActiveChanged(*this, after);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    scene_.Register(raw);
    return raw;
}

void GameObject::SendMessage(std::string_view message, const std::any& arg) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsAlive()) continue;
        scene_.Guard(c, message, [&] { c->OnMessage(message, arg); });
    }
}

void GameObject::SendMessageUpwards(std::string_view message, const std::any& arg) {
    Ref<GameObject> cur(this);
    while (GameObject* o = cur.Get()) {
        // Taken before delivery, since a handler may destroy this object; being a Ref, it ends the
        // walk if the parent dies.
        Ref<GameObject> next(o->parent_);
        o->SendMessage(message, arg);
        cur = next;
    }
}

}  // namespace rl
