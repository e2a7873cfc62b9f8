// Cars on test tracks: top speed and its handicaps, brakes and reverse, ramps and jumps, frozen and
// kinematic bodies, what SpawnCar builds, the garage bars against measured driving, and wrecks.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/WheelCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace ht {
namespace {

// Drives simulated cars through a World in fixed steps and compares what the controller, the
// transforms and the garage bars report with expected ranges. Each test builds its own world,
// takes a car from SpawnCar, writes the input into its CarController, advances frames and then
// reads the results. The input is set once and stays in force over the following frames until a
// test replaces it. Positions and speeds only change while frames run, so setup done between
// frames takes effect together at the next one.
constexpr float kStep = 0.02f;

// The size is the full extent, not half: the ground box centred at y = -0.5 with height 1 has its
// top at y = 0. The default rotation is the identity, with w given first.
GameObject& AddBox(World& w, const char* name, Vec3 center, Vec3 size, Quat rot = Quat(1, 0, 0, 0)) {
    GameObject& o = w.CreateObject(name);
    o.transform().localPosition = center;
    o.transform().localRotation = rot;
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

// The world must stay declared before physics, because members are initialised in declaration
// order and Install needs a finished World. The ground covers z from -200 to 6200 and x from -30
// to 30.
struct Track {
    World world;
    PhysicsWorld& physics = physics::Install(world);
    Track() {
        // A long straight: top speeds of the fastest cars need kilometres.
        AddBox(world, "Ground", Vec3(0, -0.5f, 3000), Vec3(60, 1, 6400));
    }
    void Run(float seconds) {
        // Rounds instead of truncating, so a quotient a hair under a whole number does not lose a
        // step; 6 s gives 300 steps.
        int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i)
            world.Frame(kStep);
    }
};

// Full throttle on the straight; the highest speed seen.
float FlatOutTopSpeed(int carIndex, float maxspeedScale, float rpmScale, float seconds = 70,
                      float overrideSpeed = 0, float overrideRpm = 0) {
    Track t;
    // From z = -150 to the far edge is 6350 m, so an 80 s run stays on the ground as long as the
    // average speed is below about 285 km/h.
    GameObject& car = SpawnCar(t.world, carIndex, Vec3(0, 0, -150));
    auto& cc = *car.GetComponent<CarController>();
    // An override of 0 means "none given": the car's own limit is then multiplied by the scale. A
    // positive override replaces the limit and the scale is ignored.
    cc.maxspeed = overrideSpeed > 0 ? overrideSpeed : cc.maxspeed * maxspeedScale;
    cc.maxEngineRPM = overrideRpm > 0 ? overrideRpm : cc.maxEngineRPM * rpmScale;
    cc.input.throttle = 1;
    float best = 0;
    int steps = static_cast<int>(seconds / kStep);
    for (int i = 0; i < steps; ++i) {
        t.world.Frame(kStep);
        best = std::max(best, cc.speedKmh());
        // Checked on every step, so even a brief overshoot counts. With a limit of 3200 the engine
        // may reach 3296.
        EXPECT_LE(cc.engineRPM(), cc.maxEngineRPM * 1.03f);
    }
    return best;
}

// The accepted window is lopsided: for a top speed of 200 km/h the car must exceed 195 and stay
// under 201.
TEST(CarDriving, ReachesItsTopSpeedAndNoMore) {
    for (int index : {0, 6, 17}) {
        float top = GetCarTemplate(index).topSpeed;
        float reached = FlatOutTopSpeed(index, 1, 1, 80);
        EXPECT_GT(reached, top * 0.975f) << "car " << index;
        EXPECT_LT(reached, top * 1.005f) << "car " << index;
    }
}

TEST(CarDriving, HandicapsLowerTheTopSpeedAsTheLevelsAsk) {
    struct Case {
        int car;
        float speedScale, rpmScale, speed, rpm, expected;
    };
    // The first two cases scale both limits and leave the overrides at 0; the third sets absolute
    // limits, so its scales of 1 play no part.
    const Case cases[] = {
        {0, 1 / 2.5f, 1 / 2.5f, 0, 0, GetCarTemplate(0).topSpeed / 2.5f},
        {1, 1 / 3.f, 1 / 3.f, 0, 0, GetCarTemplate(1).topSpeed / 3.f},
        {2, 1, 1, 100, 3200, 100},
    };
    for (const Case& c : cases) {
        float reached = FlatOutTopSpeed(c.car, c.speedScale, c.rpmScale, 40, c.speed, c.rpm);
        EXPECT_NEAR(reached, c.expected, c.expected * 0.03f) << "car " << c.car;
    }
    // Without this gap the third case could pass even if the override did nothing.
    EXPECT_GT(GetCarTemplate(2).topSpeed, 140) << "car 2's own top speed sits well above its handicap";
}

TEST(CarDriving, BrakesStopItAndHoldingThemAtAStandstillReverses) {
    Track t;
    GameObject& car = SpawnCar(t.world, 5, Vec3(0, 0, 0));
    auto& cc = *car.GetComponent<CarController>();
    cc.input.throttle = 1;
    // The step limit, 60 s of driving, keeps a car that never gets to 100 km/h from hanging the
    // test; the assertion after the loop tells the two endings apart.
    for (int i = 0; i < 3000 && cc.speedKmh() < 100; ++i)
        t.world.Frame(kStep);
    ASSERT_GE(cc.speedKmh(), 100);
    float startZ = car.transform().position().z;
    // The fields are steering, throttle and brake in that order. Replacing the whole struct also
    // releases the throttle in the same step.
    cc.input = CarInput{0, 0, 1, false};
    int steps = 0;
    // Stops just above zero, because the brake is still held and would soon carry the car on into
    // reverse.
    while (cc.forwardSpeed() > 0.3f && steps < 500) {
        t.world.Frame(kStep);
        ++steps;
    }
    float distance = car.transform().position().z - startZ;
    // About v² / (2 µ g) on this grip, plus a little for the pedal and weight transfer.
    EXPECT_LT(distance, 55);
    // From 100 km/h (27.8 m/s) a grip of 1 needs about 39 m. The bounds of 25 m and 55 m
    // correspond to grips of roughly 1.6 and 0.7.
    EXPECT_GT(distance, 25) << "no brake is stronger than the tyres";
    EXPECT_LT(std::fabs(car.transform().position().x), 1.5f) << "stops straight";

    // Still holding the brake: reverse engages and the car backs off, no faster than reverse allows.
    t.Run(6);
    EXPECT_EQ(cc.currentGear(), -1);
    EXPECT_LT(cc.forwardSpeed(), -3);
    EXPECT_LE(cc.speedKmh(), cc.reverseSpeed + 1);
    // Throttle brakes the backwards roll and drives forwards again.
    cc.input = CarInput{0, 1, 0, false};
    t.Run(5);
    EXPECT_GE(cc.currentGear(), 1);
    EXPECT_GT(cc.forwardSpeed(), 5);
}

TEST(CarDriving, WithoutControlItIgnoresItsInputAndComesToAHalt) {
    Track t;
    GameObject& car = SpawnCar(t.world, 3, Vec3(0, 0, 0));
    auto& cc = *car.GetComponent<CarController>();
    cc.input.throttle = 1;
    t.Run(5);
    ASSERT_GT(cc.speedKmh(), 50);
    // The throttle is still at 1 here, so the car can only slow down if the controller really
    // disregards its input.
    cc.canControl = false;
    t.Run(12);
    EXPECT_LT(cc.speedKmh(), 1);
    // A held brake at standstill engages reverse, as the previous test shows; the stop without
    // control must not end that way.
    EXPECT_NE(cc.currentGear(), -1) << "a car without control does not reverse";
}

TEST(CarDriving, KinematicOrFrozenCarStaysPut) {
    for (int variant = 0; variant < 2; ++variant) {
        Track t;
        GameObject& car = SpawnCar(t.world, 9, Vec3(0, 0, 0));
        // Lets the car settle on its suspension first, so that movement is not counted against the
        // 1 cm limit below.
        t.Run(1);
        Vec3 start = car.transform().position();
        auto& rb = *car.GetComponent<Rigidbody>();
        if (variant == 0) {
            rb.isKinematic = true;
        } else {
            rb.constraints = RigidbodyConstraints::FreezePosition;
        }
        auto& cc = *car.GetComponent<CarController>();
        cc.input = CarInput{0.5f, 1, 0, false};
        t.Run(4);
        EXPECT_LT(glm::length(car.transform().position() - start), 0.01f) << "variant " << variant;
        // Released, it drives off.
        rb.isKinematic = false;
        rb.constraints = RigidbodyConstraints::None;
        // Throttle and half steering are still set from before, so no new input is needed. The car
        // may curve away, hence the straight-line distance instead of z.
        t.Run(3);
        EXPECT_GT(glm::length(car.transform().position() - start), 5.f) << "variant " << variant;
    }
}

TEST(CarDriving, ClimbsARampJumpsAGapAndLandsOnItsWheels) {
    World world;
    physics::Install(world);
    // Run-up, a 12 degree ramp up to a 4 m high deck, a 12 m gap, and a landing deck 2.5 m lower.
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 600));
    const float angle = glm::radians(12.f);
    const float rampLen = 4 / std::sin(angle);
    const float rampRun = 4 / std::tan(angle);
    // The negative angle raises the far end. Shifting the centre half a thickness along the
    // surface normal puts the top face, not the middle of the box, on the line from ground level
    // at z = 40 to y = 4.
    AddBox(world, "Ramp", Vec3(0, 2 - 0.5f * std::cos(angle), 40 + rampRun / 2 + 0.5f * std::sin(angle)),
           Vec3(8, 1, rampLen), glm::angleAxis(-angle, Vec3(1, 0, 0)));
    const float deckStart = 40 + rampRun;
    AddBox(world, "Deck", Vec3(0, 3.5f, deckStart + 15), Vec3(8, 1, 30));
    // In numbers: the ramp runs 18.8 m, the deck covers z from 58.8 to 88.8 and the landing starts
    // at 100.8.
    const float landingStart = deckStart + 30 + 12;
    AddBox(world, "Landing", Vec3(0, 1.f, landingStart + 40), Vec3(8, 1, 80));

    GameObject& car = SpawnCar(world, 8, Vec3(0, 0, 0));
    auto& cc = *car.GetComponent<CarController>();
    cc.input.throttle = 1;
    bool airborne = false, landed = false;
    float minUp = 1;
    for (int i = 0; i < 50 * 20; ++i) {
        // Hold about 100 km/h: a sensible speed for this jump.
        cc.input.throttle = cc.speedKmh() < 100 ? 1.f : 0.f;
        world.Frame(kStep);
        float z = car.transform().position().z;
        // Counts as a jump only if all four wheels are off the ground within the gap.
        if (z > deckStart + 30 && z < landingStart && cc.groundedWheels() == 0) airborne = true;
        // The tilt is judged from 20 m past the landing edge, which leaves the car room to recover
        // from the touchdown.
        if (airborne && z > landingStart + 20) {
            landed = true;
            minUp = std::min(minUp, car.transform().up().y);
        }
        if (getenv("HT_TRACE") && i % 10 == 0)
            printf("t=%.1f z=%.1f y=%.2f v=%.1f g=%d up=%.2f\n", i * kStep, z, car.transform().position().y,
                   cc.speedKmh(), cc.groundedWheels(), car.transform().up().y);
        if (z > landingStart + 60) break;
    }
    EXPECT_TRUE(airborne) << "the car flew over the gap";
    ASSERT_TRUE(landed);
    // The landing deck's top is at y = 1.5, while a car that fell short would be near y = 0.
    EXPECT_GT(car.transform().position().y, 1.4f) << "on the landing deck, not below it";
    // The y part of the up vector is the cosine of the tilt, so 0.9 allows about 26 degrees.
    EXPECT_GT(minUp, 0.9f) << "upright after landing";
    EXPECT_EQ(cc.groundedWheels(), 4);
    EXPECT_LT(std::fabs(car.transform().position().x), 2.5f) << "still on the 8 m wide deck";
}

