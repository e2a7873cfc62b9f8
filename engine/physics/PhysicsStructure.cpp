// Which simulation objects exist: registration of bodies and colliders, shapes, compounds, membership.

#include "engine/physics/internal/PhysicsImpl.h"
#include "engine/platform/Log.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

namespace ht::detail {

namespace {

// Counts ancestors: a root object gives 0, its grandchild 2. RebuildBody stores the result in the
// record's depth.
int DepthOf(const GameObject& o) {
    int d = 0;
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        ++d;
    return d;
}

// The nearest simulated body on the object or above it.
BodyRecord* FindBodyFor(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        for (auto* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->record() && rb->record()->alive()) return rb->record();
    }
    return nullptr;
}

// Primitive sizes go through this because a mirrored object has negative scale, which would give
// negative extents.
Vec3 AbsScale(const Vec3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Estimates the volume from the bounding box in the shape's own frame, used as a weight and not as
// an exact measure. A sphere of radius 0.5 has a box of volume 1 and so yields 0.5236; a capsule
// or hull counts as its full box. The floor keeps the result above zero, so RebuildBody can divide
// by a sum of these.
float ShapeVolume(const btCollisionShape& s) {
    btVector3 mn, mx;
    s.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    float v = e.x() * e.y() * e.z();
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) v *= 0.5236f;  // pi/6
    return std::max(v, 1e-6f);
}

}  // namespace

// Chooses the object that touch events are reported under. A solid collider that is part of a body
// speaks for the body's object, while a trigger or a collider without a body speaks for its own,
// even when the trigger remembers an owning body.
GameObject* ColliderRecord::eventObject() const {
    if (builtTrigger || !body) return object;
    return body->object;
}

void DynamicsWorld::updateAabbs() {
    // The library walks every object and updates the awake ones, which includes every trigger volume
    // (triggers never sleep, so that a body resting in one is still seen). Standalone colliders' bounds
    // change only when they move, and SyncStandalone updates them then; here only the bodies.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (b->isActive()) updateSingleAabb(b);
    }
}

// Bullet derives a kinematic body's velocity here from the change between its interpolation pose
// and its current pose. Walking the non-static list finds every kinematic body because
// ApplyBodySettings takes a body out of the world and adds it again when its kinematic state
// changes.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
            b->saveKinematicState(timeStep);
    }
}

// The order matters: the dynamics world keeps raw pointers to the configuration, dispatcher,
// broadphase and solver, so they have to exist first.
PhysicsImpl::PhysicsImpl(PhysicsWorld& o) : owner(o), world(o.world()) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics =
        std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dynamics->setGravity(btVector3(0, -9.81f, 0));
    // Static objects get their bounds updated when they move, not every step.
    dynamics->setForceUpdateAllAabbs(false);
    layerMask.fill(0xffffffffu);
}

// Bullet objects leave the world before the records that own them are freed, since the world holds
// raw pointers to them. Components may outlive this object, so their back pointers are cleared
// too; a record whose component has already unregistered has a null one and is skipped.
PhysicsImpl::~PhysicsImpl() {
    for (auto& b : bodies) {
        if (b->inWorld) dynamics->removeRigidBody(b->body.get());
        if (b->rb) b->rb->record_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->standalone) dynamics->removeCollisionObject(c->standalone.get());
        if (c->collider) c->collider->record_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
}

// ---------------------------------------------------------------- registration

void PhysicsImpl::RegisterBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->impl = this;
    rec->rb = &rb;
    rec->object = &rb.gameObject();
    rec->serial = nextSerial++;
    rb.record_ = rec.get();
    bodies.push_back(std::move(rec));
    structureDirty = true;
    orderDirty = true;
}

// Takes the body out of the simulation at once, but its record stays in the list until
// FlushStructure sweeps it. Former solid children are left with neither a body nor a standalone
// object, which UpdateMembership sees as a change, giving them to a body higher up or making them
// standalone.
void PhysicsImpl::UnregisterBody(Rigidbody& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    if (rec->inWorld) RemoveBodyFromWorld(*rec);
    for (ColliderRecord* c : rec->children) {
        c->body = nullptr;
        c->childIndex = -1;
    }
    rec->children.clear();
    rec->rb = nullptr;
    rb.record_ = nullptr;
    orderDirty = true;
    DropPairsOf(*rec->object);
    // Trigger colliders on or under it keep their objects but no longer belong to this body.
    for (auto& c : colliders)
        if (c->body == rec) c->body = nullptr;
    structureDirty = true;
}

