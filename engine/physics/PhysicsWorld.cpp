/*
 * Runs the fixed-step simulation of a World through PhysicsImpl, answers ray queries against it
 * and draws its debug lines. A frame's steps belong between BeginSteps, which puts the simulated
 * poses back, and EndSteps, which writes blended ones for drawing. Raycast gathers candidates by
 * their bounds, tests each one in TestShape and maps the nearest hit back to its collider and
 * body. Layer masks, listeners and scratch lists live in PhysicsImpl, whose simulating and
 * dispatching flags hold off structure changes during a step. Install creates the system and
 * brings in components that are already live.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/internal/PhysicsImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace ht {

using namespace detail;

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<PhysicsImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Only clears the link if it still points here, so a different physics world set in the
    // meantime stays attached.
    if (world_.physics() == this) world_.SetPhysics(nullptr);
}

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
    // Raised after the step, so all rays cast within one step see the same number. Raycast relies
    // on that to tell whether its shared batch is still current.
    ++stepCount_;
}

void PhysicsWorld::BeginSteps() {
    impl_->RestoreSimulatedPoses();
}

void PhysicsWorld::EndSteps() {
    const TimeState& time = world_.time();
    // The share of a step that has accumulated but not been simulated: 0.005 s left over with a
    // 0.02 s step gives 0.25. A zero step length would divide by zero, so it falls back to 1.
    double alpha = time.fixedDeltaTime > 0 ? time.fixedAccumulator / time.fixedDeltaTime : 1.0;
    impl_->BlendForDrawing(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

float PhysicsWorld::drawBlend() const {
    return impl_->drawAlpha;
}

Vec3 PhysicsWorld::gravity() const {
    return ToVec(impl_->dynamics->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->dynamics->setGravity(ToBt(g));
    // The library's own setGravity skips sleeping bodies and also overwrites bodies that have
    // gravity switched off. This pass gives each live dynamic body the right value again, zero for
    // those without gravity, and wakes it so that a resting body reacts to the change.
    for (auto& b : impl_->bodies)
        if (b->alive() && b->inWorld && !b->kinematic()) {
            b->body->setGravity(b->lastGravity ? ToBt(g) : btVector3(0, 0, 0));
            b->body->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    // The table is kept symmetric: ignoring layers 2 and 5 clears bit 5 of layerMask[2] and bit 2
    // of layerMask[5]. Setting just one side would make the answer depend on the order of the
    // pair.
    auto set = [&](int x, int y) {
        if (ignore) {
            impl_->layerMask[x] &= ~(1u << y);
        } else {
            impl_->layerMask[x] |= 1u << y;
        }
    };
    set(a, b);
    set(b, a);
    // Sleeping bodies must notice a pair that starts colliding again.
    for (auto& r : impl_->bodies)
        if (r->alive() && r->inWorld && !r->kinematic()) r->body->activate(true);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // An unknown layer counts as not ignored, which agrees with CollisionMaskOf returning all
    // layers for it.
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (impl_->layerMask[a] & (1u << b)) == 0;
}

std::uint32_t PhysicsWorld::CollisionMaskOf(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return kAllLayers;
    return impl_->layerMask[layer];
}

// Records can outlast their component, and a live body may be out of the world, so the size of the
// list is not the answer.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                          [](auto& b) { return b->alive() && b->inWorld; }));
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(
        std::count_if(impl_->colliders.begin(), impl_->colliders.end(), [](auto& c) { return c->alive(); }));
}

// Duplicates are not checked: a listener that wants several phases is added once for each, and
// RemoveStepListener clears all its entries together. Whoever walks the list must skip null
// listeners.
void PhysicsWorld::AddStepListener(StepPhase phase, StepListener* listener) {
    impl_->listeners.push_back({phase, listener});
}

void PhysicsWorld::RemoveStepListener(StepListener* listener) {
    // Null the entries rather than erase: a listener may leave while a phase is running.
    for (auto& l : impl_->listeners)
        if (l.listener == listener) l.listener = nullptr;
}

void PhysicsWorld::SyncTransforms() {
    // During the step phases and contact callbacks the structure must stay as it is, so a call
    // from there does nothing.
    if (impl_->simulating || impl_->dispatching) return;
    impl_->FlushStructure();
    // The next step still looks at what moved for edits (scale, parent).
    impl_->SyncStandalone(true);
}

// ---------------------------------------------------------------- ray queries

namespace {

// Everything whose bounds the ray crosses.
struct Candidates final : btBroadphaseRayCallback {
    // The library's ray walk reads the inverse direction, signs and length from the base class, so
    // they must be filled in before rayTest. The two ends must differ, since the direction is
    // normalized.
    Candidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out)
        : objects(out) {
        objects.clear();
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis has a zero component; the huge value stands in for its
            // infinite inverse.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // With a unit direction this is the length of the ray: from z = 0 to z = 10 it gives 10.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& objects;  // the world's, kept between rays
};

// Everything whose bounds meet a box.
struct BoxCandidates final : btBroadphaseAabbCallback {
    explicit BoxCandidates(std::vector<const btCollisionObject*>& out) : objects(out) { objects.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& objects;
};

// How far around the first ray of a batch the shared query reaches: a car's wheels are within it.
constexpr float kRayBatchReach = 6;

struct RayHit {
    float distance;
    btVector3 normal;
    // Index within a compound shape, or -1 when the object's shape is not a compound. ColliderOf
    // uses it to find the collider that was hit.
    int child = -1;
};

// Exact for boxes and spheres (the library's general convex test is off by centimetres on large boxes, which
// a suspension feels); the library's own tests for the rest. A ray that starts inside a solid does not hit
// it.
void TestShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
               const btVector3& dir, float maxDistance, btCollisionObject* owner, int child,
               std::optional<RayHit>& best) {
    // The best hit so far shortens the ray, so a shape farther away cannot replace it.
    float limit = best ? best->distance : maxDistance;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // The ray is moved into the box's own frame, where the faces line up with the axes.
            // The transpose is the inverse of a pure rotation.
            btVector3 o = pose.invXform(from);
            btVector3 d = pose.getBasis().transpose() * dir;
            float tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
            int axis = -1;
            // Clips the ray against the pair of faces on each axis, keeping the latest entry and
            // the earliest exit. For a half size of 1, a start at z = -5 and a direction of +z,
            // the z faces give 4 and 6, so the hit is at 4 on axis 2.
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-9f) {
                    // A ray parallel to these faces either misses the box altogether or is not
                    // limited by them.
                    if (o[i] < -half[i] || o[i] > half[i]) return;
                    continue;
                }
                float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > tEnter) {
                    tEnter = t0;
                    axis = i;
                }
                tExit = std::min(tExit, t1);
                if (tEnter > tExit) return;
            }
            // A negative entry means that the ray starts inside the box or that the box lies
            // behind it; neither is a hit.
            if (axis < 0 || tEnter < 0 || tEnter > limit) return;
            btVector3 n(0, 0, 0);
            // The normal faces back along the ray: moving towards +z, it enters through the -z
            // face.
            n[axis] = d[axis] > 0 ? -1.f : 1.f;
            best = RayHit{tEnter, pose.getBasis() * n, child};
            return;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            btVector3 oc = from - pose.getOrigin();
            // Solves the quadratic for a unit direction. With the centre 5 ahead and a radius of
            // 1, b = -5 and c = 24, so disc = 1 and the nearer root is 5 - 1 = 4. A negative c
            // means that the start is inside the sphere.
            float b = oc.dot(dir), c = oc.dot(oc) - r * r;
            if (c < 0) return;
            float disc = b * b - c;
            if (disc < 0) return;
            float t = -b - std::sqrt(disc);
            if (t < 0 || t > limit) return;
            best = RayHit{t, (from + dir * t - pose.getOrigin()).normalized(), child};
            return;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // All children share the same best, so the nearest one wins, and i is recorded to
            // identify its collider.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TestShape(compound->getChildShape(i), pose * compound->getChildTransform(i), from, dir,
                          maxDistance, owner, i, best);
            return;
        }
        default: {
            btVector3 to = from + dir * limit;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // Selects the GJK cast for convex shapes in place of the library's faster, approximate
            // default.
            cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, owner, shape, pose, cb);
            if (!cb.hasHit()) return;
            // The fraction is relative to the shortened ray, not to maxDistance: 0.25 with a limit
            // of 8 means a distance of 2.
            best = RayHit{cb.m_closestHitFraction * limit, cb.m_hitNormalWorld.normalized(), child};
            return;
        }
    }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers,
                                                const Rigidbody* ignore) {
    float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return std::nullopt;
    // Applies pending structure changes first so that the ray meets current shapes, except inside
    // a step or callback, where they must wait.
    if (!impl_->simulating && !impl_->dispatching) impl_->FlushStructure();
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance), bdir = ToBt(dir);
    const btCollisionObject* ignoreObj = ignore ? BulletBody(*ignore) : nullptr;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const std::vector<const btCollisionObject*>* objects = &impl_->rayCandidates;
    auto& batch = impl_->rayBatch;
    // Sharing is limited to rays cast during a step that ignore a body, because that body is the
    // key of the batch.
    bool batched = impl_->simulating && ignoreObj;
    if (batched) {
        // The stored list is good only for the same body, the same step and a ray box wholly
        // inside the queried space; otherwise it could lack objects the ray meets.
        bool inside = batch.ignore == ignoreObj && batch.step == stepCount_ && lo.x() >= batch.lo.x() &&
                      lo.y() >= batch.lo.y() && lo.z() >= batch.lo.z() && hi.x() <= batch.hi.x() &&
                      hi.y() <= batch.hi.y() && hi.z() <= batch.hi.z();
        if (!inside) {
            batch.ignore = ignoreObj;
            batch.step = stepCount_;
            // The margin lets neighbouring rays reuse the query: a ray from y = 1 down to y = 0
            // stores the range -6 to 7.
            batch.lo = lo - btVector3(kRayBatchReach, kRayBatchReach, kRayBatchReach);
            batch.hi = hi + btVector3(kRayBatchReach, kRayBatchReach, kRayBatchReach);
            BoxCandidates box(batch.objects);
            impl_->broadphase->aabbTest(batch.lo, batch.hi, box);
        }
        objects = &batch.objects;
    } else {
        Candidates candidates(from, to, impl_->rayCandidates);
        impl_->broadphase->rayTest(from, to, candidates);
    }

    std::optional<RayHit> best;
    const btCollisionObject* bestObject = nullptr;
    for (const btCollisionObject* o : *objects) {
        if (batched) {
            // Only what this ray's box meets, by the same bounds the broadphase's ray test uses.
            const auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
            // Reading the leaf requires the broadphase to be the library's dynamic tree one. An
            // object without a proxy or leaf has no bounds to compare and is passed over.
            if (!p || !p->leaf ||
                !TestAabbAgainstAabb2(p->leaf->volume.Mins(), p->leaf->volume.Maxs(), lo, hi))
                continue;
        }
        if (o == ignoreObj) continue;
        if (triggers == QueryTriggers::Ignore && !o->hasContactResponse()) continue;
        if (o->getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
            auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
            if (!c->alive()) continue;
            // A trigger that moves with the ignored body is part of it too.
            if (ignoreObj && c->body && c->body->body.get() == ignoreObj) continue;
        }
        // A body without colliders has nothing that could be reported as hit.
        if (BodyRecord* b = impl_->BodyOf(o); b && b->children.empty()) continue;
        int layer = impl_->LayerOf(o);
        // A mask of 8 lets through layer 3 alone. A negative layer number is not filtered, which
        // also avoids shifting by it.
        if (layer >= 0 && (layerMask & (1u << layer)) == 0) continue;
        // TestShape leaves best as it was on a miss, so the copy shows whether this object brought
        // the hit nearer.
        auto before = best;
        TestShape(o->getCollisionShape(), o->getWorldTransform(), from, bdir, maxDistance,
                  const_cast<btCollisionObject*>(o), -1, best);
        if (best && (!before || best->distance < before->distance)) bestObject = o;
    }
    if (!best) return std::nullopt;
    RaycastHit hit;
    hit.distance = best->distance;
    hit.point = origin + dir * best->distance;
    hit.normal = glm::normalize(ToVec(best->normal));
    ColliderRecord* c = impl_->ColliderOf(bestObject, best->child);
    BodyRecord* b = impl_->BodyOf(bestObject);
    if (c) {
        hit.collider = c->collider;
        hit.object = c->object;
    }
    if (b) {
        hit.rigidbody = b->rb;
        hit.bodyObject = b->object;
        if (!hit.object) hit.object = b->object;
    } else {
        // A hit without a body reports the collider's own object here, so bodyObject can be used
        // for static geometry as well.
        hit.bodyObject = hit.object;
    }
    return hit;
}

// ---------------------------------------------------------------- debug lines

namespace {

// Passes the library's debug lines on to a PhysicsDebugDraw with full opacity. Contact points
// become short lines along their normal; text and warnings are dropped.
class DebugAdapter final : public btIDebugDraw {
  public:
    explicit DebugAdapter(PhysicsDebugDraw& out) : out_(out) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out_.Line(ToVec(from), ToVec(to), Color(color.x(), color.y(), color.z(), 1));
    }
    void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int,
                          const btVector3& color) override {
        drawLine(p, p + n * 0.3f, color);
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

  private:
    PhysicsDebugDraw& out_;
    int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints;
};

}  // namespace

void PhysicsWorld::DrawDebug(PhysicsDebugDraw& out) {
    DebugAdapter adapter(out);
    impl_->dynamics->setDebugDrawer(&adapter);
    impl_->dynamics->debugDrawWorld();
    // The adapter lives on this stack frame, so the library must let go of it before the method
    // returns.
    impl_->dynamics->setDebugDrawer(nullptr);
    std::vector<StepListener*> seen;
    for (auto& l : impl_->listeners) {
        // A listener registered for several phases appears several times in the list but should
        // draw once.
        if (!l.listener || std::find(seen.begin(), seen.end(), l.listener) != seen.end()) continue;
        seen.push_back(l.listener);
        l.listener->DrawDebug(out);
    }
}

// ---------------------------------------------------------------- installation

namespace physics {

// May be called again: an existing system is reused and its components are not registered a second
// time. On creation, bodies are registered in a pass of their own before the colliders, so every
// active Rigidbody is known by the time a collider joins.
PhysicsWorld& Install(World& world) {
    PhysicsWorld* pw = world.GetSystem<PhysicsWorld>();
    if (!pw) {
        pw = &world.AddSystem<PhysicsWorld>(world);
        // Components that went live before the physics world existed join now.
        world.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) pw->impl().RegisterBody(*rb);
            }
        });
        world.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* col = dynamic_cast<Collider*>(c.get())) pw->impl().RegisterCollider(*col);
            }
        });
    }
    // Done on each call, so the world's link is set even when the system already existed. The
    // destructor undoes it.
    world.SetPhysics(pw);
    return *pw;
}

PhysicsWorld* Get(const World& world) {
    // Null until Install has run, so callers must check.
    return world.GetSystem<PhysicsWorld>();
}

}  // namespace physics

}  // namespace ht
