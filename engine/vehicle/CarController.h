#pragma once
// A car: turns its CarInput into wheel commands through an engine with a torque curve and an automatic
// gearbox, brakes, handbrake and reverse, steers less at speed, and keeps the body upright and on the road
// with anti-roll bars, downforce and an in-air stability aid. It needs a Rigidbody on its object and four
// WheelColliders (front left, front right, rear left, rear right). Disabled, it stops commanding the wheels.

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/CarInput.h"

#include <array>
#include <vector>

namespace ht {

class Rigidbody;
class WheelCollider;

enum class DriveType { RearWheels = 0, FrontWheels = 1, AllWheels = 2 };

// The shape of every engine's torque curve: the share of peak torque at rpm / (rpm the curve is drawn over).
float EngineTorqueFactor(float rpmFraction);

class CarController : public Component, public StepListener {
    HT_COMPONENT(CarController)
  public:
    ~CarController() override;
    // Every enabled car controller of every world (the traffic an AI driver looks out for).
    static const std::vector<CarController*>& ActiveCars();

    CarInput input;
    // When false the car ignores its input and brakes gently to a halt (finish line, start countdown).
    bool canControl = true;

    // ---- engine and gearbox
    float maxspeed = 160;       // top speed, km/h
    float maxEngineRPM = 6500;  // rev limit; the gearbox shifts up near it
    float idleRPM = 900;
    float engineTorque = 320;     // peak, N·m
    float torqueCurveRPM = 6500;  // the rpm the torque curve is drawn over (the engine as built)
    std::vector<float> gearRatios{3.4f, 2.2f, 1.6f, 1.25f, 1.0f};  // including the final drive
    float reverseRatio = 3.4f;
    float drivetrainEfficiency = 0.9f;
    DriveType driveType = DriveType::RearWheels;
    float reverseSpeed = 30;  // km/h

    // ---- brakes and steering
    float brakeTorque = 2200;         // per wheel at full pedal, N·m
    float handbrakeTorque = 3500;     // rear wheels
    float handbrakeGrip = 0.45f;      // rear side grip while the handbrake is on
    float maxSteerAngle = 34;         // degrees at a standstill
    float highSpeedSteerAngle = 7;    // degrees at steerReferenceSpeed and above
    float steerReferenceSpeed = 150;  // km/h
    float steerSpeed = 180;           // degrees per second the front wheels turn

    // ---- aids
    float downforce = 1.2f;  // N per (m/s)² while on the ground
    float airDrag = 0.4f;    // N per (m/s)²
    float antiRoll = 9000;   // N per metre of difference in travel across an axle
    float stability = 1;     // strength of the upright aid in the air and on two wheels

    std::array<WheelCollider*, 4> wheelColliders{};  // FL, FR, RL, RR
    std::array<GameObject*, 4> wheelModels{};        // the visible wheels, placed every frame

    static void Describe(TypeBuilder<CarController>& t);

    // ---- state for sound, HUD and game rules
    float engineRPM() const { return rpm_; }
    int currentGear() const { return gear_; }  // -1 reverse, 1.. forward
    float speedKmh() const;                    // speed along the car's heading, km/h, never negative
    float forwardSpeed() const { return forwardSpeed_; }  // m/s, negative when backing
    int groundedWheels() const { return grounded_; }
    float steerAngle() const { return steer_; }
    Rigidbody* body() const { return body_; }

    // Sets gear ratios so that the top gear at `rpm` reaches a little above `topSpeedKmh`.
    void DesignGearbox(float topSpeedKmh, float rpm, float wheelRadius, int gears = 5);
    static std::vector<float> GearRatiosFor(float topSpeedKmh, float rpm, float wheelRadius, int gears);

    void AddInputHook(CarInputHook* hook);
    void RemoveInputHook(CarInputHook* hook);

    void OnPhysicsStep(StepPhase phase, float dt) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Control(float dt);
    void Aids(float dt);
    float TorqueAt(float rpm) const;

    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::vector<CarInputHook*> hooks_;
    float rpm_ = 0;
    int gear_ = 1;
    float shiftTimer_ = 0;
    float steer_ = 0;
    float forwardSpeed_ = 0;
    int grounded_ = 0;
};

}  // namespace ht