// No shape is built here. The structure flag makes the next FlushStructure run UpdateMembership,
// which decides whether the collider joins a body or stands alone.
void PhysicsImpl::RegisterCollider(Collider& col) {
    if (col.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->impl = this;
    rec->collider = &col;
    rec->object = &col.gameObject();
    rec->serial = nextSerial++;
    col.record_ = rec.get();
    NoteShapeEdit(*rec);  // looked at by the next step, as an edited one is
    // A second, non-owning list of the mesh colliders; FlushStructure must purge it before the
    // owning list.
    if (col.kind() == Collider::Kind::Mesh) meshColliders.push_back(rec.get());
    colliders.push_back(std::move(rec));
    structureDirty = true;
}

// Detaches the collider at once and leaves the record to be swept by FlushStructure.
void PhysicsImpl::UnregisterCollider(Collider& col) {
    ColliderRecord* rec = col.record_;
    if (!rec) return;
    // Read before the body pointer is cleared below, because eventObject depends on it.
    GameObject* eventObj = rec->eventObject();
    bool standaloneEvents = rec->builtTrigger || !rec->body;
    if (rec->standalone) RemoveStandalone(*rec);
    if (rec->body) {
        // The body's compound still refers to this collider's shape, so the body has to be rebuilt
        // before the record is freed. FlushStructure sweeps first and then rebuilds in the same
        // call.
        rec->body->shapeDirty = true;
        std::erase(rec->body->children, rec);
    }
    rec->body = nullptr;
    rec->collider = nullptr;
    col.record_ = nullptr;
    // The pair ends for good when nothing else of that object is left to touch with.
    if (standaloneEvents && eventObj) {
        bool others = std::any_of(colliders.begin(), colliders.end(), [&](auto& c) {
            return c->alive() && c->object == eventObj && c->builtTrigger == rec->builtTrigger && !c->body;
        });
        if (!others) DropPairsOf(*eventObj);
    }
    structureDirty = true;
}

// Forgets each contact and trigger pair that has the object on either side, and notes its id in
// the dropped set. Working by id means nothing here holds on to the object itself.
void PhysicsImpl::DropPairsOf(const GameObject& obj) {
    std::uint64_t id = obj.instanceId();
    dropped.insert(id);
    std::erase_if(contacts, [id](auto& kv) { return kv.first.a == id || kv.first.b == id; });
    std::erase_if(triggers, [id](auto& kv) { return kv.first.a == id || kv.first.b == id; });
}

// ---------------------------------------------------------------- structure

void PhysicsImpl::FlushStructure() {
    bool work =
        structureDirty || std::any_of(bodies.begin(), bodies.end(), [](auto& b) { return b->shapeDirty; });
    if (!work) return;
    // Shapes and poses are built from the simulated poses, never from a blend drawn between steps.
    RestoreSimulatedPoses();
    if (structureDirty) {
        structureDirty = false;
        std::erase_if(bodies, [](auto& b) { return !b->alive(); });
        // The moved, edited and mesh lists point into records owned by the collider list, so they
        // are purged first; the other way round, these tests would read freed records.
        std::erase_if(moved, [](ColliderRecord* c) { return !c->alive(); });
        std::erase_if(edited, [](ColliderRecord* c) { return !c->alive(); });
        std::erase_if(meshColliders, [](ColliderRecord* c) { return !c->alive(); });
        std::erase_if(colliders, [](auto& c) { return !c->alive(); });
        UpdateMembership();
    }
    for (auto& b : bodies)
        if (b->shapeDirty) RebuildBody(*b);
}

// Compares where each collider should live with where it lives now and moves those that differ. A
// solid one under a body becomes a part of that body's compound; a trigger, or a solid one with no
// body above it, gets its own collision object.
void PhysicsImpl::UpdateMembership() {
    for (auto& up : colliders) {
        ColliderRecord& c = *up;
        Collider& col = *c.collider;
        BodyRecord* want = col.isTrigger ? nullptr : FindBodyFor(*c.object);
        BodyRecord* triggerOwner = col.isTrigger ? FindBodyFor(*c.object) : nullptr;
        bool wantStandalone = want == nullptr;
        bool isStandalone = c.standalone != nullptr;
        bool changed = want != c.body && !col.isTrigger;
        // For a trigger the body field names the owner it follows, not a compound it is part of,
        // so it needs its own test. A solid part switched to trigger still has the same body but
        // no standalone object, and is caught here.
        if (col.isTrigger && (c.body != triggerOwner || !isStandalone || !c.builtTrigger)) changed = true;
        if (!col.isTrigger && c.builtTrigger) changed = true;
        if (wantStandalone != isStandalone) changed = true;
        if (!changed) continue;

        // Must go before BuildColliderShape replaces the shape, which the collision object refers
        // to by raw pointer.
        if (c.standalone) RemoveStandalone(c);
        // builtTrigger tells what the collider was at its last build, while isTrigger is what it
        // is now. A collider that was solid until now is therefore still taken out of its old
        // body's children.
        if (c.body && !c.builtTrigger) {
            c.body->shapeDirty = true;
            std::erase(c.body->children, &c);
        }
        c.body = nullptr;
        c.childIndex = -1;
        if (col.isTrigger) {
            c.body = triggerOwner;  // remembered so it skips its own body and moves with it
            BuildColliderShape(c, false);
            AddStandalone(c);
        } else if (want) {
            c.body = want;
            want->children.push_back(&c);
            // Sorting by serial makes the order of the parts follow registration, whatever order
            // they joined in.
            std::sort(want->children.begin(), want->children.end(),
                      [](auto* x, auto* y) { return x->serial < y->serial; });
            // The shape is left to RebuildBody, which knows whether the body is dynamic and so
            // whether a mesh must become a hull.
            want->shapeDirty = true;
        } else {
            BuildColliderShape(c, false);
            AddStandalone(c);
        }
    }
}

// Records the inputs the shape is built from, then replaces the shape. The collider's centre is
// not part of the shape: AddStandalone and RebuildBody put it into the pose. Whatever still refers
// to the old shape must be out of the world or about to be rebuilt.
void PhysicsImpl::BuildColliderShape(ColliderRecord& c, bool forDynamic) {
    Collider& col = *c.collider;
    Vec3 scale = AbsScale(c.object->transform().lossyScale());
    // The signed scale is kept for offsets and mesh vertices, so a mirrored object mirrors them;
    // primitives use the absolute one.
    c.builtScale = c.object->transform().lossyScale();
    c.builtSignature = col.ShapeSignature();
    c.builtCenter = col.center;
    c.builtTrigger = col.isTrigger;
    c.builtParent = c.object->transform().parent();
    c.builtForDynamic = forDynamic;
    c.builtMesh = nullptr;
    // The triangle shape refers to the mesh array, so the shape goes first.
    c.shape.reset();
    c.meshArray.reset();
    switch (col.kind()) {
        case Collider::Kind::Box: {
            // Size (2, 1, 1) with scale (1, -3, 1) gives half extents (1, 1.5, 0.5). The floor
            // below keeps a flat box from having zero thickness.
            Vec3 half = AbsScale(static_cast<BoxCollider&>(col).size) * scale * 0.5f;
            half = glm::max(half, Vec3(0.005f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            float minHalf = std::min({half.x, half.y, half.z});
            // Bullet's box margin lies inside the half extents, so a thin box needs a smaller one:
            // a half extent of 0.01 gets 0.005, while 1 gets the full 0.04.
            box->setMargin(std::min(0.04f, minHalf * 0.5f));
            c.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere can't stretch, so the largest axis decides: radius 0.5 under scale (1, 2,
            // 1) becomes 1.
            float r =
                std::fabs(static_cast<SphereCollider&>(col).radius) * std::max({scale.x, scale.y, scale.z});
            c.shape = std::make_unique<btSphereShape>(std::max(r, 0.005f));
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(col);
            int axis = std::clamp(cap.direction.value(), 0, 2);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = std::max(std::fabs(cap.radius) * across, 0.005f);
            // The collider's height includes both caps, while Bullet wants the distance between
            // the cap centres. Height 2 with radius 0.5 gives 1; height 0.8 would give -0.2 and is
            // held at 0, which leaves a sphere.
            float h = std::max(std::fabs(cap.height) * along - 2 * r, 0.f);
            if (axis == 0) {
                c.shape = std::make_unique<btCapsuleShapeX>(r, h);
            } else if (axis == 1) {
                c.shape = std::make_unique<btCapsuleShape>(r, h);
            } else {
                c.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            }
            break;
        }
        case Collider::Kind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(col);
            c.builtMesh = mc.mesh.get();
            if (!mc.mesh || mc.mesh->positions.empty() || mc.mesh->indices.size() < 3) {
                Log::Warn("MeshCollider on '{}' has no triangles; using a tiny box", c.object->name);
                c.shape = std::make_unique<btBoxShape>(btVector3(0.01f, 0.01f, 0.01f));
                break;
            }
            const Mesh& m = *mc.mesh;
            // Bullet's triangle mesh shape can't be used on a moving dynamic body, so there the
            // mesh is replaced by its convex hull, filling any hollows.
            if (mc.convex || forDynamic) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& p : m.positions)
                    hull->addPoint(ToBt(p * c.builtScale), false);
                // The points were added without updating the bounds each time, so they are
                // computed once here.
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                c.shape = std::move(hull);
                break;
            }
            // Bullet's vertex array refers to these buffers without copying them. They live in the
            // record and must not change while the shape exists.
            c.meshVertices.clear();
            c.meshVertices.reserve(m.positions.size() * 3);
            for (const Vec3& p : m.positions) {
                Vec3 s = p * c.builtScale;
                c.meshVertices.insert(c.meshVertices.end(), {s.x, s.y, s.z});
            }
            std::size_t triCount = m.indices.size() / 3;
            // Indices left over after the last whole triangle are cut off: 8 indices give 2
            // triangles and 6 are kept.
            c.meshIndices.assign(m.indices.begin(), m.indices.begin() + static_cast<long>(triCount * 3));
            c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(triCount), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(m.positions.size()), c.meshVertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
            break;
        }
    }
}

