/*
 * Holds the component side of a simulated body: it gathers forces, moves and sleep requests from
 * game code and reads state back. Nothing here pushes the library's body directly. The Add methods
 * sum into pending fields, and the moves write the transform and may raise a flag, for PhysicsImpl
 * to pick up at a step. OnEnable and OnDisable register and unregister the component, and record_
 * links it to the simulation in between. GetPointVelocity and worldCenterOfMass use the library's
 * body while it is in the world and otherwise work from fields and the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/internal/PhysicsImpl.h"

namespace ht {

using namespace detail;

// The constraint names include the combined flags: FreezePosition is 2 + 4 + 8 = 14,
// FreezeRotation is 112 and FreezeAll is 126.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Enum("constraints", &Rigidbody::constraints,
              {{"None", RigidbodyConstraints::None},
               {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
               {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
               {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
               {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
               {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
               {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
               {"FreezePosition", RigidbodyConstraints::FreezePosition},
               {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
               {"FreezeAll", RigidbodyConstraints::FreezeAll}})
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("continuousCollision", &Rigidbody::continuousCollision)
        .Field("interpolate", &Rigidbody::interpolate)
        .Op("Sleep", &Rigidbody::Sleep)
        .Op("WakeUp", &Rigidbody::WakeUp)
        .Op("AddForce", &Rigidbody::AddForce)
        .Op("AddVelocityChangeAtPosition", &Rigidbody::AddVelocityChangeAtPosition);
}

Rigidbody::~Rigidbody() {
    // Covers a component destroyed while still registered, which would leave the record pointing
    // at freed memory.
    if (record_ && record_->impl) record_->impl->UnregisterBody(*this);
}

void Rigidbody::OnEnable() {
    // Without a physics world this does nothing; Install registers the component later if it is
    // active by then.
    if (auto* pw = physics::Get(world())) pw->impl().RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (!record_) return;
    // Leaves the simulation where it really is, not at the blend drawn between steps.
    record_->impl->RestoreSimulatedPose(*record_);
    record_->impl->UnregisterBody(*this);
}

Vec3 Rigidbody::position() const {
    // A body that went from x = 1 to x = 2 may be drawn at 1.25 while this returns 2. Once game
    // code moves the object, ShowsBlend is false and the transform counts.
    return record_ && record_->ShowsBlend() ? record_->lastPos : transform().position();
}

Quat Rigidbody::rotation() const {
    return record_ && record_->ShowsBlend() ? record_->lastRot : transform().rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: 2 m/s² on 1200 kg adds 2400 N, and a later
            // change of mass does not alter it.
            pendingForce_ += force * mass;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // The lever arm from the centre of mass turns an off-centre push into spin: a force of (0, 0,
    // 10) at an offset of (2, 0, 0) adds a torque of (0, -20, 0).
    Vec3 r = worldPoint - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            pendingTorque_ += glm::cross(r, force);
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * mass;
            pendingTorque_ += glm::cross(r, force * mass);
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            pendingAngularImpulse_ += glm::cross(r, force);
            break;
        case ForceMode::VelocityChange:
            // Kept as separate entries, not summed, because each one's spin depends on its own
            // point.
            pendingPointVelocityChanges_.push_back({force, worldPoint});
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Scaled by the inertia so that the change does not depend on it.
            btRigidBody* b = BulletBody(*this);
            // The inertia is known only to a body in the world; without one, these two modes add
            // nothing.
            if (!b) break;
            btVector3 inv = b->getInvInertiaDiagLocal();
            btMatrix3x3 rot = b->getWorldTransform().getBasis();
            // The inverse inertia is diagonal only in the body's frame, so the request is rotated
            // there, divided by it and rotated back. An inverse of 0.5 turns a request of 3 into
            // 6. An axis with a zero inverse cannot be turned and gets 0 instead of a division by
            // zero.
            btVector3 local = rot.transpose() * ToBt(torque);
            btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                             inv.z() > 0 ? local.z() / inv.z() : 0);
            Vec3 world = ToVec(rot * scaled);
            if (mode == ForceMode::Acceleration) {
                pendingTorque_ += world;
            } else {
                pendingAngularImpulse_ += world;
            }
            break;
        }
    }
}

void Rigidbody::MovePosition(const Vec3& p) {
    transform().SetPosition(p);
    // The flag is what separates a jump from travel, and isKinematic is read now, not at the step.
    if (!isKinematic) teleportPending_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    transform().SetRotation(q);
    if (!isKinematic) teleportPending_ = true;
}

void Rigidbody::Teleport(const Vec3& p, const Quat& q) {
    transform().SetPosition(p);
    transform().SetRotation(q);
    // Raised for kinematic bodies too, unlike in the two moves above, so that they also jump
    // without sweeping.
    teleportPending_ = true;
}

void Rigidbody::Sleep() {
    // Each request cancels the opposite one, so the last call before the step wins.
    sleepRequest_ = true;
    wakeRequest_ = false;
}

void Rigidbody::WakeUp() {
    wakeRequest_ = true;
    sleepRequest_ = false;
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BulletBody(*this);
    // Reports the library's current state, so a Sleep request does not show until it has been
    // applied.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    btRigidBody* b = BulletBody(*this);
    // Adds the spin's share, angular velocity cross offset: (0, 2, 0) with an offset of (3, 0, 0)
    // gives (0, 0, -6). With a body in the world, the library's velocities are used instead, so
    // edits to the fields since the last step are not seen.
    if (!b) return velocity + glm::cross(angularVelocity, worldPoint - worldCenterOfMass());
    return ToVec(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = BulletBody(*this)) return ToVec(b->getCenterOfMassPosition());
    // With no body in the world, a record's computed centre comes first, then the field; an
    // automatic centre not yet computed is taken as the object's origin.
    Vec3 com = record_ ? record_->com : (automaticCenterOfMass ? Vec3(0.f) : centerOfMass);
    return transform().position() + transform().rotation() * com;
}

}  // namespace ht
