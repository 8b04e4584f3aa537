// Transform: an object's place in the hierarchy and its local/world position, rotation and scale.
// World values are worked out from the parent chain when asked and kept with the change stamp
// they were made at, so they never go stale and an unchanged chain is not recomposed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rl {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    // A freed transform leaves the list of moved ones. Nothing is lost with it: whatever was below
    // it is freed too, and what was taken out from under it was noted when it left.
    ~Transform() {
        for (size_t i = 0; i < movedCount_; ++i)
            if (moved_[i] == this) {
                moved_[i] = moved_[--movedCount_];
                break;
            }
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    std::weak_ptr<char> AliveToken() const;

    // --- local values (relative to the parent) ---
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) {
        localRotation_ = Quat::Euler(e);
        Touch();
    }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }

    // --- world values ---
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return rotation().Inverse() * world; }

    // Moves by `delta` in world space.
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    // Turns so that forward points at `target`.
    void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());

    // --- hierarchy ---
    Transform* parent() const;
    // Re-parents under `parent` (nullptr: the scene root). With `keepWorld` the world position,
    // rotation and scale stay as they were; otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& root();
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of child names separated by '/' ("Gun/FireRoot"); nullptr if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // --- change stamps ---
    // Every change of a local value or of the parent takes a stamp from one clock that only goes
    // forward, so "has this object's world placement changed since stamp S" is a walk up the
    // chain comparing integers, with no world values computed.
    static uint64_t Clock() { return clock_; }
    // The latest stamp on this transform or any of its ancestors.
    uint64_t LatestChange() const;

    // --- watched transforms ---
    // A collision world watches the transforms its colliders sit on or below: it counts them in
    // (Watch(+1) on the collider's transform, Watch(-1) when it leaves), and every change of a
    // watched transform is noted in one short list shared by all scenes, so that a query need
    // re-place only the colliders beneath what moved. When more changed than the list holds, it is
    // dropped and the lost count goes up: watchers then check every collider.
    void Watch(int delta);
    uint32_t watchers() const { return watchers_; }
    static uint64_t LostMoves() { return lostMoves_; }
    // Hands every noted transform to `each` and empties the list.
    template <class F>
    static void DrainMoved(F&& each) {
        for (size_t i = 0; i < movedCount_; ++i) each(*moved_[i]);
        movedCount_ = 0;
    }
    // Drops the list (watchers check everything next time).
    static void ForgetMoved() {
        movedCount_ = 0;
        ++lostMoves_;
    }

private:
    friend class Scene;
    void Touch() {
        stamp_ = ++clock_;
        if (watchers_) NoteMoved();
    }
    void NoteMoved() {
        if (movedCount_ > 0 && moved_[movedCount_ - 1] == this) return;
        if (movedCount_ == kMovedList) {
            ForgetMoved();
            return;
        }
        moved_[movedCount_++] = this;
    }

    // World placement, composed from the parent's exactly as a walk up the chain would.
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // The world placement, and in `latest` the LatestChange it is valid for.
    const World& WorldAt(uint64_t& latest) const;
    const World& world() const {
        uint64_t latest;
        return WorldAt(latest);
    }

    static inline uint64_t clock_ = 0;
    static constexpr size_t kMovedList = 64;
    static inline const Transform* moved_[kMovedList] = {};
    static inline size_t movedCount_ = 0;
    static inline uint64_t lostMoves_ = 0;
    // The stamp and the owner (whose parent link a chain walk follows) first: a check of whether
    // anything moved reads nothing else.
    uint64_t stamp_ = 0;
    GameObject& owner_;
    uint32_t watchers_ = 0;  // colliders of a collision world on this object or below it
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable uint64_t worldStamp_ = UINT64_MAX;  // LatestChange when world_ was made; MAX: never
    mutable World world_;
};

}  // namespace rl
