#include "engine/vehicle/CarController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"
#include "engine/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace ht {

using namespace detail;

namespace {

constexpr float kRadPerSecToRpm = 9.5492966f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void CarController::Describe(TypeBuilder<CarController>& t) {
    t.Field("canControl", &CarController::canControl)
        .Field("maxspeed", &CarController::maxspeed)
        .Field("maxEngineRPM", &CarController::maxEngineRPM)
        .Field("engineTorque", &CarController::engineTorque)
        .Field("brakeTorque", &CarController::brakeTorque)
        .Field("maxSteerAngle", &CarController::maxSteerAngle)
        .Field("downforce", &CarController::downforce)
        .Property("engineRPM",
                  [](const CarController& c) { return Value(static_cast<double>(c.engineRPM())); })
        .Property("currentGear", [](const CarController& c) { return Value(c.currentGear()); })
        .Property("speed", [](const CarController& c) { return Value(static_cast<double>(c.speedKmh())); });
}

namespace {
std::vector<CarController*>& Traffic() {
    static std::vector<CarController*> cars;
    return cars;
}
}  // namespace

const std::vector<CarController*>& CarController::ActiveCars() {
    return Traffic();
}

CarController::~CarController() {
    if (physics_) physics_->RemoveStepListener(this);
    std::erase(Traffic(), this);
}

void CarController::OnEnable() {
    physics_ = physics::Get(world());
    body_ = gameObject().GetComponent<Rigidbody>();
    if (body_) body_->neverSleep = true;
    if (physics_) {
        physics_->AddStepListener(StepPhase::Controllers, this);
        physics_->AddStepListener(StepPhase::AfterWheels, this);
    }
    rpm_ = idleRPM;
    if (std::find(Traffic().begin(), Traffic().end(), this) == Traffic().end()) Traffic().push_back(this);
}

void CarController::OnDisable() {
    std::erase(Traffic(), this);
    if (physics_) physics_->RemoveStepListener(this);
    physics_ = nullptr;
    // The wheels roll free once nobody drives them.
    for (WheelCollider* w : wheelColliders) {
        if (!w) continue;
        w->motorTorque = 0;
        w->brakeTorque = 0;
        w->sidewaysGripScale = 1;
    }
}

void CarController::AddInputHook(CarInputHook* hook) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void CarController::RemoveInputHook(CarInputHook* hook) {
    std::erase(hooks_, hook);
}

float CarController::speedKmh() const {
    return std::fabs(forwardSpeed_) * 3.6f;
}

std::vector<float> CarController::GearRatiosFor(float topSpeedKmh, float rpm, float wheelRadius, int gears) {
    gears = std::max(gears, 1);
    // Top gear: the rev limit a little above the top speed, so the speed governor, not the limiter, ends it.
    float topRatio = (rpm / kRadPerSecToRpm) * wheelRadius / (std::max(topSpeedKmh, 1.f) / 3.6f * 1.08f);
    const float spread = 3.0f;  // first gear to top gear
    std::vector<float> ratios;
    for (int i = 0; i < gears; ++i) {
        float k = gears == 1 ? 0.f : static_cast<float>(gears - 1 - i) / static_cast<float>(gears - 1);
        ratios.push_back(topRatio * std::pow(spread, k));
    }
    return ratios;
}

void CarController::DesignGearbox(float topSpeedKmh, float rpm, float wheelRadius, int gears) {
    gearRatios = GearRatiosFor(topSpeedKmh, rpm, wheelRadius, gears);
    reverseRatio = gearRatios.front();
    torqueCurveRPM = rpm;
}

float EngineTorqueFactor(float x) {
    // Weak off idle, peak at about half the revs, tailing off past the top.
    static constexpr float kX[] = {0.f, 0.15f, 0.35f, 0.55f, 0.8f, 1.f, 1.2f};
    static constexpr float kY[] = {0.45f, 0.7f, 0.92f, 1.f, 0.93f, 0.78f, 0.6f};
    x = std::clamp(x, 0.f, 1.2f);
    for (int i = 1; i < 7; ++i)
        if (x <= kX[i]) return Lerp(kY[i - 1], kY[i], (x - kX[i - 1]) / (kX[i] - kX[i - 1]));
    return kY[6];
}

float CarController::TorqueAt(float rpm) const {
    return engineTorque * EngineTorqueFactor(rpm / std::max(torqueCurveRPM, 1.f));
}

void CarController::OnPhysicsStep(StepPhase phase, float dt) {
    if (phase == StepPhase::Controllers) {
        Control(dt);
    } else if (phase == StepPhase::AfterWheels) {
        Aids(dt);
    }
}

void CarController::Control(float dt) {
    for (CarInputHook* h : hooks_)
        h->OnCarInput(input);
    if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
    btRigidBody* body = body_ ? BulletBody(*body_) : nullptr;
    if (!body || body_->isKinematic) {
        forwardSpeed_ = 0;
        rpm_ = idleRPM;
        return;
    }
    CarInput in = input;
    if (!canControl) in = CarInput{0, 0, 0.3f, false};
    in.steer = std::clamp(in.steer, -1.f, 1.f);
    in.throttle = std::clamp(in.throttle, 0.f, 1.f);
    in.brake = std::clamp(in.brake, 0.f, 1.f);

    Vec3 forward = ToVec(body->getWorldTransform().getBasis().getColumn(2));
    forwardSpeed_ = glm::dot(ToVec(body->getLinearVelocity()), forward);
    float kmh = speedKmh();

    // Brake held at (almost) a standstill selects reverse; throttle selects a forward gear again.
    if (gear_ < 0) {
        if (in.throttle > 0.05f && forwardSpeed_ > -0.5f) gear_ = 1;
    } else if (in.brake > 0.1f && in.throttle < 0.05f && forwardSpeed_ < 0.4f && canControl) {
        gear_ = -1;
    }
    float pedal = gear_ < 0 ? in.brake : in.throttle;
    float brakePedal = gear_ < 0 ? in.throttle : in.brake;

    // Engine speed from the wheels through the gear, with clutch slip when pulling away.
    int gears = static_cast<int>(gearRatios.size());
    if (gears == 0) return;
    gear_ = gear_ < 0 ? -1 : std::clamp(gear_, 1, gears);
    float ratio = gear_ < 0 ? reverseRatio : gearRatios[gear_ - 1];
    float wheelRadius = 0.34f;
    float wheelSpeed = 0;
    int driven = 0;
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheelColliders[i];
        if (!w || !w->isActiveAndEnabled()) continue;
        bool isDriven =
            driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels ? i < 2 : i >= 2);
        if (!isDriven) continue;
        wheelRadius = w->radius;
        wheelSpeed += w->isGrounded() ? std::fabs(forwardSpeed_) / w->radius : std::fabs(w->angularSpeed());
        ++driven;
    }
    if (driven > 0) wheelSpeed /= static_cast<float>(driven);
    float limit = std::max(maxEngineRPM, idleRPM + 100);
    float target = wheelSpeed * ratio * kRadPerSecToRpm;
    if (gear_ == 1 || gear_ < 0) {
        float slip = 1 - std::clamp(std::fabs(forwardSpeed_) / 6.f, 0.f, 1.f);
        target = std::max(target, idleRPM + pedal * slip * (0.5f * limit - idleRPM));
    }
    target = std::clamp(target, idleRPM, limit * 1.02f);
    rpm_ += (target - rpm_) * std::min(1.f, dt * 15);

    // Automatic gearbox: up near the limit, down when the revs fall low.
    shiftTimer_ = std::max(0.f, shiftTimer_ - dt);
    if (gear_ >= 1 && shiftTimer_ <= 0) {
        if (target > 0.9f * limit && gear_ < gears && pedal > 0.05f) {
            ++gear_;
            shiftTimer_ = 0.2f;
        } else if (gear_ > 1 && target * gearRatios[gear_ - 2] / gearRatios[gear_ - 1] < 0.8f * limit &&
                   target < 0.45f * limit) {
            --gear_;
            shiftTimer_ = 0.2f;
        }
    }

    float torque = rpm_ >= limit ? 0.f : TorqueAt(rpm_);
    if (shiftTimer_ > 0) torque *= 0.35f;
    // The governor fades the drive out over the last few km/h below the top speed.
    float top = gear_ < 0 ? std::min(reverseSpeed, maxspeed) : maxspeed;
    float governor = std::clamp((top - kmh) / (top * 0.01f + 0.5f), 0.f, 1.f);
    float wheelTorque = torque * ratio * drivetrainEfficiency * pedal * governor * (gear_ < 0 ? -1.f : 1.f);

    // Speed-sensitive steering, turned at a limited rate.
    float steerLimit =
        Lerp(maxSteerAngle, highSpeedSteerAngle, std::clamp(kmh / steerReferenceSpeed, 0.f, 1.f));
    float wanted = in.steer * steerLimit;
    float rate = steerSpeed * dt * (std::fabs(wanted) < std::fabs(steer_) ? 1.5f : 1.f);
    steer_ += std::clamp(wanted - steer_, -rate, rate);

    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheelColliders[i];
        if (!w) continue;
        bool front = i < 2;
        bool isDriven =
            driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels ? front : !front);
        w->motorTorque = isDriven && driven > 0 ? wheelTorque / static_cast<float>(driven) : 0;
        w->brakeTorque = brakePedal * brakeTorque * (front ? 1.2f : 0.8f);
        w->steerAngle = front ? steer_ : 0;
        w->sidewaysGripScale = 1;
        if (!front && in.handbrake) {
            w->brakeTorque = std::max(w->brakeTorque, handbrakeTorque);
            w->sidewaysGripScale = handbrakeGrip;
        }
    }
    (void)wheelRadius;
}

