/*
 * Keeps each object's placement as local values and derives world values by composing them down
 * the parent chain on request. World setters convert back through the parent's placement, store a
 * local value and take a new change stamp, which makes the cached world values here and below
 * recompute when next read. Re-parenting also moves ownership of the object between child lists or
 * the scene's roots, and carries watcher counts and active state along.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

std::weak_ptr<char> Transform::AliveToken() const { return owner_.AliveToken(); }

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

// Recurses to the root even when the cache is good, because an ancestor's change is not pushed
// down to its children. Stamps only grow, so the chain's maximum differs after any change: with
// own stamp 5 and parent stamp 7 the cache is kept at 7, and a parent move stamped 9 forces a
// recompute.
const Transform::World& Transform::WorldAt(uint64_t& latest) const {
    const Transform* p = parent();
    if (!p) {
        latest = stamp_;
        if (worldStamp_ != latest) {
            world_ = {localPosition_, localRotation_, localScale_};
            worldStamp_ = latest;
        }
        return world_;
    }
    uint64_t above;
    const World& pw = p->WorldAt(above);
    latest = std::max(above, stamp_);
    if (worldStamp_ != latest) {
        // Scale, then rotate, then offset: a parent at x = 10 with scale 2 and no rotation puts
        // local x = 1 at world x = 12.
        world_.position = pw.position + pw.rotation * Scale(pw.scale, localPosition_);
        world_.rotation = (pw.rotation * localRotation_).Normalized();
        world_.scale = Scale(pw.scale, localScale_);
        worldStamp_ = latest;
    }
    return world_;
}

Vec3 Transform::position() const { return world().position; }

void Transform::SetPosition(const Vec3& world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::rotation() const { return world().rotation; }

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    localRotation_ = p ? (p->rotation().Inverse() * world).Normalized() : world.Normalized();
    Touch();
}

Vec3 Transform::lossyScale() const { return world().scale; }

Vec3 Transform::TransformPoint(const Vec3& local) const {
    const World& w = world();
    return w.position + w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
    const World& w = world();
    Vec3 d = w.rotation.Inverse() * (point - w.position);
    Vec3 s = w.scale;
    // A zero scale axis has no inverse, so that coordinate becomes 0 instead of infinity or NaN.
    auto safe = [](float v, float k) { return k != 0.0f ? v / k : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
    if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    GameObject* np = newParent ? &newParent->owner_ : nullptr;
    if (np == owner_.parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself throws too,
    // before anything has been changed.
    for (GameObject* o = np; o; o = o->parent_)
        if (o == &owner_) throw DataFault("cannot parent an object under its own child");
    // World values must be read before the parent link changes; afterwards they would be composed
    // from the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner_.activeInHierarchy();

    Scene& scene = owner_.scene();
    // From here until the push below, `self` is what owns the object.
    std::unique_ptr<GameObject> self = scene.Detach(&owner_);
    owner_.parent_ = np;
    // The new ancestors carry this subtree's watched colliders from now on.
    if (watchers_)
        for (GameObject* o = np; o; o = o->parent_) o->transform_.watchers_ += watchers_;
    Touch();
    owner_.RefreshActive();
    if (np)
        np->children_.push_back(std::move(self));
    else
        scene.roots_.push_back(std::move(self));

    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        // Dividing by the new parent's scale keeps the size: world scale 6 under a parent of 2
        // becomes local 3. Where the parent's axis is 0, the old world value is stored as it is.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        auto safe = [](float v, float k) { return k != 0.0f ? v / k : v; };
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
        Touch();
    }
    // Compared last, so the scene is told of a change once the object has its final parent and
    // placement.
    bool nowActive = owner_.activeInHierarchy();
    if (wasActive != nowActive) scene.SetActiveChanged(owner_, nowActive);
}

void Transform::Watch(int delta) {
    // A delta of -1 wraps to the largest uint32_t, and adding that subtracts one by modular
    // arithmetic.
    for (GameObject* o = &owner_; o; o = o->parent_) o->transform_.watchers_ += static_cast<uint32_t>(delta);
}

uint64_t Transform::LatestChange() const {
    uint64_t latest = stamp_;
    for (const GameObject* o = owner_.parent_; o; o = o->parent_) latest = std::max(latest, o->transform_.stamp_);
    return latest;
}

Transform& Transform::root() {
    GameObject* o = &owner_;
    while (o->parent_) o = o->parent_;
    return o->transform_;
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw DataFault("child index " + std::to_string(index) + " out of range");
    return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

// Empty parts are skipped, so "Gun//FireRoot" equals "Gun/FireRoot" and an empty path returns this
// transform. The first live child with a matching name is taken without backtracking to a later
// sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* cur = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->IsAlive() && c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(&cur->transform_);
}

// Also true for the transform itself, as the walk starts at its own object.
bool Transform::IsChildOf(const Transform& other) const {
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (o == &other.owner_) return true;
    return false;
}

}  // namespace rl
