// One physics step: transforms and field edits in, step phases, simulation, state out, contact events.

#include "engine/physics/internal/PhysicsImpl.h"

#include <algorithm>

namespace ht::detail {

namespace {

// Solid contacts count as touching within this gap (resting bodies hover at about zero).
constexpr float kTouchDistance = 0.01f;

}  // namespace

// ---------------------------------------------------------------- lookups

BodyRecord* PhysicsImpl::BodyOf(const btCollisionObject* o) const {
    // The user index tells which record type the untyped user pointer holds, so it has to be
    // tested before the cast.
    if (o->getUserIndex() == static_cast<int>(OwnerKind::Body))
        return static_cast<BodyRecord*>(o->getUserPointer());
    return nullptr;
}

ColliderRecord* PhysicsImpl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    // A standalone object carries its own collider record, so childIndex matters just for bodies.
    if (o->getUserIndex() == static_cast<int>(OwnerKind::Collider))
        return static_cast<ColliderRecord*>(o->getUserPointer());
    if (BodyRecord* b = BodyOf(o)) {
        // childIndex is a position in the body's compound and children must keep the same order.
        // An index out of range, such as -1, falls back to the first child, so a contact with a
        // body that has children still names a collider.
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[childIndex];
        return b->children.empty() ? nullptr : b->children.front();
    }
    return nullptr;
}

GameObject* PhysicsImpl::EventObjectOf(const btCollisionObject* o) const {
    // Contacts of a body are reported to the body's object, not to the child that was hit. A dead
    // record gives null, and CollectAndDispatch then skips the pair.
    if (BodyRecord* b = BodyOf(o)) return b->alive() ? b->object : nullptr;
    if (o->getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
        auto* c = static_cast<ColliderRecord*>(o->getUserPointer());
        return c->alive() ? c->eventObject() : nullptr;
    }
    return nullptr;
}

int PhysicsImpl::LayerOf(const btCollisionObject* o) const {
    GameObject* obj = nullptr;
    // For a body the layer of its own object counts; the layers of the child colliders' objects
    // are not looked at.
    if (BodyRecord* b = BodyOf(o)) {
        obj = b->object;
    } else if (o->getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
        obj = static_cast<ColliderRecord*>(o->getUserPointer())->object;
    }
    // -1 means no owner is known, and PairAllowed then leaves out the layer test.
    if (!obj) return -1;
    // The result indexes layerMask and is used as a shift count, so it must stay in 0..31: layer
    // 40 counts as 31, layer -3 as 0.
    return std::clamp(obj->layer, 0, kLayerCount - 1);
}

bool PhysicsImpl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    int la = LayerOf(a), lb = LayerOf(b);
    // Tests bit lb in the row of la, for example value 32 in layerMask[2] for layers 2 and 5. One
    // direction is read, so the table has to be kept symmetric.
    if (la >= 0 && lb >= 0 && (layerMask[la] & (1u << lb)) == 0) return false;
    bool trigA = !a->hasContactResponse(), trigB = !b->hasContactResponse();
    if (!trigA && !trigB) return true;
    // A body's trigger is a collision object of its own, marked as a collider, so its body is
    // found through the collider record.
    auto ownerBody = [this](const btCollisionObject* o) -> const BodyRecord* {
        if (const BodyRecord* r = BodyOf(o)) return r;
        if (o->getUserIndex() == static_cast<int>(OwnerKind::Collider))
            return static_cast<ColliderRecord*>(o->getUserPointer())->body;
        return nullptr;
    };
    const BodyRecord* ba = ownerBody(a);
    const BodyRecord* bb = ownerBody(b);
    // The null test matters: two colliders without a body would otherwise compare equal and count
    // as one body.
    if (ba && ba == bb) return false;  // a body's own trigger does not see the body
    // Two triggers meet only when one of them moves with a body.
    if (trigA && trigB) return ba || bb;
    return true;
}

// ---------------------------------------------------------------- the step

void PhysicsImpl::RunPhase(StepPhase phase, float dt) {
    // The count is taken once and entries are reached by index, so a listener appended during the
    // phase waits for a later one and growth of the vector does no harm. Entries with a null
    // listener are skipped here and erased at the start of the next step, so indices do not shift
    // while a phase runs.
    std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (listeners[i].phase == phase && listeners[i].listener)
            listeners[i].listener->OnPhysicsStep(phase, dt);
    }
}

