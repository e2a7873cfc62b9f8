#pragma once
// One wheel of a raycast vehicle: a spring-damper suspension along the body's down axis from this object's
// position (the mount point), and a tyre that turns the wheel's commands into grip forces on the body.
// It belongs to the nearest Rigidbody above it. Switching its object off takes the wheel away (a wreck).

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace ht {

class Rigidbody;

class WheelCollider : public Component, public StepListener {
    HT_COMPONENT(WheelCollider)
  public:
    ~WheelCollider() override;

    float radius = 0.34f;
    float mass = 20;                  // for the spin of a wheel in the air
    float suspensionDistance = 0.2f;  // travel, metres
    float spring = 35000;             // N/m
    float damper = 4000;              // N·s/m
    float forwardGrip = 1.1f;         // friction coefficient along the tyre
    float sidewaysGrip = 1.1f;        // and across it
    // How hard the tyre resists sliding sideways below its grip limit (1 stops a slide within one step).
    float lateralStiffness = 0.9f;
    // Tyre forces act this far above the contact point, towards the centre of mass, to tame body roll.
    float forceLift = 0.25f;
    float rollingResistance = 0.015f;

    // Commands, set by a car controller every step.
    float motorTorque = 0;        // N·m, positive drives forwards
    float brakeTorque = 0;        // N·m
    float steerAngle = 0;         // degrees, positive turns right
    float sidewaysGripScale = 1;  // below 1 while the handbrake locks the wheel

    static void Describe(TypeBuilder<WheelCollider>& t);

    // State after the last step.
    bool isGrounded() const { return grounded_; }
    Vec3 hitPoint() const { return hitPoint_; }
    Vec3 hitNormal() const { return hitNormal_; }
    GameObject* hitObject() const { return hitObject_; }
    float compression() const { return compression_; }  // metres of travel used
    float suspensionForce() const { return suspensionForce_; }
    float rpm() const { return angularSpeed_ * 9.5492966f; }
    float angularSpeed() const { return angularSpeed_; }  // rad/s
    float sidewaysSlip() const { return sidewaysSlip_; }  // m/s across the tyre
    float forwardSlip() const { return forwardSlip_; }  // 0..1: how much of the asked force the grip refused
    float spinAngle() const { return spinAngle_; }      // degrees, for the wheel model
    Vec3 wheelCenter() const { return wheelCenter_; }   // world, where the last step left it
    Rigidbody* attachedRigidbody() const { return body_; }

    // For drawing the wheel model every frame, blended between the last two steps as its body is drawn
    // (PhysicsWorld::drawBlend): the centre, below the mount along the body's down axis as the body is drawn
    // now, the spin (degrees) and the steering angle.
    Vec3 DrawnCenter() const;
    float DrawnSuspensionLength() const;  // metres from the mount to the drawn centre
    float DrawnSpinAngle() const;
    float DrawnSteerAngle() const;

    // Suspension and tyre forces for one step; called by the physics world in the wheel phase.
    void OnPhysicsStep(StepPhase phase, float dt) override;
    void DrawDebug(PhysicsDebugDraw& out) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ResetState();
    void Simulate(float dt);

    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    bool grounded_ = false;
    Vec3 hitPoint_{0.f}, hitNormal_{0, 1, 0};
    GameObject* hitObject_ = nullptr;
    float compression_ = 0, lastCompression_ = 0;
    float suspensionForce_ = 0;
    float angularSpeed_ = 0, spinAngle_ = 0;
    float sidewaysSlip_ = 0, forwardSlip_ = 0;
    Vec3 wheelCenter_{0.f};
    // Mount to wheel centre along the body's down axis, spin and steering: after the last step and the
    // change that step made, for drawing between steps.
    float springLength_ = 0, springStep_ = 0;
    float spinStep_ = 0;
    float drawnSteer_ = 0, steerStep_ = 0;
    float DrawBlend() const;
};

}  // namespace ht
