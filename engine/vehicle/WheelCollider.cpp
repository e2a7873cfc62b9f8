#include "engine/vehicle/WheelCollider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace ht {

using namespace detail;

namespace {

// 1 / (effective mass) of the body at offset r along direction d.
float InverseEffectiveMass(const btRigidBody& body, const btVector3& r, const btVector3& d) {
    btVector3 rxd = r.cross(d);
    return body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd);
}

}  // namespace

void WheelCollider::Describe(TypeBuilder<WheelCollider>& t) {
    t.Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("forwardGrip", &WheelCollider::forwardGrip)
        .Field("sidewaysGrip", &WheelCollider::sidewaysGrip)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle)
        .Property("isGrounded", [](const WheelCollider& w) { return Value(w.isGrounded()); })
        .Property("rpm", [](const WheelCollider& w) { return Value(static_cast<double>(w.rpm())); });
}

WheelCollider::~WheelCollider() {
    if (physics_) physics_->RemoveStepListener(this);
}

void WheelCollider::OnEnable() {
    physics_ = physics::Get(world());
    if (physics_) physics_->AddStepListener(StepPhase::Wheels, this);
    ResetState();
}

void WheelCollider::OnDisable() {
    if (physics_) physics_->RemoveStepListener(this);
    physics_ = nullptr;
    ResetState();
}

void WheelCollider::ResetState() {
    grounded_ = false;
    hitObject_ = nullptr;
    compression_ = lastCompression_ = suspensionForce_ = 0;
    sidewaysSlip_ = forwardSlip_ = 0;
    body_ = nullptr;
    springLength_ = suspensionDistance;
    springStep_ = spinStep_ = steerStep_ = 0;
    drawnSteer_ = steerAngle;
}

void WheelCollider::OnPhysicsStep(StepPhase, float dt) {
    // What this step changes, for drawing the wheel between steps.
    float springBefore = springLength_, spinBefore = spinAngle_;
    Simulate(dt);
    springStep_ = springLength_ - springBefore;
    spinStep_ = std::remainder(spinAngle_ - spinBefore, 360.f);
    // A fast wheel turns more than half a turn in a step: take the way it really turned.
    if (std::fabs(angularSpeed_ * dt * 57.29578f) > 180.f) spinStep_ = angularSpeed_ * dt * 57.29578f;
    steerStep_ = steerAngle - drawnSteer_;
    drawnSteer_ = steerAngle;
}