void PhysicsImpl::Step(float dt) {
    // Pending forces and edits stay queued when there is no time to simulate.
    if (dt <= 0) return;
    // The world does this before FixedUpdate; a step called on its own does it here.
    RestoreSimulatedPoses();
    std::erase_if(listeners, [](const Listener& l) { return l.listener == nullptr; });
    // Edits are detected first because they set the dirty flags for structure and shapes. The
    // moved list stays filled through this call; SyncIn uses it again and then empties it.
    DetectColliderEdits();
    FlushStructure();
    SyncIn();

    simulating = true;
    RunPhase(StepPhase::Drivers, dt);
    RunPhase(StepPhase::Controllers, dt);
    RunPhase(StepPhase::Wheels, dt);
    RunPhase(StepPhase::AfterWheels, dt);
    // Runs after the phases so that forces added by listeners act in this same step, and before
    // preVel is recorded so that impulses are part of it.
    ApplyPending();
    // The solver removes the approach speed of colliding bodies, so the velocity before the
    // simulation is kept for the relativeVelocity of contact events.
    for (auto& b : bodies)
        if (b->alive() && b->inWorld) b->preVel = ToVec(b->body->getLinearVelocity());
    // maxSubSteps 0: exactly one step of dt, no interpolation state carried between calls.
    dynamics->stepSimulation(dt, 0);
    // Transforms and velocities are written back before AfterStep, so its listeners read the new
    // state.
    SyncOut();
    RunPhase(StepPhase::AfterStep, dt);
    simulating = false;

    // Contact callbacks run with simulating already cleared, when the step's results are in place.
    CollectAndDispatch();
}