// Needs a shape already built by BuildColliderShape. Shape, flags and pose are all set before the
// object joins the world, because its bounds are computed on joining and are not refreshed every
// step.
void PhysicsImpl::AddStandalone(ColliderRecord& c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(static_cast<int>(OwnerKind::Collider));
    obj->setFriction(c.collider->friction);
    obj->setRestitution(c.collider->bounciness);
    Transform& t = c.object->transform();
    // From here on the world tells when the object moves.
    t.SetWatched(true);
    c.lastPos = t.position();
    c.lastRot = t.rotation();
    // The scaled centre is turned with the object: at (10, 0, 0) without rotation, centre (0, 1,
    // 0) and scale 2 put the shape at (10, 2, 0).
    btTransform pose = ToBt(c.lastPos, c.lastRot) *
                       btTransform(btQuaternion::getIdentity(), ToBt(c.builtCenter * c.builtScale));
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    int group, mask;
    if (c.builtTrigger) {
        // Without contact response an overlap is detected but pushes nothing.
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // A trigger carried by a body can move into static colliders, so it looks for them as
        // well. One without a body ignores static colliders and others of its own group. Bullet's
        // usual filter needs both sides to accept, so a change to one mask needs its counterpart
        // changed too.
        if (c.body) {
            group = kTriggerOnBody;
            mask = kStatic | kKinematic | kDynamic | kTriggerStatic | kTriggerOnBody;
        } else {
            group = kTriggerStatic;
            mask = kKinematic | kDynamic | kTriggerOnBody;
        }
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        group = kStatic;
        mask = kDynamic | kTriggerOnBody;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    dynamics->addCollisionObject(obj.get(), group, mask);
    c.standalone = std::move(obj);
}

void PhysicsImpl::RemoveStandalone(ColliderRecord& c) {
    if (!c.standalone) return;
    // The world holds a raw pointer, so the object leaves it before being freed.
    dynamics->removeCollisionObject(c.standalone.get());
    c.standalone.reset();
}

// The Bullet body itself is kept, with its velocities, so that it can be added again.
void PhysicsImpl::RemoveBodyFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
    orderDirty = true;
}

