// Component: the base of every behaviour attached to a GameObject. The scene calls the hooks
// in the frame order of Scene::Tick; all hooks are optional.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace rl {

class Collider;
class GameObject;
class Scene;
class Transform;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    // A disabled component gets no frame calls; its object and routines live on.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type (name, fields, operations), or nullptr for an unregistered class.
    const TypeInfo* typeInfo() const { return typeInfo_; }
    std::string_view TypeName() const;

    // --- hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks a class leaves as they are mark the component on their first call, so
    // that the scene's frame passes skip it from then on.
    virtual void Update(float dt);
    virtual void LateUpdate(float dt);
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Whether this component may act on an entry of `other` (every component may, unless it says
    // otherwise). The trigger pass tests no pair that no component of either object wants, so a
    // component that ignores most entries (a bullet waiting for the player) saves their tests here.
    virtual bool WantsTriggerEnter(const Collider& /*other*/) const { return true; }
    // What WantsTriggerEnter answers, said once for every other collider, so that the trigger pass
    // need not ask it pair by pair: AskEach (ask per pair, the default), None (never), or Tag
    // (exactly the colliders on objects tagged triggerTag()). It must agree with WantsTriggerEnter.
    enum class TriggerInterest : uint8_t { AskEach, None, Tag };
    virtual TriggerInterest triggerInterest() const { return TriggerInterest::AskEach; }
    virtual std::string_view triggerTag() const { return {}; }
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A named message sent to this object (SendMessage / SendMessageUpwards).
    virtual void OnMessage(std::string_view /*message*/, const std::any& /*arg*/) {}

    // Leaves the Update pass until Wake (or until hidden and shown again): for a component with
    // nothing to do each frame until something asks it again.
    void Doze();
    void Wake();

    // --- timed routines ---
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Scene;
    friend struct TypeInfo;

    GameObject* owner_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    size_t sceneSlot_ = 0;        // index in the scene's component list, kept as the list compacts
    // Frame passes that leave a component out, kept by the scene beside its list of components
    // so that the passes need not touch the components they skip.
    static constexpr uint8_t kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleGUI = 4, kStarted = 8;
    void SkipPass(uint8_t pass);
};

}  // namespace rl
