#include "engine/vehicle/CarTemplates.h"

#include "engine/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace ht {

namespace {

constexpr DriveType RWD = DriveType::RearWheels;
constexpr DriveType FWD = DriveType::FrontWheels;
constexpr DriveType AWD = DriveType::AllWheels;

// Tuned so that the cars drive as the garage's bars say (measured by tests/unit/car_figures_test.cpp): top
// speed 100 + 275 x the speed bar, 0-100 km/h quicker as the acceleration bar rises, cornering grip
// 0.9 g + 1.6 g per bar above 0.6. Cars with the same bars share a drivetrain. Top speeds leave room for the
// level handicaps: car 0 and 1 are divided by 2.5 and 3, and car 2 is set to 100 km/h at 3200 rpm, which its
// gearing (top 211 km/h at 5600 rpm) still reaches.
constexpr CarTemplate kCars[kCarCount] = {
    // name       style               colour                         w     len   body  cab   wheel mass  Nm
    // km/h  rpm   g  drive grip  trav  Hz    df    steer
    {"Pebble",
     CarStyle::Hatchback,
     {0.85f, 0.85f, 0.8f},
     1.62f,
     3.7f,
     0.55f,
     0.5f,
     0.3f,
     950,
     179,
     184,
     6000,
     5,
     FWD,
     0.993f,
     0.2f,
     1.6f,
     0.3f,
     34},
    {"Sprout",
     CarStyle::Hatchback,
     {0.45f, 0.75f, 0.3f},
     1.66f,
     3.85f,
     0.55f,
     0.5f,
     0.31f,
     1022,
     209,
     197,
     6000,
     5,
     FWD,
     1.032f,
     0.2f,
     1.6f,
     0.35f,
     34},
    {"Courier",
     CarStyle::Van,
     {0.95f, 0.7f, 0.15f},
     1.75f,
     4.2f,
     0.7f,
     0.55f,
     0.32f,
     1148,
     258,
     211,
     5600,
     5,
     RWD,
     1.047f,
     0.22f,
     1.5f,
     0.4f,
     33},
    {"Meridian",
     CarStyle::Sedan,
     {0.25f, 0.4f, 0.75f},
     1.78f,
     4.5f,
     0.6f,
     0.48f,
     0.33f,
     1262,
     279,
     225,
     6200,
     5,
     RWD,
     1.084f,
     0.2f,
     1.7f,
     0.45f,
     33},
    {"Ranger",
     CarStyle::Pickup,
     {0.7f, 0.2f, 0.15f},
     1.85f,
     4.8f,
     0.7f,
     0.55f,
     0.36f,
     1428,
     376,
     252,
     5800,
     5,
     AWD,
     1.126f,
     0.26f,
     1.5f,
     0.45f,
     32},
    {"Tundra",
     CarStyle::Suv,
     {0.3f, 0.35f, 0.3f},
     1.9f,
     4.6f,
     0.75f,
     0.6f,
     0.37f,
     1543,
     488,
     280,
     6000,
     6,
     AWD,
     1.165f,
     0.26f,
     1.6f,
     0.5f,
     32},
    {"Vesper",
     CarStyle::Coupe,
     {0.6f, 0.1f, 0.55f},
     1.8f,
     4.3f,
     0.52f,
     0.44f,
     0.33f,
     1450,
     1023,
     321,
     6200,
     5,
     RWD,
     1.197f,
     0.18f,
     1.9f,
     0.6f,
     32},
    {"Bruiser",
     CarStyle::Muscle,
     {0.9f, 0.45f, 0.05f},
     1.9f,
     4.7f,
     0.58f,
     0.45f,
     0.35f,
     1450,
     1020,
     321,
     6200,
     5,
     RWD,
     1.195f,
     0.2f,
     1.8f,
     0.6f,
     31},
    {"Dune",
     CarStyle::Buggy,
     {0.95f, 0.85f, 0.3f},
     1.8f,
     3.8f,
     0.45f,
     0.4f,
     0.38f,
     1621,
     479,
     294,
     7000,
     6,
     RWD,
     1.214f,
     0.3f,
     1.7f,
     0.6f,
     34},
    {"Falcon",
     CarStyle::Sports,
     {0.15f, 0.55f, 0.85f},
     1.82f,
     4.3f,
     0.5f,
     0.42f,
     0.38f,
     1769,
     519,
     294,
     7000,
     6,
     RWD,
     1.2f,
     0.18f,
     2.0f,
     0.6f,
     31},
    {"Tempest",
     CarStyle::Sedan,
     {0.1f, 0.1f, 0.12f},
     1.85f,
     4.8f,
     0.58f,
     0.46f,
     0.35f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.345f,
     0.2f,
     1.9f,
     0.9f,
     31},
    {"Viper",
     CarStyle::Sports,
     {0.1f, 0.7f, 0.25f},
     1.85f,
     4.35f,
     0.48f,
     0.4f,
     0.34f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.335f,
     0.17f,
     2.1f,
     1.0f,
     30},
    {"Goliath",
     CarStyle::Muscle,
     {0.55f, 0.05f, 0.08f},
     1.95f,
     4.9f,
     0.6f,
     0.45f,
     0.36f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.336f,
     0.19f,
     2.0f,
     1.0f,
     30},
    {"Aurora",
     CarStyle::Coupe,
     {0.95f, 0.95f, 0.97f},
     1.88f,
     4.45f,
     0.48f,
     0.4f,
     0.35f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.326f,
     0.17f,
     2.2f,
     1.2f,
     30},
    {"Striker",
     CarStyle::Supercar,
     {0.95f, 0.3f, 0.05f},
     1.95f,
     4.5f,
     0.44f,
     0.36f,
     0.35f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.313f,
     0.16f,
     2.3f,
     1.4f,
     29},
    {"Phantom",
     CarStyle::Supercar,
     {0.35f, 0.1f, 0.6f},
     1.96f,
     4.55f,
     0.44f,
     0.36f,
     0.35f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.305f,
     0.16f,
     2.4f,
     1.6f,
     29},
    {"Tempo",
     CarStyle::Supercar,
     {0.9f, 0.8f, 0.1f},
     1.98f,
     4.6f,
     0.42f,
     0.35f,
     0.36f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.294f,
     0.15f,
     2.5f,
     1.8f,
     28},
    {"Zenith",
     CarStyle::Supercar,
     {0.75f, 0.05f, 0.1f},
     2.0f,
     4.7f,
     0.42f,
     0.34f,
     0.36f,
     1532,
     383,
     266,
     6800,
     5,
     AWD,
     1.286f,
     0.15f,
     2.6f,
     2.0f,
     28},
};

constexpr float kG = 9.81f;
constexpr float kAirDrag = 0.4f;

}  // namespace