// The group comes from lastKinematic, so ApplyBodySettings has to run first. A kinematic body
// ignores static and other kinematic ones; a dynamic body's mask of -1 has all bits set.
void PhysicsImpl::AddBodyToWorld(BodyRecord& b) {
    if (b.inWorld || !b.body) return;
    int group = b.lastKinematic ? kKinematic : kDynamic;
    int mask = b.lastKinematic ? (kDynamic | kTriggerStatic | kTriggerOnBody) : -1;
    // With no solid collider it only moves (and carries its triggers): it touches nothing.
    if (b.children.empty()) group = mask = 0;
    dynamics->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    orderDirty = true;
}

// Rebuilds the shapes of all parts, the centre of mass, the inertia and the compound, then puts
// the body back with the velocity it had. On the first call it also creates the Bullet body,
// taking the velocity from the component.
void PhysicsImpl::RebuildBody(BodyRecord& b) {
    b.shapeDirty = false;
    Rigidbody& rb = *b.rb;
    bool wasInWorld = b.inWorld;
    btVector3 linVel(0, 0, 0), angVel(0, 0, 0);
    if (b.body) {
        linVel = b.body->getLinearVelocity();
        angVel = b.body->getAngularVelocity();
    } else {
        linVel = ToBt(rb.velocity);
        angVel = ToBt(rb.angularVelocity);
    }
    // Out of the world before the part shapes and the compound it uses are replaced.
    RemoveBodyFromWorld(b);

    Transform& bt = b.object->transform();
    Vec3 bodyPos = bt.position();
    Quat bodyRot = bt.rotation();
    Quat invRot = glm::inverse(bodyRot);

    // Child poses in the body object's frame, and a mass-weighted centre from the shape volumes.
    struct Part {
        btTransform local;
        float volume;
    };
    std::vector<Part> parts;
    for (ColliderRecord* c : b.children) {
        BuildColliderShape(*c, !rb.isKinematic);
        Transform& ct = c->object->transform();
        // With an unrotated body at (5, 0, 0), a child at (5, 2, 0) ends up at (0, 2, 0).
        Vec3 relPos = invRot * (ct.position() - bodyPos);
        Quat relRot = invRot * ct.rotation();
        Vec3 centerWorldScaled = c->builtCenter * c->builtScale;
        btTransform local =
            ToBt(relPos, relRot) * btTransform(btQuaternion::getIdentity(), ToBt(centerWorldScaled));
        parts.push_back({local, ShapeVolume(*c->shape)});
    }
    if (rb.automaticCenterOfMass) {
        Vec3 sum(0.f);
        float vol = 0;
        for (auto& p : parts) {
            // Volumes 1 and 3 at x = 0 and x = 4 put the centre at 12 / 4 = 3. With no parts the
            // centre is the object's origin.
            sum += ToVec(p.local.getOrigin()) * p.volume;
            vol += p.volume;
        }
        b.com = vol > 0 ? sum / vol : Vec3(0.f);
    } else {
        b.com = rb.centerOfMass;
    }

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    // Bullet takes a body's origin as its centre of mass, so each part is shifted back by that
    // offset.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-b.com));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Parts and children run in the same order, so a compound child index is also an index
        // into children. The compound doesn't own the shapes; the collider records do.
        b.compound->addChildShape(shift * parts[i].local, b.children[i]->shape.get());
        b.children[i]->childIndex = static_cast<int>(i);
    }
    if (parts.empty()) {
        // A body with no collider still moves (and falls); give it a point-sized shape.
        static btSphereShape tiny(0.01f);
        b.compound->addChildShape(btTransform::getIdentity(), &tiny);
    }

    // Inertia: each part's own, moved to the centre of mass (parallel axes), masses by volume.
    float mass = rb.isKinematic ? 0.f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // Skipped for kinematic bodies, which have no mass and may hold triangle meshes, for which
    // Bullet has no dynamic inertia.
    if (!rb.isKinematic) {
        float totalVol = 0;
        for (auto& p : parts)
            totalVol += p.volume;
        if (parts.empty()) {
            inertia = btVector3(1, 1, 1) * mass * 0.01f;
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            float m = mass * parts[i].volume / totalVol;
            btVector3 li;
            b.children[i]->shape->calculateLocalInertia(m, li);
            // A part of mass 2 lying 3 up the y axis from the centre adds (18, 0, 18) to its own
            // inertia.
            btVector3 d = parts[i].local.getOrigin() - ToBt(b.com);
            inertia += li + m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                          d.x() * d.x() + d.y() * d.y());
        }
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(static_cast<int>(OwnerKind::Body));
        b.lastVel = rb.velocity;
        b.lastAngVel = rb.angularVelocity;
    } else {
        b.body->setCollisionShape(b.compound.get());
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    // Bullet keeps one friction and one restitution per body, so the highest value among the parts
    // stands for all.
    float friction = 0, restitution = 0;
    for (ColliderRecord* c : b.children) {
        friction = std::max(friction, c->collider->friction);
        restitution = std::max(restitution, c->collider->bounciness);
    }
    b.body->setFriction(b.children.empty() ? 0.6f : friction);
    b.body->setRestitution(restitution);

    btTransform pose = ToBt(bodyPos, bodyRot) * b.ComOffset();
    b.body->setWorldTransform(pose);
    // Set together with the world pose, so that saveKinematicState doesn't read the jump as
    // velocity.
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(linVel);
    b.body->setAngularVelocity(angVel);
    b.lastPos = bodyPos;
    b.lastRot = bodyRot;
    b.stepped = false;  // no step from here yet to draw a blend along
    b.depth = DepthOf(*b.object);
    orderDirty = true;
    // Being negative, it also keeps ApplyBodySettings from rescaling the inertia just computed.
    b.lastMass = -1;  // forces ApplyBodySettings to apply everything
    b.lastConstraints = -1;
    ApplyBodySettings(b);
    AddBodyToWorld(b);
    (void)wasInWorld;
}