void CarController::Aids(float dt) {
    btRigidBody* body = body_ ? BulletBody(*body_) : nullptr;
    if (!body || body_->isKinematic) return;
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    Vec3 up = ToVec(basis.getColumn(1));
    btVector3 com = body->getCenterOfMassPosition();
    Vec3 v = ToVec(body->getLinearVelocity());

    grounded_ = 0;
    for (WheelCollider* w : wheelColliders)
        if (w && w->isActiveAndEnabled() && w->isGrounded()) ++grounded_;

    // Anti-roll bars: the more compressed side of an axle lifts, the other is pulled down.
    for (int axle = 0; axle < 2; ++axle) {
        WheelCollider* l = wheelColliders[axle * 2];
        WheelCollider* r = wheelColliders[axle * 2 + 1];
        if (!l || !r || !l->isActiveAndEnabled() || !r->isActiveAndEnabled()) continue;
        float f = (l->compression() - r->compression()) * antiRoll;
        if (l->isGrounded()) body->applyForce(ToBt(up * f), ToBt(l->transform().position()) - com);
        if (r->isGrounded()) body->applyForce(ToBt(up * -f), ToBt(r->transform().position()) - com);
    }

    float speed = glm::length(v);
    if (speed > 0.01f) body->applyCentralForce(ToBt(-v * speed * airDrag));
    if (grounded_ > 0) body->applyCentralForce(ToBt(-up * downforce * forwardSpeed_ * forwardSpeed_));

    // Upright aid: in the air, damp pitch and roll and turn the wheels towards the ground; on two wheels or
    // fewer, push back towards level so that a hard corner does not end on the roof.
    Vec3 worldUp(0, 1, 0);
    Vec3 w = ToVec(body->getAngularVelocity());
    Vec3 yawPart = up * glm::dot(w, up);
    Vec3 tumble = w - yawPart;
    Vec3 axis = glm::cross(up, worldUp);
    float tilt = std::asin(std::clamp(glm::length(axis), 0.f, 1.f));
    if (glm::dot(up, worldUp) < 0) tilt = 3.14159265f - tilt;
    Vec3 axisN = glm::length(axis) > 1e-5f ? glm::normalize(axis) : Vec3(0.f);
    btVector3 inv = body->getInvInertiaDiagLocal();
    float inertia = inv.x() > 0 ? 1.f / inv.x() : 0.f;
    if (grounded_ == 0) {
        // Only while flying: a car at rest on its side or roof stays there (the AI and the modes recover it).
        float flying = std::clamp((speed - 2.f) / 4.f, 0.f, 1.f) * stability;
        Vec3 damp = -tumble * std::min(1.f, 2.5f * flying * dt);
        Vec3 right = axisN * (tilt * 4.f * flying * dt);
        body->applyTorqueImpulse(ToBt((damp + right) * inertia));
    } else if (grounded_ <= 2 && tilt > 0.35f && tilt < 2.f) {
        body->applyTorqueImpulse(ToBt(axisN * (tilt * 3.f * stability * dt) * inertia));
    }
}