const CarTemplate& GetCarTemplate(int index) {
    return kCars[std::clamp(index, 0, kCarCount - 1)];
}

void ApplyCarTemplate(const CarTemplate& t, CarController& car) {
    car.maxspeed = t.topSpeed;
    car.maxEngineRPM = t.maxRPM;
    car.engineTorque = t.engineTorque;
    car.driveType = t.drive;
    car.maxSteerAngle = t.steerAngle;
    car.downforce = t.downforce;
    car.airDrag = kAirDrag;
    car.brakeTorque = t.mass * 2.0f;
    car.handbrakeTorque = t.mass * 3.0f;
    car.DesignGearbox(t.topSpeed, t.maxRPM, t.wheelRadius, t.gears);
    // Suspension: springs for the chosen frequency under a quarter of the mass, damped to about 0.45 of
    // critical.
    float quarter = t.mass * 0.25f;
    float omega = 2 * 3.14159265f * t.suspensionFreq;
    float spring = quarter * omega * omega;
    float damper = 2 * 0.45f * std::sqrt(spring * quarter);
    car.antiRoll = spring * 0.6f;
    for (WheelCollider* w : car.wheelColliders) {
        if (!w) continue;
        w->radius = t.wheelRadius;
        w->suspensionDistance = t.suspensionTravel;
        w->spring = spring;
        w->damper = damper;
        w->forwardGrip = t.grip;
        w->sidewaysGrip = t.grip;
    }
}

float EstimateZeroTo100(int index) {
    const CarTemplate& t = GetCarTemplate(index);
    const std::vector<float> ratios =
        CarController::GearRatiosFor(t.topSpeed, t.maxRPM, t.wheelRadius, t.gears);
    // The driven wheels carry their share of the weight; a launch moves some of it to the rear.
    float share = t.drive == DriveType::AllWheels ? 1.f : (t.drive == DriveType::RearWheels ? 0.56f : 0.44f);
    float v = 0, time = 0;
    int gear = 0;
    const float dt = 0.01f;
    while (v < 100 / 3.6f && time < 60) {
        float rpm = std::max(v / t.wheelRadius * ratios[gear] * 9.5492966f,
                             0.5f * t.maxRPM * (1 - std::min(v / 6, 1.f)));
        if (rpm > 0.9f * t.maxRPM && gear + 1 < static_cast<int>(ratios.size())) {
            ++gear;
            time += 0.2f * 0.65f;  // torque mostly cut during the shift
            continue;
        }
        float drive =
            t.engineTorque * EngineTorqueFactor(rpm / t.maxRPM) * ratios[gear] * 0.9f / t.wheelRadius;
        float traction = t.grip * (t.mass * kG + t.downforce * v * v) * share;
        float f = std::min(drive, traction) - kAirDrag * v * v - 0.015f * t.mass * kG;
        v += f / t.mass * dt;
        time += dt;
    }
    return time;
}

CarBars GetCarBars(int index) {
    const CarTemplate& t = GetCarTemplate(index);
    CarBars bars{};
    bars.speed = std::clamp((t.topSpeed - 100.f) / (330.f - 100.f), 0.05f, 1.f);
    // 12 s to 100 km/h is an empty bar, 3 s a full one.
    bars.acceleration = std::clamp((12.f - EstimateZeroTo100(index)) / 9.f, 0.05f, 1.f);
    // Sideways grip at 100 km/h in g, with downforce: 0.9 g empty, 1.6 g full.
    float v = 100 / 3.6f;
    float lateralG = t.grip * (1 + t.downforce * v * v / (t.mass * kG));
    bars.control = std::clamp((lateralG - 0.9f) / 0.7f, 0.05f, 1.f);
    return bars;
}

}  // namespace ht
