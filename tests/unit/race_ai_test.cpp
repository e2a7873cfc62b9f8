// Computer drivers in racing trim on a flat test track: they brake for a corner from its curvature, lift
// behind or pass a slower car instead of ramming it, turn round when left facing the wrong way, drive
// slower the less skilled they are, and never beyond their car's top speed.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ht {
namespace {

// Drives computer cars over a generated route in a private physics world and judges them by
// positions and speeds sampled after fixed frames. StraightAndCorner makes the waypoint positions,
// Track turns them into a floor and a route object, and Racer adds a car with a configured driver.
// A test then steps the world itself or through Run, so simulated time moves in whole steps of
// kStep, 50 to the second.
constexpr float kStep = 0.02f;

// A long straight along +z, then a 90 degree right-hand corner of radius `radius`, then another straight.
std::vector<Vec3> StraightAndCorner(float straight, float radius) {
    std::vector<Vec3> pts;
    for (float z = 0; z < straight; z += 6)
        pts.push_back({0, 0, z});
    // Thirteen points, 7.5 degrees apart, on a circle centred at (radius, straight). At i = 0 this
    // gives (0, straight), which the first loop stops short of, and at i = 12 (radius, straight +
    // radius), so neither joint has a gap or a double point.
    for (int i = 0; i <= 12; ++i) {
        float a = 1.5707963f * static_cast<float>(i) / 12;
        pts.push_back({radius - radius * std::cos(a), 0, straight + radius * std::sin(a)});
    }
    for (float x = radius + 6; x < radius + 300; x += 6)
        pts.push_back({x, 0, straight + radius});
    return pts;
}

struct Track {
    World world;
    // Declared after world because members are initialised in declaration order and Install needs
    // a constructed World.
    PhysicsWorld& physics = physics::Install(world);
    GameObject* route = nullptr;

