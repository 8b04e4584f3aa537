// Collider: the base of every collision shape; it belongs to the scene's PhysicsWorld while enabled.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace rl {

class PhysicsWorld;
template <class C>
class TypeBuilder;

// Switched off with SetEnabled(false), or hidden with its object, a collider is invisible to every
// query and trigger. Shapes follow the object's world position, rotation and scale.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    // Not copied: the shape's watched fields are pointers into this collider.
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    // A trigger is a volume, not a solid: it reports entries (OnTriggerEnter) and rays pass through
    // it unless a query asks for triggers.
    bool isTrigger = false;
    // Level geometry that stays put (crates, walls): only the frame's sync places it, not queries.
    // If it moves anyway, queries see the new place from the next frame on. MeshColliders are
    // always static.
    bool isStatic = false;

    // The object's layer (0 to 31), read live.
    int layer() const;
    // Registration number in the world (0 while outside it): unique for the world's lifetime.
    uint64_t registration() const { return world_ ? id_ : 0; }
    // The Bullet object while the collider is in the collision world, else nullptr.
    const btCollisionObject* bulletObject() const { return inBullet_ ? object_.get() : nullptr; }
    // Changed shape fields (centre, sizes) are picked up by the frame's own sync; the setters of
    // each shape call this, so that the next query sees the change already. Code that writes the
    // fields directly and queries within the same frame calls it too.
    void NoteShapeChanged();

    void OnEnable() override;
    void OnDisable() override;
    // A shape acts on no entry; the components beside it may.
    bool WantsTriggerEnter(const Collider&) const override { return false; }
    TriggerInterest triggerInterest() const override { return TriggerInterest::None; }

    // Fields shared by every collider type; each registration calls it.
    template <class C>
    static void Describe(TypeBuilder<C>& t) {
        t.Field("isTrigger", &Collider::isTrigger).Field("isStatic", &Collider::isStatic);
    }

protected:
    // Geometry that is static whatever `isStatic` says.
    virtual bool IsStaticShape() const { return false; }
    // Builds the shape for the object's world scale; nullptr when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) = 0;
    // Names the shape's fields once, in its constructor: its centre in the object's local
    // (unscaled) space and the sizes the shape is built from. The frame's sync compares them with
    // the values last placed and built, on every collider, so the check needs no virtual call.
    void WatchShape(const Vec3* center, std::initializer_list<const float*> sizes);
    // Asks for a rebuild of the shape at the next query (its source is not a watched field).
    void MarkShapeChanged();
    // A shape's setter: writes one of its watched fields and notes the change.
    template <class T>
    void SetShapeField(T& field, const T& value) {
        field = value;
        NoteShapeChanged();
    }

private:
    friend class PhysicsWorld;
    static constexpr int kMaxSizes = 3;

    Vec3 ShapeCenter() const { return center_ ? *center_ : Vec3{}; }
    // True when the sizes the shape was built from have changed since the last build.
    bool ShapeOutdated() const {
        for (int i = 0; i < sizeCount_; ++i)
            if (*sizes_[i] != builtSizes_[i]) return true;
        return false;
    }
    // The centre differs from the one last placed, or the shape is outdated.
    bool ShapeChanged() const { return !(ShapeCenter() == syncedCenter_) || ShapeOutdated(); }
    // Builds the shape and keeps the sizes it was built from.
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& worldScale);

    // First what the frame's sync reads of every collider, on as few cache lines as can be: the
    // flags, then the watched fields (this collider's own: colliders are not copied) with the
    // centre last placed and the sizes last built.
    bool shapeDirty_ = true;
    bool static_ = false;    // a static shape type
    bool inBullet_ = false;  // has a shape and is in the collision world
    int sizeCount_ = 0;
    const Vec3* center_ = nullptr;
    const float* sizes_[kMaxSizes] = {};
    Vec3 syncedCenter_;
    float builtSizes_[kMaxSizes] = {};
    PhysicsWorld* world_ = nullptr;
    uint64_t id_ = 0;   // registration number: orders query results, keys trigger pairs
    size_t slot_ = 0;   // index in the world's list
    uint64_t syncedAt_ = 0;  // the transform clock when the placement was last checked
    uint64_t placedAt_ = 0;  // the world's serial of the last change of the Bullet object's place or shape
    Vec3 syncedPosition_;
    Quat syncedRotation_;
    Vec3 syncedScale_;
    // What the components of this collider's object want of trigger entries, and its object's tag,
    // as of the trigger pass numbered interestPass_ (nothing changes them during a pass).
    mutable uint64_t interestPass_ = 0;
    mutable TriggerInterest interest_ = TriggerInterest::AskEach;
    mutable std::string_view interestTag_;
    mutable size_t interestTagHash_ = 0;
    mutable size_t ownTagHash_ = 0;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

}  // namespace rl