void CarController::LateUpdate() {
    // Wheel models are drawn with the body as it is drawn this frame (blended between steps), never a step
    // behind it: below their mounts along the body's down axis. The mounts share a parent, and so do the
    // models; each parent's matrix is worked out once here, not once per wheel.
    const Quat bodyRot = transform().rotation();
    const Vec3 down = bodyRot * Vec3(0, -1, 0);
    const Transform* mountParent = nullptr;
    Mat4 mountToWorld(1.f);
    const Transform* modelParent = nullptr;
    Mat4 worldToModel(1.f);
    Quat toModelRot(1.f, 0.f, 0.f, 0.f);
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheelColliders[i];
        GameObject* model = wheelModels[i];
        if (!w || !model || !w->isActiveAndEnabled()) continue;
        const Transform& mount = w->transform();
        if (i == 0 || mount.parent() != mountParent) {
            mountParent = mount.parent();
            mountToWorld = mountParent ? mountParent->localToWorld() : Mat4(1.f);
        }
        Transform& t = model->transform();
        if (i == 0 || t.parent() != modelParent) {
            modelParent = t.parent();
            worldToModel = modelParent ? modelParent->worldToLocal() : Mat4(1.f);
            toModelRot = modelParent ? glm::inverse(modelParent->rotation()) : Quat(1.f, 0.f, 0.f, 0.f);
        }
        Vec3 center = Vec3(mountToWorld * Vec4(mount.localPosition, 1.f)) + down * w->DrawnSuspensionLength();
        Quat steer = glm::angleAxis(glm::radians(w->DrawnSteerAngle()), Vec3(0, 1, 0));
        Quat spin = glm::angleAxis(glm::radians(w->DrawnSpinAngle()), Vec3(1, 0, 0));
        t.localPosition = Vec3(worldToModel * Vec4(center, 1.f));
        t.localRotation = glm::normalize(toModelRot * (bodyRot * steer * spin));
    }
}

}  // namespace ht
