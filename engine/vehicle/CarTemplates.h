#pragma once
// The 18 cars of the garage: dimensions, mass, engine, grip, suspension and looks, and the function that
// builds a car object from one of them. Car 0 is the weakest; cars 6 and 7 are the fastest, cars 10 to 17
// hold the road best.

#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"

namespace ht {

enum class CarStyle { Hatchback, Sedan, Coupe, Pickup, Suv, Muscle, Sports, Buggy, Van, Supercar };

struct CarTemplate {
    const char* name;
    CarStyle style;
    Color color;
    float width, length, bodyHeight;  // metres, the lower body
    float cabinHeight;
    float wheelRadius;
    float mass;          // kg
    float engineTorque;  // peak, N·m
    float topSpeed;      // km/h
    float maxRPM;
    int gears;
    DriveType drive;
    float grip;              // tyre friction coefficient
    float suspensionTravel;  // metres
    float suspensionFreq;    // Hz, how stiff the springs are for the mass
    float downforce;         // N per (m/s)²
    float steerAngle;        // degrees at a standstill
};

constexpr int kCarCount = 18;

// The template of car `index` (clamped to 0..17).
const CarTemplate& GetCarTemplate(int index);

// The garage's bars, 0..1, derived from the physics numbers: top speed, the time to 100 km/h of a simple
// straight-line run with the car's engine, gears, grip and drag, and cornering grip at 100 km/h.
struct CarBars {
    float speed, acceleration, control;
};
CarBars GetCarBars(int index);
// The estimated seconds from 0 to 100 km/h behind the acceleration bar.
float EstimateZeroTo100(int index);

// Builds car `index` at `position` (the ground under its centre) and `rotation`: the root object tagged
// "Player" with a Rigidbody, box colliders for body and cabin, a CarController with the template's numbers,
// four WheelColliders under "WheelColliders" and four wheel models under "Wheels", and the body mesh under
// "Body". Returns the root.
GameObject& SpawnCar(World& world, int index, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0));

// Sets the controller's and wheels' numbers from a template (SpawnCar does this).
void ApplyCarTemplate(const CarTemplate& t, CarController& car);

}  // namespace ht
