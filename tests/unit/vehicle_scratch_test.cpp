/*
 * Drives a spawned car over a large flat ground and prints its state to standard output, with no
 * expectations, so the numbers are there to be read and not judged. The longer run takes its car
 * and steering from the environment and follows 40 s of driving. The shorter one compares rays
 * cast down from the wheel mounts with what the wheel colliders report over the first four steps.
 */
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/WheelCollider.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
namespace ht {
TEST(Scratch, Drive) {
    // Text that is not a number reads as 0, so it selects car 0 and not the default 5.
    int idx = getenv("CAR") ? atoi(getenv("CAR")) : 5;
    World world;
    physics::Install(world);
    GameObject& g = world.CreateObject("Ground");
    g.transform().localPosition = Vec3(0, -0.5f, 0);
    g.AddComponent<BoxCollider>().size = Vec3(4000, 1, 4000);
    GameObject& car = SpawnCar(world, idx, Vec3(0, 0.0f, -1900));
    auto& cc = *car.GetComponent<CarController>();
    float steer = getenv("STEER") ? atof(getenv("STEER")) : 0;
    for (int i = 0; i < 50 * 40; ++i) {
        // The car stands for about a second to settle on its springs, and the steer joins in only
        // after 15 s at full throttle.
        cc.input.throttle = i > 50 ? 1 : 0;
        cc.input.steer = i > 50*15 ? steer : 0;
        world.Frame(0.02f);
        // Prints each of the first 60 steps to show the settling, then one step in 25, or every
        // half second.
        if (i % (i < 60 ? 1 : 25) == 0) {
            Vec3 p = car.transform().position();
            printf("t=%.2f pos=(%.2f %.2f %.2f) kmh=%.1f gear=%d rpm=%.0f grounded=%d comp=%.3f up=%.3f F=%.0f\n", i*0.02, p.x, p.y, p.z,
                   cc.speedKmh(), cc.currentGear(), cc.engineRPM(), cc.groundedWheels(), cc.wheelColliders[0]->compression(), car.transform().up().y, cc.wheelColliders[0]->suspensionForce());
        }
    }
    printf("bars: %.2f %.2f %.2f  est0-100 %.2f\n", GetCarBars(idx).speed, GetCarBars(idx).acceleration, GetCarBars(idx).control, EstimateZeroTo100(idx));
}
}
namespace ht {
TEST(Scratch, Ray) {
    World world;
    physics::Install(world);
    GameObject& g = world.CreateObject("Ground");
    g.transform().localPosition = Vec3(0, -0.5f, 0);
    g.AddComponent<BoxCollider>().size = Vec3(4000, 1, 4000);
    GameObject& car = SpawnCar(world, 5, Vec3(0, 0.0f, -1900));
    auto& cc = *car.GetComponent<CarController>();
    for (int i = 0; i < 4; ++i) {
        for (auto* w : cc.wheelColliders) {
            // The ground's top is at y = 0, so a hit on it has a distance equal to the mount
            // height.
            auto hit = physics::Get(world)->Raycast(w->transform().position(), Vec3(0,-1,0), 2, kAllLayers, QueryTriggers::Ignore, car.GetComponent<Rigidbody>());
            printf("mount y=%.3f hit=%s d=%.3f obj=%s comp=%.3f F=%.0f\n", w->transform().position().y, hit?"y":"n", hit?hit->distance:0, hit&&hit->object?hit->object->name.c_str():"-", w->compression(), w->suspensionForce());
        }
        Vec3 v = car.GetComponent<Rigidbody>()->velocity;
        printf("step %d y=%.3f v=%.3f %.3f %.3f\n", i, car.transform().position().y, v.x, v.y, v.z);
        // Stepping after the printing makes step 0 show the car as spawned.
        world.Frame(0.02f);
    }
}
}