void WheelCollider::Simulate(float dt) {
    if (!body_ || !body_->simulated() || !body_->isActiveAndEnabled())
        body_ = gameObject().GetComponentInParent<Rigidbody>();
    btRigidBody* body = body_ ? BulletBody(*body_) : nullptr;
    Transform& t = transform();
    Vec3 mount = t.position();
    if (!body || body_->isKinematic) {
        grounded_ = false;
        springLength_ = suspensionDistance;
        wheelCenter_ = mount - t.up() * suspensionDistance;
        return;
    }
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    Vec3 up = ToVec(basis.getColumn(1));
    Vec3 carForward = ToVec(basis.getColumn(2));

    float rayLength = suspensionDistance + radius;
    std::uint32_t mask = physics_->CollisionMaskOf(body_->gameObject().layer);
    auto hit = physics_->Raycast(mount, -up, rayLength, mask, QueryTriggers::Ignore, body_);
    float inertia = 0.5f * mass * radius * radius;
    if (!hit) {
        grounded_ = false;
        hitObject_ = nullptr;
        compression_ = lastCompression_ = 0;
        suspensionForce_ = 0;
        sidewaysSlip_ = forwardSlip_ = 0;
        // In the air the wheel spins up under drive and down under the brake.
        angularSpeed_ += motorTorque / inertia * dt;
        float brakeDecel = (brakeTorque + 5) / inertia * dt;
        angularSpeed_ = angularSpeed_ > 0 ? std::max(0.f, angularSpeed_ - brakeDecel)
                                          : std::min(0.f, angularSpeed_ + brakeDecel);
        spinAngle_ = std::fmod(spinAngle_ + angularSpeed_ * dt * 57.29578f, 360.f);
        springLength_ = suspensionDistance;
        wheelCenter_ = mount - up * suspensionDistance;
        return;
    }

    grounded_ = true;
    hitPoint_ = hit->point;
    hitNormal_ = hit->normal;
    hitObject_ = hit->object;
    float springLength = hit->distance - radius;
    float travel = suspensionDistance - std::clamp(springLength, 0.f, suspensionDistance);
    compression_ = travel;
    // How fast the wheel closes on the ground, from the body's motion at the mount (the compression's own
    // difference would kick at the first touch).
    Vec3 mountVel = ToVec(body->getVelocityInLocalPoint(ToBt(mount) - body->getCenterOfMassPosition()));
    if (hit->rigidbody && hit->rigidbody != body_) mountVel -= hit->rigidbody->GetPointVelocity(hit->point);
    float compressionSpeed = -glm::dot(mountVel, hit->normal) * glm::dot(up, hit->normal);
    lastCompression_ = compression_;
    float force = spring * travel + damper * compressionSpeed;
    // Past the end of its travel the wheel is a stiff bump stop.
    if (springLength < 0) force += spring * 8 * -springLength;
    force = std::max(force, 0.f);
    suspensionForce_ = force;
    springLength_ = std::max(springLength, 0.f);
    wheelCenter_ = mount - up * springLength_;

    btVector3 com = body->getCenterOfMassPosition();
    btVector3 contact = ToBt(hit->point);
    btVector3 r = contact - com;
    body->applyForce(ToBt(up * force), r);

    // Tyre frame on the ground.
    Vec3 n = hit->normal;
    float steerRad = glm::radians(steerAngle);
    Vec3 wheelForward = glm::angleAxis(steerRad, up) * carForward;
    Vec3 f = wheelForward - n * glm::dot(wheelForward, n);
    if (glm::dot(f, f) < 1e-8f) return;
    f = glm::normalize(f);
    Vec3 s = glm::normalize(glm::cross(n, f));

    Vec3 v = ToVec(body->getVelocityInLocalPoint(r));
    if (hit->rigidbody && hit->rigidbody != body_) v -= hit->rigidbody->GetPointVelocity(hit->point);
    float vLong = glm::dot(v, f);
    float vLat = glm::dot(v, s);

    float load = force;
    float mLat = 1.f / InverseEffectiveMass(*body, r, ToBt(s));
    float mLong = 1.f / InverseEffectiveMass(*body, r, ToBt(f));
    // Each wheel corrects its share of the slide; with four wheels half of the full correction each
    // adds up to about all of it without overshooting.
    constexpr float kShare = 0.5f;

    float lateral = -vLat * mLat * kShare * lateralStiffness / dt;
    float stopForce = -vLong * mLong * kShare / dt;
    float drive = motorTorque / radius;
    float brakeLimit = brakeTorque / radius + rollingResistance * load;
    float braking = std::clamp(stopForce, -brakeLimit, brakeLimit);
    float longitudinal = drive + braking;

    // Friction ellipse: the tyre gives at most its grip times the load, shared between the two directions.
    float maxLong = std::max(forwardGrip * load, 1e-3f);
    float maxLat = std::max(sidewaysGrip * sidewaysGripScale * load, 1e-3f);
    float ex = longitudinal / maxLong, ey = lateral / maxLat;
    float e = ex * ex + ey * ey;
    forwardSlip_ = 0;
    if (e > 1) {
        float k = 1.f / std::sqrt(e);
        forwardSlip_ = 1 - k;
        longitudinal *= k;
        lateral *= k;
    }
    sidewaysSlip_ = vLat;

    Vec3 tyreForce = f * longitudinal + s * lateral;
    btVector3 at = r + ToBt(up * std::min(forceLift, hit->distance));
    body->applyForce(ToBt(tyreForce), at);
    if (hit->rigidbody && hit->rigidbody != body_ && !hit->rigidbody->isKinematic)
        hit->rigidbody->AddForceAtPosition(-(tyreForce + up * force), hit->point);

    // Rolling without slip on the ground; a wheel spinning against locked brakes stops.
    angularSpeed_ = braking != 0 && std::fabs(braking) >= brakeLimit * 0.999f && brakeTorque > 0 &&
                            std::fabs(vLong) < 0.5f
                        ? 0
                        : vLong / radius;
    spinAngle_ = std::fmod(spinAngle_ + angularSpeed_ * dt * 57.29578f, 360.f);
}

float WheelCollider::DrawBlend() const {
    // Drawn as its body is: blended only while the body is.
    if (!physics_ || !body_ || !body_->record() || !body_->record()->blended) return 1;
    return physics_->drawBlend();
}

float WheelCollider::DrawnSuspensionLength() const {
    return springLength_ - springStep_ * (1 - DrawBlend());
}

Vec3 WheelCollider::DrawnCenter() const {
    Vec3 down = -(body_ ? body_->transform().up() : transform().up());
    return transform().position() + down * DrawnSuspensionLength();
}

float WheelCollider::DrawnSpinAngle() const {
    return spinAngle_ - spinStep_ * (1 - DrawBlend());
}

float WheelCollider::DrawnSteerAngle() const {
    return drawnSteer_ - steerStep_ * (1 - DrawBlend());
}

void WheelCollider::DrawDebug(PhysicsDebugDraw& out) {
    Vec3 mount = transform().position();
    Color c = grounded_ ? Color(0.2f, 1, 0.2f) : Color(1, 0.3f, 0.2f);
    out.Line(mount, wheelCenter_, c);
    if (grounded_) out.Line(hitPoint_, hitPoint_ + hitNormal_ * (suspensionForce_ / 10000.f), Color(1, 1, 0));
}

}  // namespace ht