TEST(CarDriving, SpawnCarBuildsTheHierarchyAndTheWheelsFollow) {
    Track t;
    // Vertex count and body height in whole centimetres serve as a fingerprint; the set drops
    // duplicates, so its size is the number of different builds.
    std::set<std::pair<std::size_t, int>> meshSizes;
    for (int i = 0; i < kCarCount; ++i) {
        // No frame runs inside this loop, so these checks see the cars exactly as SpawnCar left
        // them.
        GameObject& car = SpawnCar(t.world, i, Vec3(i * 10.f, 0, 0));
        EXPECT_EQ(car.tag, "Player");
        auto* cc = car.GetComponent<CarController>();
        ASSERT_NE(cc, nullptr);
        ASSERT_NE(car.GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(car.GetComponents<BoxCollider>().size(), 2u);
        for (int w = 0; w < 4; ++w) {
            ASSERT_NE(cc->wheelColliders[w], nullptr);
            ASSERT_NE(cc->wheelModels[w], nullptr);
            EXPECT_NE(cc->wheelModels[w]->GetComponent<MeshRenderer>(), nullptr);
        }
        GameObject* body =
            car.transform().Find("Body") ? &car.transform().Find("Body")->gameObject() : nullptr;
        ASSERT_NE(body, nullptr);
        auto* mr = body->GetComponent<MeshRenderer>();
        ASSERT_TRUE(mr && mr->mesh);
        EXPECT_GT(mr->mesh->indices.size(), 100u);
        EXPECT_EQ(mr->mesh->colors.size(), mr->mesh->positions.size());
        meshSizes.insert({mr->mesh->positions.size(), static_cast<int>(mr->mesh->boundsMax().y * 100)});
    }
    EXPECT_GE(meshSizes.size(), 12u) << "the styles and sizes give differently built bodies";

    // Driving with the wheel turned: the front wheel models steer and all of them spin.
    World& w = t.world;
    GameObject* car = w.Find("Car0_Pebble");
    ASSERT_NE(car, nullptr);
    auto& cc = *car->GetComponent<CarController>();
    cc.input = CarInput{1, 0.5f, 0, false};
    Quat before = cc.wheelModels[2]->transform().localRotation;
    t.Run(1);
    Quat carRot = car->transform().rotation();
    // Turns the wheel's axle into the car's own frame, which removes the car's heading. Spin
    // leaves the axle alone, while steering tips it toward z: 0.2 means about 11.5 degrees.
    Vec3 frontAxle = glm::inverse(carRot) * (cc.wheelModels[0]->transform().rotation() * Vec3(1, 0, 0));
    EXPECT_GT(std::fabs(frontAxle.z), 0.2f) << "front wheel steered";
    // Wheel 2 is a rear one, so a change in its rotation comes from rolling.
    EXPECT_GT(
        glm::length(glm::eulerAngles(cc.wheelModels[2]->transform().localRotation * glm::inverse(before))),
        0.1f);
    Vec3 rl = cc.wheelModels[2]->transform().position();
    EXPECT_NEAR(rl.y, GetCarTemplate(0).wheelRadius, 0.08f) << "the wheel sits on the ground";
}

TEST(CarDriving, GarageBarsDescribeHowTheCarsDrive) {
    // Every car measured on the straight: higher speed bar, higher top speed; a clearly higher
    // acceleration bar, a quicker run to 100 km/h. Car 0 is the weakest on all three bars.
    std::vector<float> tops, times;
    for (int i = 0; i < kCarCount; ++i) {
        Track t;
        GameObject& car = SpawnCar(t.world, i, Vec3(0, 0, -150));
        auto& cc = *car.GetComponent<CarController>();
        cc.input.throttle = 1;
        float best = 0, to100 = -1;
        for (int s = 0; s < 50 * 70; ++s) {
            t.world.Frame(kStep);
            best = std::max(best, cc.speedKmh());
            // The -1 marks "not reached yet", so only the first crossing is recorded; step 250
            // gives 5 s.
            if (to100 < 0 && cc.speedKmh() >= 100) to100 = s * kStep;
        }
        tops.push_back(best);
        times.push_back(to100);
        ASSERT_GT(to100, 0) << "car " << i;
    }
    for (int i = 0; i < kCarCount; ++i) {
        for (int j = 0; j < kCarCount; ++j) {
            CarBars a = GetCarBars(i), b = GetCarBars(j);
            // All ordered pairs are tried, and the strict comparison skips equal bars and a car
            // against itself.
            if (a.speed > b.speed) {
                EXPECT_GT(tops[i], tops[j]) << i << " vs " << j;
            }
            // Bars within 0.08 of each other promise no order: 0.60 against 0.50 is checked, 0.55
            // against 0.50 is not.
            if (a.acceleration > b.acceleration + 0.08f) {
                EXPECT_LT(times[i], times[j]) << i << " vs " << j;
            }
        }
        // The tolerance grows with the measured time: 8 s accepts an estimate from 6 to 10 s.
        EXPECT_NEAR(times[i], EstimateZeroTo100(i), 0.25f * times[i]) << "bar estimate of car " << i;
    }
    for (int i = 1; i < kCarCount; ++i) {
        EXPECT_LE(GetCarBars(0).speed, GetCarBars(i).speed);
        EXPECT_LE(GetCarBars(0).acceleration, GetCarBars(i).acceleration);
        EXPECT_LE(GetCarBars(0).control, GetCarBars(i).control);
    }
}

TEST(CarDriving, WreckDropsTheBodyAndTheWheelsComeOffAsLooseParts) {
    Track t;
    GameObject& car = SpawnCar(t.world, 4, Vec3(0, 0, 0));
    t.Run(1);
    // Taken after a second of settling, while the wheels still carry the car, as the reference for
    // the drop.
    float restY = car.transform().position().y;
    auto& cc = *car.GetComponent<CarController>();
    // The wreck procedure: wheel collider objects off, controller off, each wheel model a loose body.
    for (WheelCollider* w : cc.wheelColliders)
        w->gameObject().SetActive(false);
    cc.SetEnabled(false);
    for (GameObject* m : cc.wheelModels) {
        auto& rb = m->AddComponent<Rigidbody>();
        rb.mass = 20;
        m->AddComponent<BoxCollider>().size = Vec3(0.25f, 0.7f, 0.7f);
    }
    car.GetComponent<Rigidbody>()->AddVelocityChangeAtPosition(Vec3(0, 3, 3), car.transform().position());
    t.Run(4);
    EXPECT_LT(car.transform().position().y, restY - 0.1f) << "sits on its body now";
    // The car's own body plus one for each of the four wheels.
    EXPECT_EQ(t.physics.bodyCount(), 5);
    // A loose wheel's box is 0.7 m tall, so its centre rests at 0.35 m or lower once it lies on a
    // face.
    for (GameObject* m : cc.wheelModels)
        EXPECT_LT(m->transform().position().y, 0.6f);
}

}  // namespace
}  // namespace ht