// Copies the component's settings to the Bullet body, comparing most of them with the last applied
// values. The body and compound must already exist.
void PhysicsImpl::ApplyBodySettings(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool kinematicChanged = rb.isKinematic != b.lastKinematic;
    bool massChanged = rb.mass != b.lastMass;
    if (kinematicChanged && b.inWorld) {
        // Moving between the dynamic and kinematic lists needs a fresh add.
        RemoveBodyFromWorld(b);
        b.lastKinematic = rb.isKinematic;
        b.shapeDirty = false;
        b.lastMass = rb.mass;
        // Shapes differ for dynamic bodies (triangle meshes become hulls): rebuild fully.
        RebuildBody(b);
        return;
    }
    b.lastKinematic = rb.isKinematic;
    if (rb.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));  // sets the static flag, which the next line replaces
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (massChanged && b.lastMass > 0) {
            // Scale the inertia with the mass; the shape is unchanged.
            btVector3 inv = body.getInvInertiaDiagLocal();
            float ratio = std::max(rb.mass, 1e-4f) / b.lastMass;
            // Bullet stores the inverse: 0.5 means an inertia of 2, and going from mass 1 to 3
            // gives 3 / 0.5 = 6. A zero inverse, an axis that can't turn, stays zero.
            btVector3 inertia(inv.x() > 0 ? ratio / inv.x() : 0, inv.y() > 0 ? ratio / inv.y() : 0,
                              inv.z() > 0 ? ratio / inv.z() : 0);
            body.setMassProps(std::max(rb.mass, 1e-4f), inertia);
            body.updateInertiaTensor();
        }
        int state = rb.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG;
        // Bullet's ordinary state setter won't leave DISABLE_DEACTIVATION, so the change is
        // forced. In other cases the state is left alone, and a sleeping body stays asleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION || rb.neverSleep)
            body.forceActivationState(state);
    }
    b.lastMass = rb.mass;
    b.lastNeverSleep = rb.neverSleep;
    // Bullet stores gravity as a force, acceleration times mass, so a mass change also requires
    // setting it again.
    if (rb.useGravity != b.lastGravity || massChanged || kinematicChanged) {
        b.lastGravity = rb.useGravity;
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(dynamics->getGravity());
        } else {
            // Without this flag, adding the body to the world would give it the world's gravity
            // again.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
    if (rb.drag != b.lastDrag || rb.angularDrag != b.lastAngDrag) {
        b.lastDrag = rb.drag;
        b.lastAngDrag = rb.angularDrag;
        // Bullet keeps (1 - damping)^dt of the velocity, so this form gives a decay of exp(-drag *
        // dt) at any step length. Drag 1 becomes a damping of about 0.632; negative drag counts as
        // 0.
        body.setDamping(1 - std::exp(-std::max(rb.drag, 0.f)), 1 - std::exp(-std::max(rb.angularDrag, 0.f)));
    }
    if (rb.constraints != b.lastConstraints) {
        b.lastConstraints = rb.constraints;
        int c = rb.constraints;
        using namespace RigidbodyConstraints;
        // A factor of 0 stops motion along that axis, and 1 leaves it free.
        body.setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1,
                                       (c & FreezePositionZ) ? 0 : 1));
        body.setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1,
                                        (c & FreezeRotationZ) ? 0 : 1));
        // Wakes a sleeping body so that it responds to the new constraints.
        body.activate(true);
    }
    if (rb.continuousCollision != b.lastCcd) {
        b.lastCcd = rb.continuousCollision;
        if (rb.continuousCollision) {
            btVector3 center;
            btScalar radius;
            b.compound->getBoundingSphere(center, radius);
            // With a bounding radius of 1, a step that moves the body more than 0.5 is swept with
            // a sphere of radius 0.4. A threshold of 0 turns the sweep off.
            body.setCcdMotionThreshold(radius * 0.5f);
            body.setCcdSweptSphereRadius(radius * 0.4f);
        } else {
            body.setCcdMotionThreshold(0);
        }
    }
}

}  // namespace ht::detail