    explicit Track(const std::vector<Vec3>& pts) {
        GameObject& floor = world.CreateObject("Floor");
        // Half the box's height of 1 below zero, so the surface the cars drive on is at y = 0,
        // level with the waypoints.
        floor.transform().localPosition = Vec3(0, -0.5f, 0);
        floor.AddComponent<BoxCollider>().size = Vec3(4000, 1, 4000);
        route = &world.CreateObject("Route");
        for (std::size_t i = 0; i < pts.size(); ++i)
            world.CreateObject("WP " + std::to_string(i), &route->transform()).transform().localPosition =
                pts[i];
    }
    // firstWaypoint has to suit the starting place. Waypoint 0 lies at the origin, so a car placed
    // there aims for 1; points on the straight are 6 m apart, so from z = 60 the next one ahead is
    // 11, at z = 66. The returned driver lives in this Track's world.
    AIDriver& Racer(int car, Vec3 at, float skill = 1, int firstWaypoint = 1) {
        GameObject& obj = SpawnCar(world, car, at);
        auto& ai = obj.AddComponent<AIDriver>();
        ai.waypointContainer = route;
        ai.loop = false;
        ai.racing = true;
        ai.skill = skill;
        ai.currentWaypoint = firstWaypoint;
        ai.nextWaypointPassRadius = 4;
        ai.maxSpeed = GetCarTemplate(car).topSpeed;
        return ai;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
            world.Frame(kStep);
    }
};

TEST(RacingDriver, BrakesBeforeTheCornerAndTakesItNearItsGrip) {
    const float radius = 40;
    Track t(StraightAndCorner(600, radius));
    AIDriver& ai = t.Racer(17, Vec3(0.f));
    auto& car = *ai.gameObject().GetComponent<CarController>();
    float topOnStraight = 0, slowestInCorner = 1e9f, entry = 0;
    float worstOff = 0;
    for (int i = 0; i < static_cast<int>(40 / kStep); ++i) {
        t.world.Frame(kStep);
        Vec3 p = ai.transform().position();
        if (p.z < 560) topOnStraight = std::max(topOnStraight, car.speedKmh());
        // Overwritten on each frame in the last 5 m before the corner, so the value kept is the
        // speed just before turning in. With 160 km/h reached on the straight it must be below
        // 120.
        if (p.z > 595 && p.z < 600 && p.x < 2) entry = car.speedKmh();
        bool inCorner = p.z > 600 && p.x < radius;
        if (inCorner) {
            slowestInCorner = std::min(slowestInCorner, car.speedKmh());
            // The corner's circle is centred at (radius, 600). At (0, 620) the car is 44.7 m from
            // that centre, 4.7 m off the 40 m line and just inside the limit of 5.
            float fromCentre = glm::length(Vec3(p.x - radius, 0, p.z - 600));
            worstOff = std::max(worstOff, std::fabs(fromCentre - radius));
        }
    }
    EXPECT_GT(topOnStraight, 160) << "flat out on the straight";
    EXPECT_LT(entry, 0.75f * topOnStraight) << "braked before turning in";
    // The corner's limit at this grip is about 75 km/h: it neither crawls nor flies off.
    EXPECT_GT(slowestInCorner, 45);
    EXPECT_LT(worstOff, 5) << "held the corner's line";
    EXPECT_LE(topOnStraight, GetCarTemplate(17).topSpeed + 1) << "never beyond its car's top speed";
}

TEST(RacingDriver, DoesNotRamASlowerCarAheadAndPassesItWhereThereIsRoom) {
    Track t(StraightAndCorner(1500, 60));
    AIDriver& slow = t.Racer(0, Vec3(0, 0, 60), 1, 11);
    // Set after Racer, which has filled in the template's top speed. At 60 km/h this car covers
    // about 670 m in 40 s, so it is still on the 1500 m straight and comparing z tells who is
    // ahead.
    slow.maxSpeed = 60;
    AIDriver& fast = t.Racer(17, Vec3(0, 0, 0));
    std::vector<Vec3> hits;
    float closest = 1e9f;
    bool passed = false;
    for (int i = 0; i < static_cast<int>(40 / kStep); ++i) {
        t.world.Frame(kStep);
        Vec3 a = fast.transform().position(), b = slow.transform().position();
        closest = std::min(closest, glm::length(a - b));
        if (a.z > b.z + 10) passed = true;
    }
    EXPECT_GT(closest, 2.5f) << "kept clear of the car it caught";
    EXPECT_TRUE(passed) << "went by on the side with room";
    EXPECT_LT(std::fabs(fast.lineOffset()), 0.5f) << "back on its own line once past";
}

TEST(RacingDriver, FacingTheWrongWayItTurnsRoundAndGoesOnAlongTheRoute) {
    Track t(StraightAndCorner(600, 60));
    AIDriver& ai = t.Racer(9, Vec3(0, 0, 100), 1, 18);
    ai.transform().SetRotation(glm::angleAxis(3.14159265f, Vec3(0, 1, 0)));  // facing -z, back along it
    auto* rb = ai.gameObject().GetComponent<Rigidbody>();
    // Gives the rigidbody the turned pose just written to the transform, so both agree before the
    // first frame.
    rb->Teleport(ai.transform().position(), ai.transform().rotation());
    int first = ai.currentWaypoint;
    t.Run(14);
    EXPECT_GT(ai.transform().forward().z, 0.8f) << "pointing along the route again";
    // The car began at z = 100, so it has to turn and still gain 60 m within the 14 s.
    EXPECT_GT(ai.transform().position().z, 160) << "and driving on along it";
    EXPECT_GE(ai.currentWaypoint, first) << "never back down the route";
}

TEST(RacingDriver, ALessSkilledDriverIsSlowerInTheSameCar) {
    auto lap = [](float skill) {
        // A new Track for each call, so the second run starts with nothing left over from the
        // first.
        Track t(StraightAndCorner(300, 35));
        AIDriver& ai = t.Racer(9, Vec3(0.f), skill);
        for (int i = 0; i < static_cast<int>(60 / kStep); ++i) {
            t.world.Frame(kStep);
            // The corner ends at x = 35, so the time is taken 200 m after it, with waypoints still
            // ahead up to x = 329.
            if (ai.transform().position().x > 35 + 200) return static_cast<float>(i) * kStep;
        }
        return 60.f;
    };
    float best = lap(1), weak = lap(0);
    EXPECT_LT(best, 60.f);
    // With a best time of 20 s, the weak driver has to arrive between 20.3 and 26 s.
    EXPECT_GT(weak, best + 0.3f) << "skill 0 gives away time (reaction, corner speed, braking)";
    EXPECT_LT(weak, best * 1.3f) << "but still races";
}

}  // namespace
}  // namespace ht
