/*
 * A component reaches its scene through its owner, and here it tells that scene which per-frame
 * passes it needs, when it is switched on or off, and which coroutines to run or stop. Pass
 * changes go through the component's slot in the scene's list.
 */
#include "platform/scene/Component.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

// Running a base version shows that the class has nothing to do in that pass, so the component
// leaves it. An override that calls the base version gives up the pass too.
void Component::Update(float) { SkipPass(kIdleUpdate); }
void Component::LateUpdate(float) { SkipPass(kIdleLateUpdate); }
void Component::OnGUI() { SkipPass(kIdleGUI); }

void Component::SkipPass(uint8_t pass) {
    if (!owner_) return;
    Scene& s = owner_->scene();
    // The slot is used only if it still holds this component; otherwise another component's passes
    // would be changed.
    if (sceneSlot_ < s.components_.size() && s.components_[sceneSlot_] == this) s.passes_.Leave(sceneSlot_, pass);
}

void Component::Doze() {
    if (!owner_) return;
    Scene& s = owner_->scene();
    // Parks only a component still visited for Update, so one that has already left the pass is
    // not touched.
    if (sceneSlot_ < s.components_.size() && s.components_[sceneSlot_] == this && s.passes_.Visits(sceneSlot_, kIdleUpdate))
        s.passes_.Park(sceneSlot_, kIdleUpdate);
}

void Component::Wake() {
    if (owner_) scene().Unpark(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && IsAlive() && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on && owner_) scene().Unpark(*this);
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    // `enabledCalled_` keeps OnEnable and OnDisable strictly alternating. It is set before the
    // callback, so a nested SetEnabled sees the new state.
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        scene().Guard(this, "OnEnable", [&] { OnEnable(); });
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        scene().Guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

std::string_view Component::TypeName() const { return typeInfo_ ? std::string_view(typeInfo_->name) : "Component"; }

RoutineId Component::StartCoroutine(Routine routine) {
    return scene().routines().Start(*this, std::move(routine), scene().time());
}

void Component::StopCoroutine(RoutineId id) { scene().routines().Stop(id); }

void Component::StopAllCoroutines() { scene().routines().StopAllOf(*this); }

}  // namespace rl
