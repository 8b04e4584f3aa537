// GameObject: a named node of the scene with a tag, a layer, an active flag, children and
// components. Parents own their children; the scene owns the roots.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace rl {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    int layer = 0;  // 0 to 31

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInTree_ && IsAlive(); }
    // Shows or hides the object; hidden objects and their children get no frame calls. The first
    // time an object becomes active in the hierarchy its components' Awake runs.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // --- components ---
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Delivers a named message with one argument to every component of this object and of each
    // ancestor, nearest first. No receiver is required.
    void SendMessageUpwards(std::string_view message, const std::any& arg = {});
    // Delivers to this object's components only.
    void SendMessage(std::string_view message, const std::any& arg = {});

    // --- hierarchy (also reachable through transform()) ---
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class Scene;
    friend class Transform;

    // Re-derives activeInTree_ after a change of the own flag or of the parent, and passes a
    // change on to the children.
    void RefreshActive();

    // What every frame pass and collision sync reads of every object (liveness, the active flags,
    // the parent and the transform's change stamp) comes first, so that it shares the object's
    // first cache line with the liveness token; names and lists follow.
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInTree_ = true;  // this object and every ancestor active; kept by RefreshActive
    bool destroyQueued_ = false;
    Scene& scene_;
    Transform transform_;

public:
    std::string name;
    std::string tag = "Untagged";

private:
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rl
