#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/math/WorldBounds.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace rl {

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms and are cleared
// when made, several megabytes for each world; a contact test here uses a few at a time, and one
// beyond the pool is simply allocated, so small pools give the same answers.
static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

// Bullet's collision pipeline. The broadphase keeps no pair cache: nothing here uses Bullet's
// own pair bookkeeping (queries walk the tree), and level geometry would fill it for nothing.
// For the same reason the pair search Bullet runs on every moved box is deferred to its own
// collision pass, which never runs: the tree still follows every move.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    Bullet() { broadphase.m_deferedcollide = true; }
};

namespace {

bool SameRotation(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Where Bullet can keep a shape: its broadphase squares coordinates and breaks (corrupting its
// tree) on infinities. Data keeps to the world's range at load; this guards what moves at run time.
bool Placeable(const Vec3& origin, const Quat& r, const Vec3& scale) {
    return world::InRange(origin, 1e9f) && world::InRange(scale, 1e6f) && std::isfinite(r.x) && std::isfinite(r.y) &&
           std::isfinite(r.z) && std::isfinite(r.w);
}

// Broadphase candidates: the objects whose bounds meet a box, appended to `found`.
struct Candidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>& found;
    explicit Candidates(std::vector<btCollisionObject*>& list) : found(list) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Any contact point at zero or negative distance (Bullet may also report close points that do not touch).
struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Whether two shapes touch. Convex pairs need only GJK's distance between their cores (Bullet
// shapes are a core grown by a margin), much cheaper than the contact pipeline's penetration depth.
bool Touching(btCollisionWorld& world, const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    if (sa->isConvex() && sb->isConvex()) {
        const auto* ca = static_cast<const btConvexShape*>(sa);
        const auto* cb = static_cast<const btConvexShape*>(sb);
        btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
        if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
        btGjkEpaSolver2::sResults r;
        if (btGjkEpaSolver2::Distance(ca, a.getWorldTransform(), cb, b.getWorldTransform(), guess, r))
            return r.distance <= ca->getMargin() + cb->getMargin();
        if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    }
    AnyContact contact;
    world.contactPairTest(const_cast<btCollisionObject*>(&a), const_cast<btCollisionObject*>(&b), contact);
    return contact.touching;
}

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

void PhysicsWorld::Add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = nextId_++;
    c.slot_ = colliders_.size();
    c.static_ = c.IsStaticShape();
    colliders_.push_back(&c);
    if (listed_.size() * 64 < colliders_.size()) listed_.push_back(0);
    c.gameObject().transform().Watch(+1);
    if (!c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserPointer(&c);
    }
    if (c.static_ || c.isStatic) {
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
    c.gameObject().transform().Watch(-1);
    // The last collider takes this one's slot, and its listing with it.
    const size_t slot = c.slot_, end = colliders_.size() - 1;
    const bool lastListed = Listed(end);
    Unlist(slot);
    Unlist(end);
    Collider* last = colliders_.back();
    colliders_[slot] = last;
    last->slot_ = slot;
    colliders_.pop_back();
    if (lastListed && last != &c) List(*last);
    c.world_ = nullptr;
    const uint64_t id = c.id_;
    std::erase_if(overlapping_, [id](const Pair& p) { return p.a == id || p.b == id; });
}

void PhysicsWorld::List(const Collider& c) { listed_[c.slot_ / 64] |= Bit(c.slot_); }

bool PhysicsWorld::Sync(Collider& c) {
    const Transform& t = c.gameObject().transform();
    // Nothing on the object's chain has changed since the last check: only the collider's own
    // fields can have, and no world value needs computing. No transform at all has changed since
    // then when the clock still reads the same, which spares the walk up the chain (queries in a
    // row, with nothing moved between them).
    const uint64_t now = Transform::Clock();
    const bool moved = c.syncedAt_ != now && t.LatestChange() > c.syncedAt_;
    c.syncedAt_ = now;
    if (!moved && !c.shapeDirty_ && !c.ShapeChanged()) return false;
    ++placements_;
    // Most colliders sit on root objects, whose world values are their local ones: read inline.
    const bool root = t.gameObject().parent() == nullptr;
    const Vec3 p = root ? t.localPosition() : t.position();
    const Quat r = root ? t.localRotation() : t.rotation();
    const Vec3 s = root ? t.localScale() : t.lossyScale();
    const Vec3 center = c.ShapeCenter();
    const bool rebuild = c.shapeDirty_ || !(s == c.syncedScale_) || c.ShapeOutdated();
    if (!rebuild && p == c.syncedPosition_ && SameRotation(r, c.syncedRotation_) && center == c.syncedCenter_)
        return false;

    c.syncedPosition_ = p;
    c.syncedRotation_ = r;
    c.syncedCenter_ = center;
    const Vec3 origin = p + r * Scale(s, center);
    if (!Placeable(origin, r, s)) {
        // Carried out of any level: out of the collision world until it is back, with a new shape then.
        if (c.inBullet_) world_->removeCollisionObject(c.object_.get());
        c.inBullet_ = false;
        c.shapeDirty_ = true;
        c.placedAt_ = ++placementSerial_;
        return true;
    }
    c.object_->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(origin.x, origin.y, origin.z)));
    c.placedAt_ = ++placementSerial_;  // the shape, when rebuilt below, is covered by the same number

    if (rebuild) {
        c.shapeDirty_ = false;
        c.syncedScale_ = s;
        // A collider keeps its kind of shape, so a resized one stays in the world with a new shape.
        std::unique_ptr<btCollisionShape> shape = c.BuildShape(s);
        c.object_->setCollisionShape(shape.get());
        std::swap(c.shape_, shape);
        if (!c.shape_ && c.inBullet_) {
            world_->removeCollisionObject(c.object_.get());
            c.inBullet_ = false;
        } else if (c.shape_ && !c.inBullet_) {
            world_->addCollisionObject(c.object_.get());
            c.inBullet_ = true;
            ++added_;
        } else if (c.inBullet_) {
            world_->updateSingleAabb(c.object_.get());
        }
    } else if (c.inBullet_) {
        world_->updateSingleAabb(c.object_.get());
    }
    return true;
}

void PhysicsWorld::MarkMoved(const Transform& t) {
    const GameObject& o = t.gameObject();
    uint32_t below = 0;
    for (const auto& ch : o.children())
        if (const uint32_t w = ch->transform().watchers()) {
            below += w;
            MarkMoved(ch->transform());
        }
    // The object's own components are looked through only when some of the count is its own.
    if (t.watchers() > below)
        for (const auto& c : o.components())
            if (auto* col = ComponentCast<Collider>(c.get()); col && col->world_) col->world_->List(*col);
}

bool PhysicsWorld::TakeMoved() {
    Transform::DrainMoved(MarkMoved);
    const bool whole = Transform::LostMoves() == lostMoves_;
    lostMoves_ = Transform::LostMoves();
    return whole;
}

void PhysicsWorld::SyncForQuery() {
    // Moved colliders are known from the notes of moved transforms while those are whole: only the
    // listed ones are looked at. A shape noted as changed, or marked for a rebuild (a static one
    // replaced by MeshCollider::SetMesh included), is on the list too. When notes were lost, every
    // collider whose clock reading is behind has its chain checked, and its own fields are compared.
    if (TakeMoved()) {
        for (size_t w = 0; w < listed_.size(); ++w) {
            uint64_t bits = listed_[w];
            listed_[w] = 0;
            for (; bits; bits &= bits - 1) {
                Collider* c = colliders_[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
                if (c->shapeDirty_ || (!c->static_ && !c->isStatic)) Sync(*c);
            }
        }
        return;
    }
    const uint64_t now = Transform::Clock();
    for (Collider* c : colliders_) {
        if (c->shapeDirty_ || (!c->static_ && !c->isStatic && (c->syncedAt_ != now || c->ShapeChanged()))) Sync(*c);
    }
    ClearList();
}

void PhysicsWorld::SyncAll() {
    TakeMoved();
    for (Collider* c : colliders_) Sync(*c);
    ClearList();
    // Bullet rebalances its tree only in its own collision pass, which this world never runs. The
    // tree is rebuilt whole when most of it is new (a level just loaded); otherwise a few leaves
    // per frame, as that pass does, keep it balanced without a rebuild on every frame that adds
    // colliders (a volley of bullets).
    btDbvt& tree = bullet_->broadphase.m_sets[0];
    if (2 * added_ > tree.m_leaves) {
        bullet_->broadphase.optimize();
    } else if (tree.m_leaves > 0) {
        tree.optimizeIncremental(1 + tree.m_leaves * bullet_->broadphase.m_dupdates / 100);
    }
    added_ = 0;
}

void PhysicsWorld::OverlappingWith(const btCollisionObject& probe, bool (*accept)(void*, const Collider&), void* fn,
                                   std::vector<Collider*>& out) {
    btVector3 lo, hi;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
    // The kept list saves an allocation per search (one per trigger each frame); a search started
    // from within `accept` uses its own.
    std::vector<btCollisionObject*> own;
    std::vector<btCollisionObject*>& found = searching_ ? own : candidates_;
    found.clear();
    Candidates candidates(found);
    bullet_->broadphase.aabbTest(lo, hi, candidates);
    searching_ = true;
    const size_t first = out.size();
    // A collider of this world as the probe (the trigger pass): its tests can be remembered.
    Collider* self = ColliderOf(&probe);
    if (self && (self->world_ != this || self->object_.get() != &probe)) self = nullptr;
    for (btCollisionObject* obj : found) {
        Collider* c = ColliderOf(obj);
        if (!c || obj == &probe || !accept(fn, *c)) continue;
        if (self ? TouchingColliders(*self, *c) : Touching(*world_, probe, *obj)) out.push_back(c);
    }
    if (&found == &candidates_) searching_ = false;
    std::sort(out.begin() + static_cast<long>(first), out.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    out.erase(std::unique(out.begin() + static_cast<long>(first), out.end()), out.end());
}

bool PhysicsWorld::TouchingColliders(Collider& a, Collider& b) {
    auto [it, fresh] = tested_.try_emplace(PairKey{a.id_, b.id_});
    Tested& t = it->second;
    t.pass = triggerPass_;
    if (!fresh && t.probeAt == a.placedAt_ && t.otherAt == b.placedAt_) return t.touching;
    if (log_) log_->pairTests.emplace_back(a.id_, b.id_);
    t.touching = Touching(*world_, *a.object_, *b.object_);
    t.probeAt = a.placedAt_;
    t.otherAt = b.placedAt_;
    return t.touching;
}

bool PhysicsWorld::TouchesSphere(const Collider& c, const Vec3& center, float radius) {
    if (c.world_ != this || !c.inBullet_) return false;
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
    return Touching(*world_, probe, *c.object_);
}

void PhysicsWorld::TakeInterest(const Collider& c) const {
    if (c.interestPass_ == triggerPass_) return;
    c.interestPass_ = triggerPass_;
    using Interest = Component::TriggerInterest;
    Interest kind = Interest::None;
    std::string_view tag;
    for (const auto& comp : c.gameObject().components()) {
        const Interest own = comp->triggerInterest();
        if (own == Interest::None) continue;
        if (own == Interest::AskEach || (kind == Interest::Tag && comp->triggerTag() != tag)) {
            kind = Interest::AskEach;  // more than one tag: asked pair by pair
            break;
        }
        kind = Interest::Tag;
        tag = comp->triggerTag();
    }
    c.interest_ = kind;
    c.interestTag_ = tag;
    c.interestTagHash_ = std::hash<std::string_view>()(tag);
    c.ownTagHash_ = std::hash<std::string_view>()(c.gameObject().tag);
}

bool PhysicsWorld::Wanted(const Collider& listener, const Collider& other) const {
    TakeInterest(listener);
    switch (listener.interest_) {
        case Component::TriggerInterest::None: return false;
        case Component::TriggerInterest::Tag:
            TakeInterest(other);
            return other.ownTagHash_ == listener.interestTagHash_ && other.gameObject().tag == listener.interestTag_;
        case Component::TriggerInterest::AskEach: break;
    }
    for (const auto& c : listener.gameObject().components())
        if (c->WantsTriggerEnter(other)) return true;
    return false;
}

void PhysicsWorld::FindTriggerPairs(std::vector<Pair>& out) {
    ++triggerPass_;
    std::vector<Collider*>& found = touching_;
    for (Collider* t : colliders_) {
        if (!t->isTrigger || !t->inBullet_) continue;
        if (log_) log_->triggerProbes.push_back(t->id_);
        found.clear();
        Overlapping(*t->object_, [this, t](const Collider& o) {
            // Colliders of one object do not trigger each other (a guard's body and its sensing
            // sphere); a pair of triggers is tested once, from the older one.
            // Pairs nobody acts on are not tested at all (bullets passing soldiers and each other).
            return &o.gameObject() != &t->gameObject() && !(o.isTrigger && o.id_ < t->id_) &&
                   (Wanted(*t, o) || Wanted(o, *t));
        }, found);
        for (Collider* o : found) {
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
    // Answers this pass did not ask for are dropped: their pairs no longer meet, or a collider left.
    std::erase_if(tested_, [this](const auto& entry) { return entry.second.pass != triggerPass_; });
}

void PhysicsWorld::EarlyStage(float) {
    SyncAll();
    // The lists are kept from frame to frame, so that a steady frame allocates nothing.
    std::vector<Pair>& now = pairsNow_;
    now.clear();
    FindTriggerPairs(now);
    std::vector<Pair>& entered = entered_;
    entered.clear();
    std::set_difference(now.begin(), now.end(), overlapping_.begin(), overlapping_.end(), std::back_inserter(entered));
    std::swap(overlapping_, now);
    if (entered.empty()) return;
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
