#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace rl {

// Bullet's collision pipeline. The broadphase keeps no pair cache: nothing here uses Bullet's
// own pair bookkeeping (queries walk the tree), and level geometry would fill it for nothing.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

namespace {

bool SameRotation(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Collects the colliders touching one trigger. Bullet reports each contact point, and keeps
// near misses as points of positive distance: count a collider only when it truly overlaps.
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<Collider*>* found = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Collider* c = PhysicsWorld::ColliderOf(other)) found->push_back(c);
        return 0;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), bullet_(std::make_unique<Bullet>()) {
    world_ = &bullet_->world;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave in OnDisable; any left over must not point at a dead world.
    while (!colliders_.empty()) Remove(*colliders_.back());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj) {
    return obj ? static_cast<Collider*>(obj->getUserPointer()) : nullptr;
}

uint64_t PhysicsWorld::OrderOf(const Collider& c) { return c.id_; }

void PhysicsWorld::Add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = nextId_++;
    c.slot_ = colliders_.size();
    c.static_ = c.IsStaticShape();
    colliders_.push_back(&c);
    if (!c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserPointer(&c);
    }
    if (c.static_) {
        c.object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    } else {
        c.object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        c.object_->setActivationState(DISABLE_DEACTIVATION);
    }
    c.shapeDirty_ = true;
    Sync(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    if (c.inBullet_) world_->removeCollisionObject(c.object_.get());
    c.inBullet_ = false;
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;
    const uint64_t id = c.id_;
    std::erase_if(overlapping_, [id](const Pair& p) { return p.a == id || p.b == id; });
}

bool PhysicsWorld::Sync(Collider& c) {
    const Transform& t = c.transform();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    const Vec3 s = t.lossyScale();
    const Vec3 center = c.ShapeCenter();
    const bool rebuild = c.shapeDirty_ || !(s == c.syncedScale_) || c.ShapeOutdated();
    if (!rebuild && p == c.syncedPosition_ && SameRotation(r, c.syncedRotation_) && center == c.syncedCenter_)
        return false;

    c.syncedPosition_ = p;
    c.syncedRotation_ = r;
    c.syncedCenter_ = center;
    const Vec3 origin = p + r * Scale(s, center);
    c.object_->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(origin.x, origin.y, origin.z)));

    if (rebuild) {
        c.shapeDirty_ = false;
        c.syncedScale_ = s;
        std::unique_ptr<btCollisionShape> shape = c.CreateShape(s);
        if (c.inBullet_) {
            world_->removeCollisionObject(c.object_.get());
            c.inBullet_ = false;
        }
        c.object_->setCollisionShape(shape.get());
        c.shape_ = std::move(shape);
        if (c.shape_) {
            world_->addCollisionObject(c.object_.get());
            c.inBullet_ = true;
        }
    } else if (c.inBullet_) {
        world_->updateSingleAabb(c.object_.get());
    }
    return true;
}

void PhysicsWorld::SyncForQuery() {
    for (Collider* c : colliders_)
        if (!c->static_) Sync(*c);
}

void PhysicsWorld::SyncAll() {
    for (Collider* c : colliders_) Sync(*c);
}

void PhysicsWorld::FindTriggerPairs(std::vector<Pair>& out) {
    std::vector<Collider*> found;
    TriggerContacts contacts;
    contacts.found = &found;
    for (Collider* t : colliders_) {
        if (!t->isTrigger || !t->inBullet_) continue;
        found.clear();
        contacts.self = t->object_.get();
        world_->contactTest(t->object_.get(), contacts);
        for (Collider* o : found) {
            // Colliders of one object do not trigger each other (a guard's body and its sensing sphere).
            if (o == t || &o->gameObject() == &t->gameObject()) continue;
            Pair p;
            p.a = std::min(t->id_, o->id_);
            p.b = std::max(t->id_, o->id_);
            p.ca = t->id_ < o->id_ ? t : o;
            p.cb = t->id_ < o->id_ ? o : t;
            out.push_back(p);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorld::EarlyStage(float) {
    SyncAll();
    std::vector<Pair> now;
    FindTriggerPairs(now);
    std::vector<Pair> entered;
    std::set_difference(now.begin(), now.end(), overlapping_.begin(), overlapping_.end(), std::back_inserter(entered));
    overlapping_ = std::move(now);
    // Handles are taken before any handler runs: a handler may destroy colliders of later pairs.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> pending;
    pending.reserve(entered.size());
    for (const Pair& p : entered) pending.emplace_back(p.ca, p.cb);
    for (auto& [a, b] : pending) Deliver(a, b);
}

void PhysicsWorld::Deliver(const Ref<Collider>& a, const Ref<Collider>& b) {
    // Handlers may disable or destroy anything, these colliders included: every call is preceded
    // by a liveness check, and an enter is delivered only while both colliders are still in the world.
    auto deliver = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
        if (!self) return;
        Ref<GameObject> obj(&self.Get()->gameObject());
        for (size_t i = 0;; ++i) {
            GameObject* o = obj.Get();
            Collider* sc = self.Get();
            Collider* oc = other.Get();
            if (!o || !sc || !oc || sc->world_ != this || oc->world_ != this) return;
            if (i >= o->components().size()) return;
            Component* c = o->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            scene_.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*oc); });
        }
    };
    deliver(a, b);
    deliver(b, a);
}

}  // namespace rl