void PhysicsImpl::CollectMoved() {
    // Remembered so that the sort is skipped when nothing was added.
    std::size_t before = moved.size();
    for (Transform* t : world.TakeMovedTransforms()) {
        // One object can carry several colliders, so the search goes on after the first match.
        for (auto& comp : t->gameObject().components()) {
            auto* col = dynamic_cast<Collider*>(comp.get());
            ColliderRecord* c = col ? col->record_ : nullptr;
            // Solid parts of a body have no standalone object and move with the body. The moved
            // flag keeps a collider from entering the list twice before SyncStandalone empties it.
            if (!c || !c->alive() || !c->standalone || c->moved) continue;
            c->moved = true;
            moved.push_back(c);
        }
    }
    // Registration order, as when every collider was looked at in turn.
    if (moved.size() != before)
        std::sort(moved.begin(), moved.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
}

void PhysicsImpl::NoteShapeEdit(ColliderRecord& c) {
    // The flag limits a collider to one entry per round: a radius assigned three times between
    // steps is queued once.
    if (c.edited || !c.alive()) return;
    c.edited = true;
    edited.push_back(&c);
}

void PhysicsImpl::DetectColliderEdits() {
    CollectMoved();
    // Only what can have changed: standalone colliders that moved or had a shape field assigned (or are
    // new), mesh colliders, and the parts of bodies (few, and they move with their bodies every step).
    ++editRound;
    candidates.clear();
    // A collider can be reached through several lists. Stamping it with the round number queues it
    // once, and raising the number at the next call makes all stamps stale without a pass to clear
    // them.
    auto consider = [this](ColliderRecord* c) {
        if (!c->alive() || c->looked == editRound) return;
        c->looked = editRound;
        candidates.push_back(c);
    };
    // A moved object may also have a new scale or parent. The moved flags are left set for
    // SyncStandalone.
    for (ColliderRecord* c : moved)
        consider(c);
    for (ColliderRecord* c : edited) {
        // Cleared here so that a later assignment can queue the collider again.
        c->edited = false;
        consider(c);
    }
    edited.clear();
    // The mesh pointer, the convex flag and the mesh's contents change without calling
    // ShapeEdited, so mesh colliders are compared every time.
    for (ColliderRecord* c : meshColliders)
        consider(c);
    for (auto& b : bodies)
        if (b->alive())
            for (ColliderRecord* c : b->children)
                consider(c);
    // In registration order, as when every collider was looked at in turn.
    std::sort(candidates.begin(), candidates.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    for (ColliderRecord* cp : candidates) {
        ColliderRecord& c = *cp;
        Collider& col = *c.collider;
        Transform& t = c.object->transform();
        // A new trigger state or parent can change which body the collider belongs to, or whether
        // it stands alone. That needs the structure rebuilt, so comparing the shape is left out
        // here.
        if (col.isTrigger != c.builtTrigger || t.parent() != c.builtParent) {
            structureDirty = true;
            continue;
        }
        const Mesh* mesh =
            col.kind() == Collider::Kind::Mesh ? static_cast<MeshCollider&>(col).mesh.get() : nullptr;
        // The signature covers the size fields: a box of size (1, 1, 1) gives 5.21 and (2, 1, 1)
        // gives 6.52. Centre and scale are not part of it, and the mesh pointer is compared
        // because another mesh can have the same version and index count.
        bool changed = col.ShapeSignature() != c.builtSignature || col.center != c.builtCenter ||
                       mesh != c.builtMesh || t.lossyScale() != c.builtScale;
        if (!changed) continue;
        // Solid parts just mark their body, so several edited children share one flag. Static
        // colliders and triggers have their own collision object and are rebuilt on the spot.
        if (c.body && !c.builtTrigger) {
            c.body->shapeDirty = true;
        } else {
            RemoveStandalone(c);
            BuildColliderShape(c, false);
            AddStandalone(c);
        }
    }
}

// With keepMoved the poses are updated but the list and its flags stay, so the next
// DetectColliderEdits still sees these colliders and can notice a changed scale.
void PhysicsImpl::SyncStandalone(bool keepMoved) {
    RestoreSimulatedPoses();  // triggers on bodies follow the simulated pose, never a drawn blend
    // Standalone colliders follow their objects when these move (body triggers with their bodies).
    CollectMoved();
    for (ColliderRecord* cp : moved) {
        ColliderRecord& c = *cp;
        if (!keepMoved) c.moved = false;
        // The collider may have died or lost its standalone object since it was queued.
        if (!c.alive() || !c.standalone) continue;
        Transform& t = c.object->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        // Position and rotation are compared exactly; a change of scale alone is left to
        // DetectColliderEdits.
        if (p == c.lastPos && q == c.lastRot) continue;
        c.lastPos = p;
        c.lastRot = q;
        // The centre is scaled first, then rotated and moved with the object: centre (0, 1, 0) at
        // scale 2 on an unrotated object at (5, 0, 0) ends at (5, 2, 0).
        btTransform pose =
            ToBt(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(c.builtCenter * c.builtScale));
        c.standalone->setWorldTransform(pose);
        c.standalone->setInterpolationWorldTransform(pose);
        // Refreshes the bounds in the broadphase, so queries made before the next step find the
        // collider at its new place.
        dynamics->updateSingleAabb(c.standalone.get());
    }
    if (!keepMoved) moved.clear();
}

void PhysicsImpl::SyncIn() {
    SyncStandalone(false);
    for (auto& up : bodies) {
        BodyRecord& b = *up;
        if (!b.alive() || !b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        // The last* fields hold the settings as last applied, so plain assignments to the
        // Rigidbody's fields are noticed here without setters.
        if (rb.isKinematic != b.lastKinematic || rb.mass != b.lastMass || rb.useGravity != b.lastGravity ||
            rb.drag != b.lastDrag || rb.angularDrag != b.lastAngDrag || rb.constraints != b.lastConstraints ||
            rb.continuousCollision != b.lastCcd || rb.neverSleep != b.lastNeverSleep)
            ApplyBodySettings(b);
        // Tested again because applying the settings may have changed it.
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Transform& t = b.object->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        // lastPos and lastRot are what the physics last wrote or took in, so a difference means
        // that other code moved the object. A pending teleport counts even when the pose is the
        // same.
        bool moved = p != b.lastPos || q != b.lastRot || rb.teleportPending_;
        if (moved) {
            // Bullet places a body by its centre of mass, while the transform gives the object's
            // origin. ComOffset converts between them, and SyncOut applies its inverse.
            btTransform pose = ToBt(p, q) * b.ComOffset();
            body.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose so the step sees the travel as velocity;
            // a teleport does not travel.
            if (!b.lastKinematic || rb.teleportPending_) body.setInterpolationWorldTransform(pose);
            // Writing a pose does not wake a sleeping body, so without this it would hang where it
            // was put.
            if (!b.lastKinematic) body.activate(true);
            b.lastPos = p;
            b.lastRot = q;
            rb.teleportPending_ = false;
        }
        if (!b.lastKinematic) {
            // A velocity that differs from lastVel was assigned by game code. The linear factor
            // drops frozen axes: (3, 4, 5) with factor (1, 0, 1) becomes (3, 0, 5).
            if (rb.velocity != b.lastVel) {
                body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
                body.activate(true);
                b.lastVel = rb.velocity;
            }
            if (rb.angularVelocity != b.lastAngVel) {
                body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
                body.activate(true);
                b.lastAngVel = rb.angularVelocity;
            }
        }
        if (rb.wakeRequest_) body.activate(true);
        // Handled after the wake request, so sleep wins when both were made. Velocities are zeroed
        // so that the body does not resume its old motion when woken.
        if (rb.sleepRequest_ && !rb.neverSleep && !b.lastKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setActivationState(ISLAND_SLEEPING);
        }
        // Requests are cleared even when they were not honoured, so a refused sleep does not take
        // effect in a later step.
        rb.wakeRequest_ = rb.sleepRequest_ = false;
        // The pose at the start of the step: SyncOut holds frozen axes to it and BlendForDrawing
        // blends from it.
        b.prePos = p;
        b.preRot = q;
    }
}

void PhysicsImpl::ApplyPending() {
    for (auto& up : bodies) {
        BodyRecord& b = *up;
        if (!b.alive() || !b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        bool any = rb.pendingForce_ != Vec3(0.f) || rb.pendingTorque_ != Vec3(0.f) ||
                   rb.pendingImpulse_ != Vec3(0.f) || rb.pendingAngularImpulse_ != Vec3(0.f) ||
                   rb.pendingVelocityChange_ != Vec3(0.f) || !rb.pendingPointVelocityChanges_.empty();
        // Leaving early keeps activate from being called on idle bodies, which could otherwise
        // never fall asleep.
        if (!any) continue;
        if (!b.lastKinematic) {
            float mass = body.getMass();
            // Forces and torques are integrated over dt by the simulation, whereas the impulses
            // below change the velocity at once. A velocity change is multiplied by the mass
            // because an impulse is divided by it: 2 m/s at 1200 kg becomes 2400 kg m/s.
            body.applyCentralForce(ToBt(rb.pendingForce_));
            body.applyTorque(ToBt(rb.pendingTorque_));
            body.applyCentralImpulse(ToBt(rb.pendingImpulse_ + rb.pendingVelocityChange_ * mass));
            body.applyTorqueImpulse(ToBt(rb.pendingAngularImpulse_));
            btVector3 com = body.getCenterOfMassPosition();
            // applyImpulse expects an offset from the centre of mass, so the world point is made
            // relative. An off-centre point also adds spin.
            for (auto& pc : rb.pendingPointVelocityChanges_)
                body.applyImpulse(ToBt(pc.dv * mass), ToBt(pc.point) - com);
            body.activate(true);
        }
        // Cleared for kinematic bodies too, so that forces gathered meanwhile do not all strike
        // when the body becomes dynamic.
        rb.pendingForce_ = rb.pendingTorque_ = rb.pendingImpulse_ = Vec3(0.f);
        rb.pendingAngularImpulse_ = rb.pendingVelocityChange_ = Vec3(0.f);
        rb.pendingPointVelocityChanges_.clear();
    }
}

const std::vector<BodyRecord*>& PhysicsImpl::Order() {
    // The list is cached, so whatever changes a body's depth, its liveness or its place in the
    // world has to set orderDirty.
    if (orderDirty) {
        orderDirty = false;
        order.clear();
        for (auto& up : bodies)
            if (up->alive() && up->inWorld) order.push_back(up.get());
        // Parents first: a child's world pose is final only once its parent has moved.
        std::stable_sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
    }
    return order;
}

void PhysicsImpl::SyncOut() {
    using namespace RigidbodyConstraints;
    for (BodyRecord* bp : Order()) {
        BodyRecord& b = *bp;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        // Stays false for kinematic bodies and pending teleports, which tells BlendForDrawing that
        // there is no simulated pose to blend to.
        b.stepped = false;
        if (b.lastKinematic) {
            // The pose of a kinematic body comes from game code, so just its velocities are read
            // back. Updating the last values as well keeps SyncIn from taking them for edits.
            rb.velocity = b.lastVel = ToVec(body.getLinearVelocity());
            rb.angularVelocity = b.lastAngVel = ToVec(body.getAngularVelocity());
            continue;
        }
        btTransform pose = body.getWorldTransform() * b.ComOffset().inverse();
        Vec3 p = ToVec(pose.getOrigin());
        Vec3 v = ToVec(body.getLinearVelocity());
        int c = b.lastConstraints;
        if (c & FreezePosition) {
            // The solver honours the freeze only approximately; hold the axes exactly.
            bool fix = false;
            // Shifting FreezePositionX relies on the X, Y and Z flags being consecutive bits. If y
            // began the step at 0.5 and the solver left 0.4998, y returns to 0.5 and its velocity
            // to 0.
            for (int axis = 0; axis < 3; ++axis) {
                if (!(c & (FreezePositionX << axis))) continue;
                if (p[axis] != b.prePos[axis]) fix = true;
                p[axis] = b.prePos[axis];
                v[axis] = 0;
            }
            // The body is written just when an axis drifted; both poses are set so that the
            // correction is not taken for motion.
            if (fix) {
                btTransform corrected(pose.getRotation(), ToBt(p));
                body.setWorldTransform(corrected * b.ComOffset());
                body.setInterpolationWorldTransform(body.getWorldTransform());
            }
            body.setLinearVelocity(ToBt(v));
        }
        // Edits made during this step's phases (a driver righting its car) win; they apply next step.
        Transform& t = b.object->transform();
        if (!rb.teleportPending_) {
            t.SetPosition(p);
            t.SetRotation(ToQuat(pose.getRotation()));
            // Read back instead of copied from p: under a parent, the conversion to local space
            // and back can round, and SyncIn's exact comparison would then see a move nobody made.
            b.lastPos = t.position();
            b.lastRot = t.rotation();
            // The local pose is what RestoreSimulatedPose puts back, and what shows
            // BlendForDrawing that nobody has touched the transform since.
            b.stepPos = t.localPosition;
            b.stepRot = t.localRotation;
            b.stepped = true;
        }
        // A velocity assigned during the phases no longer equals lastVel. It is left alone, and
        // the next SyncIn hands it to the body.
        if (rb.velocity == b.lastVel) rb.velocity = b.lastVel = v;
        if (rb.angularVelocity == b.lastAngVel)
            rb.angularVelocity = b.lastAngVel = ToVec(body.getAngularVelocity());
    }
}

// ---------------------------------------------------------------- drawing between steps

bool BodyRecord::ShowsBlend() const {
    if (!blended || !rb || rb->teleportPending_) return false;
    const Transform& t = object->transform();
    // An exact comparison works because the shown values were read back from this transform after
    // the blend was written.
    return t.localPosition == shownPos && t.localRotation == shownRot;
}

void PhysicsImpl::RestoreSimulatedPose(BodyRecord& b) {
    if (!b.blended) return;
    // Moved by game code since the blend: that move stands (the next step takes it as a teleport).
    if (b.ShowsBlend()) {
        // Local values are restored directly, so the result does not depend on whether the parent
        // has been restored yet, and bodies can be visited in any order.
        Transform& t = b.object->transform();
        t.localPosition = b.stepPos;
        t.localRotation = b.stepRot;
    }
    b.blended = false;
}

void PhysicsImpl::RestoreSimulatedPoses() {
    // Step and SyncStandalone both ask for this, so repeated calls have to cost little.
    if (!anyBlended) return;
    anyBlended = false;
    for (auto& up : bodies)
        if (up->alive()) RestoreSimulatedPose(*up);
}

void PhysicsImpl::BlendForDrawing(float alpha) {
    drawAlpha = alpha;
    bool any = false;
    for (BodyRecord* bp : Order()) {
        BodyRecord& b = *bp;
        Rigidbody& rb = *b.rb;
        Transform& t = b.object->transform();
        // Only a transform that still holds what the physics wrote is ours to move.
        bool ours = b.blended ? b.ShowsBlend()
                              : b.stepped && !rb.teleportPending_ && t.localPosition == b.stepPos &&
                                    t.localRotation == b.stepRot;
        // isKinematic is tested as well because lastKinematic changes only when the settings are
        // next applied.
        bool blend = rb.interpolate && !b.lastKinematic && !rb.isKinematic;
        // A root body without interpolation already stands at its simulated pose. One deeper in
        // the hierarchy goes on, since a blended parent may have carried it away.
        if (!ours || !b.stepped || (!blend && b.depth == 0)) {
            if (ours) RestoreSimulatedPose(b);  // interpolation switched off between frames
            b.blended = false;
            continue;
        }
        // A body under a blended parent that is not blended itself is held at its simulated world pose.
        Vec3 p = b.lastPos;
        Quat q = b.lastRot;
        // With alpha 0.25, a body that went from x = 10 to x = 12 in the last step is drawn at
        // 10.5.
        if (blend) {
            // Written so that a body that did not move is drawn exactly where it is.
            p = b.prePos + (b.lastPos - b.prePos) * alpha;
            if (b.preRot != b.lastRot) q = glm::normalize(glm::slerp(b.preRot, b.lastRot, alpha));
        }
        // World poses are set parents first, as Order gives them, so a child's local pose is
        // worked out against the parent's drawn pose.
        t.SetPosition(p);
        t.SetRotation(q);
        b.shownPos = t.localPosition;
        b.shownRot = t.localRotation;
        b.blended = true;
        any = true;
    }
    anyBlended = any;
}

void PhysicsImpl::CollectAndDispatch() {
    // These gather the pairs touching now; contacts and triggers still hold those of the previous
    // step. Comparing the two sets yields Enter, Stay and Exit.
    std::map<ContactKey, PairData> cur;
    std::map<ContactKey, TriggerData> curTriggers;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // Bullet keeps a manifold while the bounds of two objects overlap, so one without points
        // is no contact.
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!PairAllowed(o0, o1)) continue;  // a manifold left over from before a layer switch
        GameObject* e0 = EventObjectOf(o0);
        GameObject* e1 = EventObjectOf(o1);
        // Two colliders can report to the same object, which gets no events about itself.
        if (!e0 || !e1 || e0 == e1) continue;
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (trigger) {
            // A trigger needs real penetration, without the gap allowed to solid contacts: at a
            // distance of 0.005 a solid pair touches but a trigger pair does not.
            bool overlap = false;
            for (int k = 0; k < count && !overlap; ++k)
                overlap = m->getContactPoint(k).getDistance() < 0;
            if (!overlap) continue;
            bool swap = e0->instanceId() > e1->instanceId();
            // The smaller id comes first, so ids 9 and 4 give {4, 9} whichever object Bullet lists
            // first. Without this a swapped order would look like an Exit and a new Enter.
            ContactKey key{std::min(e0->instanceId(), e1->instanceId()),
                           std::max(e0->instanceId(), e1->instanceId())};
            TriggerData& d = curTriggers[key];
            // The volume is the trigger side (the first one by id when both are).
            bool t0 = !o0->hasContactResponse(), t1 = !o1->hasContactResponse();
            if (t0 && t1) {
                d.volume = swap ? e1 : e0;
                d.other = swap ? e0 : e1;
            } else {
                d.volume = t0 ? e0 : e1;
                d.other = t0 ? e1 : e0;
            }
            continue;
        }
        bool firstIsA = e0->instanceId() < e1->instanceId();
        ContactKey key{std::min(e0->instanceId(), e1->instanceId()),
                       std::max(e0->instanceId(), e1->instanceId())};
        PairData* d = nullptr;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            // The entry is made at the first point close enough, so a pair whose points are all
            // too far apart is not recorded. Further manifolds of the same pair add points to the
            // same entry.
            if (!d) {
                auto [it, fresh] = cur.try_emplace(key);
                d = &it->second;
                if (fresh) {
                    // Bullet works out a kinematic body's velocity from its travel during the
                    // step, so it is read afterwards; for dynamic bodies the speed before the
                    // impact counts, and static objects have none.
                    auto vel = [this](const btCollisionObject* o) {
                        BodyRecord* b = BodyOf(o);
                        if (!b) return Vec3(0.f);
                        return b->lastKinematic ? ToVec(b->body->getLinearVelocity()) : b->preVel;
                    };
                    d->a = firstIsA ? e0 : e1;
                    d->b = firstIsA ? e1 : e0;
                    d->velA = firstIsA ? vel(o0) : vel(o1);
                    d->velB = firstIsA ? vel(o1) : vel(o0);
                }
            }
            ColliderRecord* c0 = ColliderOf(o0, pt.m_index0);
            ColliderRecord* c1 = ColliderOf(o1, pt.m_index1);
            GameObject* ca = c0 ? c0->object : e0;
            GameObject* cb = c1 ? c1->object : e1;
            // ca and cb follow Bullet's order until here and must match A and B of the key. The
            // first point that names a collider decides for the whole pair.
            if (!firstIsA) std::swap(ca, cb);
            if (!d->colliderA) d->colliderA = ca;
            if (!d->colliderB) d->colliderB = cb;
            // normalWorldOnB points from body1 towards body0.
            Vec3 normal = ToVec(pt.m_normalWorldOnB);
            // After the flip the normal points from B towards A, whichever came first in the
            // manifold.
            if (!firstIsA) normal = -normal;
            Vec3 point = (ToVec(pt.getPositionWorldOnA()) + ToVec(pt.getPositionWorldOnB())) * 0.5f;
            d->points.push_back({point, normal});
        }
    }

    struct Event {
        ContactKey key;
        ContactPhase phase;
        PairData data;
    };
    std::vector<Event> events;
    // A pair that was not in the previous step's set is new. Events hold copies of the data,
    // because contacts is replaced before they are sent.
    for (auto& [key, data] : cur)
        events.push_back({key, contacts.count(key) ? ContactPhase::Stay : ContactPhase::Enter, data});
    // An ended pair has no current data, so Exit carries the objects and velocities stored last,
    // without points.
    for (auto& [key, data] : contacts) {
        if (cur.count(key)) continue;
        Event e{key, ContactPhase::Exit, data};
        e.data.points.clear();
        events.push_back(std::move(e));
    }
    std::stable_sort(events.begin(), events.end(), [](auto& x, auto& y) { return x.key < y.key; });

    struct TriggerEvent {
        ContactKey key;
        ContactPhase phase;
        TriggerData data;
    };
    std::vector<TriggerEvent> triggerEvents;
    for (auto& [key, data] : curTriggers)
        triggerEvents.push_back({key, triggers.count(key) ? ContactPhase::Stay : ContactPhase::Enter, data});
    for (auto& [key, data] : triggers)
        if (!curTriggers.count(key)) triggerEvents.push_back({key, ContactPhase::Exit, data});
    std::stable_sort(triggerEvents.begin(), triggerEvents.end(),
                     [](auto& x, auto& y) { return x.key < y.key; });

    // The new sets are stored before any callback runs, so code called from one finds the current
    // pairs.
    contacts = std::move(cur);
    triggers = std::move(curTriggers);
    dropped.clear();

    dispatching = true;
    // Events hold plain object pointers, and a callback can cause ids to be added to dropped. The
    // test is therefore made right before each event, not once for the whole list.
    auto gone = [this](const ContactKey& k) { return dropped.count(k.a) || dropped.count(k.b); };
    for (Event& e : events) {
        if (gone(e.key)) continue;
        // Both sides get their own view: with A at 10 m/s and B at rest, A is given +10 and B -10,
        // and the normals are reversed for B.
        Collision forA, forB;
        forA.other = e.data.b;
        forA.otherCollider = e.data.colliderB ? e.data.colliderB : e.data.b;
        forA.relativeVelocity = e.data.velA - e.data.velB;
        forA.contacts = e.data.points;
        forB.other = e.data.a;
        forB.otherCollider = e.data.colliderA ? e.data.colliderA : e.data.a;
        forB.relativeVelocity = e.data.velB - e.data.velA;
        forB.contacts = e.data.points;
        for (auto& p : forB.contacts)
            p.normal = -p.normal;
        world.DispatchCollision(*e.data.a, forA, *e.data.b, forB, e.phase);
    }
    // Trigger events follow after all solid contacts and honour ids dropped by those callbacks
    // too.
    for (TriggerEvent& e : triggerEvents) {
        if (gone(e.key)) continue;
        world.DispatchTrigger(*e.data.volume, *e.data.other, e.phase);
    }
    dispatching = false;
}

}  // namespace ht::detail
